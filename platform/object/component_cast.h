// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <climits>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "platform/object/component.h"
#include "platform/reflect/type_info.h"

namespace ml {

// A component as a T, or null when it is not one. Every component of one registered
// type is an object of the same class (the type creates it), so whether it is a T,
// and where the T part sits in it, is found once per type with a dynamic_cast and
// read from a table from then on: a lookup costs an index, not a walk of the class
// hierarchy.
template <class T>
T* ComponentAs(Component* component) {
  if (!component) return nullptr;
  const TypeInfo* type = component->TypePtr();
  if (!type) return dynamic_cast<T*>(component);
  constexpr int32_t Unknown = INT32_MIN;
  constexpr int32_t NotOne = INT32_MIN + 1;
  static std::vector<int32_t> offsets;  // by TypeInfo::id: where the T part is, or why not
  if (type->id >= offsets.size()) offsets.resize(type->id + 1, Unknown);
  int32_t& offset = offsets[type->id];
  if (offset == Unknown) {
    T* t = dynamic_cast<T*>(component);
    offset = t ? static_cast<int32_t>(reinterpret_cast<const char*>(t) - reinterpret_cast<const char*>(component))
               : NotOne;
  }
  if (offset == NotOne) return nullptr;
  if constexpr (std::is_base_of_v<Component, T>) {
    return static_cast<T*>(component);
  } else {
    return reinterpret_cast<T*>(reinterpret_cast<char*>(component) + offset);
  }
}

template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<T>(const_cast<Component*>(component));
}

}  // namespace ml
