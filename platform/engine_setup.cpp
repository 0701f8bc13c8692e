// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_setup.h"

#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/render/model_recipe.h"
#include "platform/scene/object_template.h"

namespace ml {

void RegisterEngineTypes() {
  TypeRegistry& r = TypeRegistry::Get();
  r.AddRoot("Component", typeid(Component));
  r.AddAbstract<Behaviour, Component>("Behaviour");
  RegisterPhysicsTypes(r);
  RegisterTweenTypes(r);
  RegisterPathTypes(r);
  RegisterAnimationTypes(r);
  RegisterAudioTypes(r);
  RegisterUiTypes(r);
  RegisterCameraTypes(r);
  RegisterRenderTypes(r);
}

namespace {

// The order here is the order of the services within each phase of a frame:
// input is routed by the UI; followers move before animation and sound advance.
void AddEngineServices(Engine& engine) {
  AddUiServices(engine);
  AddPhysicsServices(engine);
  AddTweenServices(engine);
  AddPathServices(engine);
  AddAnimationServices(engine);
  AddAudioServices(engine);
  AddCameraServices(engine);
}

}  // namespace

bool SetUpEngine(Engine& engine, const EngineConfig& config, std::string& error) {
  RegisterEngineTypes();
  engine.random.Seed(config.seed);
  engine.assets.SetRoot(config.assetsDir);
  RegisterTemplateLoader(engine.assets);
  RegisterRenderAssetLoaders(engine.assets);
  AddEngineServices(engine);
  engine.store.Open(config.dataDir);
  return engine.LoadBuildList(error);
}

}  // namespace ml
