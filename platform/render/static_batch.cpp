// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/render/static_batch.h"

#include <cmath>
#include <limits>

namespace ml {

bool StaticBatch::Offer(const void* key, const MeshData& mesh, const glm::mat4& model, const glm::vec4& color,
                        const glm::vec3& centre) {
  // A see-through tint cannot go into the vertices beside a part that shines.
  if (color.w < 0.999f) return false;
  auto [it, added] = entries.try_emplace(key);
  Entry& e = it->second;
  const bool same = !added && e.mesh == &mesh && e.model == model && e.color == color;
  e.offered = true;
  if (!same) {
    if (e.inCell) {
      Leave(e);
      e.restless = true;
    }
    e.mesh = &mesh;
    e.model = model;
    e.color = color;
    e.still = 1;
    return false;
  }
  if (e.inCell) return true;
  if (e.restless || ++e.still < JoinAfter) return false;
  if (!std::isfinite(centre.x) || !std::isfinite(centre.z)) {
    e.restless = true;
    return false;
  }
  e.cell = {static_cast<long long>(std::floor(centre.x / cellSize)),
            static_cast<long long>(std::floor(centre.z / cellSize))};
  e.inCell = true;
  e.order = ++joins;
  members[e.cell][e.order] = key;
  dirty.insert(e.cell);
  return true;
}

void StaticBatch::Leave(Entry& e) {
  auto m = members.find(e.cell);
  if (m != members.end()) m->second.erase(e.order);
  dirty.insert(e.cell);
  e.inCell = false;
}

void StaticBatch::EndFrame() {
  for (auto it = entries.begin(); it != entries.end();) {
    Entry& e = it->second;
    if (e.offered) {
      e.offered = false;
      ++it;
      continue;
    }
    // Hidden or gone: it may come back, or another shape may take its address,
    // so it is forgotten and starts afresh if it is offered again.
    if (e.inCell) Leave(e);
    it = entries.erase(it);
  }
  for (const CellKey& key : dirty) Rebuild(key);
  dirty.clear();
}

void StaticBatch::Rebuild(const CellKey& key) {
  auto m = members.find(key);
  if (m == members.end() || m->second.empty()) {
    if (m != members.end()) members.erase(m);
    cells.erase(key);
    return;
  }
  Cell& cell = cells[key];
  cell.mesh.vertices.clear();
  cell.mesh.indices.clear();
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
  for (const auto& [order, member] : m->second) {
    const Entry& e = entries.at(member);
    const MeshData& source = *e.mesh;
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(e.model)));
    const uint32_t base = static_cast<uint32_t>(cell.mesh.vertices.size());
    for (const MeshVertex& v : source.vertices) {
      MeshVertex out;
      out.position = glm::vec3(e.model * glm::vec4(v.position, 1.0f));
      const glm::vec3 n = normalMatrix * v.normal;
      const float length = glm::length(n);
      out.normal = length > 0.0f ? n / length : v.normal;
      // The shape's tint goes into its colours; the alpha keeps the vertex's own
      // (2 and more for a part that shines), as an opaque shape's tint has alpha 1.
      out.color = glm::vec4(glm::vec3(v.color) * glm::vec3(e.color), v.color.w);
      lo = glm::min(lo, out.position);
      hi = glm::max(hi, out.position);
      cell.mesh.vertices.push_back(out);
    }
    const size_t count = source.vertices.size();
    for (size_t t = 0; t + 2 < source.indices.size(); t += 3) {
      const uint32_t* tri = &source.indices[t];
      if (tri[0] >= count || tri[1] >= count || tri[2] >= count) continue;
      for (int k = 0; k < 3; ++k) cell.mesh.indices.push_back(base + tri[k]);
    }
  }
  cell.centre = (lo + hi) * 0.5f;
  cell.radius = glm::length(hi - lo) * 0.5f;
  cell.version = ++versions;
}

size_t StaticBatch::Members() const {
  size_t n = 0;
  for (const auto& [key, m] : members) n += m.size();
  return n;
}

void StaticBatch::Clear() {
  entries.clear();
  members.clear();
  cells.clear();
  dirty.clear();
}

}  // namespace ml
