// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Any bytes as the stored settings file: loaded or moved aside, never a crash; what
// loaded is written back and reads back bit for bit.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "platform/log/log.h"
#include "platform/store/settings_store.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

std::map<std::string, uint32_t> FloatBits(const ml::SettingsStore& store) {
  std::map<std::string, uint32_t> bits;
  for (const auto& [key, value] : store.Floats()) bits[key] = std::bit_cast<uint32_t>(value);
  return bits;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ml::Log::SetEcho(false);
  ml::Log::Clear();
  const std::filesystem::path folder = ml::fuzz::ScratchFolder() / "store";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  ml::fuzz::WriteFile(folder / "settings.txt", std::string(reinterpret_cast<const char*>(data), size));

  ml::SettingsStore store;
  store.Open(folder.string());
  const auto ints = store.Ints();
  const auto floats = FloatBits(store);
  // A change and its undo make the store write the file again as it stands.
  const int32_t was = store.GetInt("FuzzProbe");
  store.SetInt("FuzzProbe", was + 1);
  store.SetInt("FuzzProbe", was);
  store.EndFrame();

  ml::SettingsStore again;
  again.Open(folder.string());
  auto expectedInts = ints;
  if (!store.Ints().empty() || !ints.empty()) expectedInts["FuzzProbe"] = was;
  if (again.Ints() != expectedInts || FloatBits(again) != floats) std::abort();
  return 0;
}
