// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_setup.h"

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"

namespace ml {

void RegisterEngineTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.AddRoot("Component", typeid(Component));
  r.AddAbstract<Behaviour, Component>("Behaviour");
}

namespace {

void AddEngineServices(Engine&) {}

}  // namespace

bool SetUpEngine(Engine& engine, const EngineConfig& config, std::string& error) {
  RegisterEngineTypes();
  engine.random.Seed(config.seed);
  engine.assets.SetRoot(config.assetsDir);
  RegisterTemplateLoader(engine.assets);
  AddEngineServices(engine);
  engine.store.Open(config.dataDir);
  return engine.LoadBuildList(error);
}

}  // namespace ml
