// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/ui_widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_system.h"

namespace ml {

namespace {

// The fraction of `extent` (x or y of a rectangle) at which `at` lies, clamped.
float Fraction(float at, float start, float extent) {
  // Written as a negation so that a NaN extent is caught along with zero and negative ones. A
  // rectangle that has not been laid out yet has zero extent, and the division below would not
  // give a usable fraction for it.
  if (!(extent > 0.0f)) return 0.0f;
  // A point at 150 on a span starting at 100 and 200 long gives 0.25. A drag that runs past either
  // end stays at 0 or 1.
  return std::clamp((at - start) / extent, 0.0f, 1.0f);
}

}  // namespace

// ---- Canvas ---------------------------------------------------------------------

float Canvas::ScaleFactor(int width, int height) const {
  // The ratios and logarithms below need positive operands. The negated tests also turn away a NaN
  // reference size.
  if (!(referenceSize.x > 0.0f) || !(referenceSize.y > 0.0f) || width <= 0 || height <= 0) return 1.0f;
  if (fitShorterSide) {
    // Sorting both sizes into short and long sides makes the result the same in either
    // orientation: with a 1280 x 720 reference, 1080 x 2400 and 2400 x 1080 both give
    // min(1080/720, 2400/1280) = 1.5.
    const float shortRef = std::min(referenceSize.x, referenceSize.y), longRef = std::max(referenceSize.x, referenceSize.y);
    const float shortSide = static_cast<float>(std::min(width, height)), longSide = static_cast<float>(std::max(width, height));
    return std::min(shortSide / shortRef, longSide / longRef);
  }
  // std::clamp would let NaN through and spoil the scale, so a non-finite match falls back to the
  // even blend.
  const float match = std::isfinite(matchWidthOrHeight) ? std::clamp(matchWidthOrHeight, 0.0f, 1.0f) : 0.5f;
  // Blending logarithms lets opposite ratios cancel. For a 1280 x 720 reference, a 2560 x 360
  // screen gives 1 and -1, which at match 0.5 makes a scale of 1, where a plain average of 2 and
  // 0.5 would give 1.25.
  const float logWidth = std::log2(static_cast<float>(width) / referenceSize.x);
  const float logHeight = std::log2(static_cast<float>(height) / referenceSize.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void Canvas::OnActivate() {
  if (!Engine::HasCurrent()) return;
  if (UiSystem* ui = Engine::Current().Service<UiSystem>()) {
    ui->AddCanvas(*this);
    // Remembered so that deactivation leaves the very service joined here, without asking for the
    // current engine again. It stays null when there was no engine or service to join.
    registeredWith = ui;
  }
}

void Canvas::OnDeactivate() {
  if (registeredWith) registeredWith->RemoveCanvas(*this);
  registeredWith = nullptr;
}

void Canvas::Reflect(TypeBuilder<Canvas>& b) {
  b.Field("referenceSize", &Canvas::referenceSize)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("fitShorterSide", &Canvas::fitShorterSide)
      .Field("drawing", &Canvas::drawing)
      .Field("sortOrder", &Canvas::sortOrder)
      .Op("Show", &Canvas::Show)
      .Op("Hide", &Canvas::Hide)
      .Op("SetDrawing", &Canvas::SetDrawing);
}

// ---- RectTransform ----------------------------------------------------------------

bool RectTransform::ContainsScreenPoint(const glm::vec2& p) const {
  // Half-open edges keep two abutting rectangles from both claiming a point on their shared
  // border: x from 0, 100 wide, holds 99 but not 100. A zero-sized rectangle contains nothing.
  auto inside = [&p](const glm::vec4& r) { return p.x >= r.x && p.y >= r.y && p.x < r.x + r.z && p.y < r.y + r.w; };
  return inside(screenRect) && inside(clipRect);
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& b) {
  b.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("position", &RectTransform::position)
      .Field("size", &RectTransform::size)
      .Field("landscape", &RectTransform::landscape)
      .Field("landscapeAnchorMin", &RectTransform::landscapeAnchorMin)
      .Field("landscapeAnchorMax", &RectTransform::landscapeAnchorMax)
      .Field("landscapePivot", &RectTransform::landscapePivot)
      .Field("landscapePosition", &RectTransform::landscapePosition)
      .Field("landscapeSize", &RectTransform::landscapeSize)
      .Field("bleed", &RectTransform::bleed)
      .Field("raycastTarget", &RectTransform::raycastTarget);
}

// ---- Text, Image -----------------------------------------------------------------

void Text::Reflect(TypeBuilder<Text>& b) {
  b.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("landscapeFontSize", &Text::landscapeFontSize)
      .Field("color", &Text::color)
      .Field("outline", &Text::outline)
      .Field("alignment", &Text::alignment)
      .Field("font", &Text::font)
      .Op("SetText", &Text::SetText);
}

// Only the vertical unit scale counts: 32 reference units at a unitScale.y of 1.5 are 48 pixels,
// whatever the horizontal scale.
float Text::PixelSize(const RectTransform& rect, int width, int height) const {
  return SizeOn(width, height) * rect.unitScale.y;
}

void Image::SetFillAmount(float value) {
  // Infinities are ignored like NaN, not clamped to an end.
  if (std::isfinite(value)) fillAmount = std::clamp(value, 0.0f, 1.0f);
}

void Image::Reflect(TypeBuilder<Image>& b) {
  b.Field("sprite", &Image::sprite)
      .Field("color", &Image::color)
      .Field("fillAmount", &Image::fillAmount)
      .Field("fillMethod", &Image::fillMethod)
      .Op("SetFillAmount", &Image::SetFillAmount);
}

// ---- Button -----------------------------------------------------------------------

void Button::Press() {
  // Callers reach this without going through pointer routing, so the active state is tested here.
  // heldBy is untouched, so the pressed tint does not show.
  if (interactable && IsActiveAndEnabled()) onClick.Invoke();
}

void Button::SetInteractable(bool value) {
  interactable = value;
  // Drops the holds of pointers still down, so a button enabled again before their release shows
  // its normal tint.
  if (!value) heldBy = 0;
}

glm::vec4 Button::TintColor() const {
  if (!interactable) return disabledColor;
  return heldBy > 0 ? pressedColor : normalColor;
}

void Button::OnPointerDown(const PointerData&) {
  // A count, not a flag: with two pointers down, releasing one leaves 1 and the button still looks
  // held.
  if (interactable) ++heldBy;
}

void Button::OnPointerUp(const PointerData&) {
  // A release can arrive after SetInteractable(false) or OnDeactivate has zeroed the count. Going
  // to -1 would make the next press reach only 0 and not show as held.
  if (heldBy > 0) --heldBy;
}

void Button::OnPointerClick(const PointerData&) {
  // Tested again because the button may have been disabled between the press and this click.
  if (interactable) onClick.Invoke();
}

void Button::Reflect(TypeBuilder<Button>& b) {
  b.Field("interactable", &Button::interactable)
      .Field("onClick", &Button::onClick)
      .Field("normalColor", &Button::normalColor)
      .Field("pressedColor", &Button::pressedColor)
      .Field("disabledColor", &Button::disabledColor)
      .Field("isDefault", &Button::isDefault)
      .Field("shortcut", &Button::shortcut)
      .Op("Press", &Button::Press)
      .Op("SetInteractable", &Button::SetInteractable);
}

// ---- Slider -----------------------------------------------------------------------

void Slider::SetValueWithoutNotify(float v) {
  if (!std::isfinite(v)) return;
  // The range may be given either way round.
  value = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
}

void Slider::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  // Compared after clamping, so pushing further past an end already reached runs nothing. A
  // listener that sets the same value again also stops here instead of recursing.
  if (value != before) onValueChanged.Invoke(value);
}

float Slider::NormalizedValue() const {
  // Negative for a reversed range, which still works because both signs cancel: from 10 to 0, a
  // value of 7.5 gives -2.5 / -10 = 0.25.
  const float span = maxValue - minValue;
  if (span == 0.0f || !std::isfinite(span)) return 0.0f;
  return std::clamp((value - minValue) / span, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  if (!std::isfinite(t)) return;
  // The inverse of NormalizedValue, going through SetValue so that listeners hear of a change.
  SetValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::OnCreate() { SetValueWithoutNotify(value); }

void Slider::SetFromPointer(const PointerData& pointer) {
  // Serves both presses and drags, so disabling the slider in mid-drag freezes its value.
  if (!interactable) return;
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return;
  // Uses the rectangle from the last layout. With its left edge at 100 and a width of 200, a
  // pointer at 150 sets a 0 to 10 slider to 2.5.
  SetNormalizedValue(Fraction(pointer.position.x, rect->screenRect.x, rect->screenRect.z));
}

// The value jumps to the pointer on the press itself, before the drag threshold is reached. Drags
// then set it from the absolute position, so no error builds up between moves.
void Slider::OnPointerDown(const PointerData& pointer) { SetFromPointer(pointer); }
void Slider::OnDrag(const PointerData& pointer) { SetFromPointer(pointer); }

void Slider::Reflect(TypeBuilder<Slider>& b) {
  b.Field("minValue", &Slider::minValue)
      .Field("maxValue", &Slider::maxValue)
      .Field("value", &Slider::value)
      .Field("interactable", &Slider::interactable)
      .Field("onValueChanged", &Slider::onValueChanged)
      .Field("fillRect", &Slider::fillRect)
      .Field("handleRect", &Slider::handleRect)
      .Op("SetValue", &Slider::SetValue);
}

// ---- Scrollbar --------------------------------------------------------------------

void Scrollbar::SetValueWithoutNotify(float v) {
  if (std::isfinite(v)) value = std::clamp(v, 0.0f, 1.0f);
}

void Scrollbar::SetValue(float v) {
  const float before = value;
  SetValueWithoutNotify(v);
  if (value != before) onValueChanged.Invoke(value);
}

void Scrollbar::OnCreate() {
  SetValueWithoutNotify(value);
  // `size` is a public field with no setter to check it, so loaded data is brought into range
  // here. A non-finite size takes the field's default.
  if (std::isfinite(size)) size = std::clamp(size, 0.0f, 1.0f);
  else size = 0.2f;
}

void Scrollbar::SetFromPointer(const PointerData& pointer) {
  if (!interactable) return;
  const RectTransform* rect = Owner().GetComponent<RectTransform>();
  if (!rect) return;
  const glm::vec4& r = rect->screenRect;
  // Any direction other than 1 is treated as horizontal. For a vertical bar with its top at 50 and
  // a height of 400, a pointer at y 350 gives 0.75.
  SetValue(direction == 1 ? Fraction(pointer.position.y, r.y, r.w) : Fraction(pointer.position.x, r.x, r.z));
}

void Scrollbar::OnPointerDown(const PointerData& pointer) { SetFromPointer(pointer); }
void Scrollbar::OnDrag(const PointerData& pointer) { SetFromPointer(pointer); }

void Scrollbar::Reflect(TypeBuilder<Scrollbar>& b) {
  b.Field("value", &Scrollbar::value)
      .Field("size", &Scrollbar::size)
      .Field("direction", &Scrollbar::direction)
      .Field("interactable", &Scrollbar::interactable)
      .Field("onValueChanged", &Scrollbar::onValueChanged)
      .Field("handleRect", &Scrollbar::handleRect)
      .Op("SetValue", &Scrollbar::SetValue);
}

}  // namespace ml
