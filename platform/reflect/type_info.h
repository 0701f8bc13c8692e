// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/op_arg.h"

namespace ml {

class Behaviour;
class Component;
class DataValue;
class LoadContext;
class SceneObject;

struct FieldInfo {
  std::string name;
  std::string typeName;  // for messages: "float", "array of int", "reference to PathFollower"
  std::function<bool(Component&, const DataValue&, LoadContext&)> load;
  std::function<std::string(const Component&)> save;  // the value as JSON text
};

struct OpInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const OpArg&)> call;
};

// What the reflection knows of one component class: its name, its base, its
// declared fields and operations, and how to create one on an object.
struct TypeInfo {
  std::string name;
  const TypeInfo* base = nullptr;
  std::type_index type = typeid(void);
  std::vector<FieldInfo> fields;
  std::vector<OpInfo> ops;
  std::function<Component*(SceneObject&)> create;  // empty for abstract classes
  size_t id = 0;           // the registry's number for it: 0, 1, 2, ... in registration order
  bool runsFrame = false;  // a behaviour class that overrides OnFrame (itself or a base)
  bool runsLate = false;   // likewise OnLateFrame
  // The class's own OnFrame / OnLateFrame called directly (no virtual lookup), for the
  // frame passes; set for classes that can be created.
  void (*frameCall)(Behaviour&) = nullptr;
  void (*lateCall)(Behaviour&) = nullptr;

  // Searches this class, then its bases.
  const FieldInfo* FindField(const std::string& fieldName) const;
  const OpInfo* FindOp(const std::string& opName) const;
  bool IsA(const TypeInfo& other) const;
};

}  // namespace ml
