// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Bad scene data: each fault is reported with the file and the JSON path, and the load
// fails without building anything, so the current scene keeps running untouched.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "platform/scene/object_template.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Feeds faulty scene text to the loader and checks both the log and the running engine afterwards.
// The fixture registers a probe component whose fields cover the kinds of value under test, then
// mutes log echo while the lines stay readable through Log::Lines. The main test loads a good
// scene first and runs a table of faults against it, expecting a refused load, one matching log
// line, no probe hooks run and the first scene still in place. Two further tests check that one
// load reports several faults and where the nesting limits fall, also across a template.
int hookCount = 0;

// One field for each kind of value the table breaks: number, integer, colour, object reference,
// component reference and asset. Both hooks add to hookCount, so a single probe created or
// activated by a refused load makes the count non-zero.
class SceneErrProbe : public Behaviour {
 public:
  float speed = 1.0f;
  int32_t laps = 0;
  glm::vec4 tint{1.0f};
  Ref<SceneObject> other;
  Ref<SceneErrProbe> partner;
  const ObjectTemplate* prefab = nullptr;
  void OnCreate() override { ++hookCount; }
  void OnActivate() override { ++hookCount; }
  // These strings are the keys the scene JSON must use, which is why "sped" is refused as an
  // unknown field. "enabled" is not registered here, yet the table expects a type error for it and
  // not an unknown field, so the loader handles that key apart from this list.
  static void Reflect(TypeBuilder<SceneErrProbe>& b) {
    b.Field("speed", &SceneErrProbe::speed)
        .Field("laps", &SceneErrProbe::laps)
        .Field("tint", &SceneErrProbe::tint)
        .Field("other", &SceneErrProbe::other)
        .Field("partner", &SceneErrProbe::partner)
        .Field("prefab", &SceneErrProbe::prefab);
  }
};

class SceneErrorsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The name given here is what "type" in the scene text is matched against, so it must equal
    // the string used throughout the table.
    TypeRegistry::Get().Add<SceneErrProbe, Behaviour>("SceneErrProbe");
    Log::SetEcho(false);
  }
  void TearDown() override {
    // Echo is a static setting that outlives the fixture, so it is put back for whatever test runs
    // next in the same process.
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
};

// A log line naming the generated file of scene `name` followed by `message`.
bool Logged(const std::string& name, const std::string& message) {
  // File name and message must sit in the same line, and ".json" must come directly before the
  // message, so a message that starts with ": /objects/1" pins the whole path from its root. The
  // name matches as a prefix, leaving room for more text before ".json"; "SceneErr" would
  // therefore also match a file of "SceneErrAll".
  for (const std::string& line : Log::Lines()) {
    const size_t file = line.find("scenes/_generated_" + name);
    if (file != std::string::npos && line.find(".json" + message, file) != std::string::npos) return true;
  }
  return false;
}

// A null bad selects the one case where "objects" is not an array at all.
struct ErrorCase {
  const char* name;
  const char* bad;       // one more object (or broken text) next to a good one
  const char* message;   // must appear in one log line, after the file name
};

TEST_F(SceneErrorsTest, EachFaultNamesFileAndPathAndBuildsNothing) {
  // Bad objects sit at index 1, hence the /objects/1 paths. The integer cases lie outside
  // -2147483648..2147483647: -2147483649 is one below the minimum, and 18446744073709551615 is
  // 2^64-1, which would turn into -1 if it were simply cut to 32 bits. A fault inside a template
  // gives the scene's path to the "template" key first, then the template file and the path within
  // it.
  const ErrorCase cases[] = {
      {"malformed JSON", R"({"name": "Bad",})", ": malformed JSON at byte"},
      {"objects not an array", nullptr, ": /: expected an object with an \"objects\" array"},
      {"unknown component type", R"({"name": "Bad", "components": [{"type": "Nope"}]})",
       ": /objects/1/components/0/type: unknown component type \"Nope\""},
      {"abstract component type", R"({"name": "Bad", "components": [{"type": "Behaviour"}]})",
       ": /objects/1/components/0/type: component type \"Behaviour\" cannot be created from data"},
      {"component without a type", R"({"name": "Bad", "components": [{"speed": 2}]})",
       ": /objects/1/components/0: expected a component with a \"type\" string"},
      {"unknown field", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "sped": 2}]})",
       ": /objects/1/components/0/sped: SceneErrProbe has no field \"sped\""},
      {"wrong field type", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "speed": "fast"}]})",
       ": /objects/1/components/0/speed: expected a number, found a string"},
      {"fraction for an integer", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "laps": 1.5}]})",
       ": /objects/1/components/0/laps: expected an integer, found a number"},
      {"integer past 32 bits", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "laps": 3000000000}]})",
       ": /objects/1/components/0/laps: integer 3000000000 does not fit in 32 bits"},
      {"integer past 64 bits, not -1",
       R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "laps": 18446744073709551615}]})",
       ": /objects/1/components/0/laps: integer 18446744073709551615 does not fit in 32 bits"},
      {"negative integer past 32 bits", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "laps": -2147483649}]})",
       ": /objects/1/components/0/laps: integer -2147483649 does not fit in 32 bits"},
      {"bad colour", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "tint": "#12345g"}]})",
       ": /objects/1/components/0/tint: expected a colour"},
      {"enabled not a boolean", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "enabled": 1}]})",
       ": /objects/1/components/0/enabled: expected true or false"},
      {"unknown object key", R"({"nmae": "Bad"})", ": /objects/1/nmae: unknown key"},
      {"position of two numbers", R"({"name": "Bad", "position": [1, 2]})",
       ": /objects/1/position: expected an array of three numbers"},
      {"active not a boolean", R"({"name": "Bad", "active": "yes"})", ": /objects/1/active: expected true or false"},
      {"unknown reference path", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "other": "/Nowhere"}]})",
       ": /objects/1/components/0/other: no object at path \"/Nowhere\""},
      {"relative path past the root", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "other": "../.."}]})",
       ": /objects/1/components/0/other: no object at path \"../..\""},
      {"reference to an object without the component",
       R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "partner": "/Plain"}]})",
       ": /objects/1/components/0/partner: object \"/Plain\" has no SceneErrProbe"},
      {"reference not a path", R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "other": 3}]})",
       ": /objects/1/components/0/other: expected the path of an object, found an integer"},
      {"unknown asset",
       R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "prefab": "templates/missing.json"}]})",
       ": /objects/1/components/0/prefab: asset \"templates/missing.json\" not found"},
      {"asset outside the assets folder",
       R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "prefab": "../build.json"}]})",
       ": /objects/1/components/0/prefab: asset path \"../build.json\" leaves the assets folder"},
      {"asset by absolute path",
       R"({"name": "Bad", "components": [{"type": "SceneErrProbe", "prefab": "/etc/passwd"}]})",
       ": /objects/1/components/0/prefab: asset path \"/etc/passwd\" must be relative to the assets folder"},
      {"unknown template", R"({"name": "Bad", "template": "templates/nothing.json"})",
       ": /objects/1/template: asset \"templates/nothing.json\" not found"},
      {"fault inside a template: both files and paths",
       R"({"name": "Bad", "children": [{"name": "Kid", "template": "templates/broken_probe.json"}]})",
       ": /objects/1/children/0/template: templates/broken_probe.json: /children/0/components/0/speed: expected a "
       "number"},
      {"fault deep in the tree",
       R"({"name": "Bad", "children": [{"name": "K0"}, {"name": "K1", "components": [
           {"type": "SceneErrProbe"}, {"type": "SceneErrProbe", "speed": true}]}]})",
       ": /objects/1/children/1/components/1/speed: expected a number, found a boolean"},
  };
  // ASSERT stops the test here if this load fails, since the later checks compare against this
  // scene.
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Current", "components": [{"type": "SceneErrProbe"}]}])", "ErrBase"));
  Ref<SceneObject> current = engine->FindByName("Current");
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share the scene name "SceneErr", so lines left from an earlier case could
    // otherwise satisfy the match. The counter is reset too, because loading ErrBase already ran
    // the hooks of its own probe.
    Log::Clear();
    hookCount = 0;
    std::string objects;
    if (!c.bad) {
      objects = R"({"name": "Fine"})";  // an object where the array of objects should be
    } else {
      // The good object comes before the bad one and refers forward to "/Plain", which comes after
      // it. A loader that built objects as it read them would have created "Fine" before meeting
      // the fault, and the checks below would show it.
      objects = std::string(R"([{"name": "Fine", "components": [{"type": "SceneErrProbe", "other": "/Plain"}]},)") +
                c.bad + R"(, {"name": "Plain"}])";
    }
    EXPECT_FALSE(LoadSceneText(objects, "SceneErr"));
    EXPECT_TRUE(Logged("SceneErr", c.message))
        << (Log::Lines().empty() ? std::string("(no log)") : Log::Lines().front());
    EXPECT_EQ(hookCount, 0);
    EXPECT_EQ(engine->SceneName(), "ErrBase");
    // A Ref reads false once its object is gone, so this shows that the original object was kept,
    // not replaced by another of the same name.
    EXPECT_TRUE(current);
    EXPECT_TRUE(current->ActiveInHierarchy());
    EXPECT_EQ(engine->FindByName("Fine", true), nullptr);
    EXPECT_EQ(engine->FindByName("Plain", true), nullptr);
  }
}

TEST_F(SceneErrorsTest, EveryFaultOfAFileIsReported) {
  EXPECT_FALSE(LoadSceneText(R"([
    {"name": "A", "components": [{"type": "SceneErrProbe", "speed": "fast", "laps": 2, "other": "/Gone"}]},
    {"name": "B", "components": [{"type": "Nope"}]}
  ])", "SceneErrAll"));
  // The wrong value of "speed" must not hide the unresolved reference in the same component, nor
  // the fault in the next object.
  EXPECT_TRUE(Log::Contains("/objects/0/components/0/speed: expected a number"));
  EXPECT_TRUE(Log::Contains("/objects/0/components/0/other: no object at path \"/Gone\""));
  EXPECT_TRUE(Log::Contains("/objects/1/components/0/type: unknown component type \"Nope\""));
}

// `depth` objects, each the only child of the one before.
std::string Nested(int depth, const std::string& innermost = R"({"name": "Leaf"})") {
  std::string s;
  // Both loops start at 1 because the innermost object counts as a level: depth 3 gives two "N"
  // wrappers around the leaf, and depth 1 gives the leaf alone.
  for (int i = 1; i < depth; ++i) s += R"({"name": "N", "children": [)";
  s += innermost;
  for (int i = 1; i < depth; ++i) s += "]}";
  return s;
}

TEST_F(SceneErrorsTest, DeepNestingIsRefusedWithItsPathInsteadOfOverflowingTheStack) {
  // 64 is the deepest accepted nesting. Objects 64 or 65 deep open far fewer than 256 brackets, so
  // the object limit is the one tested here, not the JSON one.
  EXPECT_TRUE(LoadSceneText("[" + Nested(64) + "]", "Deep64"));

  std::string path = "/objects/0";
  // Adds 64 segments to the top object, which names the object at depth 65, the first one past the
  // limit.
  for (int i = 1; i < 65; ++i) path += "/children/0";
  EXPECT_FALSE(LoadSceneText("[" + Nested(65) + "]", "Deep65"));
  EXPECT_TRUE(Logged("Deep65", ": " + path + ": objects nest more than 64 deep"));

  // Thousands deep (in objects or in a comment): refused before anything walks it.
  EXPECT_FALSE(LoadSceneText("[" + Nested(30000) + "]", "Deep30000"));
  // Each level of Nested takes 27 bytes and opens two brackets. With the outer object and its
  // array already open, 127 levels reach 256, and the next brace is one too many: 127 * 27 = 3429,
  // plus 13 for the text around the list, gives 3442.
  EXPECT_TRUE(Logged("Deep30000", ": JSON at byte 3442 nests arrays and objects more than 256 deep"));
  EXPECT_FALSE(LoadSceneText(R"([{"name": "A", "comment": )" + std::string(30000, '[') + std::string(30000, ']') + "}]",
                             "DeepComment"));
  // Three brackets are open before the comment value, so 253 more reach 256 and the following one
  // is refused: 13 + 25 bytes of object text + 253 = 291.
  EXPECT_TRUE(Logged("DeepComment", ": JSON at byte 291 nests arrays and objects more than 256 deep"));

  // A template's objects count from the depth of the object that instances it.
  const std::string rel = "templates/_generated_deep_" + std::to_string(::getpid()) + ".json";
  {
    // The inner block closes the stream, so the text is fully written before the scene that names
    // it is loaded. The process id in the name keeps parallel runs apart.
    std::ofstream out(test::TestAssetsDir() + "/" + rel);
    out << Nested(10);
  }
  // "Inst" is at depth 60 and the template's top object takes its place, so five steps down is
  // depth 65. That is the five "/children/0" in the message expected below, although the template
  // alone is only 10 deep.
  const bool deepInstanceLoaded =
      LoadSceneText("[" + Nested(60, R"({"name": "Inst", "template": ")" + rel + R"("})") + "]", "DeepTemplate");
  // The result is held in a variable so the generated file is removed before the checks.
  std::filesystem::remove(test::TestAssetsDir() + "/" + rel);
  EXPECT_FALSE(deepInstanceLoaded);
  // An empty message accepts any line that names this scene's file; the next check covers the
  // template part.
  EXPECT_TRUE(Logged("DeepTemplate", ""));
  EXPECT_TRUE(Log::Contains(rel + ": /children/0/children/0/children/0/children/0/children/0: objects nest more than 64 deep"));
}

}  // namespace
}  // namespace ml
