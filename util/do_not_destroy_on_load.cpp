// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "util/do_not_destroy_on_load.h"

#include "platform/object/engine.h"

namespace ml {

Ref<DoNotDestroyOnLoad> DoNotDestroyOnLoad::instance;

void DoNotDestroyOnLoad::OnActivate() {
  Engine& engine = Engine::Current();
  if (instance) {
    engine.Destroy(&Owner());
    return;
  }
  instance = this;
  engine.MarkSurvivor(&Owner());
}

}  // namespace ml
