// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/audio/audio_clip_loader.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/clip_recipe.h"
#include "platform/audio/wav_decoder.h"
#include "platform/scene/asset_store.h"

namespace ml {

namespace {

// Turns a path in the assets folder into an AudioClip: the suffix, matched case-sensitively, picks
// the decoder, the asset store reads the bytes, and the decoder fills the clip before its name is
// cut from the path. A failure at one step returns null at once and leaves the message in `error`.
// Registration gives the asset store the same function as its loader for AudioClip.
bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& assets, const std::string& relative, std::string& error) {
  const bool recipe = EndsWith(relative, ".clip.json");
  if (!recipe && !EndsWith(relative, ".wav")) {
    error = "audio clip \"" + relative + "\" is neither a .wav file nor a .clip.json recipe";
    return nullptr;
  }
  std::string bytes;
  if (!assets.ReadText(relative, bytes, error)) return nullptr;
  auto clip = std::make_unique<AudioClip>();
  const bool ok = recipe ? RenderClipRecipe(bytes, relative, *clip, error) : DecodeWav(bytes, relative, *clip, error);
  if (!ok) return nullptr;
  const size_t slash = relative.find_last_of('/');
  // The name is the file name without ".clip.json" or ".wav".
  const size_t start = slash == std::string::npos ? 0 : slash + 1;
  // The lengths of ".clip.json" and ".wav". For "sfx/hit.clip.json" (17 characters) start is 4 and
  // end is 7, which leaves "hit".
  const size_t suffix = recipe ? 10 : 4;
  const size_t end = relative.size() >= start + suffix ? relative.size() - suffix : relative.size();
  clip->name = relative.substr(start, end - start);
  return clip;
}

void RegisterAudioClipLoader(AssetStore& assets) {
  assets.SetLoader<AudioClip>([](AssetStore& store, const std::string& relative,
                                 std::string& error) -> std::unique_ptr<Asset> {
    return LoadAudioClip(store, relative, error);
  });
}

}  // namespace ml
