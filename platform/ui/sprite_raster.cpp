// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/sprite_raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/glm.hpp>
#include <initializer_list>
#include <limits>
#include <vector>

#include "platform/scene/json_text.h"
#include "platform/ui/sprite.h"

namespace ml {

namespace {

using nlohmann::json;
using V2 = glm::dvec2;
using C4 = glm::dvec4;  // premultiplied colour

// Turns a JSON recipe of layered shapes into RGBA8 pixels. RecipeReader checks the JSON into a
// Recipe, stopping at the first error and refusing one that would cost too much to draw.
// PaintLayers then blends the layers in order onto a premultiplied float canvas, and
// RenderSpriteRecipe converts that to bytes with straight alpha. Shapes are signed distances:
// Distance tells how far a pixel is from the edge, and that becomes coverage. The reader also
// gives shapes their bounds, which both the cost estimate and the painting rely on, so bounds that
// are too small cut the picture.
constexpr double Pi = 3.14159265358979323846;
constexpr int MaxPixels = 2048;
constexpr double MaxCoord = 100000.0;
// What a recipe may cost to draw, far above the game's own (at most 30 layers, unions one
// deep, 1.2 million edge tests): a union nests at most 8 deep, and the shapes measured at
// every pixel they may touch add up to at most 16 million edge tests (about 0.2 s).
constexpr int MaxUnionDepth = 8;
// Counts entries of the "shape" array. An entry with a shadow adds two layers, so up to 512 may be
// painted.
constexpr size_t MaxLayers = 256;
constexpr double MaxWork = 16e6;

// Fewer kinds than recipe keys: star and heart are read into Polygon points, roundrect into Rect
// and stroke into Line.
enum class Kind { Circle, Ellipse, Ring, Rect, Polygon, Line, Union };

// One shape in its own frame; `Distance` is negative inside, in box units.
struct Shape {
  Kind kind = Kind::Circle;
  V2 center{0.0};
  double radius = 0.0;  // circle; rect corners
  V2 radii{0.0};        // ellipse
  double inner = 0.0, outer = 0.0;
  bool arc = false, roundCaps = false;
  // Clockwise from the top; after reading, `start` lies from 0 up to 360 and `span` is more than
  // 0.
  double start = 0.0, span = 360.0;  // degrees
  V2 rectMin{0.0}, rectMax{0.0};
  std::vector<V2> points;
  double grow = 0.0;   // polygon "round"
  double width = 0.0;  // line
  bool closed = false;
  std::vector<Shape> parts;  // union
  bool rotated = false;
  double cosA = 1.0, sinA = 0.0;
  V2 about{0.0};
  V2 shift{0.0};        // moved by this in the parent's frame (shadows)
  V2 lo{0.0}, hi{0.0};  // bounds in the parent's frame
};

// Colours are premultiplied and the list must not be empty: PaintAt takes the front without a
// test. Left unread, a fill is opaque white. `a` is the start of a linear gradient or the centre
// of a radial one; `b` counts for linear, `radius` for radial.
struct Paint {
  enum class Type { Solid, Linear, Radial } type = Type::Solid;
  std::vector<C4> colors{C4(1.0)};
  V2 a{0.0}, b{0.0};
  double radius = 1.0;
};

// Widths and softness are in box units; PaintLayers scales them to pixels. With `erase` the
// colours are unused and the coverage takes paint away.
struct Layer {
  Shape shape;
  Paint fill;
  bool outlined = false;
  C4 outlineColor{0.0};
  double outlineWidth = 0.0;
  double soft = 0.0;
  bool erase = false;
};

// `box` is the size of the coordinate frame the shapes are written in, whatever the pixel size: a
// box of 100 x 50 on a 400 x 200 sprite gives 4 pixels per unit.
struct Recipe {
  int width = 0, height = 0;
  V2 box{0.0};
  std::vector<Layer> layers;
};

// Unit vector clockwise from straight up, with y growing downwards: 0 gives (0, -1), 90 gives (1,
// 0).
V2 Dir(double degrees) {
  const double a = degrees * Pi / 180.0;
  return {std::sin(a), -std::cos(a)};
}

double SegmentDistance(V2 p, V2 a, V2 b) {
  const V2 e = b - a, w = p - a;
  const double ee = glm::dot(e, e);
  // The nearest point is held between the ends. Two equal points have no direction, so t is 0 and
  // the distance to that point results.
  const double t = ee > 0.0 ? std::clamp(glm::dot(w, e) / ee, 0.0, 1.0) : 0.0;
  return glm::length(w - e * t);
}

// Distance to the half-line from the origin along `u`.
double RayDistance(V2 p, V2 u) { return glm::length(p - u * std::max(glm::dot(p, u), 0.0)); }

double Distance(const Shape& s, V2 p);

double KindDistance(const Shape& s, V2 p) {
  switch (s.kind) {
    case Kind::Circle:
      return glm::length(p - s.center) - s.radius;
    case Kind::Ellipse: {
      // First-order distance (the implicit function over its gradient): exact on
      // the edge, which is all the anti-aliasing needs.
      const V2 q = p - s.center;
      const double k0 = glm::length(q / s.radii), k1 = glm::length(q / (s.radii * s.radii));
      // At the exact centre the gradient is zero and the division below would be by 0; the nearest
      // edge is the smaller radius away.
      if (k1 <= 0.0) return -std::min(s.radii.x, s.radii.y);
      return k0 * (k0 - 1.0) / k1;
    }
    case Kind::Ring: {
      const V2 q = p - s.center;
      // The band is a circle of radius `mid` thickened by `half` to both sides: inner 6 and outer
      // 10 give 8 and 2, so a point 9 from the centre measures -1.
      const double mid = (s.inner + s.outer) * 0.5, half = (s.outer - s.inner) * 0.5;
      const double band = std::abs(glm::length(q) - mid) - half;
      if (!s.arc) return band;
      double angle = std::atan2(q.x, -q.y) * 180.0 / Pi;
      // Degrees clockwise past the start. The 720 keeps fmod's argument positive: with the start
      // at 0, an angle of -45 becomes 315, outside a span of 90.
      const double rel = std::fmod(angle - s.start + 720.0, 360.0);
      const bool within = rel <= s.span;
      if (s.roundCaps) {
        if (within) return band;
        // Past the ends the nearest cap counts, a disc of radius `half` centred on the middle of
        // the band.
        const double d0 = glm::length(q - Dir(s.start) * mid), d1 = glm::length(q - Dir(s.start + s.span) * mid);
        return std::min(d0, d1) - half;
      }
      // Flat ends are cut by the two half-lines from the centre; taking the larger distance keeps
      // what is inside both the band and the angle.
      const double toEdges = std::min(RayDistance(q, Dir(s.start)), RayDistance(q, Dir(s.start + s.span)));
      return std::max(band, within ? -toEdges : toEdges);
    }
    case Kind::Rect: {
      const V2 c = (s.rectMin + s.rectMax) * 0.5, half = (s.rectMax - s.rectMin) * 0.5;
      // The corner radius cannot pass half the shorter side: 8 on a 20 x 10 rectangle becomes 5
      // and gives a pill.
      const double r = std::min({s.radius, half.x, half.y});
      const V2 q = glm::abs(p - c) - half + r;
      // The first term counts where q is positive on an axis, the second where it is negative on
      // both; one of them is 0. At the corner of that 20 x 10 pill q is (5, 5), so the distance is
      // about 2.07, outside.
      return glm::length(glm::max(q, 0.0)) + std::min(std::max(q.x, q.y), 0.0) - r;
    }
    case Kind::Polygon: {
      double best = std::numeric_limits<double>::max();
      bool inside = false;
      const size_t n = s.points.size();
      // Starts with the edge from the last point to the first, so the recipe need not repeat a
      // point to close the outline.
      for (size_t i = 0, j = n - 1; i < n; j = i++) {
        const V2 a = s.points[j], b = s.points[i];
        best = std::min(best, SegmentDistance(p, a, b));
        // Even-odd rule: a crossing to the right of p flips the side. An edge counts when its ends
        // lie on different sides of p's height, which also keeps b.y - a.y from being 0. Where an
        // outline crosses itself, doubly enclosed parts are outside.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
      }
      return (inside ? -best : best) - s.grow;
    }
    case Kind::Line: {
      double best = std::numeric_limits<double>::max();
      for (size_t i = 1; i < s.points.size(); ++i)
        best = std::min(best, SegmentDistance(p, s.points[i - 1], s.points[i]));
      if (s.closed) best = std::min(best, SegmentDistance(p, s.points.back(), s.points.front()));
      return best - s.width * 0.5;
    }
    case Kind::Union: {
      double best = std::numeric_limits<double>::max();
      for (const Shape& part : s.parts) best = std::min(best, Distance(part, p));
      return best;
    }
  }
  return 0.0;
}

double Distance(const Shape& s, V2 p) {
  // The steps undo the placement from the outside in: first the shift, then the turn, by the
  // inverse of the rotation ReadShape uses for the bounds.
  p -= s.shift;
  if (s.rotated) {
    const V2 d = p - s.about;
    p = s.about + V2(d.x * s.cosA + d.y * s.sinA, -d.x * s.sinA + d.y * s.cosA);
  }
  return KindDistance(s, p);
}

// Blending and gradients work on premultiplied colour; otherwise the hidden colour of a
// transparent end would show in the mix.
C4 Premultiply(const C4& c) { return {c.x * c.w, c.y * c.w, c.z * c.w, c.w}; }

C4 PaintAt(const Paint& paint, V2 p) {
  if (paint.type == Paint::Type::Solid || paint.colors.size() == 1) return paint.colors.front();
  double t = 0.0;
  if (paint.type == Paint::Type::Linear) {
    const V2 e = paint.b - paint.a;
    const double ee = glm::dot(e, e);
    t = ee > 0.0 ? glm::dot(p - paint.a, e) / ee : 0.0;
  } else {
    t = glm::length(p - paint.a) / paint.radius;
  }
  // Colours are evenly spaced: with three, t 0.75 gives 1.5, halfway between the second and third.
  // The index stops at the last pair, so t 1 yields the last colour without reading past it.
  const double at = std::clamp(t, 0.0, 1.0) * static_cast<double>(paint.colors.size() - 1);
  const size_t i = std::min(static_cast<size_t>(at), paint.colors.size() - 2);
  return glm::mix(paint.colors[i], paint.colors[i + 1], at - static_cast<double>(i));
}

std::string KindOf(const json& j) {
  if (j.is_object()) return "an object";
  if (j.is_array()) return "an array";
  if (j.is_string()) return "text " + j.dump();
  if (j.is_boolean()) return j.dump();
  if (j.is_number()) return "the number " + j.dump();
  return "null";
}

double LayerWork(const Recipe& r, const Layer& layer);

// A new shape needs its key here, its name in ReadShape's message and a branch in ReadParams that
// sets the kind and the bounds.
const char* const ShapeKeys[] = {"circle", "ellipse", "ring", "rect",  "roundrect", "polygon",
                                 "line",   "stroke",  "star", "heart", "union"};

// Reads the recipe, keeping the first error with its JSON path.
class RecipeReader {
 public:
  RecipeReader(const std::string& fileName, std::string& error) : fileName(fileName), error(error) {}

  bool Read(const json& root, Recipe& r) {
    if (!ReadLayers(root, r)) return false;
    double work = 0.0;
    // Shadows are layers of their own and add to the sum. A polygon of 14 points whose bounds fill
    // a 1024 x 1024 sprite costs 15.7 million and passes; with 15 points it comes to 16.8 million
    // and is refused.
    for (const Layer& layer : r.layers) work += LayerWork(r, layer);
    if (work > MaxWork)
      return Fail("/shape", "would take " + Text(std::round(work / 1e5) / 10.0) +
                                " million edge tests to draw; at most " + Text(MaxWork / 1e6) +
                                " million (fewer points, smaller shapes or a smaller sprite)");
    return true;
  }

 private:
  bool ReadLayers(const json& root, Recipe& r) {
    if (!root.is_object()) return Fail("", "expected an object at the top");
    if (!Keys(root, "", {"width", "height", "box", "shape", "comment"})) return false;
    if (!Size(root, "width", r.width) || !Size(root, "height", r.height)) return false;
    r.box = V2(r.width, r.height);
    if (root.contains("box")) {
      if (!Pair(root["box"], "/box", r.box)) return false;
      if (!(r.box.x > 0.0) || !(r.box.y > 0.0)) return Fail("/box", "expected two sizes more than 0");
      const double want = static_cast<double>(r.width) / r.height, have = r.box.x / r.box.y;
      // One percent leaves room for rounded sizes. PaintLayers takes its scale from the widths
      // alone, so a box of another shape would not match the sprite's height. For 200 x 100 pixels
      // a box of 100 x 50 passes and 100 x 49 does not.
      if (std::abs(have - want) > 0.01 * want)
        return Fail("/box", "has not the shape of the sprite's " + std::to_string(r.width) + " x " +
                                std::to_string(r.height) + " pixels");
    }
    // Set before a layer is read: it is the default centre and pivot, and twice it is the far
    // corner of the default rectangle.
    boxCenter = r.box * 0.5;
    if (!root.contains("shape") || root["shape"].is_null()) return Fail("/shape", "missing (what is drawn)");
    const json& shape = root["shape"];
    if (shape.is_array()) {
      if (shape.size() > MaxLayers)
        return Fail("/shape", std::to_string(shape.size()) + " layers; at most " + std::to_string(MaxLayers));
      for (size_t i = 0; i < shape.size(); ++i) {
        if (!ReadLayer(shape[i], "/shape/" + std::to_string(i), r.layers)) return false;
      }
      return true;
    }
    return ReadLayer(shape, "/shape", r.layers);
  }

  bool Fail(const std::string& path, const std::string& why) {
    error = fileName + ": " + (path.empty() ? "" : path + ": ") + why;
    return false;
  }

  // Refuses keys that are not in `known`, so a misspelt optional key is an error and not a silent
  // default. `j` has to be an object, as key() throws on an array's iterator.
  bool Keys(const json& j, const std::string& path, std::initializer_list<const char*> known) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool found = false;
      for (const char* k : known) found = found || it.key() == k;
      if (found) continue;
      std::string list;
      for (const char* k : known) list += std::string(list.empty() ? "" : ", ") + k;
      return Fail(path, "unknown key \"" + it.key() + "\" (known: " + list + ")");
    }
    return true;
  }

  bool Size(const json& root, const char* key, int& out) {
    const std::string path = std::string("/") + key;
    if (!root.contains(key)) return Fail(path, "missing (a whole number of pixels)");
    const json& v = root[key];
    // A number written as 64.0 is not an integer to the JSON library and is refused. The range is
    // checked before the cast to int.
    if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > MaxPixels)
      return Fail(path, "expected a whole number of pixels from 1 to " + std::to_string(MaxPixels));
    out = static_cast<int>(v.get<long long>());
    return true;
  }

  bool Num(const json& v, const std::string& path, double& out, double lo, double hi) {
    if (!v.is_number()) return Fail(path, "expected a number, found " + KindOf(v));
    const double d = v.get<double>();
    if (!(d >= lo && d <= hi)) return Fail(path, v.dump() + " is out of range " + Text(lo) + " to " + Text(hi));
    out = d;
    return true;
  }

  bool Number(const json& j, const std::string& path, const char* key, double& out, double lo, double hi,
              bool required) {
    // A missing optional key leaves `out` alone, so callers store the default in it first.
    if (!j.contains(key)) return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    return Num(j[key], path + "/" + key, out, lo, hi);
  }

  bool Pair(const json& v, const std::string& path, V2& out) {
    if (!v.is_array() || v.size() != 2) return Fail(path, "expected [x, y], found " + KindOf(v));
    return Num(v[0], path + "/0", out.x, -MaxCoord, MaxCoord) && Num(v[1], path + "/1", out.y, -MaxCoord, MaxCoord);
  }

  bool PointKey(const json& j, const std::string& path, const char* key, V2& out, bool required) {
    if (!j.contains(key)) return required ? Fail(path, std::string("missing \"") + key + "\"") : true;
    return Pair(j[key], path + "/" + key, out);
  }

  bool Points(const json& j, const std::string& path, size_t least, std::vector<V2>& out) {
    if (!j.contains("points")) return Fail(path, "missing \"points\"");
    const json& v = j["points"];
    if (!v.is_array() || v.size() < least || v.size() > 1024)
      return Fail(path + "/points", "expected " + std::to_string(least) + " to 1024 points [x, y], found " +
                                        (v.is_array() ? std::to_string(v.size()) : KindOf(v)));
    for (size_t i = 0; i < v.size(); ++i) {
      V2 p;
      if (!Pair(v[i], path + "/points/" + std::to_string(i), p)) return false;
      out.push_back(p);
    }
    return true;
  }

  bool Color(const json& v, const std::string& path, C4& out) {
    const std::string s = v.is_string() ? v.get<std::string>() : std::string();
    // Length, hash and digits are checked here, so std::stoi below gets two hex digits and cannot
    // throw.
    const bool shaped = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
                        s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!shaped) return Fail(path, "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found " + KindOf(v));
    double c[4] = {0.0, 0.0, 0.0, 1.0};
    // Seven characters fill three channels and leave alpha at 1; nine fill four. "#80ff0040" gives
    // about 0.50, 1, 0, 0.25, stored premultiplied as 0.13, 0.25, 0, 0.25.
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) c[i] = std::stoi(s.substr(1 + i * 2, 2), nullptr, 16) / 255.0;
    out = Premultiply(C4(c[0], c[1], c[2], c[3]));
    return true;
  }

  bool ReadPaint(const json& v, const std::string& path, Paint& out) {
    if (v.is_string()) {
      out.type = Paint::Type::Solid;
      out.colors.assign(1, C4(0.0));
      return Color(v, path, out.colors[0]);
    }
    if (!v.is_object()) return Fail(path, "expected a colour or a gradient, found " + KindOf(v));
    if (!Keys(v, path, {"linear", "radial", "colors"})) return false;
    // Equal when both keys are there or neither is; both cases are refused.
    if (v.contains("linear") == v.contains("radial")) return Fail(path, "a gradient is \"linear\" or \"radial\"");
    if (v.contains("linear")) {
      const json& ends = v["linear"];
      if (!ends.is_array() || ends.size() != 2) return Fail(path + "/linear", "expected [[x0, y0], [x1, y1]]");
      out.type = Paint::Type::Linear;
      if (!Pair(ends[0], path + "/linear/0", out.a) || !Pair(ends[1], path + "/linear/1", out.b)) return false;
    } else {
      const json& c = v["radial"];
      if (!c.is_array() || c.size() != 3) return Fail(path + "/radial", "expected [cx, cy, radius]");
      out.type = Paint::Type::Radial;
      if (!Num(c[0], path + "/radial/0", out.a.x, -MaxCoord, MaxCoord) ||
          !Num(c[1], path + "/radial/1", out.a.y, -MaxCoord, MaxCoord) ||
          !Num(c[2], path + "/radial/2", out.radius, 0.0, MaxCoord))
        return false;
      if (out.radius <= 0.0) return Fail(path + "/radial/2", "the radius must be more than 0");
    }
    const json* colors = v.contains("colors") ? &v["colors"] : nullptr;
    if (!colors || !colors->is_array() || colors->size() < 2 || colors->size() > 16)
      return Fail(path + "/colors", "expected 2 to 16 colours");
    out.colors.assign(colors->size(), C4(0.0));
    for (size_t i = 0; i < colors->size(); ++i)
      if (!Color((*colors)[i], path + "/colors/" + std::to_string(i), out.colors[i])) return false;
    return true;
  }

  // Adds the layer (after its shadow, if it casts one).
  bool ReadLayer(const json& j, const std::string& path, std::vector<Layer>& layers) {
    Layer layer;
    // The shape has to be read first, as the shadow copies it with its turn and bounds.
    if (!ReadPaintedShape(j, path, layer)) return false;
    if (j.contains("shadow")) {
      Layer shadow;
      if (!ReadShadow(j, path, layer, shadow)) return false;
      layers.push_back(std::move(shadow));
    }
    layers.push_back(std::move(layer));
    return true;
  }

  bool ReadPaintedShape(const json& j, const std::string& path, Layer& layer) {
    if (!j.is_object()) return Fail(path, "expected a layer object, found " + KindOf(j));
    if (!ReadShape(j, path, layer.shape, true)) return false;
    if (j.contains("erase")) {
      if (!j["erase"].is_boolean()) return Fail(path + "/erase", "expected true or false");
      layer.erase = j["erase"].get<bool>();
    }
    // Erasing removes paint by coverage alone, so colours would have no effect and are refused
    // instead of ignored.
    if (layer.erase && (j.contains("fill") || j.contains("outline")))
      return Fail(path, "an erasing layer takes no \"fill\" or \"outline\"");
    if (j.contains("fill") && !ReadPaint(j["fill"], path + "/fill", layer.fill)) return false;
    if (j.contains("outline")) {
      const json& o = j["outline"];
      const std::string p = path + "/outline";
      if (!o.is_object()) return Fail(p, "expected {\"color\", \"width\"}, found " + KindOf(o));
      if (!Keys(o, p, {"color", "width"})) return false;
      if (!o.contains("color")) return Fail(p, "missing \"color\"");
      if (!Color(o["color"], p + "/color", layer.outlineColor)) return false;
      if (!Number(o, p, "width", layer.outlineWidth, 0.0, MaxCoord, true)) return false;
      layer.outlined = layer.outlineWidth > 0.0;
    }
    return Number(j, path, "soft", layer.soft, 0.0, MaxCoord, false);
  }

  // A layer's "shadow": the same shape, moved and blurred, painted just before it.
  bool ReadShadow(const json& j, const std::string& path, const Layer& layer, Layer& shadow) {
    const json& o = j["shadow"];
    const std::string p = path + "/shadow";
    if (layer.erase) return Fail(p, "an erasing layer casts no shadow");
    if (!o.is_object()) return Fail(p, "expected {\"color\", \"offset\", \"soft\"}, found " + KindOf(o));
    if (!Keys(o, p, {"color", "offset", "soft"})) return false;
    shadow.fill.colors.assign(1, C4(0.0, 0.0, 0.0, 0.35));
    if (o.contains("color") && !Color(o["color"], p + "/color", shadow.fill.colors[0])) return false;
    V2 offset(0.0, 3.0);
    if (!PointKey(o, p, "offset", offset, false)) return false;
    shadow.soft = 4.0;
    if (!Number(o, p, "soft", shadow.soft, 0.0, MaxCoord, false)) return false;
    // A union of one carries the offset while the copy inside keeps its own turn, so the shadow
    // falls the same way however the layer is rotated. The bounds move along, or the shadow would
    // be cut.
    shadow.shape.kind = Kind::Union;
    shadow.shape.parts.push_back(layer.shape);
    shadow.shape.shift = offset;
    shadow.shape.lo = layer.shape.lo + offset;
    shadow.shape.hi = layer.shape.hi + offset;
    return true;
  }

  // A shape object: one shape key and its turn; a layer also has its paint keys.
  bool ReadShape(const json& j, const std::string& path, Shape& s, bool isLayer, int unionDepth = 0) {
    if (!j.is_object()) return Fail(path, "expected a shape object, found " + KindOf(j));
    std::string name;
    for (const char* key : ShapeKeys) {
      if (!j.contains(key)) continue;
      if (!name.empty()) return Fail(path, "has two shapes, \"" + name + "\" and \"" + key + "\"; give each its own");
      name = key;
    }
    if (name.empty())
      return Fail(path, "no shape (circle, ellipse, ring, rect, roundrect, polygon, line, stroke, star, heart, union)");
    if (isLayer) {
      if (!Keys(j, path, {name.c_str(), "fill", "outline", "soft", "shadow", "erase", "rotate", "about", "comment"}))
        return false;
    } else if (!Keys(j, path, {name.c_str(), "rotate", "about"})) {
      return false;
    }
    const std::string p = path + "/" + name;
    const json& v = j[name];
    if (name == "union") {
      if (!v.is_array() || v.empty()) return Fail(p, "expected an array of shapes");
      // The outermost union has depth 0, so eight may lie one inside the other and a ninth is
      // refused. Distance and ShapeWork recurse just as deep, so this bounds their stack too.
      if (unionDepth >= MaxUnionDepth) return Fail(p, "unions nest more than " + std::to_string(MaxUnionDepth) + " deep");
      s.kind = Kind::Union;
      s.lo = V2(std::numeric_limits<double>::max());
      s.hi = -s.lo;
      for (size_t i = 0; i < v.size(); ++i) {
        Shape part;
        if (!ReadShape(v[i], p + "/" + std::to_string(i), part, false, unionDepth + 1)) return false;
        s.lo = glm::min(s.lo, part.lo);
        s.hi = glm::max(s.hi, part.hi);
        s.parts.push_back(std::move(part));
      }
    } else {
      if (!v.is_object()) return Fail(p, "expected an object, found " + KindOf(v));
      if (!ReadParams(name, v, p, s)) return false;
    }
    double turn = 0.0;
    if (!Number(j, path, "rotate", turn, -3600.0, 3600.0, false)) return false;
    // The pivot defaults to the middle of the box, not of the shape: an off-centre shape swings
    // round the sprite unless "about" is given.
    s.about = boxCenter;
    if (!PointKey(j, path, "about", s.about, false)) return false;
    if (turn != 0.0) {
      s.rotated = true;
      s.cosA = std::cos(turn * Pi / 180.0);
      s.sinA = std::sin(turn * Pi / 180.0);
      // Bounds of the turned corners.
      const V2 corners[] = {s.lo, {s.hi.x, s.lo.y}, s.hi, {s.lo.x, s.hi.y}};
      V2 lo(std::numeric_limits<double>::max()), hi(-std::numeric_limits<double>::max());
      for (const V2& c : corners) {
        const V2 d = c - s.about;
        // The forward turn, clockwise on screen for positive degrees; Distance applies its
        // inverse. The box round the turned corners may be larger than the shape but not smaller:
        // a 10 x 10 square at 45 degrees gets about 14.1 x 14.1.
        const V2 t = s.about + V2(d.x * s.cosA - d.y * s.sinA, d.x * s.sinA + d.y * s.cosA);
        lo = glm::min(lo, t);
        hi = glm::max(hi, t);
      }
      s.lo = lo;
      s.hi = hi;
    }
    return true;
  }

  // Reads the parameters of one shape into `s` and leaves its bounds in lo and hi as they are
  // before a turn, which ReadShape applies afterwards.
  bool ReadParams(const std::string& name, const json& v, const std::string& p, Shape& s) {
    s.center = boxCenter;
    if (name == "circle") {
      if (!Keys(v, p, {"center", "radius"}) || !PointKey(v, p, "center", s.center, false) ||
          !Positive(v, p, "radius", s.radius))
        return false;
      s.kind = Kind::Circle;
      Bounds(s, s.center - s.radius, s.center + s.radius);
    } else if (name == "ellipse") {
      if (!Keys(v, p, {"center", "radius"}) || !PointKey(v, p, "center", s.center, false) ||
          !PointKey(v, p, "radius", s.radii, true))
        return false;
      if (!(s.radii.x > 0.0) || !(s.radii.y > 0.0)) return Fail(p + "/radius", "expected two radii more than 0");
      s.kind = Kind::Ellipse;
      Bounds(s, s.center - s.radii, s.center + s.radii);
    } else if (name == "ring") {
      if (!Keys(v, p, {"center", "inner", "outer", "start", "end", "caps"}) ||
          !PointKey(v, p, "center", s.center, false) || !Number(v, p, "inner", s.inner, 0.0, MaxCoord, true) ||
          !Positive(v, p, "outer", s.outer))
        return false;
      if (s.inner >= s.outer) return Fail(p + "/inner", "must be less than \"outer\"");
      double end = 360.0;
      if (!Number(v, p, "start", s.start, -3600.0, 3600.0, false) || !Number(v, p, "end", end, -3600.0, 3600.0, false))
        return false;
      if (end <= s.start) return Fail(p + "/end", "must be more than \"start\"");
      // Taken before `start` is wrapped: -90 to 90 gives a span of 180 and a start of 270. A span
      // of 360 or more is a full ring, with no ends to cut.
      s.span = end - s.start;
      s.arc = s.span < 360.0;
      s.start = std::fmod(std::fmod(s.start, 360.0) + 360.0, 360.0);
      if (v.contains("caps")) {
        const json& c = v["caps"];
        if (c != "flat" && c != "round") return Fail(p + "/caps", "expected \"flat\" or \"round\", found " + KindOf(c));
        s.roundCaps = c == "round";
      }
      s.kind = Kind::Ring;
      // The full disc even for an arc: larger than needed, which costs some work but cuts nothing.
      Bounds(s, s.center - s.outer, s.center + s.outer);
    } else if (name == "rect" || name == "roundrect") {
      if (!Keys(v, p, {"rect", "radius"})) return false;
      s.kind = Kind::Rect;
      s.rectMin = V2(0.0);
      s.rectMax = boxCenter * 2.0;
      if (v.contains("rect")) {
        const json& r = v["rect"];
        if (!r.is_array() || r.size() != 4) return Fail(p + "/rect", "expected [x, y, width, height]");
        double x = 0, y = 0, w = 0, h = 0;
        if (!Num(r[0], p + "/rect/0", x, -MaxCoord, MaxCoord) || !Num(r[1], p + "/rect/1", y, -MaxCoord, MaxCoord) ||
            !Num(r[2], p + "/rect/2", w, 0.0, MaxCoord) || !Num(r[3], p + "/rect/3", h, 0.0, MaxCoord))
          return false;
        if (w <= 0.0 || h <= 0.0) return Fail(p + "/rect", "width and height must be more than 0");
        s.rectMin = V2(x, y);
        s.rectMax = V2(x + w, y + h);
      }
      // Optional for rect, required for roundrect; otherwise the two are read the same way.
      if (!Number(v, p, "radius", s.radius, 0.0, MaxCoord, name == "roundrect")) return false;
      Bounds(s, s.rectMin, s.rectMax);
    } else if (name == "polygon") {
      if (!Keys(v, p, {"points", "round"}) || !Points(v, p, 3, s.points) ||
          !Number(v, p, "round", s.grow, 0.0, MaxCoord, false))
        return false;
      s.kind = Kind::Polygon;
      PointBounds(s, s.grow);
    } else if (name == "line" || name == "stroke") {
      if (!Keys(v, p, {"points", "width", "closed"}) || !Points(v, p, 2, s.points) || !Positive(v, p, "width", s.width))
        return false;
      if (v.contains("closed")) {
        if (!v["closed"].is_boolean()) return Fail(p + "/closed", "expected true or false");
        s.closed = v["closed"].get<bool>();
      }
      s.kind = Kind::Line;
      PointBounds(s, s.width * 0.5);
    } else if (name == "star") {
      double tips = 5.0;
      if (!Keys(v, p, {"center", "tips", "outer", "inner", "round"}) || !PointKey(v, p, "center", s.center, false) ||
          !Number(v, p, "tips", tips, 3.0, 64.0, false) || !Positive(v, p, "outer", s.outer) ||
          !Positive(v, p, "inner", s.inner) || !Number(v, p, "round", s.grow, 0.0, MaxCoord, false))
        return false;
      if (tips != std::floor(tips)) return Fail(p + "/tips", "must be a whole number");
      if (s.inner >= s.outer) return Fail(p + "/inner", "must be less than \"outer\"");
      const int n = static_cast<int>(tips);
      // Tips and notches take turns from the top: 5 tips give 10 points 36 degrees apart, even
      // ones on the outer radius, odd ones on the inner.
      for (int k = 0; k < n * 2; ++k)
        s.points.push_back(s.center + Dir(180.0 * k / n) * (k % 2 == 0 ? s.outer : s.inner));
      s.kind = Kind::Polygon;
      PointBounds(s, s.grow);
    } else if (name == "heart") {
      double size = 0.0;
      if (!Keys(v, p, {"center", "size"}) || !PointKey(v, p, "center", s.center, false) ||
          !Positive(v, p, "size", size))
        return false;
      // The classic heart curve, 32 units wide, centred on its bounds and scaled to `size`.
      std::vector<V2> curve;
      double top = 1e9, bottom = -1e9;
      for (int k = 0; k < 96; ++k) {
        const double t = 2.0 * Pi * k / 96.0;
        const V2 q(16.0 * std::pow(std::sin(t), 3.0),
                   -(13.0 * std::cos(t) - 5.0 * std::cos(2 * t) - 2.0 * std::cos(3 * t) - std::cos(4 * t)));
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
        curve.push_back(q);
      }
      // The curve runs from -16 to 16 across, so `size` is the width of the heart and the height
      // follows. It is not centred in height, which is why the middle is worked out from the
      // measured top and bottom.
      const double scale = size / 32.0, mid = (top + bottom) * 0.5;
      for (const V2& q : curve) s.points.push_back(s.center + V2(q.x, q.y - mid) * scale);
      s.kind = Kind::Polygon;
      PointBounds(s, 0.0);
    }
    return true;
  }

  bool Positive(const json& v, const std::string& p, const char* key, double& out) {
    if (!Number(v, p, key, out, 0.0, MaxCoord, true)) return false;
    if (out <= 0.0) return Fail(p + "/" + key, "must be more than 0");
    return true;
  }

  static void Bounds(Shape& s, V2 lo, V2 hi) {
    s.lo = lo;
    s.hi = hi;
  }
  static void PointBounds(Shape& s, double margin) {
    s.lo = V2(std::numeric_limits<double>::max());
    s.hi = -s.lo;
    for (const V2& q : s.points) {
      s.lo = glm::min(s.lo, q);
      s.hi = glm::max(s.hi, q);
    }
    s.lo -= margin;
    s.hi += margin;
  }
  // std::to_string writes six decimals; the trailing zeros and a bare point go, so 16.000000 reads
  // 16. The point stops the stripping, so 100000 keeps its zeros.
  static std::string Text(double d) {
    std::string s = std::to_string(d);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }

  // References: the name and the error text passed in have to outlive the reader.
  const std::string& fileName;
  std::string& error;
  V2 boxCenter{0.0};
};

// The pixels a layer can touch: x0 <= x < x1, y0 <= y < y1.
struct PixelBox {
  int x0, y0, x1, y1;
};

// Used by both the estimate and the painting, so the two agree. A circle from 10 to 20 at 2 pixels
// per unit and no softness has a reach of 1.5 and takes columns 18 up to 42. A shape far off the
// canvas gives an empty range.
PixelBox LayerPixels(const Recipe& r, const Layer& layer) {
  const double scale = r.width / r.box.x;  // pixels per box unit
  const double softPx = std::max(1.0, layer.soft * scale);
  const double reach = softPx * 0.5 + 1.0;  // pixels past the edge that can be touched
  // Clamped before the cast: far-off shapes would not fit in an int.
  auto column = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(r.width))); };
  auto row = [&](double v) { return static_cast<int>(std::clamp(v, 0.0, static_cast<double>(r.height))); };
  return {column(std::floor(layer.shape.lo.x * scale - reach)), row(std::floor(layer.shape.lo.y * scale - reach)),
          column(std::ceil(layer.shape.hi.x * scale + reach)), row(std::ceil(layer.shape.hi.y * scale + reach))};
}

// Edges (or whole simple shapes) measured for one pixel.
double ShapeWork(const Shape& s) {
  // A circle counts 1, a triangle 4, a union of two circles 3.
  double work = 1.0 + static_cast<double>(s.points.size());
  for (const Shape& part : s.parts) work += ShapeWork(part);
  return work;
}

double LayerWork(const Recipe& r, const Layer& layer) {
  const PixelBox b = LayerPixels(r, layer);
  const double pixels = static_cast<double>(std::max(0, b.x1 - b.x0)) * static_cast<double>(std::max(0, b.y1 - b.y0));
  return pixels * ShapeWork(layer.shape);
}

// Paints the layers over a clear canvas of premultiplied colour.
std::vector<float> PaintLayers(const Recipe& r) {
  const size_t w = static_cast<size_t>(r.width), h = static_cast<size_t>(r.height);
  std::vector<float> canvas(w * h * 4, 0.0f);
  const double scale = r.width / r.box.x;  // pixels per box unit
  for (const Layer& layer : r.layers) {
    // The edge ramp is at least one pixel wide, which is the anti-aliasing of a hard edge.
    const double softPx = std::max(1.0, layer.soft * scale);
    const auto [x0, y0, x1, y1] = LayerPixels(r, layer);
    auto cover = [&](double dPx) {
      // 1 from half a ramp inside the edge, 0.5 on it, 0 from half a ramp outside. Soft layers get
      // a smoothstep, so the blur eases in and out.
      const double t = std::clamp(0.5 - dPx / softPx, 0.0, 1.0);
      return layer.soft > 0.0 ? t * t * (3.0 - 2.0 * t) : t;
    };
    for (int y = y0; y < y1; ++y) {
      for (int x = x0; x < x1; ++x) {
        const V2 p((x + 0.5) / scale, (y + 0.5) / scale);
        const double d = Distance(layer.shape, p) * scale;
        if (d >= softPx * 0.5) continue;
        const double k = cover(d);
        float* px = &canvas[(static_cast<size_t>(y) * w + static_cast<size_t>(x)) * 4];
        if (layer.erase) {
          // The four channels shrink together, which keeps the colour premultiplied: coverage 0.25
          // leaves three quarters of what was there.
          for (int c = 0; c < 4; ++c) px[c] = static_cast<float>(px[c] * (1.0 - k));
          continue;
        }
        // The fill is looked up at the unturned point: a gradient stays fixed to the box when its
        // shape rotates.
        C4 color = PaintAt(layer.fill, p);
        // The outline lies inside the edge. With width 2, no softness and one pixel per unit, a
        // pixel 1 inside takes the outline colour and one 3 inside takes the fill.
        if (layer.outlined) color = glm::mix(layer.outlineColor, color, cover(d + layer.outlineWidth * scale));
        color *= k;
        // Premultiplied source over; `color` already holds the coverage. An opaque fill at 0.25
        // over opaque paint gives alpha 0.25 + 0.75 = 1.
        for (int c = 0; c < 4; ++c) px[c] = static_cast<float>(color[c] + px[c] * (1.0 - color.w));
      }
    }
  }
  return canvas;
}

uint8_t Byte(double v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0)); }

}  // namespace

// `out` is written after reading and painting have succeeded, so when the recipe is refused it
// keeps what it held and `error` says why.
bool RenderSpriteRecipe(const std::string& text, const std::string& fileName, Sprite& out, std::string& error) {
  json doc;
  std::string why;
  if (!ParseJsonText(text, doc, why)) {
    error = fileName + ": " + why;
    return false;
  }
  Recipe recipe;
  RecipeReader reader(fileName, error);
  if (!reader.Read(doc, recipe)) return false;
  const std::vector<float> canvas = PaintLayers(recipe);
  out.width = recipe.width;
  out.height = recipe.height;
  out.shape = doc["shape"].dump();
  out.pixels.resize(canvas.size());
  for (size_t i = 0; i < canvas.size(); i += 4) {
    const double a = canvas[i + 3];
    // Back to straight alpha, with clear pixels set to black to avoid dividing by 0. The canvas
    // value of about 0.13, 0.25, 0, 0.25 from "#80ff0040" becomes 128, 255, 0, 64.
    for (size_t c = 0; c < 3; ++c) out.pixels[i + c] = a > 0.0 ? Byte(canvas[i + c] / a) : 0;
    out.pixels[i + 3] = Byte(a);
  }
  return true;
}

}  // namespace ml
