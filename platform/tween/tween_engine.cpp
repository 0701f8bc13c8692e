// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/tween/tween_engine.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/object/scene_object.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {
// As the engine's waits: 60 steps of 1/60 s finish a 1 s tween.
constexpr double EndTolerance = 1e-6;
}  // namespace

struct TweenEngine::Tween {
  enum class Kind { Scale, Alpha };
  Kind kind = Kind::Scale;
  uint64_t sequence = 0;
  Ref<SceneObject> object;  // Scale
  Ref<Image> image;         // Alpha
  Ref<Object> owner;
  bool hasOwner = false;
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  double seconds = 0.0;
  double elapsed = 0.0;
  std::function<void()> onComplete;
  bool done = false;

  bool TargetAlive() const {
    if (hasOwner && !owner) return false;
    return kind == Kind::Scale ? static_cast<bool>(object) : static_cast<bool>(image);
  }
  void Write(float t) const {
    const glm::vec3 v = from + (to - from) * t;
    if (kind == Kind::Scale) object->SetLocalScale(v);
    else image->color.w = v.x;
  }
};

namespace {
double SafeSeconds(float seconds) { return std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0; }
bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
}  // namespace

void TweenEngine::Advance(Engine& engine) {
  const double dt = engine.time.deltaTime;
  // Callbacks may start tweens (a fade out after a fade in) or pause: those wait for
  // the next frame, so this pass works on the tweens of the frame's start.
  std::vector<std::shared_ptr<Tween>> running = tweens;
  std::vector<std::shared_ptr<Tween>> finished;
  for (const std::shared_ptr<Tween>& tw : running) {
    if (tw->done || Halts(tw->sequence)) continue;
    if (!tw->TargetAlive()) {
      tw->done = true;
      continue;
    }
    tw->elapsed += dt;
    if (tw->elapsed + EndTolerance >= tw->seconds) {
      tw->Write(1.0f);
      tw->done = true;
      finished.push_back(tw);
    } else {
      tw->Write(static_cast<float>(tw->elapsed / tw->seconds));
    }
  }
  Prune();
  for (const std::shared_ptr<Tween>& tw : finished) {
    // An earlier callback may have destroyed this one's owner.
    if (tw->onComplete && (!tw->hasOwner || tw->owner)) tw->onComplete();
  }
}

void TweenEngine::SceneUnloaded(Engine&) {
  for (const std::shared_ptr<Tween>& tw : tweens)
    if (!tw->TargetAlive()) tw->done = true;
  Prune();
}

void TweenEngine::Prune() {
  tweens.erase(std::remove_if(tweens.begin(), tweens.end(), [](const auto& tw) { return tw->done; }), tweens.end());
}

void TweenEngine::PauseAll() { pausedBefore = nextSequence; }

void TweenEngine::ResumeAll() { pausedBefore = 0; }

void TweenEngine::ScaleTo(SceneObject& object, const glm::vec3& to, float seconds) {
  auto tw = std::make_shared<Tween>();
  tw->kind = Tween::Kind::Scale;
  tw->sequence = NextSequence();
  tw->object = &object;
  tw->from = object.LocalScale();
  tw->to = to;
  if (!Finite(to)) {
    // Still runs, so that the tween ends when the caller expects it to.
    Log::Warning("TweenEngine: scale of \"" + object.Path() + "\" tweened to a value that is not finite; it keeps its scale");
    tw->to = tw->from;
  }
  tw->seconds = SafeSeconds(seconds);
  tweens.push_back(std::move(tw));
}

void TweenEngine::FadeAlpha(Image& image, float to, float seconds, std::function<void()> onComplete, Object* owner) {
  auto tw = std::make_shared<Tween>();
  tw->kind = Tween::Kind::Alpha;
  tw->sequence = NextSequence();
  tw->image = &image;
  tw->owner = owner;
  tw->hasOwner = owner != nullptr;
  tw->from = glm::vec3(image.color.w);
  if (!std::isfinite(to)) {
    Log::Warning("TweenEngine: alpha of an image on \"" + (image.OwnerPtr() ? image.Owner().Path() : std::string("?")) +
                 "\" faded to a value that is not finite; it keeps its alpha");
    to = image.color.w;
  }
  tw->to = glm::vec3(to);
  tw->seconds = SafeSeconds(seconds);
  tw->onComplete = std::move(onComplete);
  tweens.push_back(std::move(tw));
}

size_t TweenEngine::ActiveCount() const {
  return static_cast<size_t>(
      std::count_if(tweens.begin(), tweens.end(), [](const auto& tw) { return !tw->done && tw->TargetAlive(); }));
}

}  // namespace ml
