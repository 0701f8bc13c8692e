// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/component.h"

#include "platform/object/engine.h"
#include "platform/object/scene_object.h"
#include "platform/reflect/type_info.h"

namespace ml {

const std::string& Component::TypeName() const { return type->name; }

bool Component::IsActiveAndEnabled() const { return enabled && !destroyed && owner && owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  SceneObject::Changed();
  // The flag is already stored, so on an inactive object the change waits without running hooks.
  if (!owner || !owner->adopted || !owner->ActiveInHierarchy() || destroyed) return;
  if (value && !live) {
    if (!created) {
      created = true;
      OnCreate();
    }
    // OnCreate may have disabled, activated or destroyed this component, so the state is tested
    // again.
    if (!enabled || live || destroyed) return;
    // Set before the hook, so that a SetEnabled(false) made inside OnActivate still reaches
    // OnDeactivate.
    live = true;
    OnActivate();
    Engine::Current().ComponentActivated(*this);
  } else if (!value && live) {
    live = false;
    OnDeactivate();
    Engine::Current().ComponentDeactivated(*this);
  }
}

}  // namespace ml
