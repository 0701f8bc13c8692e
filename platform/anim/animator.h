// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/reflect/event_list.h"

namespace ml {

template <class T>
class TypeBuilder;

// One clip: what it animates over `duration` seconds of game time, chosen while
// the parameter `parameter` equals `value`.
struct AnimationClip {
  std::string name;
  std::string parameter;
  int value = 0;
  float duration = 1.0f;
  bool loop = false;
  std::string property;  // "scale", "position", "rotation", "fill", "color", "none"
  std::string targetPath;  // object under the state machine's object ("" = itself)
  glm::vec4 from{0.0f};
  glm::vec4 to{0.0f};
  EventList onEnd;  // the clip's end event
};

// An animation state machine driven by named integer parameters (absent ones read
// 0). The clip whose parameter and value match plays; when a non-looping clip ends
// its end event runs once. Disabled, it holds its pose.
class Animator : public Component {
 public:
  std::vector<AnimationClip> clips;
  std::map<std::string, int> initial;  // parameter values at creation

  int GetInteger(const std::string& name) const;
  void SetInteger(const std::string& name, int value);
  const AnimationClip* CurrentClip() const;
  float ClipTime() const { return clipTime; }

  void Advance(float deltaSeconds);
  void OnCreate() override;
  static void Reflect(TypeBuilder<Animator>& b);

 private:
  void Choose();
  std::map<std::string, int> parameters;
  int current = -1;
  float clipTime = 0.0f;
  bool ended = false;
};

}  // namespace ml
