// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/level_manager.h"
#include "core/player_controls.h"
#include "core/stored_keys.h"
#include "loot/loot_manager.h"
#include "platform/anim/animator.h"
#include "platform/log/log.h"
#include "platform/physics/collider.h"
#include "platform/reflect/type_info.h"
#include "platform/ui/ui_widgets.h"
#include "tests/support/engine_fixture.h"
#include "world/game_play_canvas.h"

namespace ml::test {

// A behaviour whose operations count their calls, as targets of event lists and
// scheduled calls.
class RouteProbe : public Behaviour {
 public:
  int pings = 0;
  int pongs = 0;
  double lastPingTime = -1.0;
  void Ping() {
    ++pings;
    lastPingTime = Engine::Current().time.gameTime;
  }
  void Pong() { ++pongs; }
  static void Reflect(TypeBuilder<RouteProbe>& b);
};

// The route-world scenes on the test assets: a level setup with one level and its
// train, the loot totals, and the HUD with every widget it drives. The boost
// ring's "RingFill" 1 clip lasts 5 s and the shield ring's 8 s; their ends call the
// matching end operations, as the gameplay scene wires them.
class RouteFixture : public EngineFixture {
 protected:
  static constexpr float Frame = 1.0f / 60.0f;

  void SetUp() override;

  // Loads the HUD scene with "LevelUnlocked" = `level` and steps its first frame.
  void LoadHud(int32_t level);

  SceneObject* Obj(const std::string& path) const {
    SceneObject* o = engine->FindByPath(path);
    EXPECT_TRUE(o) << path;
    return o;
  }
  template <class T>
  T* Comp(const std::string& path) const {
    SceneObject* o = Obj(path);
    T* c = o ? o->GetComponent<T>() : nullptr;
    EXPECT_TRUE(c) << path;
    return c;
  }
  bool Shown(const std::string& path) const { return Obj(path)->ActiveSelf(); }
  std::string TextOf(const std::string& path) const { return Comp<Text>(path)->text; }
  int RingFill(const std::string& path) const { return Comp<Animator>(path)->GetInteger("RingFill"); }
  int32_t Stored(const char* key) const { return engine->store.GetInt(key); }

  GamePlayCanvas* Hud() const { return Comp<GamePlayCanvas>("/HUD"); }
  LootManager* Loot() const { return LootManager::instance.Get(); }
  SceneObject* Train() const {
    LevelManager* level = LevelManager::instance.Get();
    return level ? level->player.Get() : nullptr;
  }
  PlayerControls* Controls() const { return Train() ? Train()->GetComponent<PlayerControls>() : nullptr; }

  // Calls the declared operation `name` (no argument) of `component`, as a control would.
  static void CallOp(Component& component, const std::string& name) {
    const OpInfo* op = component.Type().FindOp(name);
    ASSERT_TRUE(op) << component.TypeName() << " has no " << name;
    op->call(component, OpArg::None());
  }
  // A root object tagged `tag` with a unit box collider at `position`.
  SceneObject* Tagged(const std::string& name, const std::string& tag, const glm::vec3& position) {
    SceneObject* o = engine->CreateObject(name);
    o->tag = tag;
    o->SetPosition(position);
    o->AddComponent<BoxCollider>();
    return o;
  }
  // How many log lines since the test began contain `text`.
  static int LogCount(const std::string& text) {
    int n = 0;
    for (const std::string& line : Log::Lines())
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  void SetThrottle(float value) { engine->axes.Set("Horizontal", value); }
};

}  // namespace ml::test
