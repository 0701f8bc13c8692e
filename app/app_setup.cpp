// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "app/app_setup.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/options.h"
#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "core/option_keys.h"
#include "settings/access_options.h"

namespace ml {

// Finds the assets folder and brings an Engine to the point where frames can be stepped.
// StartEngine works in a fixed order: configuration, types, store, screen size, build list, start
// scene, and it stops at the first failure. StartEngineOrReport wraps it for the modes, which then
// pass the started engine to UseRecordingOpener when links must not open.
std::string AssetsDir(const Options& options) {
  if (!options.assetsDir.empty()) return options.assetsDir;
  const char* env = std::getenv("MAINLINE_ASSETS");
  // A variable set to the empty string counts as unset, so the built-in folder is used.
  if (env != nullptr && env[0] != '\0') return env;
  return MAINLINE_ASSETS_DIR;
}

// Writes `error` and `status` only when it returns false, so callers set `status` beforehand.
bool StartEngine(Engine& engine, const Options& options, std::string& error, int& status) {
  EngineConfig config;
  config.assetsDir = AssetsDir(options);
  // A fresh start without a folder of its own must not wipe the player's progress.
  config.dataDir = !options.dataDir.empty() ? options.dataDir
                   : options.fresh          ? std::string()
                                            : SettingsStore::DefaultDirectory();
  config.seed = options.seed;
  std::string why;
  // Engine types first: game behaviours derive from them.
  const bool ready = SetUpEngine(engine, config, why);
  RegisterGameTypes();
  if (!ready) {
    error = "the assets in \"" + config.assetsDir + "\" cannot be used: " + why;
    status = ExitFailed;
    return false;
  }
  // The reset must come before the text size is stored, or it would wipe the value just given. A
  // negative textSize means none was asked for.
  if (options.fresh) engine.store.ResetForTests();
  if (options.textSize >= 0) engine.store.SetInt(keys::TextSize, options.textSize);
  ApplyAccessOptions(engine);
  // Set before the start scene loads. It captures nothing and works on the engine it is handed, so
  // it can outlive this call.
  engine.onSceneSwitched = [](Engine& e) { ApplyAccessOptions(e); };
  if (options.width > 0) engine.screenWidth = options.width;
  if (options.height > 0) engine.screenHeight = options.height;

  const std::vector<std::string>& list = engine.BuildList();
  if (list.empty()) {
    error = "the build list in \"" + config.assetsDir + "/build.json\" names no scene";
    status = ExitFailed;
    return false;
  }
  // With a list of MainMenu and GamePlay, no --scene starts MainMenu; "gameplay" matches neither,
  // as case counts, and ends with ExitUsage.
  const std::string scene = options.scene.empty() ? list[0] : options.scene;
  if (std::find(list.begin(), list.end(), scene) == list.end()) {
    std::string names;
    for (const std::string& n : list) names += (names.empty() ? "" : ", ") + n;
    error = "--scene: \"" + scene + "\" is not in the build list (" + names + ")";
    status = ExitUsage;
    return false;
  }
  if (!engine.LoadSceneNow(scene)) {
    error = "the start scene \"" + scene + "\" did not load";
    status = ExitFailed;
    return false;
  }
  return true;
}

bool StartEngineOrReport(Engine& engine, const Options& options, int& status) {
  std::string error;
  if (StartEngine(engine, options, error, status)) return true;
  std::fprintf(stderr, "mainline: %s\n", error.c_str());
  return false;
}

void UseRecordingOpener(Engine& engine) {
  engine.links.opener = [](const std::string& url) {
    Log::Info("headless: not opening " + url);
    return true;  // recorded as opened: scripts read it back
  };
}

}  // namespace ml
