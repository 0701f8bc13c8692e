// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

namespace ml {

class DataValue;
class Engine;
class SceneObject;
struct TypeInfo;

// Names scene objects in scenario scripts:
//   "/Canvas/HUD/Boost"                 a path from the scene root (inactive objects too)
//   "Boost"                             the first object of that name
//   {"path" | "name" | "tag" | "type": text, "index": n, "inactive": true}
// "type" matches objects carrying a component of that registered class (or a
// subclass); "index" picks the n-th match (from 0) in creation order; "inactive"
// lets name, tag and type selectors match inactive objects.
class ObjectSelector {
 public:
  enum class By { Path, Name, Tag, Type };

  // False with `error` naming what was wrong.
  static bool Parse(const DataValue& value, ObjectSelector& out, std::string& error);

  // Every match, in order; `includeInactive` applies unless the selector says.
  std::vector<SceneObject*> FindAll(const Engine& engine, bool includeInactive) const;
  // The index-th match, or null with `error` saying how many matched.
  SceneObject* Find(const Engine& engine, bool includeInactive, std::string& error) const;
  // For messages: "/Canvas/HUD", "name \"Boost\" #2", "type LevelManager".
  std::string Describe() const;

  By by = By::Path;
  std::string text;
  const TypeInfo* type = nullptr;
  int index = 0;
  int inactive = -1;  // -1: as the caller says, 0 no, 1 yes
};

}  // namespace ml
