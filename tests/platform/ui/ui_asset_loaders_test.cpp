// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/scene/asset_store.h"
#include "platform/ui/font.h"
#include "platform/ui/sprite.h"
#include "platform/ui/ui_asset_loaders.h"
#include "platform/ui/ui_widgets.h"
#include "tests/platform/ui/ui_test_scene.h"

namespace ml::test {
namespace {

namespace fs = std::filesystem;

// The header of a PNG of `w` x `h` pixels, which is all the loader reads.
std::string PngHeader(uint32_t w, uint32_t h) {
  // The length is passed because the literal holds zero bytes, at the first of which a plain
  // C-string conversion would stop. The 16 bytes are the 8-byte signature, a 4-byte chunk length
  // and the chunk name.
  std::string s("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
  // PNG stores its sizes with the highest byte first, whatever the host's order, so the shift runs
  // down from 24. A width of 300 becomes the bytes 00 00 01 2c.
  for (uint32_t v : {w, h})
    for (int shift = 24; shift >= 0; shift -= 8) s += static_cast<char>((v >> shift) & 0xff);
  // The explicit length again keeps the zero bytes. The text ends here, 29 bytes in, with no
  // checksum or pixel data.
  return s + std::string("\x08\x06\0\0\0", 5);
}

// Runs the sprite and font loaders on real files under a temporary assets root. GoogleTest builds
// a new fixture for each test, so each has its own store.
class UiAssetLoadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The seed does not change between tests of one run, so they share this path. It is the
    // removal in TearDown that gives the next test an empty folder.
    dir = fs::temp_directory_path() / ("mainline_ui_assets_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    // Has to come before the first Write, since an ofstream creates a file but not its folder.
    fs::create_directories(dir / "ui");
    Write("ui/Font.ttf", "not parsed");
    assets.SetRoot(dir.string());
    RegisterUiAssetLoaders(assets);
  }
  void TearDown() override { fs::remove_all(dir); }
  // The temporary stream closes at the end of the statement, so the text is on disk before a load
  // opens it. Binary mode keeps the line-end bytes of the PNG signature from being translated.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel, std::ios::binary) << text; }
  fs::path dir;
  AssetStore assets;
};

TEST_F(UiAssetLoadersTest, SpritesFromRecipesAndPngHeaders) {
  struct Case {
    const char* file;
    // A std::string and not a char pointer, because the PNG header has zero bytes inside.
    std::string text;
    int width, height;  // 0: the load fails
    const char* error;  // a part of the error
  };
  const Case cases[] = {
      {"ui/ring.sprite.json", R"({"width": 64, "height": 32, "shape": {"circle": {"radius": 30}}})", 64, 32, ""},
      {"ui/photo.png", PngHeader(300, 200), 300, 200, ""},
      {"ui/nowidth.sprite.json", R"({"height": 32, "shape": "box"})", 0, 0, "ui/nowidth.sprite.json: /width: missing"},
      {"ui/zero.sprite.json", R"({"width": 0, "height": 32, "shape": "box"})", 0, 0, "/width: expected a whole number"},
      {"ui/noshape.sprite.json", R"({"width": 8, "height": 8})", 0, 0, "/shape: missing"},
      {"ui/broken.sprite.json", R"({"width": 8,)", 0, 0, "ui/broken.sprite.json: malformed JSON"},
      {"ui/fake.png", "GIF89a and more bytes to pass the length", 0, 0, "ui/fake.png: not a PNG image"},
      {"ui/pic.bmp", "BM", 0, 0, "a sprite is a \".png\" image or a \".sprite.json\" recipe"},
  };
  for (const Case& c : cases) {
    Write(c.file, c.text);
    // Fresh for each case, so a message from an earlier one cannot satisfy the search below.
    std::string error;
    const Sprite* s = assets.Load<Sprite>(c.file, error);
    if (c.width == 0) {
      EXPECT_EQ(s, nullptr) << c.file;
      EXPECT_NE(error.find(c.error), std::string::npos) << c.file << ": " << error;
    } else {
      ASSERT_NE(s, nullptr) << c.file << ": " << error;
      EXPECT_EQ(s->width, c.width) << c.file;
      EXPECT_EQ(s->height, c.height) << c.file;
    }
  }
  std::string error;
  // The shape comes back as compact JSON text: the spaces of the recipe are gone and the nesting
  // is kept. This relies on the loop above having written ring.sprite.json.
  EXPECT_EQ(assets.Load<Sprite>("ui/ring.sprite.json", error)->shape, R"({"circle":{"radius":30}})");
  EXPECT_EQ(assets.Load<Sprite>("ui/missing.png", error), nullptr);
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
}

TEST_F(UiAssetLoadersTest, FontsFromTtfFilesAndRecipes) {
  // The source counts from the assets root and not from the recipe's own folder, from which this
  // one would lead to ui/ui/Font.ttf.
  Write("ui/label.font.json", R"({"source": "ui/Font.ttf", "size": 48})");
  Write("ui/lost.font.json", R"({"source": "ui/Other.ttf"})");
  // A path that climbs above the root is refused with a message of its own, not reported as a font
  // that was not found.
  Write("ui/outside.font.json", R"({"source": "../Font.ttf"})");
  Write("ui/nosource.font.json", R"({"size": 48})");
  std::string error;
  const Font* f = assets.Load<Font>("ui/label.font.json", error);
  ASSERT_NE(f, nullptr) << error;
  EXPECT_EQ(f->source, "ui/Font.ttf");
  EXPECT_EQ(f->size, 48);
  ASSERT_NE(assets.Load<Font>("ui/Font.ttf", error), nullptr) << error;

  const std::pair<const char*, const char*> failures[] = {
      {"ui/lost.font.json", "ui/lost.font.json: /source: font \"ui/Other.ttf\" not found"},
      {"ui/outside.font.json", "leaves the assets folder"},
      {"ui/nosource.font.json", "/source: expected the path of a \".ttf\" file"},
      {"ui/None.ttf", "font \"ui/None.ttf\" not found"},
  };
  for (const auto& [file, part] : failures) {
    // The string is shared by all the rows, so a message left from the row before could hide a
    // load that reported nothing.
    error.clear();
    EXPECT_EQ(assets.Load<Font>(file, error), nullptr) << file;
    EXPECT_NE(error.find(part), std::string::npos) << file << ": " << error;
  }
}

// A bad sprite in scene data fails the scene with the file and the field's path.
class UiAssetFieldTest : public UiFixture {};

TEST_F(UiAssetFieldTest, BadSpriteInSceneDataNamesTheField) {
  // Only the echo is turned off, to keep the expected error out of the test output. The log still
  // records it, as the search below needs.
  Log::SetEcho(false);
  EXPECT_FALSE(LoadSceneText("[" + CanvasObj("C", 0, true, {Obj("I", {R"({"type": "Image", "sprite": "ui/nothing.png"})"})}) + "]"));
  Log::SetEcho(true);
  EXPECT_TRUE(Log::Contains("/objects/0/children/0/components/0/sprite"));
}

}  // namespace
}  // namespace ml::test
