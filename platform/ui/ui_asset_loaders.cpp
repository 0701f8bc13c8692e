// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Sprite recipes are drawn into pixels here; fonts and ".png" sprites are only
// recorded (sizes, sources) for the renderer.
#include "platform/ui/ui_asset_loaders.h"

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/scene/asset_store.h"
#include "platform/scene/json_text.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/sprite_raster.h"

namespace ml {

namespace {

using nlohmann::json;

// Turns sprite and font paths into assets for the store. RegisterUiAssetLoaders hands over
// LoadSprite and LoadFont, which pick a route by the path's ending, matched case and all. Each
// route returns a filled asset, or null with the reason in `error`. Font recipes go through
// ReadRecipe and ReadSize for their JSON, while sprite recipes pass their raw text on to the
// rasteriser.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

bool ReadRecipe(AssetStore& store, const std::string& relative, json& doc, std::string& error) {
  std::string text;
  if (!store.ReadText(relative, text, error)) return false;
  if (!ParseJsonText(text, doc, error)) {
    error = relative + ": " + error;
    return false;
  }
  // Valid JSON may still be an array or a bare number, and the callers look up keys in `doc` as an
  // object.
  if (!doc.is_object()) {
    error = relative + ": expected an object at the top";
    return false;
  }
  return true;
}

// A whole number from 1 to 16384 under `key`; `required` false lets it be absent.
bool ReadSize(const json& doc, const char* key, bool required, int& out, const std::string& relative,
              std::string& error) {
  if (!doc.contains(key)) {
    // `out` is left untouched here, so the caller's default stands when an optional key is absent.
    if (!required) return true;
    error = relative + ": /" + key + ": missing (a whole number of pixels)";
    return false;
  }
  const json& v = doc[key];
  // The type test comes first because get would throw on a string or an object. A value written as
  // 24.0 counts as floating point and is refused too.
  if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 16384) {
    error = relative + ": /" + key + ": expected a whole number of pixels from 1 to 16384";
    return false;
  }
  out = static_cast<int>(v.get<long long>());
  return true;
}

// A recipe is drawn into pixels as it loads (sprite_raster.h).
std::unique_ptr<Asset> LoadSpriteRecipe(AssetStore& store, const std::string& relative, std::string& error) {
  std::string text;
  if (!store.ReadText(relative, text, error)) return nullptr;
  auto sprite = std::make_unique<Sprite>();
  if (!RenderSpriteRecipe(text, relative, *sprite, error)) return nullptr;
  return sprite;
}

// The size from a PNG's header: the signature, then the IHDR chunk with width and
// height as big-endian 32-bit numbers.
std::unique_ptr<Asset> LoadPng(AssetStore& store, const std::string& relative, std::string& error) {
  std::string bytes;
  if (!store.ReadText(relative, bytes, error)) return nullptr;
  static const char signature[] = "\x89PNG\r\n\x1a\n";
  // The 24 bytes are the signature (8), the chunk's length (4), its type (4), and width and height
  // (4 each). The length test must come first: the later compare throws if its start lies past the
  // end, and `word` indexes without checks.
  if (bytes.size() < 24 || bytes.compare(0, 8, signature, 8) != 0 || bytes.compare(12, 4, "IHDR") != 0) {
    error = relative + ": not a PNG image";
    return nullptr;
  }
  auto word = [&bytes](size_t at) {
    uint32_t v = 0;
    // The cast to unsigned char stops bytes from 0x80 up being sign-extended over the higher bits.
    // Bytes 00 00 02 80 give 2 * 256 + 128 = 640.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    return v;
  };
  const uint32_t w = word(16), h = word(20);
  // Checked while still unsigned, so the casts to int below cannot overflow.
  if (w == 0 || h == 0 || w > 16384 || h > 16384) {
    error = relative + ": PNG size " + std::to_string(w) + " x " + std::to_string(h) + " is out of range";
    return nullptr;
  }
  auto sprite = std::make_unique<Sprite>();
  sprite->width = static_cast<int>(w);
  sprite->height = static_cast<int>(h);
  // Only the path is kept; the pixel data is not decoded here.
  sprite->image = relative;
  return sprite;
}

std::unique_ptr<Asset> LoadSprite(AssetStore& store, const std::string& relative, std::string& error) {
  if (EndsWith(relative, ".sprite.json")) return LoadSpriteRecipe(store, relative, error);
  if (EndsWith(relative, ".png")) return LoadPng(store, relative, error);
  error = relative + ": a sprite is a \".png\" image or a \".sprite.json\" recipe";
  return nullptr;
}

std::unique_ptr<Asset> LoadFont(AssetStore& store, const std::string& relative, std::string& error) {
  auto font = std::make_unique<Font>();
  if (EndsWith(relative, ".ttf")) {
    if (!store.Exists(relative)) {
      std::string full;
      // If the path itself cannot be resolved, Resolve's own error is kept; the "not found"
      // message is for paths that resolve but have no file.
      if (!store.Resolve(relative, full, error)) return nullptr;
      error = "font \"" + relative + "\" not found in " + store.Root();
      return nullptr;
    }
    font->source = relative;
    return font;
  }
  if (!EndsWith(relative, ".font.json")) {
    error = relative + ": a font is a \".ttf\" file or a \".font.json\" recipe";
    return nullptr;
  }
  json doc;
  if (!ReadRecipe(store, relative, doc, error)) return nullptr;
  if (!doc.contains("source") || !doc["source"].is_string() || !EndsWith(doc["source"].get<std::string>(), ".ttf")) {
    error = relative + ": /source: expected the path of a \".ttf\" file";
    return nullptr;
  }
  font->source = doc["source"].get<std::string>();
  // The source is checked while the recipe loads, so a bad path is reported against the recipe
  // that names it. `why` keeps Resolve's reason apart from the message being built.
  if (!store.Exists(font->source)) {
    std::string full, why;
    error = relative + ": /source: " +
            (store.Resolve(font->source, full, why) ? "font \"" + font->source + "\" not found" : why);
    return nullptr;
  }
  // Without a "size" key the font keeps the size it was constructed with.
  if (!ReadSize(doc, "size", false, font->size, relative, error)) return nullptr;
  return font;
}

}  // namespace

void RegisterUiAssetLoaders(AssetStore& assets) {
  assets.SetLoader<Sprite>(LoadSprite);
  assets.SetLoader<Font>(LoadFont);
}

}  // namespace ml
