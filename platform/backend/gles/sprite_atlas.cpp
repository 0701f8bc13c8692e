// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/gles/sprite_atlas.h"

#include <algorithm>
#include <cstdint>

#include "platform/ui/sprite.h"

namespace ml {

namespace {

// Packs sprites into shared GL textures and remembers where each one went. Find rejects a sprite
// whose pixel count does not match its size, answers from the entries when the stored path and
// size still agree, and otherwise takes a place from PageFor, uploads a premultiplied copy and
// records the slot. Places are not given back before the destructor deletes the textures, which
// needs the GL context still current.
constexpr int PageSize = 1024;
// Clear pixels round each sprite: enough that the third mipmap level (1/8 size)
// still keeps neighbours apart.
constexpr int Gap = 8;
constexpr int MipLevels = 3;

}  // namespace

SpriteAtlas::~SpriteAtlas() {
  for (Page& p : pages)
    if (p.texture) glDeleteTextures(1, &p.texture);
}

SpriteAtlas::Page SpriteAtlas::NewPage(int width, int height) {
  Page p;
  p.width = width;
  p.height = height;
  p.shelfX = p.shelfY = Gap;
  glGenTextures(1, &p.texture);
  glBindTexture(GL_TEXTURE_2D, p.texture);
  // Without cleared data the gaps would hold undefined texels, which filtering would mix into
  // sprite edges.
  const std::vector<uint8_t> clear(static_cast<size_t>(width) * height * 4, 0);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, clear.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // At level 3 the 8-pixel gap is one texel wide; a further level would halve it and let
  // neighbours mix.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, MipLevels);
  return p;
}

// Shelves: sprites left to right in rows; a new row when one does not fit across,
// a new page when no row fits.
SpriteAtlas::Page& SpriteAtlas::PageFor(int width, int height, int& x, int& y) {
  for (Page& p : pages) {
    if (width + 2 * Gap > p.width || height + 2 * Gap > p.height) continue;
    // With shelfX at 900, a sprite 200 wide needs 900 + 200 + 8 = 1108 > 1024, so it starts a new
    // row below the tallest sprite of this one.
    if (p.shelfX + width + Gap > p.width) {
      p.shelfX = Gap;
      p.shelfY += p.shelfHeight + Gap;
      p.shelfHeight = 0;
    }
    if (p.shelfY + height + Gap <= p.height && p.shelfX + width + Gap <= p.width) {
      x = p.shelfX;
      y = p.shelfY;
      p.shelfX += width + Gap;
      p.shelfHeight = std::max(p.shelfHeight, height);
      return p;
    }
  }
  // Room for a gap on both sides means the first sprite fits without a check: one 1010 wide gets a
  // page 1026 wide. Growing the vector invalidates Page references returned earlier.
  pages.push_back(NewPage(std::max(PageSize, width + 2 * Gap), std::max(PageSize, height + 2 * Gap)));
  Page& p = pages.back();
  x = p.shelfX;
  y = p.shelfY;
  p.shelfX += width + Gap;
  p.shelfHeight = height;
  return p;
}

bool SpriteAtlas::Find(const Sprite& sprite, Slot& out) {
  const size_t bytes = static_cast<size_t>(sprite.width) * static_cast<size_t>(sprite.height) * 4;
  if (sprite.width <= 0 || sprite.height <= 0 || sprite.pixels.size() != bytes) return false;
  auto it = entries.find(&sprite);
  if (it != entries.end() && it->second.path == sprite.path && it->second.width == sprite.width &&
      it->second.height == sprite.height) {
    out = it->second.slot;
    return true;
  }
  int x = 0, y = 0;
  Page& page = PageFor(sprite.width, sprite.height, x, y);
  std::vector<uint8_t> premultiplied(sprite.pixels);
  for (size_t i = 0; i < premultiplied.size(); i += 4)
    for (size_t c = 0; c < 3; ++c)
      premultiplied[i + c] = static_cast<uint8_t>((premultiplied[i + c] * premultiplied[i + 3] + 127) / 255);
  glBindTexture(GL_TEXTURE_2D, page.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, sprite.width, sprite.height, GL_RGBA, GL_UNSIGNED_BYTE, premultiplied.data());
  // Must follow the upload, or the smaller levels would lack the new sprite.
  glGenerateMipmap(GL_TEXTURE_2D);
  Entry e;
  e.slot.texture = page.texture;
  e.slot.uvMin = glm::vec2(static_cast<float>(x) / page.width, static_cast<float>(y) / page.height);
  e.slot.uvMax =
      glm::vec2(static_cast<float>(x + sprite.width) / page.width, static_cast<float>(y + sprite.height) / page.height);
  e.slot.shape = MeasureSpriteShape(sprite.width, sprite.height, sprite.pixels);
  e.path = sprite.path;
  e.width = sprite.width;
  e.height = sprite.height;
  entries[&sprite] = e;
  out = e.slot;
  return true;
}

}  // namespace ml
