// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Reading and writing animation clips and parameter tables of scene data.
#include <array>
#include <cmath>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/anim/animator.h"

namespace ml {

namespace {

// Converts animation clips and parameter tables between JSON and their structs. The clip loader
// checks the shape and the key names first, then reads just the keys present, so an absent key
// leaves the field of `out` as it was. Loading carries on past a bad entry, which lets one pass
// report several mistakes. The save functions build the JSON text by hand with the same key names,
// so a new clip field needs its key in this list, in the loader and in the saver.
constexpr std::array<std::string_view, 11> ClipKeys = {"name", "parameter", "value", "duration", "loop",
                                                       "uninterruptible", "property", "target", "from", "to",
                                                       "onEnd"};
// These names must match the branches of Animator::Apply: a name added only here would load
// without an error and animate nothing.
constexpr std::array<std::string_view, 6> Properties = {"scale", "position", "rotation", "fill", "color", "none"};

// Joins the names for error messages, with the separator before each name but the first: "from"
// and "to" give "from, to".
template <size_t N>
std::string List(const std::array<std::string_view, N>& names) {
  std::string s;
  for (size_t i = 0; i < N; ++i) s += (i ? ", " : "") + std::string(names[i]);
  return s;
}

template <size_t N>
bool Contains(const std::array<std::string_view, N>& names, const std::string& name) {
  for (std::string_view n : names)
    if (n == name) return true;
  return false;
}

// Returns a reference, so that begin() and end() in the loops below belong to the same JSON
// object; with a copy they would point into two different temporaries.
const nlohmann::json& Json(const DataValue& v) { return *static_cast<const nlohmann::json*>(v.Raw()); }

// A single number sets every component, so "from": 0 serves a fill and a uniform scale.
bool LoadEnd(const DataValue& v, glm::vec4& out, LoadContext& ctx) {
  if (v.IsNumber()) {
    // All four components are set, alpha included: 0.5 for a colour gives a half-transparent grey.
    out = glm::vec4(static_cast<float>(v.AsNumber()));
    return true;
  }
  return LoadValue(v, out, ctx);
}

}  // namespace

bool LoadValue(const DataValue& v, AnimationClip& out, LoadContext& ctx) {
  if (!v.IsObject()) {
    ctx.Error(v.Path(), "expected an animation clip (an object with " + List(ClipKeys) + "), found " + v.KindName());
    return false;
  }
  bool ok = true;
  for (auto it = Json(v).begin(); it != Json(v).end(); ++it) {
    // "comment" is accepted in a clip but is not in ClipKeys, so the error messages do not list
    // it.
    if (it.key() == "comment" || Contains(ClipKeys, it.key())) continue;
    ctx.Error(v.Path() + "/" + it.key(), "animation clip has no key \"" + it.key() + "\" (expected one of " +
                                             List(ClipKeys) + ")");
    ok = false;
  }
  // The load stands left of `&& ok` so that it runs even after an earlier failure; the other way
  // round, the first error would stop the later keys from being read.
  if (v.Has("name")) ok = LoadValue(v.Member("name"), out.name, ctx) && ok;
  if (v.Has("parameter")) ok = LoadValue(v.Member("parameter"), out.parameter, ctx) && ok;
  if (v.Has("value")) ok = LoadValue(v.Member("value"), out.value, ctx) && ok;
  if (v.Has("duration")) {
    const DataValue d = v.Member("duration");
    // Infinity would pass the `>= 0` test, hence the separate finite check. A duration of 0 is
    // allowed: Animator then writes the `to` value at once.
    if (LoadValue(d, out.duration, ctx) && !(std::isfinite(out.duration) && out.duration >= 0.0f)) {
      ctx.Error(d.Path(), "a clip's duration is seconds, 0 or more");
      ok = false;
    }
  }
  if (v.Has("loop")) ok = LoadValue(v.Member("loop"), out.loop, ctx) && ok;
  if (v.Has("uninterruptible")) ok = LoadValue(v.Member("uninterruptible"), out.uninterruptible, ctx) && ok;
  if (v.Has("property")) {
    const DataValue p = v.Member("property");
    // The comparison is exact, so "Scale" is rejected where "scale" is accepted.
    if (LoadValue(p, out.property, ctx) && !Contains(Properties, out.property)) {
      ctx.Error(p.Path(), "unknown property \"" + out.property + "\" (expected one of " + List(Properties) + ")");
      ok = false;
    }
  }
  if (v.Has("target")) {
    AnimationClip* clip = &out;  // the clip vector is sized before loading, so the address holds
    ok = LoadObjectRef(v.Member("target"), ctx, [clip](SceneObject* o, LoadContext&) {
           clip->target = o;
           // Set together with the pointer so that Animator can tell a target that was given and
           // has gone, which leaves the clip inert, from one never given, which means its own
           // object.
           clip->hasTarget = true;
           return true;
         }) && ok;
  }
  if (v.Has("from")) ok = LoadEnd(v.Member("from"), out.from, ctx) && ok;
  if (v.Has("to")) ok = LoadEnd(v.Member("to"), out.to, ctx) && ok;
  if (v.Has("onEnd")) ok = LoadValue(v.Member("onEnd"), out.onEnd, ctx) && ok;
  return ok;
}

std::string SaveValue(const AnimationClip& v) {
  std::string s = "{\"name\":" + SaveValue(v.name) + ",\"parameter\":" + SaveValue(v.parameter) +
                  ",\"value\":" + SaveValue(static_cast<int32_t>(v.value)) + ",\"duration\":" + SaveValue(v.duration) +
                  ",\"loop\":" + SaveValue(v.loop) + ",\"uninterruptible\":" + SaveValue(v.uninterruptible) +
                  ",\"property\":" + SaveValue(v.property);
  // Left out when no target was given, so that loading the text into a fresh clip keeps
  // `hasTarget` false.
  if (v.hasTarget) s += ",\"target\":" + SaveValue(v.target);
  s += ",\"from\":" + SaveValue(v.from) + ",\"to\":" + SaveValue(v.to) + ",\"onEnd\":" + SaveValue(v.onEnd) + "}";
  return s;
}

bool LoadValue(const DataValue& v, AnimatorParameters& out, LoadContext& ctx) {
  if (!v.IsObject()) {
    ctx.Error(v.Path(), "expected an object of integer parameters ({\"RingFill\": 0}), found " + v.KindName());
    return false;
  }
  // The table is replaced, not merged: names from before the load do not survive it.
  out.values.clear();
  bool ok = true;
  for (auto it = Json(v).begin(); it != Json(v).end(); ++it) {
    int32_t value = 0;
    // An entry that fails is not stored while the others are, so Animator::GetInteger reads it as
    // 0 until it is set.
    if (LoadValue(v.Member(it.key().c_str()), value, ctx)) out.values[it.key()] = value;
    else ok = false;
  }
  return ok;
}

std::string SaveValue(const AnimatorParameters& v) {
  std::string s = "{";
  for (const auto& [name, value] : v.values) {
    // The text starts as "{", one character long, so a longer text means an entry has been written
    // and a comma is due. An empty table gives "{}", and the map's order keeps the output sorted
    // by name.
    if (s.size() > 1) s += ",";
    s += SaveValue(name) + ":" + SaveValue(static_cast<int32_t>(value));
  }
  return s + "}";
}

}  // namespace ml
