// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animation_service.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

namespace {
// A clip ends within this much of its duration, so 300 steps of 1/60 s end a 5 s clip.
constexpr double EndTolerance = 1e-5;
}  // namespace

int Animator::GetInteger(const std::string& name) const {
  if (auto it = current.find(name); it != current.end()) return it->second;
  if (auto it = parameters.values.find(name); it != parameters.values.end()) return it->second;
  return 0;
}

void Animator::SetInteger(const std::string& name, int value) {
  current[name] = value;
  if (!IsActiveAndEnabled() || Holding()) {
    pendingChoice = true;
    return;
  }
  // Set again, a one-shot clip that has ended plays again (a ring that times an
  // effect times the next one); a clip still playing plays on undisturbed.
  if (ended && Pick() == playing) playing = -1;
  Choose();
}

bool Animator::Holding() const {
  const AnimationClip* clip = CurrentClip();
  return clip && clip->uninterruptible && !clip->loop && !ended;
}

const AnimationClip* Animator::CurrentClip() const {
  return playing >= 0 && playing < static_cast<int>(clips.size()) ? &clips[static_cast<size_t>(playing)] : nullptr;
}

void Animator::OnActivate() {
  if (AnimationService* s = AnimationService::Find()) s->Add(*this);
  if (pendingChoice && !Holding()) Choose();
}

void Animator::OnDeactivate() {
  if (AnimationService* s = AnimationService::Find()) s->Remove(*this);
}

int Animator::Pick() const {
  int chosen = -1;
  for (size_t i = 0; i < clips.size() && chosen < 0; ++i)
    if (!clips[i].parameter.empty() && GetInteger(clips[i].parameter) == clips[i].value) chosen = static_cast<int>(i);
  for (size_t i = 0; i < clips.size() && chosen < 0; ++i)
    if (clips[i].parameter.empty()) chosen = static_cast<int>(i);
  return chosen;
}

void Animator::Choose() {
  pendingChoice = false;
  const int chosen = Pick();
  if (chosen == playing) return;
  playing = chosen;
  clipTime = 0.0;
  ended = false;
  if (playing < 0) return;
  WarnIfNothingToAnimate();
  Apply();
}

void Animator::WarnIfNothingToAnimate() const {
  const AnimationClip& clip = clips[static_cast<size_t>(playing)];
  SceneObject* target = clip.hasTarget ? clip.target.Get() : OwnerPtr();
  if (!target) return;  // a target that has gone leaves the clip inert
  const bool fill = clip.property == "fill";
  if ((fill || clip.property == "color") && !target->GetComponent<Image>() && (fill || !target->GetComponent<Text>()))
    Log::Warning("Animator on \"" + Owner().Path() + "\": clip \"" + clip.name + "\" animates " + clip.property +
                 " but \"" + target->Path() + "\" has no " + (fill ? "Image" : "Image or Text"));
}

void Animator::Advance(float deltaSeconds) {
  if (pendingChoice && !Holding()) Choose();
  if (playing < 0 || playing >= static_cast<int>(clips.size()) || ended) return;
  if (calmSpeed != 1.0f && Engine::HasCurrent() && Engine::Current().reduceMotion)
    deltaSeconds *= std::isfinite(calmSpeed) ? std::max(0.0f, calmSpeed) : 1.0f;
  if (!std::isfinite(deltaSeconds) || deltaSeconds <= 0.0f) return;
  AnimationClip& clip = clips[static_cast<size_t>(playing)];
  const double duration = std::max(0.0f, clip.duration);
  clipTime += deltaSeconds;
  if (clip.loop) {
    clipTime = duration > 0.0 ? std::fmod(clipTime, duration) : 0.0;
    Apply();
    return;
  }
  if (clipTime + EndTolerance < duration) {
    Apply();
    return;
  }
  clipTime = duration;
  ended = true;
  Apply();
  // Last, and from a copy: the event may change parameters, disable this animator
  // or destroy its object.
  const EventList onEnd = clip.onEnd;
  onEnd.Invoke();
  // A change held back while an uninterruptible clip played, unless the event made its own.
  if (pendingChoice && IsActiveAndEnabled()) Choose();
}

void Animator::Apply() {
  const AnimationClip* clip = CurrentClip();
  if (!clip || clip->property == "none") return;
  SceneObject* target = clip->hasTarget ? clip->target.Get() : OwnerPtr();
  if (!target) return;
  const float t = clip->duration > 0.0f ? static_cast<float>(std::clamp(clipTime / clip->duration, 0.0, 1.0)) : 1.0f;
  const glm::vec4 v = clip->from + (clip->to - clip->from) * t;
  const std::string& p = clip->property;
  if (p == "scale") {
    target->SetLocalScale(glm::vec3(v));
  } else if (p == "position") {
    target->SetLocalPosition(glm::vec3(v));
  } else if (p == "rotation") {
    target->SetLocalEulerAngles(glm::vec3(v));
  } else if (p == "fill") {
    if (auto* image = target->GetComponent<Image>()) image->fillAmount = std::clamp(v.x, 0.0f, 1.0f);
  } else if (p == "color") {
    if (auto* image = target->GetComponent<Image>()) image->color = v;
    else if (auto* text = target->GetComponent<Text>()) text->color = v;
  }
}

void Animator::Reflect(TypeBuilder<Animator>& b) {
  b.Field("clips", &Animator::clips)
      .Field("parameters", &Animator::parameters)
      .Field("realTime", &Animator::realTime)
      .Field("calmSpeed", &Animator::calmSpeed)
      .Op("SetEnabled", &Component::SetEnabled);
}

}  // namespace ml
