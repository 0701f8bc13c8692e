// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/reflect/event_list.h"
#include "platform/reflect/field_codec.h"

namespace ml {

template <class T>
class TypeBuilder;

// One clip: what it animates over `duration` seconds of game time, chosen while
// the parameter `parameter` equals `value` (an empty `parameter` marks the default
// clip, played when no other clip matches).
//
// `property` says what is written, from `from` at time 0 to `to` at the end,
// linearly:
//   "scale", "position"  the target's local scale / position (xyz)
//   "rotation"           the target's local rotation, Euler degrees (xyz)
//   "fill"               Image::fillAmount of the target (x, clamped to 0..1)
//   "color"              Image::color of the target (rgba), or Text::color without an image
//   "none"               nothing: the clip only times (for its end event)
struct AnimationClip {
  std::string name;
  std::string parameter;
  int value = 0;
  float duration = 1.0f;
  bool loop = false;
  // Plays to its end once started: a parameter change meanwhile is held back and
  // takes effect when the clip ends, after its end event (so a clip that times
  // something is never cut short). Ignored on a looping clip.
  bool uninterruptible = false;
  std::string property = "none";
  // The object animated; unset means the animator's own object. A target that
  // was set and has gone leaves the clip inert.
  Ref<SceneObject> target;
  bool hasTarget = false;
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  // Runs once when a non-looping clip reaches its end (the animation event).
  EventList onEnd;
};

// Initial values of an animator's parameters; in data an object {"RingFill": 0}.
struct AnimatorParameters {
  std::map<std::string, int> values;
};

// In data a clip is an object with the keys of AnimationClip ("target" is a path
// from the animator's object); errors name the key and its JSON path.
bool LoadValue(const DataValue& v, AnimationClip& out, LoadContext& ctx);
std::string SaveValue(const AnimationClip& v);
bool LoadValue(const DataValue& v, AnimatorParameters& out, LoadContext& ctx);
std::string SaveValue(const AnimatorParameters& v);
template <> struct FieldTypeName<AnimationClip> { static std::string Get() { return "animation clip"; } };
template <> struct FieldTypeName<AnimatorParameters> { static std::string Get() { return "parameter table"; } };

// An animation state machine driven by named integer parameters. A parameter
// reads its last set value, else its value in `parameters`, else 0. The playing
// clip is the first clip whose parameter has its value (else the first default
// clip, else none). Setting a parameter re-chooses: a different clip starts from
// time 0, the same clip plays on undisturbed (or again from 0 when it is a one-shot
// clip that has ended); while an uninterruptible clip plays, the choice waits for
// its end. A non-looping clip that reaches its end runs its
// end event once and holds its end pose; a looping clip wraps.
//
// Hooks: OnActivate joins the animation service, which advances it on game time
// (nothing moves at time scale 0), or on real time with `realTime` set (a loading
// screen that shows a wait in real time); OnDeactivate leaves it. Disabled or
// inactive, it holds its pose; parameters set meanwhile take effect when it is enabled.
class Animator : public Component {
 public:
  std::vector<AnimationClip> clips;
  AnimatorParameters parameters;  // initial values
  bool realTime = false;          // advance on real time, unaffected by the time scale
  // The rate its clips play at while the player asks for calm motion (Engine::reduceMotion):
  // below 1 slows a rush of streaks, 0 holds a flashing pulse still.
  float calmSpeed = 1.0f;

  int GetInteger(const std::string& name) const;
  // Sets `name` and re-chooses the clip (at once when active and enabled).
  void SetInteger(const std::string& name, int value);
  // The playing clip, or null when no clip matches.
  const AnimationClip* CurrentClip() const;
  // Seconds into the playing clip (wrapped for a looping clip, held at the end).
  float ClipTime() const { return static_cast<float>(clipTime); }
  // True once the playing non-looping clip has reached its end.
  bool ClipEnded() const { return ended; }

  // Moves the playing clip on by `deltaSeconds` (the animation service calls it).
  void Advance(float deltaSeconds);
  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Animator>& b);

 private:
  // The clip the parameters select, or -1.
  int Pick() const;
  void Choose();
  // True while an uninterruptible clip plays: parameter changes wait for its end.
  bool Holding() const;
  void Apply();
  void WarnIfNothingToAnimate() const;
  std::map<std::string, int> current;  // values set since creation
  int playing = -1;
  double clipTime = 0.0;  // summed in double so that many small frames end a clip on time
  bool ended = false;
  bool pendingChoice = true;  // parameters changed while it could not choose
};

}  // namespace ml
