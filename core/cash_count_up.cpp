// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/cash_count_up.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"
#include "platform/ui/ui_widgets.h"

namespace ml {

// Runs a small state machine, polled once a frame, that starts when the canvas goes from hidden to
// drawing. The text last written serves as a marker: while the label still holds it the count owns
// the label, and any other text is left alone.
void CashCountUp::Start(Text& text) {
  counting = false;
  const std::string& s = text.text;
  long long value = 0;
  const auto [end, error] = std::from_chars(s.data(), s.data() + s.size(), value);
  // The whole text has to parse: "1200" counts, while "12a", an empty text, zero, a negative or an
  // overflowing number stays as written.
  if (error != std::errc() || end != s.data() + s.size() || value <= 0) return;
  finalText = s;
  amount = value;
  startedAt = Engine::Current().time.realTime;
  counting = true;
  shownText = "0";
  text.text = shownText;
}

void CashCountUp::ShowFinal() {
  if (!counting) return;
  counting = false;
  if (Text* text = label.Get(); text && text->text == shownText) text->text = finalText;
}

void CashCountUp::OnFrame() {
  const Canvas* canvas = screen.Get();
  const bool shown = canvas && canvas->drawing;
  Text* text = label.Get();
  if (shown && !shownBefore && text) Start(*text);
  shownBefore = shown;
  if (!counting) return;
  if (!text || !shown || text->text != shownText) {  // gone, hidden, or a new amount written
    counting = false;
    return;
  }
  // A duration of zero or less gives 1, which ends the count in the frame it began.
  const double t = seconds > 0.0f ? (Engine::Current().time.realTime - startedAt) / seconds : 1.0;
  if (t >= 1.0) {
    ShowFinal();
    return;
  }
  // Quick at first, settling on the amount.
  const double eased = 1.0 - (1.0 - t) * (1.0 - t);
  // With an amount of 200 and t = 0.5, eased is 0.75 and the label reads 150.
  const long long value = std::clamp(static_cast<long long>(std::floor(eased * static_cast<double>(amount))), 0LL, amount);
  shownText = std::to_string(value);
  text->text = shownText;
}

void CashCountUp::Reflect(TypeBuilder<CashCountUp>& b) {
  b.Field("screen", &CashCountUp::screen)
      .Field("label", &CashCountUp::label)
      .Field("seconds", &CashCountUp::seconds)
      .Op("ShowFinal", &CashCountUp::ShowFinal);
}

}  // namespace ml
