// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Asset paths never reach outside the assets folder: not by "..", not by an absolute
// path, not through a link that points out, not into a sibling folder whose name
// starts the same; links that stay inside are followed.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/scene/asset_store.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

class AssetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("mainline_assets_" + std::to_string(::getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "assets" / "scenes");
    fs::create_directories(base / "assets2");
    Write(base / "assets" / "build.json", "{}");
    Write(base / "assets" / "scenes" / "Level.json", "level");
    Write(base / "assets2" / "secret.json", "secret");
    Write(base / "outside.json", "outside");
    fs::create_directory_symlink(base / "assets" / "scenes", base / "assets" / "levels");  // stays inside
    fs::create_directory_symlink(base, base / "assets" / "up");                          // points out
    fs::create_directory_symlink(base / "assets2", base / "assets" / "twin");            // the sibling
    fs::create_symlink(base / "outside.json", base / "assets" / "out.json");
    store.SetRoot((base / "assets").string());
  }
  void TearDown() override { fs::remove_all(base); }
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

  fs::path base;
  AssetStore store;
};

TEST_F(AssetStoreTest, PathsStayInsideTheFolder) {
  struct Case {
    const char* path;
    const char* text;   // what ReadText gives, or null when refused
    const char* error;  // part of the refusal
  };
  const Case cases[] = {
      {"build.json", "{}", nullptr},
      {"scenes/Level.json", "level", nullptr},
      {"./scenes/Level.json", "level", nullptr},
      {"levels/Level.json", "level", nullptr},
      {"../outside.json", nullptr, "leaves the assets folder"},
      {"scenes/../../outside.json", nullptr, "leaves the assets folder"},
      {"scenes/../build.json", nullptr, "leaves the assets folder"},
      {"../assets2/secret.json", nullptr, "leaves the assets folder"},
      {"/etc/passwd", nullptr, "must be relative to the assets folder"},
      {"up/outside.json", nullptr, "leaves the assets folder"},
      {"twin/secret.json", nullptr, "leaves the assets folder"},
      {"out.json", nullptr, "leaves the assets folder"},
      {"", nullptr, "empty asset path"},
      {"scenes/Missing.json", nullptr, "not found"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text, error;
    const bool ok = store.ReadText(c.path, text, error);
    EXPECT_EQ(ok, c.text != nullptr) << error;
    if (c.text) {
      EXPECT_EQ(text, c.text);
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_FALSE(store.Exists(c.path));
    }
  }
}

TEST_F(AssetStoreTest, RootGivenWithATrailingSlashOrThroughALink) {
  fs::create_directory_symlink(base / "assets", base / "linked");
  for (const std::string& root : {(base / "assets").string() + "/", (base / "linked").string()}) {
    SCOPED_TRACE(root);
    store.SetRoot(root);
    std::string text, error;
    EXPECT_TRUE(store.ReadText("scenes/Level.json", text, error)) << error;
    EXPECT_FALSE(store.ReadText("up/outside.json", text, error));
  }
}

}  // namespace
}  // namespace ml
