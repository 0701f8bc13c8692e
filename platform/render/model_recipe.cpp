// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/render/model_recipe.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/render/model.h"
#include "platform/scene/asset_store.h"
#include "platform/scene/json_text.h"

namespace ml {

namespace {

using nlohmann::json;

// Turns the JSON text of a model recipe into one mesh of coloured triangles, and hooks that up as
// the asset store's loader for Model. Each entry of "parts" is built as a unit shape in white,
// then scaled, turned, moved and coloured into the shared mesh, in the order listed. The JSON
// readers only report success or failure; BuildParts turns a failure into a message with the file
// and the place in it. LoadModel runs the build and then measures the bounds from the finished
// vertices.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Takes "#rrggbb" or "#rrggbbaa" in either letter case, and writes `out` only when the whole
// string is good. "#ff8000" gives 1, 128/255 (about 0.502), 0, and the alpha stays at 1.
bool ReadColor(const json& v, glm::vec4& out) {
  if (!v.is_string()) return false;
  const std::string s = v.get<std::string>();
  // With a length of 7 or 9 the digits after '#' come in whole pairs, so the loop below never
  // reads past the end or fills more than four channels.
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
  float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
    const int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
    if (hi < 0 || lo < 0) return false;
    c[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

// Components are written as they are read, so after a failure `out` may be partly overwritten and
// must not be used.
bool ReadVec3(const json& v, glm::vec3& out) {
  if (!v.is_array() || v.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    if (!v[i].is_number()) return false;
    out[static_cast<int>(i)] = v[i].get<float>();
    // A JSON number such as 1e300 is valid but too large for a float; without this check an
    // infinity would spread into the vertices and the bounds.
    if (!std::isfinite(out[static_cast<int>(i)])) return false;
  }
  return true;
}

// One flat triangle facing `normal`, wound counter-clockwise seen from that side.
void FlatTriangle(MeshData& m, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& normal) {
  const auto base = static_cast<uint32_t>(m.vertices.size());
  const glm::vec4 w(1.0f);
  m.vertices.push_back({a, normal, w});
  m.vertices.push_back({b, normal, w});
  m.vertices.push_back({c, normal, w});
  // Callers may pass the corners in either order: when the cross product points away from
  // `normal`, b and c are swapped in the indices. The wedge's two sides rely on this, as the same
  // corner order gives +x for both and only the right side faces that way.
  const bool ccw = glm::dot(glm::cross(b - a, c - a), normal) >= 0.0f;
  for (uint32_t i : {0u, ccw ? 1u : 2u, ccw ? 2u : 1u}) m.indices.push_back(base + i);
}

// Unit shapes in [-0.5, 0.5] on each axis (an arch: y from 0 to 1), white.
void UnitWedge(MeshData& m) {
  const glm::vec4 w(1.0f);
  const float h = 0.5f;
  // Bottom, back (-z, full height) and the sloping top from the back's top edge to the front's bottom edge.
  m.AddQuad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0}, w);
  m.AddQuad({-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1}, w);
  m.AddQuad({-h, h, -h}, {-h, -h, h}, {h, -h, h}, {h, h, -h}, glm::normalize(glm::vec3(0, 1, 1)), w);
  for (float x : {-h, h}) FlatTriangle(m, {x, -h, -h}, {x, h, -h}, {x, -h, h}, {x > 0 ? 1.0f : -1.0f, 0.0f, 0.0f});
}

void UnitCylinder(MeshData& m, int segments, bool half) {
  // A full cylinder round y; half: the upper half of one lying along z, flat side down.
  const glm::vec4 w(1.0f);
  const float sweep = half ? glm::pi<float>() : glm::two_pi<float>();
  // `ring` gives a unit direction, used both for the corner positions and, averaged over two
  // neighbours, for the face normal.
  auto ring = [&](float a) { return half ? glm::vec3(std::cos(a), std::sin(a), 0.0f) : glm::vec3(std::cos(a), 0, std::sin(a)); };
  const glm::vec3 axis = half ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  for (int i = 0; i < segments; ++i) {
    const float a0 = sweep * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = sweep * static_cast<float>(i + 1) / static_cast<float>(segments);
    const glm::vec3 n0 = ring(a0), n1 = ring(a1);
    // The arch is built with radius 1 so that its top reaches y 1; its width of 2 is halved at the
    // end.
    const glm::vec3 p0 = n0 * (half ? 1.0f : 0.5f), p1 = n1 * (half ? 1.0f : 0.5f);
    // Flat sides: one normal per face keeps the per-vertex light even across it.
    m.AddQuad(p0 - axis * 0.5f, p1 - axis * 0.5f, p1 + axis * 0.5f, p0 + axis * 0.5f, glm::normalize(n0 + n1), w);
    // Each segment adds one slice of the fan that closes either end, with its tip on the axis.
    for (float s : {-0.5f, 0.5f})
      FlatTriangle(m, axis * s, p0 + axis * s, p1 + axis * s, axis * (s > 0 ? 1.0f : -1.0f));
  }
  if (half) {
    // The base closes the roof from below, and scales to [-0.5, 0.5] x [0, 1].
    m.AddQuad({-1, 0, -0.5f}, {1, 0, -0.5f}, {1, 0, 0.5f}, {-1, 0, 0.5f}, {0, -1, 0}, w);
    for (MeshVertex& v : m.vertices) {
      v.position.x *= 0.5f;
      // Normals scale by the inverse of what positions do, so halving x doubles the normal's x
      // before it is made unit length again; otherwise the light would not fit the steeper sides.
      v.normal = glm::normalize(glm::vec3(v.normal.x * 2.0f, v.normal.y, v.normal.z));
    }
  }
}

void UnitSphere(MeshData& m, int segments) {
  // Half as many rings as segments keeps the faces roughly square: 12 segments give 6 rings. The
  // floor of 3 keeps a band between the two polar caps at low counts.
  const int rings = std::max(3, segments / 2);
  const glm::vec4 w(1.0f);
  auto at = [&](int r, int s) {
    const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);
    const float theta = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
    return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta)) * 0.5f;
  };
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      const glm::vec3 a = at(r, s), b = at(r, s + 1), c = at(r + 1, s + 1), d = at(r + 1, s);
      // The sum of the four corners points outwards from the origin through the middle of the
      // face, so it serves as the flat normal. At the poles two corners coincide, and the sum
      // still has a direction.
      m.AddQuad(a, b, c, d, glm::normalize(a + b + c + d), w);
    }
}

// A soft shadow on the ground: flat at y 0, dark in the middle and fading to
// nothing at its rim (the vertices' alpha, which the part's colour scales).
void UnitShadow(MeshData& m) {
  // Stops along x and z that cut the square into nine cells. Only the four inner grid points are
  // opaque, so the middle 0.6 is evenly dark and the fade takes 0.2 on each side.
  const float at[4] = {-0.5f, -0.3f, 0.3f, 0.5f};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      const auto base = static_cast<uint32_t>(m.vertices.size());
      for (const auto& [di, dj] : {std::pair{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        const int x = i + di, z = j + dj;
        const float alpha = (x == 1 || x == 2) && (z == 1 || z == 2) ? 1.0f : 0.0f;
        m.vertices.push_back({{at[x], 0.0f, at[z]}, {0, 1, 0}, {1.0f, 1.0f, 1.0f, alpha}});
      }
      // Going from x towards z turns clockwise seen from above, hence the reversed order here to
      // make the front face up.
      for (uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) m.indices.push_back(base + k);
    }
}

// Always returns false, so a caller can fail in one return statement. `what` may be `error`
// itself, since the whole message is put together before it is assigned.
bool Fail(std::string& error, const std::string& file, const std::string& path, const std::string& what) {
  error = file + ": " + path + ": " + what;
  return false;
}

}  // namespace

namespace {

// Appends to `out` part by part, so on failure it still holds the parts before the bad one;
// BuildModelRecipe hides that from its callers.
bool BuildParts(const std::string& text, const std::string& fileName, MeshData& out, std::string& error) {
  json doc;
  if (!ParseJsonText(text, doc, error)) return Fail(error, fileName, "/", error);
  if (!doc.is_object()) return Fail(error, fileName, "/", "expected an object with \"parts\"");
  if (!doc.contains("parts") || !doc["parts"].is_array())
    return Fail(error, fileName, "/parts", "missing (an array of parts)");
  const json& parts = doc["parts"];
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string at = "/parts/" + std::to_string(i);
    const json& p = parts[i];
    if (!p.is_object()) return Fail(error, fileName, at, "expected an object");
    // A misspelt key such as "colour" fails here instead of being ignored. Other keys beside
    // "parts" at the top level are not checked.
    for (const auto& [key, value] : p.items())
      if (key != "shape" && key != "size" && key != "at" && key != "rotate" && key != "color" && key != "glow" &&
          key != "segments")
        return Fail(error, fileName, at + "/" + key,
                    "unknown key (shape, size, at, rotate, color, glow, segments)");
    const std::string shape = p.value("shape", std::string());
    int segments = 12;
    if (p.contains("segments")) {
      // Checked for every shape, though only cylinder, arch and sphere use it.
      if (!p["segments"].is_number_integer() || p["segments"].get<int>() < 3 || p["segments"].get<int>() > 48)
        return Fail(error, fileName, at + "/segments", "expected a whole number from 3 to 48");
      segments = p["segments"].get<int>();
    }
    MeshData unit;
    if (shape == "box") unit.AddBox(glm::vec3(0.0f), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, glm::vec3(1.0f), glm::vec4(1.0f));
    else if (shape == "cylinder") UnitCylinder(unit, segments, false);
    else if (shape == "arch") UnitCylinder(unit, segments, true);
    else if (shape == "sphere") UnitSphere(unit, segments);
    else if (shape == "wedge") UnitWedge(unit);
    else if (shape == "shadow") UnitShadow(unit);
    else return Fail(error, fileName, at + "/shape", "expected one of box, cylinder, sphere, wedge, arch, shadow");
    glm::vec3 size(1.0f), centre(0.0f), degrees(0.0f);
    glm::vec4 color(1.0f);
    if (p.contains("size") && !ReadVec3(p["size"], size))
      return Fail(error, fileName, at + "/size", "expected [x, y, z] numbers");
    if (p.contains("at") && !ReadVec3(p["at"], centre))
      return Fail(error, fileName, at + "/at", "expected [x, y, z] numbers");
    if (p.contains("rotate") && !ReadVec3(p["rotate"], degrees))
      return Fail(error, fileName, at + "/rotate", "expected [x, y, z] degrees");
    if (p.contains("color") && !ReadColor(p["color"], color))
      return Fail(error, fileName, at + "/color", "expected \"#rrggbb\" or \"#rrggbbaa\"");
    if (p.contains("glow") && !p["glow"].is_boolean()) return Fail(error, fileName, at + "/glow", "expected true or false");
    const bool glow = p.value("glow", false);
    // The rightmost turn acts first: about x, then y, then z, all on fixed axes. With [90, 90, 0]
    // the shape's +y goes to +z and then to +x.
    const glm::quat turn = glm::angleAxis(glm::radians(degrees.z), glm::vec3(0, 0, 1)) *
                           glm::angleAxis(glm::radians(degrees.y), glm::vec3(0, 1, 0)) *
                           glm::angleAxis(glm::radians(degrees.x), glm::vec3(1, 0, 0));
    // Divides the normals below, so a size of 0, which flattens a part, must not become a division
    // by zero.
    const glm::vec3 safe = glm::max(glm::abs(size), glm::vec3(1e-6f));
    const auto base = static_cast<uint32_t>(out.vertices.size());
    for (const MeshVertex& v : unit.vertices) {
      // Dividing by the size keeps normals square to stretched faces. A wedge of size [1, 1, 2]
      // has its slope normal (0, 0.71, 0.71) become about (0, 0.89, 0.45), matching a fall of 1
      // over 2.
      const glm::vec3 n = glm::normalize(turn * (v.normal / safe));
      glm::vec4 c = color * v.color;
      // Alpha of 2 or more marks a vertex that shines by itself (see MeshVertex).
      if (glow) c.w += 2.0f;
      out.vertices.push_back({centre + turn * (v.position * size), n, c});
    }
    // Unit indices start at 0 for each part, so they are shifted past the vertices already there:
    // after a lone shadow's 36 vertices, index 0 becomes 36.
    for (uint32_t index : unit.indices) out.indices.push_back(base + index);
  }
  return true;
}

}  // namespace

bool BuildModelRecipe(const std::string& text, const std::string& fileName, MeshData& out, std::string& error) {
  // A recipe with a fault gives nothing, not the parts before it.
  out = MeshData();
  MeshData built;
  if (!BuildParts(text, fileName, built, error)) return false;
  out = std::move(built);
  return true;
}

namespace {

std::unique_ptr<Asset> LoadModel(AssetStore& store, const std::string& relative, std::string& error) {
  const std::string tail = ".model.json";
  // The length is tested first, because the subtraction would wrap round for a shorter name.
  if (relative.size() < tail.size() || relative.compare(relative.size() - tail.size(), tail.size(), tail) != 0) {
    error = relative + ": a model is a \".model.json\" recipe";
    return nullptr;
  }
  std::string text;
  if (!store.ReadText(relative, text, error)) return nullptr;
  auto model = std::make_unique<Model>();
  if (!BuildModelRecipe(text, relative, model->mesh, error)) return nullptr;
  // An empty "parts" array is valid and gives a model without vertices, whose centre and radius
  // stay 0.
  if (!model->mesh.vertices.empty()) {
    // Starts from a real vertex, not the origin: a model spanning x 4 to 6 would otherwise get its
    // centre at 3 instead of 5.
    glm::vec3 lo(model->mesh.vertices[0].position), hi(lo);
    for (const MeshVertex& v : model->mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    model->centre = (lo + hi) * 0.5f;
    for (const MeshVertex& v : model->mesh.vertices)
      if (VertexOpacity(v.color) < 0.999f) model->translucent = true;
    // Needs the final centre, so it takes another pass. The farthest vertex sets the radius: a box
    // from 0 to 2 on each axis gives about 1.73.
    for (const MeshVertex& v : model->mesh.vertices)
      model->radius = std::max(model->radius, glm::length(v.position - model->centre));
  }
  return model;
}

}  // namespace

void RegisterRenderAssetLoaders(AssetStore& assets) { assets.SetLoader<Model>(LoadModel); }

}  // namespace ml
