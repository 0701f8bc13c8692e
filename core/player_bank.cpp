// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "core/player_bank.h"

#include <limits>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/scene/json_text.h"
#include "platform/scene/object_template.h"

namespace ml {

using nlohmann::json;

// Loads the roster of trains from a JSON asset and shares one copy of it. Instance returns the
// cached roster or loads it; CheckLoadable does the same, but reports through its error text and
// also demands as many trains as the levels use. Load reads each entry before it hands the roster
// to the asset store, so a half-read one is not stored. The cache is only a reference to what the
// store owns. A failed load is not remembered, so the next call tries again.
Ref<PlayerBank> PlayerBank::instace;

namespace {

// Reads one roster entry; false with `error` naming the JSON path.
bool ReadPlayer(AssetStore& assets, const json& j, const std::string& path, PlayerBank::Player& out,
                std::string& error) {
  if (!j.is_object()) {
    error = path + ": expected an object with \"playerObject\"";
    return false;
  }
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    // An unknown key fails the load, so a misspelt "prise" is reported instead of quietly leaving
    // the price at its default. "comment" is accepted and not read.
    if (k != "playerObject" && k != "unlocked" && k != "maxHealth" && k != "price" && k != "comment") {
      error = path + "/" + k + ": unknown key (expected playerObject, unlocked, maxHealth, price)";
      return false;
    }
  }
  // contains has to come first: operator[] on a const json object requires the key to exist.
  if (!j.contains("playerObject") || !j["playerObject"].is_string()) {
    error = path + "/playerObject: expected the path of a train template";
    return false;
  }
  std::string templateError;
  out.playerObject = assets.Load<ObjectTemplate>(j["playerObject"].get<std::string>(), templateError);
  if (!out.playerObject) {
    error = path + "/playerObject: " + templateError;
    return false;
  }
  // From here on the keys are optional, and an absent one keeps the default of Player.
  if (j.contains("unlocked")) {
    if (!j["unlocked"].is_boolean()) {
      error = path + "/unlocked: expected true or false";
      return false;
    }
    out.unlocked = j["unlocked"].get<bool>();
  }
  if (j.contains("maxHealth")) {
    // Whole numbers pass as well, so 100 and 100.0 are both fine.
    if (!j["maxHealth"].is_number()) {
      error = path + "/maxHealth: expected a number";
      return false;
    }
    out.maxHealth = j["maxHealth"].get<float>();
  }
  if (j.contains("price")) {
    const json& p = j["price"];
    const bool integral = p.is_number_integer();
    // The parser holds non-negative integers as unsigned and negative ones as signed, so each kind
    // is compared in its own type. 2147483647 passes, 3000000000 is too large, and 1.5 already
    // fails as not integral.
    const bool inRange = integral && (p.is_number_unsigned()
                                          ? p.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                                          : p.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                                p.get<int64_t>() <= std::numeric_limits<int32_t>::max());
    if (!inRange) {
      error = path + "/price: expected a whole number of cash within the 32-bit range";
      return false;
    }
    out.price = static_cast<int32_t>(p.get<int64_t>());
  }
  return true;
}

}  // namespace

PlayerBank* PlayerBank::Load(std::string& error) {
  if (!Engine::HasCurrent()) {
    error = "no engine to load it with";
    return nullptr;
  }
  AssetStore& assets = Engine::Current().assets;
  std::string text;
  if (!assets.ReadText(AssetPath, text, error)) return nullptr;
  json doc;
  if (!ParseJsonText(text, doc, error)) return nullptr;
  if (!doc.is_object() || !doc.contains("players") || !doc["players"].is_array()) {
    error = "/players: expected an array of trains";
    return nullptr;
  }
  auto bank = std::make_unique<PlayerBank>();
  const json& list = doc["players"];
  // Sized first, so that each entry can be filled in place.
  bank->players.resize(list.size());
  // The first bad entry ends the load, with a path such as /players/3/price in the error, and the
  // unique_ptr frees the partial roster.
  for (size_t i = 0; i < list.size(); ++i)
    if (!ReadPlayer(assets, list[i], "/players/" + std::to_string(i), bank->players[i], error)) return nullptr;
  // Taken before the move below, which leaves bank empty.
  PlayerBank* raw = bank.get();
  // The asset store owns it from here, for as long as the store keeps its assets.
  assets.Put(typeid(PlayerBank), AssetPath, std::move(bank));
  return raw;
}

PlayerBank* PlayerBank::Instance() {
  if (PlayerBank* cached = instace.Get()) return cached;
  std::string error;
  PlayerBank* bank = Load(error);
  if (!bank) {
    Log::Error(std::string("train catalogue \"") + AssetName + "\" (" + AssetPath + ") did not load: " + error);
    return nullptr;
  }
  instace = bank;
  return bank;
}

bool PlayerBank::CheckLoadable(std::string& error) {
  PlayerBank* bank = instace.Get();
  if (!bank) {
    std::string why;
    bank = Load(why);
    if (!bank) {
      error = std::string("train catalogue \"") + AssetName + "\" (" + AssetPath + ") did not load: " + why;
      return false;
    }
    // Cached before the count is checked: a roster that is too short is still loaded, and Instance
    // will find it without reading the asset again.
    instace = bank;
  }
  if (bank->players.size() < RequiredTrains) {
    error = std::string("train catalogue \"") + AssetName + "\" (" + AssetPath + ") holds " +
            std::to_string(bank->players.size()) + " trains; the levels use " + std::to_string(RequiredTrains);
    return false;
  }
  return true;
}

const PlayerBank::Player* PlayerBank::At(int index) const {
  // With 11 trains the last valid index is 10. The result points into players, so it holds only
  // while that vector is alive and not resized.
  if (index < 0 || static_cast<size_t>(index) >= players.size()) return nullptr;
  return &players[static_cast<size_t>(index)];
}

}  // namespace ml
