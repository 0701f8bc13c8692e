// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/reflect/field_codec.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include <nlohmann/json.hpp>

#include "platform/reflect/type_registry.h"
#include "platform/scene/json_text.h"

namespace ml {

// Converts between parsed JSON values and C++ fields. The loaders check the kind of a value first
// and report a mismatch to the context under its JSON path; the savers build JSON text. Objects
// may be named before they are built, so references are queued with DeferObject and callbacks fill
// them in when the context resolves its queue. A true result therefore says that the data had the
// right form, not that the object named in it was found.
const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "no argument";
    case ArgKind::Bool: return "a bool";
    case ArgKind::Int: return "an int";
    case ArgKind::Float: return "a float";
    case ArgKind::String: return "a string";
    case ArgKind::Object: return "an object path";
  }
  return "?";
}

bool LoadValue(const DataValue& v, bool& out, LoadContext& ctx) {
  if (!v.IsBool()) {
    ctx.Error(v.Path(), "expected true or false, found " + v.KindName());
    return false;
  }
  out = v.AsBool();
  return true;
}

// AsInteger holds huge numbers at the ends of long long, so they still fail the 32-bit range test.
// The message uses Dump, which shows the number as the data gave it rather than the held one. On
// failure `out` keeps its earlier value.
bool LoadValue(const DataValue& v, int32_t& out, LoadContext& ctx) {
  if (!v.IsInteger()) {
    ctx.Error(v.Path(), "expected an integer, found " + v.KindName());
    return false;
  }
  const long long x = v.AsInteger();
  if (x < std::numeric_limits<int32_t>::min() || x > std::numeric_limits<int32_t>::max()) {
    ctx.Error(v.Path(), "integer " + v.Dump() + " does not fit in 32 bits");
    return false;
  }
  out = static_cast<int32_t>(x);
  return true;
}

bool LoadValue(const DataValue& v, float& out, LoadContext& ctx) {
  if (!v.IsNumber()) {
    ctx.Error(v.Path(), "expected a number, found " + v.KindName());
    return false;
  }
  out = static_cast<float>(v.AsNumber());
  return true;
}

bool LoadValue(const DataValue& v, std::string& out, LoadContext& ctx) {
  if (!v.IsString()) {
    ctx.Error(v.Path(), "expected a string, found " + v.KindName());
    return false;
  }
  out = v.AsString();
  return true;
}

namespace {

// `out` must have room for maxCount floats; the size is checked before the first write. Slots past
// the array's end stay as the caller set them, which is how a default is given. A bad element
// stops the loop with earlier slots already written, so callers pass a local array and copy it
// only on success.
bool LoadFloats(const DataValue& v, float* out, size_t minCount, size_t maxCount, LoadContext& ctx) {
  if (!v.IsArray() || v.Size() < minCount || v.Size() > maxCount) {
    ctx.Error(v.Path(), "expected an array of " + std::to_string(minCount) +
                            (maxCount != minCount ? " or " + std::to_string(maxCount) : std::string()) +
                            " numbers, found " + v.KindName());
    return false;
  }
  for (size_t i = 0; i < v.Size(); ++i) {
    if (!v.At(i).IsNumber()) {
      ctx.Error(v.At(i).Path(), "expected a number, found " + v.At(i).KindName());
      return false;
    }
    out[i] = static_cast<float>(v.At(i).AsNumber());
  }
  return true;
}

// Gives -1 for a character that is not a hex digit; 'b' and 'B' both give 11.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string Number(float f) {
  if (!std::isfinite(f)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(f));
  return buf;
}

}  // namespace

bool LoadValue(const DataValue& v, glm::vec2& out, LoadContext& ctx) {
  float f[2];
  if (!LoadFloats(v, f, 2, 2, ctx)) return false;
  out = glm::vec2(f[0], f[1]);
  return true;
}

bool LoadValue(const DataValue& v, glm::vec3& out, LoadContext& ctx) {
  float f[3];
  if (!LoadFloats(v, f, 3, 3, ctx)) return false;
  out = glm::vec3(f[0], f[1], f[2]);
  return true;
}

bool LoadValue(const DataValue& v, glm::vec4& out, LoadContext& ctx) {
  if (v.IsString()) {
    const std::string s = v.AsString();
    if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
      // Alpha stays 1 when the text has only six digits. The lengths 7 and 9 leave whole pairs
      // after the '#', so s[i + 2] stays in range. "#ff8000" runs i = 0, 2, 4 and gives 255/255 =
      // 1, 128/255 = about 0.502, 0, and alpha 1.
      float c[4] = {1, 1, 1, 1};
      bool ok = true;
      for (size_t i = 0; i + 1 < s.size(); i += 2) {
        const int hi = HexDigit(s[i + 1]), lo = HexDigit(s[i + 2]);
        if (hi < 0 || lo < 0) ok = false;
        else c[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
      }
      if (ok) {
        out = glm::vec4(c[0], c[1], c[2], c[3]);
        return true;
      }
    }
    ctx.Error(v.Path(), "expected a colour \"#rrggbb\" or \"#rrggbbaa\", found \"" + s + "\"");
    return false;
  }
  // An array of three numbers leaves the fourth slot at 1, an opaque colour. Numbers are not
  // clamped to 0..1.
  float f[4] = {1, 1, 1, 1};
  if (!LoadFloats(v, f, 3, 4, ctx)) return false;
  out = glm::vec4(f[0], f[1], f[2], f[3]);
  return true;
}

// For null, `assign` is not called, so the field keeps the value it had. Otherwise `assign`
// outlives this call in the context's queue, and whatever it refers to must stay alive until the
// queue has run.
bool LoadObjectRef(const DataValue& v, LoadContext& ctx, std::function<bool(SceneObject*, LoadContext&)> assign) {
  if (v.IsNull()) return true;  // an unset reference
  if (!v.IsString()) {
    ctx.Error(v.Path(), "expected the path of an object, found " + v.KindName());
    return false;
  }
  ctx.DeferObject(v.Path(), v.AsString(), std::move(assign));
  return true;
}

bool LoadAssetPath(const DataValue& v, LoadContext& ctx, std::string& path) {
  if (v.IsNull()) {
    path.clear();
    return true;
  }
  if (!v.IsString()) {
    ctx.Error(v.Path(), "expected the path of an asset, found " + v.KindName());
    return false;
  }
  path = v.AsString();
  return true;
}

void ReportAssetError(const DataValue& v, LoadContext& ctx, const std::string& error) { ctx.Error(v.Path(), error); }

// A bad entry does not end the loop, so one load reports the errors of all entries. Bad entries
// stay in the list partly filled; Invoke skips those whose target or op is unset.
bool LoadValue(const DataValue& v, EventList& out, LoadContext& ctx) {
  if (!v.IsArray()) {
    ctx.Error(v.Path(), "expected an event list (an array of calls), found " + v.KindName());
    return false;
  }
  out.calls.clear();
  // Sized once, before the loop: the callbacks below hold references to the elements, which a
  // growing vector would leave dangling. The list must not be resized or moved before
  // ResolveDeferred has run.
  out.calls.resize(v.Size());
  bool ok = true;
  for (size_t i = 0; i < v.Size(); ++i) {
    const DataValue c = v.At(i);
    EventCall& call = out.calls[i];
    call.where = ctx.File() + ": " + c.Path();
    if (!c.IsObject() || !c.Member("op").IsString()) {
      ctx.Error(c.Path(), "expected a call {\"target\", \"component\", \"op\", \"arg\"}");
      ok = false;
      continue;
    }
    const std::string opName = c.Member("op").AsString();
    // Without a "component" member the operation is looked up among those of the object itself,
    // and call.type stays null, which CallOperation takes to mean the same.
    const TypeInfo* type = &SceneObjectOps();
    if (c.Has("component")) {
      const std::string typeName = c.Member("component").AsString();
      type = TypeRegistry::Get().Find(typeName);
      if (!type) {
        ctx.Error(c.Member("component").Path(), "unknown component type \"" + typeName + "\"");
        ok = false;
        continue;
      }
      call.type = type;
    }
    const OpInfo* op = type->FindOp(opName);
    if (!op) {
      ctx.Error(c.Member("op").Path(), type->name + " has no operation \"" + opName + "\"");
      ok = false;
      continue;
    }
    call.op = op;
    const DataValue arg = c.Member("arg");
    call.arg.kind = op->arg;
    call.passValue = c.Member("passValue").AsBool();
    bool argOk = true;
    switch (op->arg) {
      case ArgKind::None: argOk = !c.Has("arg"); break;
      case ArgKind::Bool: argOk = arg.IsBool(); call.arg.b = arg.AsBool(); break;
      case ArgKind::Int:
        argOk = arg.IsInteger() && arg.AsInteger() >= std::numeric_limits<int32_t>::min() &&
                arg.AsInteger() <= std::numeric_limits<int32_t>::max();
        call.arg.i = static_cast<int>(arg.AsInteger());
        break;
      case ArgKind::Float:
        // With passValue the fixed argument may be left out, since Invoke(float) replaces it.
        // Invoke() without a value still uses arg.f.
        argOk = arg.IsNumber() || call.passValue;
        call.arg.f = static_cast<float>(arg.AsNumber());
        break;
      case ArgKind::String: argOk = arg.IsString(); call.arg.s = arg.AsString(); break;
      case ArgKind::Object:
        // Null is allowed and leaves the object argument empty; a path is resolved later, and an
        // object of any make-up fits.
        argOk = arg.IsString() || arg.IsNull();
        if (arg.IsString())
          ctx.DeferObject(arg.Path(), arg.AsString(), [&call](SceneObject* o, LoadContext&) {
            call.arg.object = o;
            return true;
          });
        break;
    }
    if (!argOk) {
      // An integer out of range is shown with its digits, as "an integer" alone would not explain
      // the refusal: 3000000000 gives "found 3000000000, which does not fit in 32 bits".
      const std::string found = op->arg == ArgKind::Int && arg.IsInteger()
                                    ? arg.Dump() + ", which does not fit in 32 bits"
                                    : arg.KindName();
      ctx.Error(c.Has("arg") ? arg.Path() : c.Path(), type->name + "." + opName + " takes " + ArgKindName(op->arg) +
                                                      (c.Has("arg") ? ", found " + found : ""));
      ok = false;
    }
    // The invoker's value is a float; an operation of another kind would get a default instead.
    if (call.passValue && op->arg != ArgKind::Float) {
      ctx.Error(c.Member("passValue").Path(), type->name + "." + opName + " takes " + ArgKindName(op->arg) +
                                                  "; only an operation taking a float can take the passed value");
      ok = false;
    }
    const DataValue target = c.Member("target");
    if (!target.IsString()) {
      ctx.Error(target.Path(), "expected the path of the target object");
      ok = false;
      continue;
    }
    const std::string where = target.Path();
    // The component can be checked only once the target has been built, so the check sits in the
    // callback. `where` is captured by value because the local is gone by then. Returning false
    // leaves call.target empty, and Run then skips the call.
    ctx.DeferObject(where, target.AsString(), [&call, where](SceneObject* o, LoadContext& lc) {
      if (call.type && !o->GetComponent(*call.type)) {
        lc.Error(where, "object \"" + o->Path() + "\" has no " + call.type->name);
        return false;
      }
      call.target = o;
      return true;
    });
  }
  return ok;
}

std::string SaveValue(bool v) { return v ? "true" : "false"; }
std::string SaveValue(int32_t v) { return std::to_string(v); }
std::string SaveValue(float v) { return Number(v); }
// Going through the JSON library adds the quotes and escapes, so a quote or backslash in the text
// cannot break the output.
std::string SaveValue(const std::string& v) { return DumpJson(nlohmann::json(v)); }
std::string SaveValue(const glm::vec2& v) { return "[" + Number(v.x) + "," + Number(v.y) + "]"; }
std::string SaveValue(const glm::vec3& v) { return "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "]"; }
// Colours are written as four numbers, also when they were read from "#rrggbb".
std::string SaveValue(const glm::vec4& v) {
  return "[" + Number(v.x) + "," + Number(v.y) + "," + Number(v.z) + "," + Number(v.w) + "]";
}
// A target that has gone is written as an empty path. "component" is left out for a null type,
// which is how the loader recognises an operation of the object itself.
std::string SaveValue(const EventList& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.calls.size(); ++i) {
    const EventCall& c = v.calls[i];
    if (i) s += ",";
    nlohmann::json j;
    j["target"] = c.target ? c.target->Path() : std::string();
    if (c.type) j["component"] = c.type->name;
    j["op"] = c.op ? c.op->name : std::string();
    s += DumpJson(j);
  }
  return s + "]";
}
std::string SaveObjectPath(const SceneObject* object) {
  return object ? DumpJson(nlohmann::json(object->Path())) : std::string("null");
}

}  // namespace ml

namespace ml {
// Stands here because op_arg.h only forward-declares SceneObject, while this file sees the whole
// class when it assigns the Ref.
OpArg OpArg::ObjectRef(SceneObject* v) {
  OpArg a;
  a.kind = ArgKind::Object;
  a.object = v;
  return a;
}
}  // namespace ml
