// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <glm/glm.hpp>

#include "platform/object/component.h"
#include "platform/reflect/event_list.h"
#include "platform/ui/pointer_handlers.h"

namespace ml {

template <class T>
class TypeBuilder;
class Sprite;
class Font;
class UiSystem;

// A component's place among the UI service's layout readers (UiSystem::AddLayoutReader)
// while it is active: Join from OnActivate, Leave from OnDeactivate. Inert without an
// engine or a UI service.
class LayoutReading {
 public:
  void Join(const Component& reader);
  void Leave(const Component& reader);

 private:
  UiSystem* ui = nullptr;
};

// Coordinates of the UI: screen pixels from the top left, y pointing down. A
// canvas's units are reference pixels: the layout scales them by the canvas's
// scale factor (see Canvas::ScaleFactor) to reach screen pixels.

// A screen-space canvas: the root rectangle of a UI tree, the size of the screen.
// Its children are laid out in reference units scaled to the screen, inside the
// screen's safe area (Engine::safeInsets) unless they bleed (RectTransform::bleed).
// A canvas is landscape when the screen is wider than tall; its rectangles then
// use their landscape set where they have one. `drawing` off
// hides it and stops its input (no hits, no clicks); its objects stay active, so
// their behaviours keep running. Canvases draw in `sortOrder` order, higher on
// top; of equal ones the later in the scene is on top. A canvas inside another
// canvas is a part of that canvas's tree; its `drawing` hides its own subtree.
// The layout drives the canvas object's local scale to (s, s, 1), so world units
// under a root canvas are screen pixels (code that moves UI objects by world
// position moves them in pixels). Registers with the UI while active.
class Canvas : public Component {
 public:
  glm::vec2 referenceSize{1280.0f, 720.0f};
  // 0 scales by the width ratio, 1 by the height ratio, between blends them on a
  // logarithmic scale (0.5 keeps the area ratio balanced on wide and tall screens).
  float matchWidthOrHeight = 0.5f;
  // On: the reference size, turned to the screen's orientation, is fitted inside
  // the screen (the shorter side of the screen spans at least the shorter side of
  // the reference, the longer at least the longer), so that a unit keeps nearly one
  // size on a phone held either way; matchWidthOrHeight is then unused.
  bool fitShorterSide = false;
  bool drawing = true;
  int sortOrder = 0;

  // Screen pixels per reference unit on a `width` x `height` screen; 1 when the
  // reference size is not positive.
  float ScaleFactor(int width, int height) const;
  static bool IsLandscape(int width, int height) { return width > height; }
  void Show() { drawing = true; }
  void Hide() { drawing = false; }
  void SetDrawing(bool value) { drawing = value; }

  void OnActivate() override;
  void OnDeactivate() override;
  static void Reflect(TypeBuilder<Canvas>& b);

 private:
  UiSystem* registeredWith = nullptr;
};

// A rectangle relative to its parent's rectangle (the canvas's, at the top):
//   anchorMin, anchorMax  fractions of the parent rectangle (0,0 its top left,
//                         1,1 its bottom right); apart, the rectangle stretches
//   size                  added to the span between the anchors: with both anchors
//                         at one point it is the size; stretched, 0 fills the span
//   pivot                 the point of the rectangle (0,0 top left) that is placed
//   position              offset of the pivot from its anchor point
// A rectangle may carry a second set of the five, used while its canvas is
// landscape: `landscape` on, then `landscapeAnchorMin` .. `landscapeSize`.
// `bleed` lays a rectangle right under a root canvas against the whole screen
// instead of the safe area (backdrops and shades that run under a notch).
// The object's local position (x, y) adds to `position` and its local scale (x, y)
// scales the rectangle and its children about the pivot, so tweens and drags that
// move the transform move the widget. Objects without a RectTransform under a
// canvas fill their parent. Layout runs after the late pass of every frame, in the
// input phase when pointer events, a change since that layout or a component that
// reads it in the frame pass need it (UiSystem::AddLayoutReader), and on
// UiSystem::ForceLayout; inactive objects keep their last rectangle.
class RectTransform : public Component {
 public:
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 pivot{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  bool landscape = false;
  glm::vec2 landscapeAnchorMin{0.5f};
  glm::vec2 landscapeAnchorMax{0.5f};
  glm::vec2 landscapePivot{0.5f};
  glm::vec2 landscapePosition{0.0f};
  glm::vec2 landscapeSize{100.0f};
  bool bleed = false;
  // Takes hits when the object has an Image or a pointer or drag handler.
  bool raycastTarget = true;

  // After layout: the rectangle in screen pixels (x, y of the top left, w, h), the
  // visible part of the screen it is clipped to (scroll views clip their content),
  // and the screen pixels per unit of local position.
  glm::vec4 screenRect{0.0f};
  glm::vec4 clipRect{0.0f};
  glm::vec2 unitScale{1.0f};

  glm::vec2 ScreenCentre() const { return {screenRect.x + screenRect.z * 0.5f, screenRect.y + screenRect.w * 0.5f}; }
  // Inside the rectangle and its clip (left and top edges in, right and bottom out).
  bool ContainsScreenPoint(const glm::vec2& point) const;
  static void Reflect(TypeBuilder<RectTransform>& b);
};

// A text label; the renderer draws `text` in `font` (the default font when unset),
// `fontSize` reference units a line, or `landscapeFontSize` on a landscape screen
// when that is above 0.
class Text : public Component {
 public:
  std::string text;
  float fontSize = 32.0f;
  float landscapeFontSize = 0.0f;
  float SizeOn(int width, int height) const {
    return Canvas::IsLandscape(width, height) && landscapeFontSize > 0.0f ? landscapeFontSize : fontSize;
  }
  glm::vec4 color{1.0f};
  // A halo round every glyph, under it (clear: none): keeps a label legible over
  // a world whose colours it cannot know.
  glm::vec4 outline{0.0f};
  int alignment = 1;  // 0 left, 1 centre, 2 right
  const Font* font = nullptr;
  void SetText(const std::string& value) { text = value; }
  // The height of the label on a `width` x `height` screen before the player's
  // text size: its size there (SizeOn) x the rectangle's unit scale. The player's
  // size (Engine::textScale) grows it as far as its rectangle has room (SetTextGrown).
  float PixelSize(const RectTransform& rect, int width, int height) const;
  static void Reflect(TypeBuilder<Text>& b);
};

// A picture: `sprite` (a plain rectangle when unset) in `color`, of which the
// renderer draws `fillAmount` (0..1) by `fillMethod`. Makes its object a hit target.
class Image : public Component {
 public:
  const Sprite* sprite = nullptr;
  glm::vec4 color{1.0f};
  float fillAmount = 1.0f;  // 0..1
  int fillMethod = 0;       // 0 none, 1 horizontal, 2 radial
  // Clamped to 0..1; not a number leaves it unchanged.
  void SetFillAmount(float value);
  static void Reflect(TypeBuilder<Image>& b);
};

// A pressable control. Press then release over it (or over one of its children)
// runs `onClick` once when it is interactable and its canvas is drawn; a release
// elsewhere, or a drag taken over by a scroll view, runs nothing. A non-interactable
// button still takes the press, so nothing under it is pressed either. The
// renderer multiplies its image colour by TintColor(); the image colour itself is
// never changed here.
//   state        tint
//   disabled     disabledColor   (interactable false)
//   held         pressedColor    (a pointer that went down on it is still down)
//   otherwise    normalColor
class Button : public Component, public PointerHandler {
 public:
  bool interactable = true;
  EventList onClick;
  glm::vec4 normalColor{1.0f};
  glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
  glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  bool isDefault = false;  // Enter presses it
  // The desktop action whose key presses it: "back" (Escape and the pause key: pause,
  // resume, close a dialog), "boost", "shield". The topmost drawn button with the
  // action gets the press.
  std::string shortcut;
  // Runs `onClick` as a click would, when interactable and active; for scripts and data.
  void Press();
  void SetInteractable(bool value);
  bool IsHeld() const { return heldBy > 0; }
  glm::vec4 TintColor() const;

  void OnPointerDown(const PointerData&) override;
  void OnPointerUp(const PointerData&) override;
  void OnPointerClick(const PointerData&) override;
  bool AcceptsPointer() const override { return interactable; }
  void OnDeactivate() override { heldBy = 0; }
  static void Reflect(TypeBuilder<Button>& b);

 private:
  int heldBy = 0;  // pointers down on it
};

// A value in [minValue, maxValue] (either order). SetValue, from code or data,
// clamps and runs `onValueChanged` with the new value when it changed; setting the
// value it already has runs nothing. Pressing or dragging it, when interactable,
// sets the value from the pointer's x across its rectangle (left edge minValue).
// The value given in the scene data is clamped silently on creation. The layout
// puts the right edge of `fillRect` and the anchors of `handleRect` at the value.
class Slider : public Component, public PointerHandler, public DragHandler {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool interactable = true;
  EventList onValueChanged;
  Ref<RectTransform> fillRect;
  Ref<RectTransform> handleRect;

  float Value() const { return value; }
  // Not a number is ignored.
  void SetValue(float v);
  // Clamps and sets without running `onValueChanged` (layout and linked views).
  void SetValueWithoutNotify(float v);
  // 0 at the low end, 1 at the high end (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  void OnCreate() override;
  void OnPointerDown(const PointerData& pointer) override;
  void OnDrag(const PointerData& pointer) override;
  bool AcceptsPointer() const override { return interactable; }
  static void Reflect(TypeBuilder<Slider>& b);

 private:
  void SetFromPointer(const PointerData& pointer);
  float value = 0.0f;
};

// A scroll position in 0..1 (0 at the left or top, 1 at the right or bottom) with a
// handle of `size` (0..1 of its length). SetValue clamps and runs `onValueChanged`
// with the new value when it changed. Pressing or dragging it, when interactable,
// sets the value from the pointer across its rectangle. A scroll view that names it
// follows its value and writes it back when its content is dragged.
class Scrollbar : public Component, public PointerHandler, public DragHandler {
 public:
  float size = 0.2f;
  int direction = 0;  // 0 horizontal, 1 vertical
  bool interactable = true;
  EventList onValueChanged;
  Ref<RectTransform> handleRect;

  float Value() const { return value; }
  // Not a number is ignored.
  void SetValue(float v);
  // Clamps and sets without running `onValueChanged` (layout and linked views).
  void SetValueWithoutNotify(float v);

  void OnCreate() override;
  void OnPointerDown(const PointerData& pointer) override;
  void OnDrag(const PointerData& pointer) override;
  bool AcceptsPointer() const override { return interactable; }
  static void Reflect(TypeBuilder<Scrollbar>& b);

 private:
  void SetFromPointer(const PointerData& pointer);
  float value = 0.0f;
};

}  // namespace ml
