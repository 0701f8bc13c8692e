// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <memory>
#include <string>

namespace ml {

class AssetStore;
class AudioClip;

// Loads an audio clip from the assets folder: a ".wav" file (see DecodeWav) or a
// ".clip.json" recipe rendered at load time (see RenderClipRecipe). Null, with
// `error` naming the file and the fault, for anything else.
std::unique_ptr<AudioClip> LoadAudioClip(AssetStore& assets, const std::string& relative, std::string& error);

// Lets `assets` load AudioClip assets (scene fields, code) through LoadAudioClip.
void RegisterAudioClipLoader(AssetStore& assets);

}  // namespace ml
