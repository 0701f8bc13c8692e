// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/object/object.h"
#include "platform/scene/asset_store.h"

namespace ml {

class ObjectTemplate;

// The train catalogue: the fixed roster of drivable trains, packaged as the data
// asset "PlayerBank" (assets/data/PlayerBank.json). A train's position in
// `players` is its train index, the number the stored "SelectedPlayerIndex", the
// level-to-train table and the train selection screen speak of. The catalogue
// holds no progress. It is loaded on first access and kept by the engine's asset
// store; `instace` reads absent once that store lets it go, and the next access
// loads it again.
//
//   {"players": [{"playerObject": "templates/trains/red_local.json", "unlocked": false,
//                 "maxHealth": 180, "price": 50000}, ...]}
class PlayerBank : public Asset, public Object {
 public:
  // One roster entry. Defaults are those of a new entry.
  struct Player {
    const ObjectTemplate* playerObject = nullptr;  // the complete drivable train, cloned into scenes
    bool unlocked = false;                          // owned without being bought
    float maxHealth = 180.0f;                       // carried, read by nothing
    int32_t price = 50000;                          // cash; 0 or less makes the train free
  };

  // The asset's name and its file in the assets folder.
  static constexpr const char* AssetName = "PlayerBank";
  static constexpr const char* AssetPath = "data/PlayerBank.json";
  // Trains the levels use (indices 0..10 of the level-to-train table).
  static constexpr size_t RequiredTrains = 11;

  std::vector<Player> players;

  // Cache of the loaded catalogue; empty until the first access.
  static Ref<PlayerBank> instace;

  // The catalogue of the current engine, loading it on the first access. Null,
  // with one error line naming the asset, the file and what was wrong, when the
  // asset is missing or malformed; a later access tries again.
  static PlayerBank* Instance();
  // For the start of the application: true when the catalogue loads and holds
  // every train the levels use; otherwise false with `error` saying why.
  static bool CheckLoadable(std::string& error);
  // The entry at `index`, or null when the roster has no such entry.
  const Player* At(int index) const;

 private:
  static PlayerBank* Load(std::string& error);
};

}  // namespace ml
