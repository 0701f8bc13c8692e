// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

// Each service area of the engine registers its component classes and adds its
// services here; engine_setup.cpp calls them in this order.
namespace ml {

class Engine;
class TypeRegistry;

void RegisterPhysicsTypes(TypeRegistry& r);
void AddPhysicsServices(Engine& engine);
void RegisterTweenTypes(TypeRegistry& r);
void AddTweenServices(Engine& engine);
void RegisterPathTypes(TypeRegistry& r);
void AddPathServices(Engine& engine);
void RegisterAnimationTypes(TypeRegistry& r);
void AddAnimationServices(Engine& engine);
void RegisterAudioTypes(TypeRegistry& r);
void AddAudioServices(Engine& engine);
void RegisterUiTypes(TypeRegistry& r);
void AddUiServices(Engine& engine);
void RegisterCameraTypes(TypeRegistry& r);
void AddCameraServices(Engine& engine);
void RegisterRenderTypes(TypeRegistry& r);

}  // namespace ml
