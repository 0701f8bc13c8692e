// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/scene_object.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/event_list.h"
#include "platform/reflect/load_context.h"
#include "platform/scene/asset_store.h"

namespace ml {

// Reading field values from data (LoadValue) and writing them as JSON text
// (SaveValue). Each returns false after reporting to the context.

bool LoadValue(const DataValue& v, bool& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, int32_t& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, float& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, std::string& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, glm::vec2& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, glm::vec3& out, LoadContext& ctx);
// Colours: [r, g, b], [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool LoadValue(const DataValue& v, glm::vec4& out, LoadContext& ctx);
bool LoadValue(const DataValue& v, EventList& out, LoadContext& ctx);
// `assign` runs during ResolveDeferred, and only when the path leads to an object.
bool LoadObjectRef(const DataValue& v, LoadContext& ctx, std::function<bool(SceneObject*, LoadContext&)> assign);
// Null and "" both give an empty path and succeed; callers take that as no asset.
bool LoadAssetPath(const DataValue& v, LoadContext& ctx, std::string& path);
void ReportAssetError(const DataValue& v, LoadContext& ctx, const std::string& error);

std::string SaveValue(bool v);
std::string SaveValue(int32_t v);
std::string SaveValue(float v);
std::string SaveValue(const std::string& v);
std::string SaveValue(const glm::vec2& v);
std::string SaveValue(const glm::vec3& v);
std::string SaveValue(const glm::vec4& v);
std::string SaveValue(const EventList& v);
std::string SaveObjectPath(const SceneObject* object);

// References to objects: a path in the file ("/Canvas/HUD", "Smoke", "..", ".").
inline bool LoadValue(const DataValue& v, Ref<SceneObject>& out, LoadContext& ctx) {
  // Holds the address of the field, so the component that owns it must not move or be destroyed
  // before ResolveDeferred.
  return LoadObjectRef(v, ctx, [&out](SceneObject* o, LoadContext&) {
    out = o;
    return true;
  });
}
inline std::string SaveValue(const Ref<SceneObject>& v) { return SaveObjectPath(v.Get()); }

// References to components: the path of an object that carries one.
template <class T>
  requires std::is_base_of_v<Component, T>
bool LoadValue(const DataValue& v, Ref<T>& out, LoadContext& ctx) {
  // Copied for the callback, which runs after this function has returned.
  const std::string path = v.Path();
  return LoadObjectRef(v, ctx, [&out, path](SceneObject* o, LoadContext& c) {
    T* component = o->GetComponent<T>();
    // The object exists but lacks a T: `out` is left as it was, and the error names the place in
    // the data that held the path.
    if (!component) {
      c.Error(path, "object \"" + o->Path() + "\" has no " + TypeRegistry::Get().Of<T>().name);
      return false;
    }
    out = component;
    return true;
  });
}
template <class T>
  requires std::is_base_of_v<Component, T>
std::string SaveValue(const Ref<T>& v) {
  // The owner's path stands for the component; on loading, the type T picks the component on that
  // object again.
  return SaveObjectPath(v ? v->OwnerPtr() : nullptr);
}

// Assets: a path relative to the assets folder, loaded through the asset store.
template <class T>
  requires std::is_base_of_v<Asset, T>
bool LoadValue(const DataValue& v, const T*& out, LoadContext& ctx) {
  std::string path;
  if (!LoadAssetPath(v, ctx, path)) return false;
  if (path.empty()) {
    out = nullptr;
    return true;
  }
  std::string error;
  // Assets do not depend on the objects of the file, so they load at once instead of being queued.
  // A failed load sets `out` to null, unlike a value of the wrong kind, which leaves it alone.
  out = ctx.Assets().Load<T>(path, error);
  if (!out) ReportAssetError(v, ctx, error);
  return out != nullptr;
}
template <class T>
  requires std::is_base_of_v<Asset, T>
std::string SaveValue(const T* v) {
  // The string overload quotes the path; null reads back as no asset.
  return v ? SaveValue(v->path) : std::string("null");
}

// The overload for each element follows from T, so nested vectors recurse. A value that is not an
// array leaves `out` untouched, while a bad element keeps its slot, so indexes still match the
// data.
template <class T>
bool LoadValue(const DataValue& v, std::vector<T>& out, LoadContext& ctx) {
  if (!v.IsArray()) {
    ctx.Error(v.Path(), "expected an array, found " + v.KindName());
    return false;
  }
  // Sized first: deferred references keep the address of their element.
  out.clear();
  out.resize(v.Size());
  bool ok = true;
  for (size_t i = 0; i < v.Size(); ++i) {
    if constexpr (std::is_same_v<T, bool>) {
      // std::vector<bool> packs its bits and has no bool& to hand out, so the element goes through
      // a local.
      bool b = false;
      ok = LoadValue(v.At(i), b, ctx) && ok;
      out[i] = b;
    } else {
      // The call stands before `&& ok` so that it still runs after an earlier failure; the other
      // way round, later elements would be neither loaded nor reported.
      ok = LoadValue(v.At(i), out[i], ctx) && ok;
    }
  }
  return ok;
}
template <class T>
std::string SaveValue(const std::vector<T>& v) {
  std::string s = "[";
  for (size_t i = 0; i < v.size(); ++i) {
    if (i) s += ",";
    // The cast settles on the bool overload, whatever type the packed vector's index operator
    // returns.
    if constexpr (std::is_same_v<T, bool>)
      s += SaveValue(static_cast<bool>(v[i]));
    else
      s += SaveValue(v[i]);
  }
  return s + "]";
}

// Type names for messages.
template <class T>
struct FieldTypeName {
  // TypeBuilder takes FieldInfo::typeName from here. Types without a specialisation, such as
  // glm::vec2 and asset pointers, are called "value".
  static std::string Get() { return "value"; }
};
template <> struct FieldTypeName<bool> { static std::string Get() { return "bool"; } };
template <> struct FieldTypeName<int32_t> { static std::string Get() { return "int"; } };
template <> struct FieldTypeName<float> { static std::string Get() { return "float"; } };
template <> struct FieldTypeName<std::string> { static std::string Get() { return "string"; } };
template <> struct FieldTypeName<glm::vec3> { static std::string Get() { return "vector"; } };
template <> struct FieldTypeName<glm::vec4> { static std::string Get() { return "colour"; } };
template <> struct FieldTypeName<EventList> { static std::string Get() { return "event list"; } };
template <class T>
struct FieldTypeName<std::vector<T>> {
  // Recurses into the element type: a vector of vectors of float gives "array of array of float".
  static std::string Get() { return "array of " + FieldTypeName<T>::Get(); }
};
template <class T>
struct FieldTypeName<Ref<T>> {
  static std::string Get() { return "reference"; }
};

}  // namespace ml
