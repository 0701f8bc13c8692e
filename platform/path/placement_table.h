// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace ml {

class SplineCurve;

// The turn that points an object's +z along `forward` with world up kept up (+z up
// where `forward` is near vertical). `forward` need not be unit length; a zero one
// gives no turn (the identity).
glm::quat TurnAlong(const glm::vec3& forward);
// The same turn about world up by half a circle: facing back along the curve.
inline glm::quat TurnedBack(const glm::quat& q) { return {-q.y, -q.z, q.w, q.x}; }

// Where a follower stands on a curve and how it is turned, at any distance, from a
// table made once per curve: pieces that end at every span end, each a cubic Hermite
// join of the curve's exact point, tangent, turn and rate of turn at its two ends, and
// halved where the curve bends too sharply for that to stay within a hair of it. Placing is
// then a step of a cursor and a few multiplications instead of solving for the arc
// length on the spline, and differs from the exact placement by far less than a
// millimetre (tests/platform/path/placement_table_test.cpp measures it on every
// path of the game's levels).
class PlacementTable {
 public:
  PlacementTable() = default;
  explicit PlacementTable(const SplineCurve& curve);

  float Length() const { return length; }
  // Point and turn (+z along the direction of travel) `d` units along, clamped to the
  // curve's ends (NaN counts as 0). `cursor` is the caller's entry from the
  // last call: a follower moving a little each frame finds its entry in a step.
  void At(float d, uint32_t& cursor, glm::vec3& point, glm::quat& turn) const {
    const Piece& p = Locate(d, cursor);
    const Four t = Along(p, d);
    const Four x = ((p.point[3] * t + p.point[2]) * t + p.point[1]) * t + p.point[0];
    Four q = ((p.turn[3] * t + p.turn[2]) * t + p.turn[1]) * t + p.turn[0];
    // The squares in one multiplication, summed in lane order.
    const Four squares = q * q;
    q *= 1.5f - 0.5f * (squares[0] + squares[1] + squares[2] + squares[3]);
    point = glm::vec3(x[0], x[1], x[2]);
    turn = glm::quat(q[3], q[0], q[1], q[2]);
  }
  // The point alone.
  glm::vec3 PointAt(float d, uint32_t& cursor) const {
    const Piece& p = Locate(d, cursor);
    const Four t = Along(p, d);
    const Four x = ((p.point[3] * t + p.point[2]) * t + p.point[1]) * t + p.point[0];
    return glm::vec3(x[0], x[1], x[2]);
  }
  std::size_t Pieces() const { return pieces.size(); }
  std::size_t Bytes() const { return pieces.capacity() * sizeof(Piece); }

  // Four lanes at once where the compiler can (x, y, z and w of a point or a turn).
  using Four = float __attribute__((vector_size(16)));
  // One stretch of the curve as cubics in t in [0, 1]: point (x, y, z, 0) and turn
  // (x, y, z, w; normalised after evaluation).
  struct Piece {
    float start = 0.0f;
    float end = 0.0f;
    float perUnit = 0.0f;  // 1 / (end - start), 0 for a single point
    Four point[4] = {};
    Four turn[4] = {{0.0f, 0.0f, 0.0f, 1.0f}};
  };

  // The cubics keep the turn within a hair of unit length, so one Newton step of the
  // inverse square root from 1 makes it unit to float precision.
  static glm::quat Unit(const glm::quat& q) { return q * (1.5f - 0.5f * glm::dot(q, q)); }

 private:
  float Clamp(float d) const { return d > 0.0f ? (d < length ? d : length) : 0.0f; }  // NaN: 0
  // The piece holding `d` (already clamped), from the one at `cursor`: a follower moves
  // a step or two a frame; a far jump (a new lap, a new path) searches.
  uint32_t Find(float d, uint32_t cursor) const {
    uint32_t k = cursor < last ? cursor : last;
    for (int steps = 0; steps < 4; ++steps) {
      if (d < pieces[k].start && k > 0) --k;
      else if (d >= pieces[k].end && k < last) ++k;
      else return k;
    }
    return Search(d);
  }
  uint32_t Search(float d) const;
  // Where `d` lies on its piece, t in [0, 1], in every lane. `d` lies on the piece, so t
  // is never -0 and needs no "+ 0" to make it +0.
  static Four Along(const Piece& p, float d) {
    const float t = (d - p.start) * p.perUnit;
    return Four{t, t, t, t};
  }
  // The piece of `d` (clamped in place), moving the cursor to it.
  const Piece& Locate(float& d, uint32_t& cursor) const {
    d = Clamp(d);
    cursor = Find(d, cursor);
    return pieces[cursor];
  }

  float length = 0.0f;
  std::vector<Piece> pieces{Piece{}};
  uint32_t last = 0;  // pieces.size() - 1
};

}  // namespace ml
