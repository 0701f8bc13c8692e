// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_map>

#include "platform/render/terrain_renderer.h"

namespace ml {

namespace {

// Builds the ground as a grid of flat-coloured quads, with heights and colours computed from
// position, seed and distance to the lines. BuildTerrain first settles the cell size, then fills a
// height and a track distance for each grid corner, and only then emits quads, because a cell
// reads corners of the next row and column. PointGrid supplies the distances that hold the ground
// flat near track and roads. Hash, Unit and Noise supply repeatable variation: the same style and
// points give the same ground, with no random state kept between calls.
constexpr int MaxCells = 20000;
constexpr float HillRise = 200.0f;  // from the flat belt's edge to the hills' full height
constexpr float BucketSize = 64.0f;

// Unsigned arithmetic wraps by definition, so negative coordinates and large products are fine
// here and give the same bits on each run.
uint32_t Hash(int32_t x, int32_t z, int seed) {
  uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(z) * 668265263u +
               static_cast<uint32_t>(seed) * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}

// The low 16 bits are divided by 65535, so both 0 and 1 can occur.
float Unit(int32_t x, int32_t z, int seed) { return static_cast<float>(Hash(x, z, seed) & 0xffffu) / 65535.0f; }

// Smooth value noise in 0..1 with features about `scale` units across.
float Noise(float x, float z, float scale, int seed) {
  // With scale 180, x = 225 gives fx 1.25: lattice column 1, a quarter of the way to column 2.
  // Floor keeps this right below zero, where x = -45 gives column -1 and a fraction of 0.75.
  const float fx = x / scale, fz = z / scale;
  const float ix = std::floor(fx), iz = std::floor(fz);
  const float tx = fx - ix, tz = fz - iz;
  // The smoothstep weight has zero slope at both ends, so no crease shows at lattice lines; a
  // fraction of 0.25 becomes about 0.156.
  const float sx = tx * tx * (3.0f - 2.0f * tx), sz = tz * tz * (3.0f - 2.0f * tz);
  const auto x0 = static_cast<int32_t>(ix), z0 = static_cast<int32_t>(iz);
  const float a = Unit(x0, z0, seed), b = Unit(x0 + 1, z0, seed);
  const float c = Unit(x0, z0 + 1, seed), d = Unit(x0 + 1, z0 + 1, seed);
  return (a + (b - a) * sx) + ((c + (d - c) * sx) - (a + (b - a) * sx)) * sz;
}

// Nearest-distance lookups over points dropped into square buckets.
class PointGrid {
 public:
  explicit PointGrid(const std::vector<glm::vec3>& points) {
    // Height is dropped: the stored vec2 holds x and z, so its y is a world z.
    for (const glm::vec3& p : points) buckets[Key(Cell(p.x), Cell(p.z))].push_back({p.x, p.z});
  }
  // Distance in x and z to the nearest point, or `limit` when none is nearer.
  float Distance(float x, float z, float limit) const {
    // A limit of 350 reaches 6 buckets each way, enough to include every point within the limit.
    const int reach = static_cast<int>(std::ceil(limit / BucketSize));
    const int cx = Cell(x), cz = Cell(z);
    // Starting from the squared limit makes an empty grid return the limit itself.
    float best = limit * limit;
    for (int dz = -reach; dz <= reach; ++dz)
      for (int dx = -reach; dx <= reach; ++dx) {
        auto it = buckets.find(Key(cx + dx, cz + dz));
        if (it == buckets.end()) continue;
        for (const glm::vec2& p : it->second) best = std::min(best, (p.x - x) * (p.x - x) + (p.y - z) * (p.y - z));
      }
    return std::sqrt(best);
  }

 private:
  static int Cell(float v) { return static_cast<int>(std::floor(v / BucketSize)); }
  // The cast to unsigned stops a negative z from spreading its sign bits over the half that holds
  // x.
  static int64_t Key(int x, int z) { return (static_cast<int64_t>(x) << 32) ^ static_cast<uint32_t>(z); }
  std::unordered_map<int64_t, std::vector<glm::vec2>> buckets;
};

glm::vec4 Pick(const TerrainStyle& s, float t) {
  return t < 0.34f ? s.patchA : t < 0.67f ? s.patchB : s.patchC;
}

}  // namespace

void BuildTerrain(const TerrainStyle& s, const glm::vec3& origin, const std::vector<glm::vec3>& flatPoints,
                  const std::vector<glm::vec3>& roadPoints, MeshData& out) {
  // Written as a negated test so that NaN is refused as well; `out` is then left as it was.
  if (!(s.size.x > 0.0f) || !(s.size.y > 0.0f) || !std::isfinite(s.size.x) || !std::isfinite(s.size.y)) return;
  float cell = std::max(s.cell, 4.0f);
  // A 6000 by 6000 ground needs cells of about 42.4 units; rounding up gives 142 each way,
  // slightly over the target.
  cell = std::max(cell, std::sqrt(s.size.x * s.size.y / static_cast<float>(MaxCells)));
  // Rounding up covers the whole size and may overshoot on the far sides: 1000 units in cells of
  // 24 make 42 cells, or 1008 units.
  const int nx = std::max(1, static_cast<int>(std::ceil(s.size.x / cell)));
  const int nz = std::max(1, static_cast<int>(std::ceil(s.size.y / cell)));
  const float x0 = origin.x - s.size.x * 0.5f, z0 = origin.z - s.size.y * 0.5f;
  const PointGrid track(flatPoints), roads(roadPoints);
  const float flat = std::max(s.flatWidth, 0.0f);
  const float roadFlat = flat * 0.1f + 10.0f;
  const float hill = std::max(s.hillHeight, 0.0f);

  // Heights at the grid's corners; distances at the same corners tell the belt along the line.
  std::vector<float> height(static_cast<size_t>((nx + 1) * (nz + 1)));
  std::vector<float> near(height.size());
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nx; ++i) {
      const float x = x0 + static_cast<float>(i) * cell, z = z0 + static_cast<float>(j) * cell;
      // Beyond this limit the lift is already full, so a farther search would change nothing.
      // Without track points each corner gets the limit and the track holds nothing down.
      const float dt = track.Distance(x, z, flat + HillRise);
      const float dr = roads.Distance(x, z, roadFlat + HillRise * 0.5f);
      // The line that asks for flatter ground wins. With the default belt of 150, a track 250 away
      // allows 0.5 and a road 45 away allows 0.2, so the lift is 0.2.
      const float lift = std::min(std::clamp((dt - flat) / HillRise, 0.0f, 1.0f),
                                  std::clamp((dr - roadFlat) / (HillRise * 0.5f), 0.0f, 1.0f));
      // Noise varies the hills between 35 % and 100 % of the full height.
      const float shape = 0.35f + 0.65f * Noise(x, z, 180.0f, s.seed);
      const size_t at = static_cast<size_t>(j * (nx + 1) + i);
      height[at] = hill * lift * lift * (3.0f - 2.0f * lift) * shape + origin.y;
      near[at] = dt;
    }

  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nx; ++i) {
      const float xa = x0 + static_cast<float>(i) * cell, za = z0 + static_cast<float>(j) * cell;
      const float xb = xa + cell, zb = za + cell;
      auto h = [&](int di, int dj) { return height[static_cast<size_t>((j + dj) * (nx + 1) + i + di)]; };
      const glm::vec3 a(xa, h(0, 0), za), b(xb, h(1, 0), za), c(xb, h(1, 1), zb), d(xa, h(0, 1), zb);
      const float cx = (xa + xb) * 0.5f, cz = (za + zb) * 0.5f;
      // Two opposite corners stand for the cell. Only the track counts here, so roads get no
      // verge.
      const float dTrack = std::min({near[static_cast<size_t>(j * (nx + 1) + i)],
                                     near[static_cast<size_t>((j + 1) * (nx + 1) + i + 1)]});
      glm::vec4 color = s.color;
      const float rise = (a.y + b.y + c.y + d.y) * 0.25f - origin.y;
      if (s.style == "fields") {
        // Fields of a few cells each, in the three crops; the verge along the line stays plain.
        const float t = Unit(static_cast<int32_t>(std::floor((cx + Noise(cx, cz, 90, s.seed) * 60.0f) / 110.0f)),
                             static_cast<int32_t>(std::floor(cz / 80.0f)), s.seed);
        if (dTrack > cell * 1.5f) color = Pick(s, t);
      } else if (s.style == "paving") {
        const int32_t ix = static_cast<int32_t>(std::floor(cx / 48.0f)), iz = static_cast<int32_t>(std::floor(cz / 48.0f));
        color = ((ix + iz) & 1) ? s.patchA : s.patchB;
        if (Unit(ix, iz, s.seed) > 0.8f) color = s.patchC;
      } else if (s.style == "snow") {
        // Grass low down, snow on the heights and in drifts.
        const float n = Noise(cx, cz, 70.0f, s.seed);
        color = n < 0.45f ? s.patchA : s.patchB;
        // Later tests override earlier ones: snow replaces the patches, and the verge along the
        // track replaces snow.
        if (rise > hill * 0.35f || n > 0.78f) color = s.patchC;
        if (dTrack < cell * 1.5f) color = s.color;
      } else if (s.style == "ripples") {
        // Bands of sand across the wind.
        const float band = std::sin(cx * 0.045f + cz * 0.02f + Noise(cx, cz, 120.0f, s.seed) * 6.0f);
        color = band > 0.35f ? s.patchA : band < -0.35f ? s.patchB : s.patchC;
      } else {
        // Any style name not matched above ends here, "gravel" included.
        color = Pick(s, Unit(static_cast<int32_t>(std::floor(cx / 40.0f)), static_cast<int32_t>(std::floor(cz / 40.0f)),
                             s.seed));
      }
      // A little shade from cell to cell, so even one colour reads as ground.
      const float shade = 0.94f + 0.08f * Unit(i, j, s.seed + 7);
      color = glm::vec4(glm::vec3(color) * shade, 1.0f);
      // This order of the cross product points up. One normal serves the whole quad, taken from
      // corners a, b and d.
      glm::vec3 n = glm::cross(d - a, b - a);
      n = glm::length(n) > 1e-6f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
      if (n.y < 0.0f) n = -n;
      out.AddQuad(a, b, c, d, n, color);
    }
}


}  // namespace ml
