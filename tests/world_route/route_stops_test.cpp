// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <map>
#include <memory>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/path/path.h"
#include "platform/scene/object_template.h"
#include "platform/ui/sprite.h"
#include "tests/world_route/route_fixture.h"
#include "world/drop_stopper.h"
#include "world/mission_statments.h"
#include "world/pick_drop_manager.h"
#include "world/traffic_manager.h"

namespace ml {
namespace {

// A traffic point named `name` at x on a short footpath, releasing one rider figure.
std::string FootPoint(const std::string& name, int x) {
  const std::string px = std::to_string(x);
  return R"({"name": ")" + name + R"(", "position": [)" + px + R"(, 0, 30], "components": [
      {"type": "Path", "points": [[0, 0, 0], [0, 0, 50]]},
      {"type": "TrafficManager", "speed": 1, "veh": ["templates/route_rider.json"]}]})";
}

// Builds the inside of a JSON string array: PointList("/Pick", 2) gives "/Pick0", "/Pick1" in
// quotes. A count of 0 gives no text, so the brackets around it in LoadStop still make a valid
// empty array.
std::string PointList(const std::string& prefix, int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += std::string(i ? ", " : "") + "\"" + prefix + std::to_string(i) + "\"";
  return s;
}

// Fixture for the stop tests. LoadStop builds the scene, a test then brings an object tagged
// "Player" to the origin to touch the stop's trigger, and Walking, Shown and the loot total tell
// what the contact did.
class StopTest : public test::RouteFixture {
 protected:
  // Puts the rider template in the asset store under the path that FootPoint names in "veh", so it
  // has to run before LoadStop. The template carries a PathFollower and an Animator because
  // Walking reads both without a null check.
  void SetUp() override {
    RouteFixture::SetUp();
    auto rider = std::make_unique<ObjectTemplate>();
    rider->name = "Rider";
    rider->root = std::make_shared<const nlohmann::json>(nlohmann::json::parse(R"(
      {"name": "Rider", "tag": "Rider", "components": [{"type": "PathFollower"}, {"type": "Animator"}]})"));
    engine->assets.Put(typeid(ObjectTemplate), "templates/route_rider.json", std::move(rider));
  }

  // A stop at the origin that picks with `picks` traffic points and drops with `drops`.
  void LoadStop(int picks, int drops, bool ispick = true, bool isdrop = true) {
    // The two lists join differently. Each entry of points starts with a comma because it follows
    // the Stop object in the scene's outer array, while dropPoints fills a children array of its
    // own and needs commas only between entries.
    std::string points, dropPoints;
    // Nine pick points stand at x = 50, 55, ... 90 and five drop points at x = -50, -55, ... -70,
    // far from the 4-unit trigger box at the origin.
    for (int i = 0; i < picks; ++i) points += ",\n" + FootPoint("Pick" + std::to_string(i), 50 + 5 * i);
    for (int i = 0; i < drops; ++i)
      dropPoints += std::string(i ? ", " : "") + FootPoint("Drop" + std::to_string(i), -50 - 5 * i);
    // A failed ASSERT here returns from LoadStop only, and the calling test carries on. Fx1, Fx2
    // and ToDrop start inactive, so finding them shown later proves that the stop switched them
    // on. The coin sits inside the stop's own trigger box.
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Loot", "components": [{"type": "LootManager"}]},
      {"name": "Stop", "components": [{"type": "BoxCollider", "size": [4, 4, 4], "isTrigger": true},
        {"type": "PickDropManager", "ispick": )" + std::string(ispick ? "true" : "false") +
                              R"(, "isdrop": )" + (isdrop ? "true" : "false") + R"(,
         "trf": [)" + PointList("/Pick", picks) + R"(], "trfdropper": [)" + PointList("/Stop/ToDrop/Drop", drops) +
                              R"(],
         "toDrop": "/Stop/ToDrop", "particles1": "/Stop/Fx1", "particles2": "/Stop/Fx2"}],
       "children": [
         {"name": "Coin", "position": [0, 1.5, 0], "components": [{"type": "BoxCollider", "isTrigger": true},
                                         {"type": "LootObject", "lootValueMin": 25}]},
         {"name": "Fx1", "active": false}, {"name": "Fx2", "active": false},
         {"name": "ToDrop", "active": false, "children": [)" + dropPoints + R"(]}]})" +
                              points + R"(
    ])"));
    // The boarding riders are cloned 1 s of real time after the scene starts.
    Run(1.5);
  }

  // The first rider figure of a traffic point: walking means "SetAnimInt" 1 at speed 3.
  bool Walking(const std::string& point) const {
    auto* traffic = Comp<TrafficManager>(point);
    SceneObject* rider = traffic && !traffic->vehAry.empty() ? traffic->vehAry[0].Get() : nullptr;
    // No manager, an empty list or a rider not yet cloned all count as not walking, so a false
    // result doesn't prove that a rider exists.
    if (!rider) return false;
    return rider->GetComponent<Animator>()->GetInteger("SetAnimInt") == 1 &&
           rider->GetComponent<PathFollower>()->Speed() == 3.0f;
  }
  PickDropManager* Stop() const { return Comp<PickDropManager>("/Stop"); }
};

TEST_F(StopTest, OneContactPicksDropsAndPaysOnce) {
  // Nine and five are the numbers of traffic points the manager uses, as its log lines in the
  // short-list test show, so this stop is fully supplied.
  LoadStop(9, 5);
  EXPECT_FALSE(Walking("/Pick0"));
  // Read after loading, so that the later comparison covers only what the contact pays.
  const int32_t before = Loot()->totalMoney;
  SceneObject* train = Tagged("Train", "Player", {0, 0, -20});
  Frames(2);
  EXPECT_FALSE(Stop()->Spent());  // the stop's own coin does not set it off

  train->SetPosition({0, 0, 0});
  Frames(1);
  ASSERT_TRUE(Stop()->Spent());
  for (int i = 0; i < 9; ++i) EXPECT_TRUE(Walking("/Pick" + std::to_string(i))) << i;
  EXPECT_TRUE(Shown("/Stop/ToDrop"));
  EXPECT_TRUE(Shown("/Stop/Fx1"));
  EXPECT_TRUE(Shown("/Stop/Fx2"));
  // 25 is the lootValueMin of the stop's Coin child. An exact match also shows that it was paid
  // once, since a second payment would give 50.
  EXPECT_EQ(Loot()->totalMoney, before + 25);
  EXPECT_FALSE(Comp<BoxCollider>("/Stop")->Enabled());

  // The get-off riders are cloned 1 s after they show and walk off at 2 s.
  Run(1.9);
  // Just short of the 2 s mark the riders must still stand. The next 0.1 s takes them over it, so
  // the pair of checks pins the delay from both sides.
  EXPECT_FALSE(Walking("/Stop/ToDrop/Drop0"));
  Run(0.1);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Walking("/Stop/ToDrop/Drop" + std::to_string(i))) << i;

  // Leaving and coming back, or any later contact, does nothing.
  train->SetPosition({0, 0, -20});
  Frames(2);
  train->SetPosition({0, 0, 0});
  Frames(2);
  // With the collider switched off, moving the train can't produce a contact. Calling the hook
  // directly tests the manager's own refusal to run twice.
  Stop()->OnTriggerContact(TriggerContact{});
  // Longer than the 2 s a drop-off takes, so a second one would have had time to play out before
  // the total is compared.
  Run(2.5);
  EXPECT_EQ(Loot()->totalMoney, before + 25);
  // With full lists there is nothing to report, so one line from the manager would fail the test.
  EXPECT_EQ(LogCount("PickDropManager"), 0);
}

TEST_F(StopTest, AStopWithNeitherFlagOnlySwitchesItsColliderOff) {
  LoadStop(1, 1, false, false);
  const int32_t before = Loot()->totalMoney;
  Tagged("Train", "Player", {0, 0, 0});
  // Outlasts the 2 s drop-off delay, so the checks below can't pass merely because something is
  // still pending.
  Run(3.0);
  EXPECT_TRUE(Stop()->Spent());
  EXPECT_FALSE(Comp<BoxCollider>("/Stop")->Enabled());
  EXPECT_FALSE(Walking("/Pick0"));
  EXPECT_FALSE(Shown("/Stop/ToDrop"));
  EXPECT_EQ(Loot()->totalMoney, before);
}

TEST_F(StopTest, TooFewTrafficPointsAreSkippedWithALogLine) {
  // Lines are still recorded with the echo off, as Log::Contains finds them below. The echo is
  // turned on again at the end for the tests that follow.
  Log::SetEcho(false);
  LoadStop(4, 2);
  Tagged("Train", "Player", {0, 0, 0});
  Frames(1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(Walking("/Pick" + std::to_string(i))) << i;
  // Four points given out of nine leaves five lacking. The four that exist must still walk, so a
  // short list is no reason to give up the whole pick-up.
  EXPECT_TRUE(Log::Contains("PickDropManager \"/Stop\": trf lacks 5 of the 9 traffic points it uses (4 given)"));
  Run(2.0);
  // Drop1 is the last of the two points given. Two out of five leaves the three that the next log
  // line counts.
  EXPECT_TRUE(Walking("/Stop/ToDrop/Drop1"));
  EXPECT_TRUE(Log::Contains("trfdropper lacks 3 of the 5 traffic points it uses (2 given)"));
  Log::SetEcho(true);
}

TEST_F(StopTest, TrainHornSoundsOnTheLevelsTrainOnly) {
  LoadStop(0, 0, false, false);
  Stop()->TrainHorn();  // no level setup: nothing
  LoadHud(4);
  // A bare object with a new manager is enough, since TrainHorn is called without any of the
  // manager's fields being set.
  SceneObject* host = engine->CreateObject("Host");
  auto* stop = host->AddComponent<PickDropManager>();
  stop->TrainHorn();
  EXPECT_TRUE(Train()->FindChild("Horn/Siren Sound AudioSource"));
}

TEST_F(StopTest, ADropOffEndRemovesOnlyRidersWhoGotOff) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "End", "components": [{"type": "BoxCollider", "size": [2, 2, 2], "isTrigger": true},
                                    {"type": "DropStopper"}]}])"));
  // Held as Ref rather than as raw pointers because one of the objects is destroyed during the
  // test, and a Ref then tests as false where a raw pointer would dangle.
  Ref<SceneObject> gotOff = Tagged("Off", "RiderDest", {0, 0, 10});
  Ref<SceneObject> boarding = Tagged("On", "Rider", {0, 0, 10});
  Frames(2);
  // Both start at z = 10, outside the 2-unit box, and enter it together, so the tag is the only
  // difference that can decide which one goes.
  gotOff->SetPosition({0, 0, 0});
  boarding->SetPosition({0, 0, 0});
  Frames(2);
  EXPECT_FALSE(gotOff);
  EXPECT_TRUE(boarding);
}

// ---- rider talk ---------------------------------------------------------------------

class RiderTalkTest : public test::RouteFixture {
 protected:
  // Registers blank sprites under the paths that the scene names. They hold no picture, and the
  // tests tell them apart by path alone.
  void SetUp() override {
    RouteFixture::SetUp();
    for (const char* name : {"m0", "m1", "m2", "m3", "m4", "f0", "f1", "f2", "f3", "f4", "coolCar", "amazingThank",
                             "bestDrive", "uMade", "awesomeDrive", "superNice", "amazingSinger", "greatService", "old"})
      engine->assets.Put(typeid(Sprite), std::string("sprites/") + name + ".png", std::make_unique<Sprite>());
  }
  // The male portraits are a parameter so that a test can pass a list shorter than the usual five.
  void LoadTalk(const std::string& males = R"("sprites/m0.png", "sprites/m1.png", "sprites/m2.png",
                                              "sprites/m3.png", "sprites/m4.png")") {
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Talk", "components": [{"type": "MissionStatments", "CallSt": "/Talk/Call/Text",
         "destinationSt": "/Talk/Dest/Text", "complementSt": "/Talk/Nice/Text",
         "riderImage": "/Talk/Call/Face", "complementImag": "/Talk/Nice/Picture",
         "maleRider": [)" + males + R"(],
         "femaleRider": ["sprites/f0.png", "sprites/f1.png", "sprites/f2.png", "sprites/f3.png", "sprites/f4.png"],
         "coolCar": "sprites/coolCar.png", "amazingThank": "sprites/amazingThank.png",
         "bestDrive": "sprites/bestDrive.png", "uMade": "sprites/uMade.png",
         "awesomeDrive": "sprites/awesomeDrive.png", "superNice": "sprites/superNice.png",
         "amazingSinger": "sprites/amazingSinger.png", "greatService": "sprites/greatService.png"}],
       "children": [
         {"name": "Call", "active": false, "children": [
            {"name": "Text", "components": [{"type": "Text"}]},
            {"name": "Face", "components": [{"type": "Image", "sprite": "sprites/old.png"}]}]},
         {"name": "Dest", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]}]},
         {"name": "Nice", "active": false, "children": [{"name": "Text", "components": [{"type": "Text"}]},
                                                        {"name": "Picture", "components": [{"type": "Image"}]}]}]}
    ])"));
    Frames(1);
    // A raw pointer from the static instance, null until LoadTalk has run, so each test calls
    // LoadTalk first.
    talk = MissionStatments::instance.Get();
    ASSERT_TRUE(talk);
  }
  std::string SpriteName(const std::string& imagePath) const {
    const Sprite* s = Comp<Image>(imagePath)->sprite;
    return s ? s->path : "";
  }
  MissionStatments* talk = nullptr;
};

TEST_F(RiderTalkTest, CallsUseEveryLineAndThePortraitOfTheRidersKind) {
  LoadTalk();
  const std::set<std::string> lines = {"Com on I am getting late", "I need a ride", "Meet me over here",
                                       "Give me a lift", "Get here", "Pick me up", "Hurry! I am late", "Come get me"};
  std::set<std::string> seenLines, seenFaces;
  // The kinds alternate, giving 150 calls to each, which leaves ample room for all eight lines and
  // all five portraits of a kind to turn up.
  for (int i = 0; i < 300; ++i) {
    const int type = i % 2;
    talk->RiderCallStatment(type);
    const std::string line = TextOf("/Talk/Call/Text");
    EXPECT_TRUE(lines.count(line)) << line;
    seenLines.insert(line);
    const std::string face = SpriteName("/Talk/Call/Face");
    // "sprites/" is 8 characters long, so position 8 is the first letter of the file name:
    // "sprites/m3.png" gives "m". Kind 1 must draw from maleRider and kind 0 from femaleRider.
    EXPECT_EQ(face.substr(8, 1), type == 1 ? "m" : "f") << face;
    seenFaces.insert(face);
  }
  EXPECT_EQ(seenLines, lines);
  EXPECT_EQ(seenFaces.size(), 10u);
  EXPECT_TRUE(Shown("/Talk/Call"));

  // Any other kind sets a line and keeps the face.
  const std::string face = SpriteName("/Talk/Call/Face");
  for (int i = 0; i < 20; ++i) talk->RiderCallStatment(2);
  EXPECT_EQ(SpriteName("/Talk/Call/Face"), face);
}

TEST_F(RiderTalkTest, ComplimentsPairTheirTextWithTheirPicture) {
  LoadTalk();
  // A multimap because a text can go with more than one picture: "Good Job" and "Expert Drive"
  // each have two.
  const std::multimap<std::string, std::string> rows = {
      {"Good Job", "amazingThank"}, {"Expert Drive", "awesomeDrive"}, {"Great", "greatService"},
      {"Good Job", "amazingSinger"}, {"Awesome", "awesomeDrive"},    {"5 Star", "coolCar"},
      {"Funcky Drive", "uMade"},     {"Expert Drive", "superNice"},  {"Cool", "amazingThank"}};
  std::set<std::pair<std::string, std::string>> seen;
  for (int i = 0; i < 400; ++i) {
    talk->Complement();
    const std::string text = TextOf("/Talk/Nice/Text");
    const std::string picture = SpriteName("/Talk/Nice/Picture");
    // Strips the 8 characters of "sprites/" and the 4 of ".png": "sprites/uMade.png" has 17, so 5
    // are kept, "uMade".
    seen.insert({text, picture.substr(8, picture.size() - 12)});
  }
  std::set<std::pair<std::string, std::string>> expected(rows.begin(), rows.end());
  // Equality works both ways: a pair outside the table fails the test, and so does a pair that
  // never came up.
  EXPECT_EQ(seen, expected);
  EXPECT_TRUE(Shown("/Talk/Nice"));
}

TEST_F(RiderTalkTest, TheEarliestPendingHideClosesEveryBubble) {
  LoadTalk();
  talk->RiderCallStatment(1);
  Run(0.5);
  talk->RiderDestination("");
  EXPECT_TRUE(Shown("/Talk/Dest"));
  EXPECT_EQ(TextOf("/Talk/Dest/Text"), "");
  // Now 0.95 s after the call and 0.45 s after the destination. The last 0.05 s reaches the call's
  // 1 s, and its hide closes the destination bubble too, although that one has been open for only
  // half a second.
  Run(0.45);
  EXPECT_TRUE(Shown("/Talk/Call"));
  EXPECT_TRUE(Shown("/Talk/Dest"));
  Run(0.05);
  EXPECT_FALSE(Shown("/Talk/Call"));
  EXPECT_FALSE(Shown("/Talk/Dest"));
  talk->RiderDestination("Central Station");
  EXPECT_EQ(TextOf("/Talk/Dest/Text"), "Central Station");
}

TEST_F(RiderTalkTest, AShortPortraitListKeepsTheFaceWithALogLine) {
  Log::SetEcho(false);
  LoadTalk(R"("sprites/m0.png")");
  // Forty calls make it all but certain that a missing portrait is picked at least once, which the
  // log check needs.
  for (int i = 0; i < 40; ++i) talk->RiderCallStatment(1);
  Log::SetEcho(true);
  const std::string face = SpriteName("/Talk/Call/Face");
  // Either face is right: m0 if the single portrait was ever picked, or the scene's starting
  // old.png if each pick fell past the end of the list.
  EXPECT_TRUE(face == "sprites/m0.png" || face == "sprites/old.png") << face;
  EXPECT_TRUE(Log::Contains("maleRider has no portrait"));
}

}  // namespace
}  // namespace ml
