// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The game's own sprite recipes: each loads through the asset store, draws
// something, and is listed in assets/sprites/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/scene/asset_store.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_asset_loaders.h"

namespace ml::test {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Recipes() {
  std::vector<std::string> out;
  const fs::path root = fs::path(MAINLINE_ASSETS_DIR) / "sprites";
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = e.path().filename().string();
    if (e.is_regular_file() && name.size() > 12 && name.compare(name.size() - 12, 12, ".sprite.json") == 0)
      out.push_back(fs::relative(e.path(), MAINLINE_ASSETS_DIR).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

TEST(SpriteAssetsTest, EveryRecipeLoadsAndDrawsSomething) {
  AssetStore assets;
  assets.SetRoot(MAINLINE_ASSETS_DIR);
  RegisterUiAssetLoaders(assets);
  const std::vector<std::string> files = Recipes();
  ASSERT_FALSE(files.empty());
  for (const std::string& file : files) {
    std::string error;
    const Sprite* s = assets.Load<Sprite>(file, error);
    ASSERT_NE(s, nullptr) << error;
    ASSERT_EQ(s->pixels.size(), static_cast<size_t>(s->width) * s->height * 4) << file;
    int painted = 0;
    for (size_t i = 3; i < s->pixels.size(); i += 4) painted += s->pixels[i] >= 64;
    EXPECT_GT(painted, s->width * s->height / 20) << file << " is nearly empty";
  }
}

TEST(SpriteAssetsTest, ReadmeListsEveryRecipe) {
  std::ifstream in(fs::path(MAINLINE_ASSETS_DIR) / "sprites" / "README.md");
  ASSERT_TRUE(in) << "assets/sprites/README.md is missing";
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& file : Recipes()) {
    // Listed by group and name: "sprites/icons/boost.sprite.json" as "icons/boost".
    const std::string name = file.substr(8, file.size() - 8 - 12);
    EXPECT_NE(text.str().find("`" + name + "`"), std::string::npos) << name << " is not in the README";
  }
}

}  // namespace
}  // namespace ml::test
