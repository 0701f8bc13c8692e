// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/engine_modules.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"

namespace ml {

// The tween engine is a service only: no component classes.
void RegisterTweenTypes(TypeRegistry&) {}

void AddTweenServices(Engine& engine) { engine.AddService<TweenEngine>(); }

}  // namespace ml
