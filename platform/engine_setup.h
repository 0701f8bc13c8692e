// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <string>

namespace ml {

class Engine;

struct EngineConfig {
  std::string assetsDir;
  std::string dataDir;  // empty: the store stays in memory
  uint64_t seed = 1;
};

// Every engine component class, in one list.
void RegisterEngineTypes();
// Registers the engine's types, adds its services, opens the store and the assets
// and reads the build list. False with `error` when the assets cannot be used.
bool SetUpEngine(Engine& engine, const EngineConfig& config, std::string& error);

}  // namespace ml
