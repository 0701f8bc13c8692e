// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/reflect/event_list.h"

namespace ml {

template <class T>
class TypeBuilder;
class Sprite;
class Font;

// A screen-space canvas: its children are laid out from `referenceSize` to the
// screen. `drawing` off hides it and stops its input; its objects stay active.
class Canvas : public Component {
 public:
  glm::vec2 referenceSize{720.0f, 1280.0f};
  bool drawing = true;
  int sortOrder = 0;
  static void Reflect(TypeBuilder<Canvas>& b);
};

// A rectangle relative to the parent rectangle: anchors (0..1), pivot, position of
// the pivot from the anchors' reference point, and size.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  bool raycastTarget = true;
  // The rectangle in screen pixels (x, y from the top left, w, h), after layout.
  glm::vec4 screenRect{0.0f};
  static void Reflect(TypeBuilder<RectTransform>& b);
};

class Text : public Component {
 public:
  std::string text;
  float fontSize = 32.0f;
  glm::vec4 color{1.0f};
  int alignment = 1;  // 0 left, 1 centre, 2 right
  const Font* font = nullptr;
  static void Reflect(TypeBuilder<Text>& b);
};

class Image : public Component {
 public:
  const Sprite* sprite = nullptr;
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;  // 0..1
  int fillMethod = 0;       // 0 none, 1 horizontal, 2 radial
  static void Reflect(TypeBuilder<Image>& b);
};

// A pressable control. Press then release over it runs `onClick` once when it is
// interactable. Its image is tinted by state.
class Button : public Component {
 public:
  bool interactable = true;
  EventList onClick;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool isDefault = false;  // Enter presses it
  void Press();            // as a click, when interactable
  static void Reflect(TypeBuilder<Button>& b);
};

// A value in [minValue, maxValue]; setting it (from code too) clamps it and runs
// `onValueChanged` with the new value when it changed.
class Slider : public Component {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  EventList onValueChanged;
  float Value() const { return value; }
  void SetValue(float v);
  static void Reflect(TypeBuilder<Slider>& b);

 private:
  float value = 0.0f;
};

class Scrollbar : public Component {
 public:
  float value = 0.0f;  // 0..1
  EventList onValueChanged;
  void SetValue(float v);
  static void Reflect(TypeBuilder<Scrollbar>& b);
};

}  // namespace ml
