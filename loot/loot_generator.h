// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <vector>

#include "platform/object/behaviour.h"

namespace ml {

class DataValue;
class LoadContext;
class ObjectTemplate;
class SceneObject;

// A named group of loot templates for the generator.
struct LootList {
  std::string name;
  std::vector<const ObjectTemplate*> lootTemplates;
};
bool LoadValue(const DataValue& v, LootList& out, LoadContext& ctx);
std::string SaveValue(const LootList& v);

// Fills mount points with loot picked at random from its lists: one item per
// direct child of `mountPoints`, or one at `mountPoints` itself when it has none.
// Each generation adds a further set; earlier items stay. A debug key, G, runs a
// generation in the frame it goes down (only the desktop build has a keyboard).
class LootGenerator : public Behaviour {
 public:
  Ref<SceneObject> mountPoints;
  std::vector<LootList> lootTypes;

  void GenerateLoot();
  void SpawnLootObject(SceneObject* mountPoint);

  void OnFirstFrame() override;
  void OnFrame() override;
  static void Reflect(TypeBuilder<LootGenerator>& b);

 private:
  std::vector<const ObjectTemplate*> availableLoot;
};

}  // namespace ml
