// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Scene switches: by name or build index, refused when not in the build list; at the
// end of the frame, with the old scene's hooks; survivors and singletons across them;
// references into an unloaded scene; asynchronous loads held at 0.9.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

std::vector<std::string> hooks;

class SceneProbe : public Behaviour {
 public:
  std::string loadOnFrame;  // asks for this scene in its first OnFrame
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnFrame() override {
    if (!loadOnFrame.empty()) {
      Engine::Current().LoadScene(loadOnFrame);
      loadOnFrame.clear();
    }
  }
  void OnLateFrame() override { Note("late@" + Engine::Current().SceneName()); }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }
  static void Reflect(TypeBuilder<SceneProbe>& b) { b.Field("loadOnFrame", &SceneProbe::loadOnFrame); }

 private:
  void Note(const std::string& hook) { hooks.push_back(Owner().name + "." + hook); }
};

// The first one claims `instance` and survives scene loads; later copies remove
// themselves as they are created.
class SceneKeeper : public Behaviour {
 public:
  static Ref<SceneKeeper> instance;
  int frames = 0;  // counted by a routine, which must survive the switches too
  int ticks = 0;   // counted by a repeating scheduled call

  void OnCreate() override {
    if (instance && instance.Get() != this) {
      Note("duplicate");
      Engine::Current().Destroy(this);
      return;
    }
    instance = this;
    Engine::Current().MarkSurvivor(&Owner());
    Note("claims");
  }
  void OnActivate() override { Note("activate"); }
  void OnFirstFrame() override {
    Note("first");
    StartRoutine(Count());
    InvokeRepeating("Tick", 0.0f, 1.0f / 60);
  }
  void OnDestroy() override { Note("destroy"); }
  void Tick() { ++ticks; }
  Routine Count() {
    for (;;) {
      ++frames;
      co_await NextFrame();
    }
  }
  static void Reflect(TypeBuilder<SceneKeeper>& b) { b.Op("Tick", &SceneKeeper::Tick); }

 private:
  void Note(const char* hook) { hooks.push_back(Owner().name + "." + hook); }
};
Ref<SceneKeeper> SceneKeeper::instance;

using Strings = std::vector<std::string>;

class SceneSwitchTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<SceneProbe, Behaviour>("SceneProbe");
    TypeRegistry::Get().Add<SceneKeeper, Behaviour>("SceneKeeper");
    SceneKeeper::instance.Reset();
    hooks.clear();
  }
  void TearDown() override {
    Log::SetEcho(true);
    EngineFixture::TearDown();
  }
};

TEST_F(SceneSwitchTest, NamesAndIndexesOutsideTheBuildListKeepTheScene) {
  ASSERT_TRUE(engine->LoadSceneNow("Startup"));
  Ref<SceneObject> root = engine->FindByName("StartupRoot");
  Log::SetEcho(false);
  struct Case {
    const char* name;
    bool (*load)(Engine&);
    const char* logged;
  };
  const Case cases[] = {
      {"unknown name", [](Engine& e) { return e.LoadScene("Nowhere"); }, "Scene \"Nowhere\" is not in the build list"},
      {"names are case-sensitive", [](Engine& e) { return e.LoadScene("second"); }, "\"second\" is not in the build list"},
      {"negative index", [](Engine& e) { return e.LoadScene(-1); }, "build index -1 is not in the build list (0..2)"},
      {"index past the end", [](Engine& e) { return e.LoadScene(3); }, "build index 3 is not in the build list"},
      {"asynchronous, unknown name",
       [](Engine& e) {
         auto op = e.LoadSceneAsync("Nowhere");
         e.Step(1.0f / 60);
         return !op->failed || !op->isDone;
       },
       "Scene \"Nowhere\" is not in the build list"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Log::Clear();
    EXPECT_FALSE(c.load(*engine));
    EXPECT_TRUE(Log::Contains(c.logged));
    engine->Step(1.0f / 60);
    EXPECT_EQ(engine->SceneName(), "Startup");
    EXPECT_EQ(engine->SceneBuildIndex(), 0);
    EXPECT_TRUE(root);
  }
  EXPECT_TRUE(engine->LoadScene(1));
  EXPECT_EQ(engine->SceneName(), "MainMenu");
  EXPECT_FALSE(root);
}

TEST_F(SceneSwitchTest, SwitchAtTheEndOfTheFrame) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Switcher", "components": [{"type": "SceneProbe", "loadOnFrame": "Second"}]},
    {"name": "Watcher", "components": [{"type": "SceneProbe"}],
     "children": [{"name": "WatcherChild", "components": [{"type": "SceneProbe"}]}]},
    {"name": "Keeper", "components": [{"type": "SceneKeeper"}], "children": [{"name": "KeeperChild"}]}
  ])", "SwitchOld"));
  Ref<SceneObject> switcher = engine->FindByName("Switcher");
  Ref<SceneObject> watcherChild = engine->FindByName("WatcherChild");
  Ref<SceneProbe> watcherProbe = engine->FindByName("Watcher")->GetComponent<SceneProbe>();
  Ref<SceneObject> keeperChild = engine->FindByName("KeeperChild");
  Ref<SceneKeeper> keeper = SceneKeeper::instance;
  ASSERT_TRUE(keeper);
  hooks.clear();

  engine->Step(1.0f / 60);
  // The rest of the frame runs in the old scene; then the old scene's hooks, then the new one's.
  EXPECT_EQ(hooks, (Strings{"Keeper.first", "Switcher.late@SwitchOld", "Watcher.late@SwitchOld",
                            "WatcherChild.late@SwitchOld", "Switcher.deactivate", "Switcher.destroy",
                            "Watcher.deactivate", "WatcherChild.deactivate", "Watcher.destroy",
                            "WatcherChild.destroy", "Keeper.duplicate", "Arrival.create", "Arrival.activate"}));
  EXPECT_EQ(engine->SceneName(), "Second");
  EXPECT_EQ(engine->SceneBuildIndex(), 2);
  // References into the unloaded scene read absent; the survivor and its child stay.
  EXPECT_FALSE(switcher);
  EXPECT_FALSE(watcherChild);
  EXPECT_FALSE(watcherProbe);
  EXPECT_TRUE(keeperChild);
  EXPECT_EQ(SceneKeeper::instance.Get(), keeper.Get());

  // The duplicate never activates and goes at the end of the next frame; the
  // survivor's routine and scheduled call keep running.
  hooks.clear();
  const int frames = keeper->frames, ticks = keeper->ticks;
  Frames(10);
  EXPECT_EQ(hooks, (Strings{"Arrival.late@Second", "Keeper.destroy", "Arrival.late@Second", "Arrival.late@Second",
                            "Arrival.late@Second", "Arrival.late@Second", "Arrival.late@Second",
                            "Arrival.late@Second", "Arrival.late@Second", "Arrival.late@Second",
                            "Arrival.late@Second"}));
  EXPECT_EQ(engine->FindComponents<SceneKeeper>(true).size(), 1u);
  EXPECT_EQ(keeper->frames, frames + 10);
  EXPECT_EQ(keeper->ticks, ticks + 10);
}

TEST_F(SceneSwitchTest, SingletonCopyUnloadedBeforeItsDestructionRuns) {
  // The copy in "Second" asks to be destroyed as it is created; the scene goes
  // again before a frame has run.
  ASSERT_TRUE(engine->LoadSceneNow("Second"));
  Ref<SceneKeeper> first = SceneKeeper::instance;
  ASSERT_TRUE(engine->LoadSceneNow("Second"));
  ASSERT_TRUE(engine->LoadSceneNow("Startup"));
  Frames(2);
  EXPECT_EQ(SceneKeeper::instance.Get(), first.Get());
  EXPECT_EQ(engine->FindComponents<SceneKeeper>(true).size(), 1u);
  Strings keeperHooks;
  for (const std::string& h : hooks)
    if (h.rfind("Keeper.", 0) == 0) keeperHooks.push_back(h);
  EXPECT_EQ(keeperHooks, (Strings{"Keeper.claims", "Keeper.activate", "Keeper.duplicate", "Keeper.destroy",
                                  "Keeper.first"}));
}

TEST_F(SceneSwitchTest, DelayedDestroyOfASurvivorOutlastsTheSwitch) {
  ASSERT_TRUE(engine->LoadSceneNow("Second"));
  Ref<SceneObject> keeper = engine->FindByName("Keeper");
  engine->Destroy(keeper.Get(), 1.0f);
  Frames(30);
  ASSERT_TRUE(engine->LoadSceneNow("Startup"));
  EXPECT_TRUE(keeper);
  Frames(29);
  EXPECT_TRUE(keeper);
  Frames(2);
  EXPECT_FALSE(keeper);
}

TEST_F(SceneSwitchTest, AsynchronousLoadHeldAtNineTenths) {
  ASSERT_TRUE(engine->LoadSceneNow("Startup"));
  Ref<SceneObject> root = engine->FindByName("StartupRoot");
  auto op = engine->LoadSceneAsync("Second");
  op->allowSceneActivation = false;
  EXPECT_FLOAT_EQ(op->progress, 0.0f);
  hooks.clear();
  Frames(30);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_FALSE(op->failed);
  EXPECT_EQ(engine->SceneName(), "Startup");
  EXPECT_TRUE(root);
  EXPECT_EQ(engine->FindByName("Arrival", true), nullptr);
  EXPECT_EQ(hooks, Strings{}) << "nothing of the new scene runs before activation";

  op->allowSceneActivation = true;
  engine->Step(1.0f / 60);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(engine->SceneName(), "Second");
  EXPECT_FALSE(root);
  EXPECT_NE(engine->FindByName("Arrival"), nullptr);
  EXPECT_EQ(hooks, (Strings{"Keeper.claims", "Keeper.activate", "Arrival.create", "Arrival.activate"}));

  // Allowed from the start: done within one frame.
  auto again = engine->LoadSceneAsync("Startup");
  engine->Step(1.0f / 60);
  EXPECT_TRUE(again->isDone);
  EXPECT_EQ(engine->SceneName(), "Startup");
}

}  // namespace
}  // namespace ml
