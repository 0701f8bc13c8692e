// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "loot/loot_generator.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"

namespace ml {

// Reads and writes loot lists as data, and spawns random items from them at mount points.
// GenerateLoot flattens all lists into availableLoot, then SpawnLootObject draws from that pool
// for each point, so a direct call before any generation does nothing.
bool LoadValue(const DataValue& v, LootList& out, LoadContext& ctx) {
  if (!v.IsObject()) {
    ctx.Error(v.Path(), "expected a loot list {\"name\", \"lootTemplates\"}, found " + v.KindName());
    return false;
  }
  bool ok = true;
  // LoadValue stands before && so that a bad name does not stop the templates from being read. An
  // absent member keeps its value in `out`.
  if (v.Has("name")) ok = LoadValue(v.Member("name"), out.name, ctx) && ok;
  if (v.Has("lootTemplates")) ok = LoadValue(v.Member("lootTemplates"), out.lootTemplates, ctx) && ok;
  return ok;
}

std::string SaveValue(const LootList& v) {
  return "{\"name\":" + SaveValue(v.name) + ",\"lootTemplates\":" + SaveValue(v.lootTemplates) + "}";
}

void LootGenerator::OnFirstFrame() { availableLoot.clear(); }

void LootGenerator::OnFrame() {
  if (Engine::Current().keyboard.WentDown('G')) GenerateLoot();
}

void LootGenerator::GenerateLoot() {
  availableLoot.clear();
  // A template listed twice enters the pool twice and is drawn twice as often.
  for (const LootList& list : lootTypes)
    for (const ObjectTemplate* t : list.lootTemplates)
      if (t) availableLoot.push_back(t);
  if (availableLoot.empty() || !mountPoints) return;
  SceneObject* mounts = mountPoints.Get();
  if (!mounts->Children().empty()) {
    // A copy, since spawning adds children to the owner, which may be the mount object itself.
    const std::vector<SceneObject*> points = mounts->Children();
    for (SceneObject* p : points) SpawnLootObject(p);
  } else {
    SpawnLootObject(mounts);
  }
}

void LootGenerator::SpawnLootObject(SceneObject* mountPoint) {
  if (!mountPoint || availableLoot.empty()) return;
  Engine& engine = Engine::Current();
  // The upper bound is exclusive: three templates give 0 to 2.
  const int index = engine.random.Range(0, static_cast<int>(availableLoot.size()));
  if (SceneObject* item = engine.Instantiate(*availableLoot[static_cast<size_t>(index)], mountPoint->Position(),
                                             mountPoint->Rotation()))
    item->SetParent(&Owner(), true);
}

void LootGenerator::Reflect(TypeBuilder<LootGenerator>& b) {
  b.Field("mountPoints", &LootGenerator::mountPoints)
      .Field("lootTypes", &LootGenerator::lootTypes)
      .Op("GenerateLoot", &LootGenerator::GenerateLoot)
      .Op("SpawnLootObject", &LootGenerator::SpawnLootObject);
}

}  // namespace ml
