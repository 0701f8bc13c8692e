// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <GLES3/gl3.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ui/sprite_shape.h"

namespace ml {

class Sprite;

// Sprite pictures packed into RGBA textures ("pages") for the UI batch. A sprite
// is uploaded the first time it is drawn and kept for the atlas's life, its colour
// premultiplied by its alpha so that filtering blends its edges without dark
// fringes, with mipmaps for sprites drawn smaller than their size. Pages are
// 1024 x 1024 pixels; a bigger sprite gets a page of its own.
class SpriteAtlas {
 public:
  struct Slot {
    GLuint texture = 0;
    glm::vec2 uvMin{0.0f};  // the sprite's top-left corner
    glm::vec2 uvMax{0.0f};  // its bottom-right corner
    SpriteShape shape;      // where its visible pixels lie
  };

  SpriteAtlas() = default;
  ~SpriteAtlas();
  SpriteAtlas(const SpriteAtlas&) = delete;
  SpriteAtlas& operator=(const SpriteAtlas&) = delete;

  // Where `sprite` is, uploading it on first use (needs a current GL context).
  // False for a sprite without pixels (a ".png" sprite), which is drawn plain.
  bool Find(const Sprite& sprite, Slot& out);
  int Pages() const { return static_cast<int>(pages.size()); }

 private:
  struct Page {
    GLuint texture = 0;
    int width = 0, height = 0;
    int shelfX = 0, shelfY = 0, shelfHeight = 0;  // the row being filled
  };
  struct Entry {
    Slot slot;
    // Checked on each look-up: an asset store's cache cleared and refilled can
    // put a different sprite at a freed address.
    std::string path;
    int width = 0, height = 0;
  };
  Page& PageFor(int width, int height, int& x, int& y);
  static Page NewPage(int width, int height);

  std::vector<Page> pages;
  std::unordered_map<const Sprite*, Entry> entries;
};

}  // namespace ml
