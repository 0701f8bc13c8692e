// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace ml {

// Cuts a label's text into lines, places each in the rectangle and reports the box they take.
// SetText does this for one size; SetTextGrown calls it with several sizes and keeps the largest
// tried that fits, or the base size. Widths come from decoding the text through NextCodepoint and
// adding up scaled advances, so wrapping and alignment measure alike.
TextSetting SetText(const std::string& text, const glm::vec4& rect, float pixelSize, int alignment,
                    const FontMetricsView& font) {
  TextSetting out;
  if (text.empty() || !(pixelSize > 0.0f) || !font.advance || !(font.bakedHeight > 0.0f)) return out;
  const float s = pixelSize / font.bakedHeight;
  out.scale = s;
  const float lineHeight = (font.ascent + font.descent) * s * 1.1f;
  auto measure = [&](const std::string& t) {
    float w = 0.0f;
    for (size_t at = 0; at < t.size();) w += font.advance(NextCodepoint(t, at)) * s;
    return w;
  };
  std::vector<std::string> lines;
  std::string line, word;
  float lineWidth = 0.0f, wordWidth = 0.0f;
  auto flushWord = [&]() {
    // An empty line is never broken, which keeps an overlong word whole, and a rectangle without
    // width turns wrapping off.
    if (!line.empty() && rect.z > 0.0f && lineWidth + wordWidth > rect.z) {
      lines.push_back(line);
      line.clear();
      lineWidth = 0.0f;
      while (!word.empty() && word[0] == ' ') {
        word.erase(0, 1);
        wordWidth = measure(word);
      }
    }
    line += word;
    lineWidth += wordWidth;
    word.clear();
    wordWidth = 0.0f;
  };
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const uint32_t cp = NextCodepoint(text, at);
    if (cp == '\n') {
      flushWord();
      lines.push_back(line);
      line.clear();
      lineWidth = 0.0f;
      continue;
    }
    // A space opens the next word instead of closing the last, so a break can drop it: "ab cd" is
    // held as "ab" and " cd".
    if (cp == ' ') flushWord();
    word += text.substr(start, at - start);
    wordWidth += font.advance(cp) * s;
  }
  flushWord();
  lines.push_back(line);

  const float total = lineHeight * static_cast<float>(lines.size());
  // With the default metrics at 48 pixels a line is 52.8 high, so a single one in a rectangle 100
  // high gets its baseline at 23.6 + 37.8 = 61.4 below the top.
  float baseline = rect.y + (rect.w - total) * 0.5f + font.ascent * s * 1.05f;
  float left = 1e30f, right = -1e30f;
  for (const std::string& l : lines) {
    const float w = measure(l);
    const float x = alignment == 0 ? rect.x : alignment == 2 ? rect.x + rect.z - w : rect.x + (rect.z - w) * 0.5f;
    out.lines.push_back({l, x, baseline, w});
    if (w > 0.0f) {
      left = std::min(left, x);
      right = std::max(right, x + w);
    }
    baseline += lineHeight;
  }
  // Blank lines take room but no ink across.
  if (left > right) left = right = rect.x + rect.z * 0.5f;
  const float top = out.lines.front().baseline - font.ascent * s;
  const float bottom = out.lines.back().baseline + font.descent * s;
  out.ink = {left, top, right - left, bottom - top};
  return out;
}

TextSetting SetTextGrown(const std::string& text, const glm::vec4& rect, float pixelSize, float grow, int alignment,
                         const FontMetricsView& font) {
  if (!(grow > 1.0f)) return SetText(text, rect, pixelSize, alignment, font);
  // Grown text keeps a pixel clear of its rectangle's edges, so it never touches
  // the label or control beside it.
  const auto fits = [&](const TextSetting& t) { return t.ink.z <= rect.z - 2.0f && t.ink.w <= rect.w - 2.0f; };
  TextSetting best = SetText(text, rect, pixelSize * grow, alignment, font);
  if (fits(best)) return best;
  // The largest size between the base and the grown one that fits, to a few per cent.
  float lo = pixelSize, hi = pixelSize * grow;
  best = SetText(text, rect, lo, alignment, font);
  // Six halvings leave 1/64 of the gap: between 32 and 48 pixels, 0.25. Only a size that fits
  // replaces `best`, so a label too big even at the base size comes back at that size.
  for (int i = 0; i < 6; ++i) {
    const float mid = 0.5f * (lo + hi);
    TextSetting t = SetText(text, rect, mid, alignment, font);
    if (fits(t)) {
      lo = mid;
      best = std::move(t);
    } else {
      hi = mid;
    }
  }
  return best;
}

uint32_t NextCodepoint(const std::string& text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char c = byte(at++);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  if (extra < 0) return 0xFFFD;
  // The mask keeps the lead byte's five, four or three payload bits. For C3 A9 it leaves 3, and 3
  // << 6 | 0x29 gives 0xE9.
  uint32_t cp = c & (0x3F >> extra);
  for (int i = 0; i < extra; ++i) {
    // The offending byte is not consumed, so the next call reads it afresh.
    if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(at++) & 0x3F);
  }
  return cp;
}

}  // namespace ml
