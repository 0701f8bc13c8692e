// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "loot/destroy_particle_system.h"
#include "loot/loot_manager.h"
#include "loot/loot_object.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/particles/particle_system.h"
#include "platform/ui/text_mesh.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Follows a loot item from its first frame, where its value is fixed and its sounds and highlight
// start, through collection to its removal. The tests load a scene, usually step one frame,
// collect by contact or by a direct call, and then look at the money total and at LootFXContainer,
// where the effect, value text and collect sound are put so that they can outlast the item.
// Collecting switches the item off at once, but the object goes at the end of a later step or
// after its collect sound. Objects that may vanish are therefore held by Ref, which tests false
// once they are gone.
constexpr float Frame = 1.0f / 60.0f;

// The helpers look objects up by name on each call, so they go on working after a test loads
// another scene. Their plain pointers should not be kept over a step that may remove the object.
class LootObjectTest : public test::EngineFixture {
 protected:
  // A scene with the loot totals and one item "Item" at (3, 1, 8) with the given
  // LootObject fields (JSON members, without braces).
  bool LoadItem(const std::string& fields, const std::string& scene) {
    // The fields are pasted behind a comma, so at least one member is needed; an empty string
    // would leave a trailing comma, which is not valid JSON.
    return LoadSceneText(R"([
      {"name": "Loot", "components": [{"type": "LootManager"}]},
      {"name": "Item", "position": [3, 1, 8], "components": [{"type": "LootObject", )" + fields + R"(}]}
    ])", scene);
  }
  // This has to find the item even when it is switched off, since a test reads its active flag
  // through here right after collecting.
  SceneObject* ItemObject() { return engine->FindByName("Item", true); }
  LootObject* Item() { return ItemObject()->GetComponent<LootObject>(); }
  SceneObject* Container() { return engine->FindByName("LootFXContainer"); }
  // The -1 for a missing manager cannot be confused with the totals expected here, which are 0 or
  // 150.
  int32_t Money() { return LootManager::instance ? LootManager::instance->totalMoney : -1; }
};

TEST_F(LootObjectTest, ValueIsDrawnFromTheBoundsBothIncludedOrIsTheMinimum) {
  constexpr int32_t Max = 2147483647;
  struct Case {
    int32_t min, max;
    std::set<int32_t> values;
  };
  // A maximum of 0 means that there is no range, so {7, 0} gives 7 and not 0 to 7, and {-4, 0}
  // gives -4. With another maximum the two bounds form a range with both ends included.
  const std::vector<Case> cases = {
      {5, 10, {5, 6, 7, 8, 9, 10}},
      {7, 0, {7}},
      {0, 0, {0}},
      {-4, 0, {-4}},
      {10, 5, {5, 6, 7, 8, 9, 10}},  // reversed bounds are read swapped
      {-3, -1, {-3, -2, -1}},
      {Max - 1, Max, {Max - 1, Max}},  // the top of the range must not overflow
  };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.min) + ".." + std::to_string(c.max));
    std::string objects;
    // Each item fixes one value, so 240 items give 240 draws in a single step. With six equally
    // likely values, the chance that a given one is missed is (5/6)^240, about 1e-19.
    for (int i = 0; i < 240; ++i)
      objects += std::string(i ? "," : "") + R"({"name": "Item", "components": [{"type": "LootObject", "lootValueMin": )" +
                 std::to_string(c.min) + ", \"lootValueMax\": " + std::to_string(c.max) + "}]}";
    ASSERT_TRUE(LoadSceneText("[" + objects + "]", "LootValues" + std::to_string(++scene)));
    engine->Step(Frame);
    // Comparing whole sets catches a bound that is left out as well as a value outside the range.
    std::set<int32_t> seen;
    for (LootObject* item : engine->FindComponents<LootObject>()) seen.insert(item->LootValue());
    EXPECT_EQ(seen, c.values);
  }
}

TEST_F(LootObjectTest, OnlyThePlayerCollectsByContact) {
  ASSERT_TRUE(LoadSceneText(R"([
    {"name": "Loot", "components": [{"type": "LootManager"}]},
    {"name": "Item", "position": [0, 0, 10], "components": [
       {"type": "BoxCollider", "isTrigger": true, "size": [2, 2, 2]},
       {"type": "LootObject", "lootType": 0, "lootValueMin": 150}]},
    {"name": "Car", "tag": "Traffic", "position": [0, 0, -20], "components": [{"type": "BoxCollider"}]},
    {"name": "Train", "tag": "Player", "position": [0, 0, -40], "components": [{"type": "BoxCollider"}]}
  ])", "LootContacts"));
  engine->Step(Frame);
  SceneObject* car = engine->FindByName("Car");
  SceneObject* train = engine->FindByName("Train");
  Ref<SceneObject> item = ItemObject();

  // The car is set down in the middle of the 2 unit trigger box. Two frames leave room for a late
  // reaction before the total is checked.
  car->SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_EQ(Money(), 0);
  EXPECT_TRUE(item && item->ActiveSelf());

  train->SetPosition({0, 0, 10});
  engine->Step(Frame);
  // One step is enough for the contact to count. The scene gives no lootValueMax, so the value is
  // exactly the minimum, 150.
  EXPECT_EQ(Money(), 150);
  EXPECT_FALSE(item);  // no collect clip: removed at the end of that frame

  // Driving out and in again would be a second entry into the trigger; the total stays at 150
  // because the item no longer exists.
  train->SetPosition({0, 0, -40});
  Frames(2);
  train->SetPosition({0, 0, 10});
  Frames(2);
  EXPECT_EQ(Money(), 150);
}

TEST_F(LootObjectTest, CollectingTwiceOrBeforeTheFirstFrame) {
  // From code before the value is fixed: the item counts 0 but still goes.
  ASSERT_TRUE(LoadItem(R"("lootValueMin": 150, "collectClip": "audio/loot/collect.clip.json", "playAudio": true,
                          "displayValue": true, "valueText": "templates/loot/value_text.json")",
                       "LootCollectTwice"));
  Item()->CollectLoot();
  EXPECT_EQ(Money(), 0);
  EXPECT_FALSE(ItemObject()->ActiveSelf());

  ASSERT_TRUE(LoadItem(R"("lootValueMin": 150, "collectClip": "audio/loot/collect.clip.json", "playAudio": true,
                          "displayValue": true, "valueText": "templates/loot/value_text.json")",
                       "LootCollectTwiceLate"));
  engine->Step(Frame);
  Ref<LootObject> item = Item();
  item->CollectLoot();
  item->CollectLoot();
  engine->Step(Frame);
  ASSERT_TRUE(item);  // waits for its collect sound; a later collect does nothing either
  // This call comes a frame after the first two. A guard that held within one frame alone would
  // let it through and bring the total to 300.
  item->CollectLoot();
  EXPECT_EQ(Money(), 150);
  // A multiset keeps repeated names, so a second text or sound would show up as a count of 2.
  std::multiset<std::string> spawned;
  for (SceneObject* o : Container()->Children()) spawned.insert(o->name);
  EXPECT_EQ(spawned.count("ValueText(Clone)"), 1u);
  EXPECT_EQ(spawned.count("Collect Sound AudioSource"), 1u);
}

TEST_F(LootObjectTest, CollectedItemIsSwitchedOffAndRemovedAfterItsCollectSound) {
  struct Case {
    const char* name;
    std::string fields;
    bool sound;
  };
  const std::string clip = R"(, "collectClip": "audio/loot/collect.clip.json")";
  // The collect sound needs both playAudio and a clip; the first three rows lack one or both, so
  // their items have nothing to wait for.
  const std::vector<Case> cases = {
      {"no audio", R"("lootValueMin": 1)", false},
      {"audio on, no clip", R"("lootValueMin": 1, "playAudio": true)", false},
      {"clip, audio off", R"("lootValueMin": 1)" + clip, false},
      {"audio on with a clip", R"("lootValueMin": 1, "playAudio": true)" + clip, true},
  };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadItem(c.fields, "LootRemoval" + std::to_string(++scene)));
    engine->Step(Frame);
    Ref<SceneObject> item = ItemObject();
    Item()->CollectLoot();
    EXPECT_FALSE(item->ActiveSelf());
    // The sound has an object of its own in the container, because a source on the switched-off
    // item could not carry on playing.
    SceneObject* soundObject = Container()->FindChild("Collect Sound AudioSource");
    EXPECT_EQ(soundObject != nullptr, c.sound);
    if (!c.sound) {
      engine->Step(Frame);
      EXPECT_FALSE(item);
      continue;
    }
    AudioSource* sound = soundObject->GetComponent<AudioSource>();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->clip->path, "audio/loot/collect.clip.json");
    EXPECT_FALSE(sound->loop);
    EXPECT_EQ(soundObject->Position(), glm::vec3(3, 1, 8));
    // The scene gives the item no AudioSource, so this one was added for it. It has to be silent,
    // or the collect clip would be heard from two sources.
    EXPECT_FALSE(item->GetComponent<AudioSource>()->IsPlaying());
    // Heard on although the item is switched off; the item goes after the clip's 0.4 s.
    Run(0.3);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_TRUE(item);
    // Together with the 0.3 s above this reaches the clip's 0.4 s; the two extra frames allow for
    // rounding and for removal at the end of a frame.
    Run(0.1 + 2 * Frame);
    EXPECT_FALSE(item);
  }
}

TEST_F(LootObjectTest, CollectSoundIsHeardAsTheItemsOwnSource) {
  // A coin's source is 2D: its collect sound must not turn into a 3D one at the coin.
  for (const float blend : {0.0f, 1.0f}) {
    SCOPED_TRACE(blend);
    ASSERT_TRUE(LoadSceneText(R"([
      {"name": "Loot", "components": [{"type": "LootManager"}]},
      {"name": "Item", "position": [3, 1, 80], "components": [
        {"type": "AudioSource", "volume": 0.6, "spatialBlend": )" + std::to_string(blend) + R"(},
        {"type": "LootObject", "lootValueMin": 1, "playAudio": true, "collectClip": "audio/loot/collect.clip.json"}]}
    ])", "LootCollectBlend" + std::to_string(static_cast<int>(blend))));
    engine->Step(Frame);
    Item()->CollectLoot();
    SceneObject* soundObject = Container()->FindChild("Collect Sound AudioSource");
    ASSERT_NE(soundObject, nullptr);
    const AudioSource* sound = soundObject->GetComponent<AudioSource>();
    // Exact comparison works here because 0 and 1 come through the JSON text unchanged.
    EXPECT_EQ(sound->spatialBlend, blend);
    EXPECT_EQ(sound->volume, 0.6f);
  }
}

TEST_F(LootObjectTest, CollectEffectGoesToTheContainerAndGoesWhenItsParticlesStop) {
  struct Case {
    const char* effect;
    const char* clone;
    bool removed;
  };
  int scene = 0;
  for (const Case& c : {Case{"templates/loot/sparkle.json", "Sparkle(Clone)", true},
                        Case{"templates/loot/sparkle_loop.json", "SparkleLoop(Clone)", false}}) {
    SCOPED_TRACE(c.effect);
    ASSERT_TRUE(LoadItem(std::string(R"("lootValueMin": 1, "showEffects": true, "lootCollectEffect": ")") + c.effect + "\"",
                         "LootEffect" + std::to_string(++scene)));
    engine->Step(Frame);
    Item()->CollectLoot();
    // Held by Ref, since the effect that ends is destroyed during the runs below and a plain
    // pointer would then dangle.
    Ref<SceneObject> fx = Container()->FindChild(c.clone);
    ASSERT_TRUE(fx);
    EXPECT_EQ(fx->Position(), glm::vec3(3, 1, 8));
    EXPECT_NE(fx->GetComponent<DestroyParticleSystem>(), nullptr);
    Run(0.3);
    ASSERT_TRUE(fx);  // outlives the item, and stays while its last particles live
    // Both sides are booleans that have to differ: after 0.3 s the sparkle that will be removed
    // has stopped emitting, while the looping one still emits.
    EXPECT_NE(fx->GetComponent<ParticleSystem>()->IsEmitting(), c.removed);
    Run(1.0);
    // At 1.3 s the last particles of the sparkle are gone and the effect with them. The loop keeps
    // emitting, so its object stays.
    EXPECT_EQ(!fx, c.removed);
  }

  // Switched off, or without an effect, nothing is left behind.
  ASSERT_TRUE(LoadItem(R"("lootValueMin": 1, "showEffects": false, "lootCollectEffect": "templates/loot/sparkle.json")",
                       "LootEffectOff"));
  engine->Step(Frame);
  Item()->CollectLoot();
  // The container is there even when nothing was spawned into it, so its children can be read
  // without a check.
  EXPECT_TRUE(Container()->Children().empty());
}

TEST_F(LootObjectTest, ValueTextShowsPrefixValueSuffix) {
  struct Case {
    const char* prefix;
    const char* suffix;
    int value;
    const char* text;
  };
  int scene = 0;
  // The text is a plain join of prefix, decimal value and suffix. A negative value therefore keeps
  // its sign behind the prefix, and "$" with -5 gives "$-5".
  for (const Case& c : {Case{"+", " cash", 150, "+150 cash"}, Case{"", "", 150, "150"}, Case{"$", "", -5, "$-5"}}) {
    SCOPED_TRACE(c.text);
    ASSERT_TRUE(LoadItem(R"("lootValueMin": )" + std::to_string(c.value) +
                             R"(, "displayValue": true, "valueText": "templates/loot/value_text.json", "valuePrefix": ")" +
                             c.prefix + R"(", "valueSuffix": ")" + c.suffix + "\"",
                         "LootValueText" + std::to_string(++scene)));
    engine->Step(Frame);
    Item()->CollectLoot();
    SceneObject* label = Container()->FindChild("ValueText(Clone)");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetComponent<TextMesh>()->text, c.text);
    EXPECT_EQ(label->Position(), glm::vec3(3, 1, 8));
  }
}

TEST_F(LootObjectTest, SpawnSoundThenIdleLoopOnlyWithAudioAndASpawnClip) {
  struct Case {
    const char* name;
    std::string fields;
    const char* first;  // clip playing after the first frame, or "" for none
    const char* later;  // clip playing after the spawn clip's 0.25 s
  };
  const std::string spawn = R"(, "spawnClip": "audio/loot/spawn.clip.json")";
  const std::string idle = R"(, "idleClip": "audio/loot/idle.clip.json")";
  // The idle loop follows on from the spawn clip, so a row with an idle clip but no spawn clip
  // stays silent throughout.
  const std::vector<Case> cases = {
      {"spawn and idle", R"("playAudio": true)" + spawn + idle, "audio/loot/spawn.clip.json", "audio/loot/idle.clip.json"},
      {"spawn only", R"("playAudio": true)" + spawn, "audio/loot/spawn.clip.json", ""},
      {"idle only", R"("playAudio": true)" + idle, "", ""},
      {"audio off", R"("playAudio": false)" + spawn + idle, "", ""},
  };
  // Silence reads as an empty string, which lets one comparison tell apart no sound, the right
  // clip and a wrong one.
  auto playing = [](AudioSource* s) { return s->IsPlaying() && s->clip ? s->clip->path : std::string(); };
  int scene = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(LoadItem(R"("lootValueMin": 1, )" + c.fields, "LootIdle" + std::to_string(++scene)));
    engine->Step(Frame);
    AudioSource* source = ItemObject()->GetComponent<AudioSource>();
    ASSERT_NE(source, nullptr);  // added when missing
    EXPECT_EQ(playing(source), c.first);
    // Running 0.3 s passes the end of the 0.25 s spawn clip, by when the idle clip has to have
    // taken over if there is one.
    Run(0.3);
    EXPECT_EQ(playing(source), c.later);
    // An empty text means that nothing should be playing, so its first character decides whether
    // there is a loop to check.
    if (*c.later) {
      EXPECT_TRUE(source->loop);
    }
    Run(2.0);
    EXPECT_EQ(playing(source), c.later);
  }
}

TEST_F(LootObjectTest, HighlightFollowsTheItem) {
  ASSERT_TRUE(LoadItem(R"("lootValueMin": 1, "showHighlight": true, "highlightEffect": "templates/loot/glow.json")",
                       "LootHighlight"));
  engine->Step(Frame);
  // The glow is a child of the item and not of the container, which is why it goes dark and
  // disappears together with the item.
  Ref<SceneObject> glow = ItemObject()->FindChild("Glow(Clone)");
  ASSERT_TRUE(glow);
  EXPECT_EQ(glow->Position(), glm::vec3(3, 1, 8));
  Item()->CollectLoot();
  // Its parent is switched off, so the glow is inactive in the hierarchy whatever its own flag
  // says.
  EXPECT_FALSE(glow->ActiveInHierarchy());
  engine->Step(Frame);
  // There is no collect sound to wait for, so a single step removes the item and its glow.
  EXPECT_FALSE(glow);

  ASSERT_TRUE(LoadItem(R"("lootValueMin": 1, "showHighlight": false, "highlightEffect": "templates/loot/glow.json")",
                       "LootNoHighlight"));
  engine->Step(Frame);
  EXPECT_TRUE(ItemObject()->Children().empty());
}

}  // namespace
}  // namespace ml
