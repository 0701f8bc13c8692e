// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "tests/world_route/route_fixture.h"

#include "platform/reflect/type_builder.h"

namespace ml::test {

// Makes the probe usable from scene text: event lists find its operations under the names "Ping"
// and "Pong". The pongs and lastPingTime members are not declared here, so they can be read from
// C++ but not through the type's fields.
void RouteProbe::Reflect(TypeBuilder<RouteProbe>& b) {
  b.Field("pings", &RouteProbe::pings).Op("Ping", &RouteProbe::Ping).Op("Pong", &RouteProbe::Pong);
}

namespace {

// One ring: "RingFill" 1 plays a clip of `seconds` whose end calls `endOp` on the HUD.
std::string Ring(const std::string& name, int seconds, const std::string& endOp) {
  // The raw strings are split around the three inserted values, and the last piece closes the
  // event, clip, component and object in that order. With 5 seconds and "OnBoostEnd", setting
  // "RingFill" to 1 plays a 5 s clip that then calls OnBoostEnd on "/HUD".
  return R"({"name": ")" + name + R"(", "components": [{"type": "Animator", "parameters": {"RingFill": 0},
      "clips": [{"name": "Fill", "parameter": "RingFill", "value": 1, "duration": )" +
         std::to_string(seconds) + R"(, "onEnd": [{"target": "/HUD", "component": "GamePlayCanvas", "op": ")" + endOp +
         R"("}]}]}]})";
}

// Every level number plays the one level of the scene.
std::string Repeated(const std::string& item, int times) {
  std::string s;
  // The comma goes before each item except the first, so the result fits between JSON brackets:
  // "/L0" twice gives "/L0", "/L0". A count of 0 gives no items.
  for (int i = 0; i < times; ++i) s += (i ? ", \"" : "\"") + item + "\"";
  return s;
}

// The three level lists are kept at the same length, 21 entries, because they are matched by
// position. Widget paths in GamePlayCanvas have to agree with the child names below. Pause,
// Banner, the trial buttons, Hold and the dialogs start inactive, so a test that finds one shown
// knows the HUD opened it.
std::string HudSceneText() {
  return R"([
    {"name": "Level", "components": [{"type": "LevelManager", "levels": [)" + Repeated("/L0", 21) +
         R"(], "spawnLocation": [)" + Repeated("/L0/Spawn", 21) + R"(],
        "path": [)" + Repeated("/L0/Track", 21) + R"(]}]},
    {"name": "Loot", "components": [{"type": "LootManager", "labelTotalMoney": "/HUD/Money"}]},
    {"name": "L0", "active": false, "children": [
        {"name": "Spawn"},
        {"name": "Track", "components": [{"type": "Path", "points": [[0, 0, 0], [0, 0, 1000]]}]}]},
    {"name": "HUD", "components": [{"type": "Canvas"},
      {"type": "GamePlayCanvas", "pausePanel": "/HUD/Pause", "missionInfo": "/HUD/Banner", "rateUs": "/HUD/Rate",
       "sliderValue": "/HUD/Progress", "currentMission": "/HUD/Current", "targetMission": "/HUD/Target",
       "speedLines": "/HUD/SpeedLines", "boostAmountTxt": "/HUD/BoostCount", "boosterRing": "/HUD/BoostRing",
       "boostBtn": "/HUD/BoostBtn", "overlay": "/HUD/Overlay", "shieldAmountTxt": "/HUD/ShieldCount",
       "shieldRing": "/HUD/ShieldRing", "shieldBtn": "/HUD/ShieldBtn", "shieldBtnTrial": "/HUD/ShieldBtnTrial",
       "shieldAmountTxtTrial": "/HUD/ShieldCountTrial", "boostBtnTrial": "/HUD/BoostBtnTrial",
       "boostAmountTxtTrial": "/HUD/BoostCountTrial", "holdImageTrial": "/HUD/Hold",
       "boosterRingTrial": "/HUD/BoostRingTrial", "shieldRingTrail": "/HUD/ShieldRingTrial",
       "buyDialog": "/HUD/Buy", "outOfCash": "/HUD/OutOfCash"}],
     "children": [
       {"name": "Pause", "active": false},
       {"name": "Banner", "active": false, "children": [{"name": "Label", "components": [{"type": "Text"}]}]},
       {"name": "Rate", "active": false},
       {"name": "Progress", "components": [{"type": "Slider"}]},
       {"name": "Current", "components": [{"type": "Text"}]},
       {"name": "Target", "components": [{"type": "Text"}]},
       {"name": "SpeedLines", "active": false},
       {"name": "BoostCount", "components": [{"type": "Text"}]},
       )" + Ring("BoostRing", 5, "OnBoostEnd") + R"(,
       {"name": "BoostBtn", "components": [{"type": "Button"}]},
       {"name": "Overlay", "active": false},
       {"name": "ShieldCount", "components": [{"type": "Text"}]},
       )" + Ring("ShieldRing", 8, "OnShieldEnd") + R"(,
       {"name": "ShieldBtn", "components": [{"type": "Button"}]},
       {"name": "ShieldBtnTrial", "active": false, "components": [{"type": "Button"}]},
       {"name": "ShieldCountTrial", "components": [{"type": "Text"}]},
       {"name": "BoostBtnTrial", "active": false, "components": [{"type": "Button"}]},
       {"name": "BoostCountTrial", "components": [{"type": "Text"}]},
       {"name": "Hold", "active": false},
       )" + Ring("BoostRingTrial", 5, "OnBoostEndForTrail") + R"(,
       )" + Ring("ShieldRingTrial", 8, "OnShieldEndForTrail") + R"(,
       {"name": "Buy", "active": false},
       {"name": "OutOfCash", "active": false},
       {"name": "Money", "components": [{"type": "Text"}]}]}
  ])";
}

}  // namespace

// The probe type has to be registered before a test loads a scene that names "RouteProbe", and the
// base set-up has to come first.
void RouteFixture::SetUp() {
  EngineFixture::SetUp();
  TypeRegistry::Get().Add<RouteProbe, Behaviour>("RouteProbe");
}

void RouteFixture::LoadHud(int32_t level) {
  // The level is stored before the load because the scene picks its level and widgets while it
  // starts.
  engine->store.SetInt(keys::LevelUnlocked, level);
  ASSERT_TRUE(LoadSceneText(HudSceneText(), "GamePlay"));
  // The first frame runs the start-up work that spawns the train. The check after it makes sure
  // that Controls() can be used by the tests.
  engine->Step(Frame);
  ASSERT_TRUE(Controls());
}

}  // namespace ml::test
