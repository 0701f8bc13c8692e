// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "world/on_event_call.h"

#include "platform/reflect/type_builder.h"
#include "platform/tween/tween_engine.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Drives a screen image's alpha through the tween engine: one method goes to opaque and chains the
// return to clear in its completion callback, the other only clears. Both do nothing unless image
// and engine are present.
void OnEventCall::OnFadeIn() {
  Image* image = blckScreen.Get();
  TweenEngine* tweens = Engine::Current().Service<TweenEngine>();
  if (!image || !tweens) return;
  tweens->FadeAlpha(
      *image, 1.0f, FadeSeconds,
      [this] {
        // A second has passed since the outer checks, so the service and the image are looked up
        // again before use.
        TweenEngine* t = Engine::Current().Service<TweenEngine>();
        if (Image* screen = blckScreen.Get(); screen && t) t->FadeAlpha(*screen, 0.0f, FadeSeconds, {}, this);
        if (SceneObject* parent = Owner().Parent()) parent->SetActive(false);
      },
      this);
}

void OnEventCall::OnFadOut() {
  Image* image = blckScreen.Get();
  TweenEngine* tweens = Engine::Current().Service<TweenEngine>();
  if (image && tweens) tweens->FadeAlpha(*image, 0.0f, FadeSeconds, {}, this);
}

void OnEventCall::Reflect(TypeBuilder<OnEventCall>& b) {
  b.Field("blckScreen", &OnEventCall::blckScreen)
      .Op("OnFadeIn", &OnEventCall::OnFadeIn)
      .Op("OnFadOut", &OnEventCall::OnFadOut);
}

}  // namespace ml
