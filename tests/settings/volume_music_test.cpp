// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "core/stored_keys.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/ui/ui_widgets.h"
#include "settings/audio_manager.h"
#include "settings/bg_music_handler.h"
#include "settings/game_play_music_handler.h"
#include "settings/set_time_volume.h"
#include "tests/support/engine_fixture.h"

namespace ml::test {
namespace {

// A settings screen: the audio manager with its music source, the "BGMusic"
// source, a master slider, and a music slider bound to either the manager or the
// panel's handler.
std::string SettingsScene(const std::string& musicSliderTarget) {
  // Only the exact text "manager" selects the manager binding; any other string binds the slider
  // to the panel. The manager's call carries the slider's value through passValue. The panel's
  // call carries none, and the Panel object names the slider in its own "slider" field instead.
  const std::string musicCall = musicSliderTarget == "manager"
      ? R"({"target": "/Audio", "component": "AudioManager", "op": "SetMusicVolume", "passValue": true})"
      : R"({"target": "/Panel", "component": "BGMusicHandler", "op": "SetMusicVolume"})";
  return R"([
    {"name": "Audio", "components": [
      {"type": "AudioSource", "volume": 1, "loop": true},
      {"type": "AudioManager", "isMusic": true}]},
    {"name": "Music", "tag": "BGMusic", "components": [{"type": "AudioSource", "volume": 0.8}]},
    {"name": "Master", "components": [{"type": "Slider", "value": 1, "onValueChanged": [
      {"target": "/Audio", "component": "AudioManager", "op": "SetVolume", "passValue": true}]}]},
    {"name": "MusicSlider", "components": [{"type": "Slider", "value": 1, "onValueChanged": [)" + musicCall + R"(]}]},
    {"name": "Panel", "components": [{"type": "BGMusicHandler", "slider": "/MusicSlider",
      "onDeactivated": [{"target": "/Flag", "op": "SetActive", "arg": false}]}]},
    {"name": "Flag"}
  ])";
}

// The helpers look objects up by name on every call, so they still work after a test has loaded
// another scene. They dereference the result unchecked: the object and its component must exist,
// or the test crashes instead of failing.
class VolumeMusicTest : public EngineFixture {
 protected:
  AudioListener& Listener() { return engine->Service<AudioSystem>()->listener; }
  AudioSource* Source(const std::string& name) { return engine->FindByName(name)->GetComponent<AudioSource>(); }
  Slider* SliderOf(const std::string& name) { return engine->FindByName(name)->GetComponent<Slider>(); }
};

TEST_F(VolumeMusicTest, MasterSliderSetsListenerAndStoresVolume) {
  ASSERT_TRUE(LoadSceneText(SettingsScene("manager")));
  Frames(1);
  // Setting the value runs the slider's bindings at once, so no frame is needed before the checks.
  // 0.25 is exact in binary, as is the 0.5 used elsewhere, which is why plain equality is enough.
  SliderOf("Master")->SetValue(0.25f);
  EXPECT_EQ(Listener().volume, 0.25f);
  EXPECT_EQ(engine->store.GetFloat(keys::Volume), 0.25f);
  EXPECT_EQ(Source("Audio")->volume, 1.0f) << "the music keeps its volume";
}

TEST_F(VolumeMusicTest, MusicSliderThroughManagerStoresThroughPanelDoesNot) {
  ASSERT_TRUE(LoadSceneText(SettingsScene("manager")));
  Frames(1);
  // Through the manager the change reaches the AudioSource on its own object and the store. The
  // source tagged BGMusic stays at the 0.8 it was loaded with.
  SliderOf("MusicSlider")->SetValue(0.5f);
  EXPECT_EQ(Source("Audio")->volume, 0.5f);
  EXPECT_EQ(engine->store.GetFloat(keys::Music), 0.5f);
  EXPECT_EQ(Source("Music")->volume, 0.8f);
  EXPECT_EQ(Listener().volume, 1.0f);

  engine->store.ResetForTests();
  ASSERT_TRUE(LoadSceneText(SettingsScene("panel")));
  engine->store.ResetForTests();  // drop the keys the manager's activation wrote
  Frames(1);
  SliderOf("MusicSlider")->SetValue(0.5f);
  EXPECT_EQ(Source("Music")->volume, 0.5f) << "the source tagged BGMusic follows the slider";
  // Asks for the key itself, because reading an absent key as a number could not be told from a
  // stored 0.
  EXPECT_FALSE(engine->store.HasKey(keys::Music));
}

TEST_F(VolumeMusicTest, ActivationRewritesKeysUnchangedAndAppliesNothing) {
  ASSERT_TRUE(LoadSceneText(SettingsScene("manager")));
  // No frame has run yet, so these checks show that activation writes the keys during the load
  // itself.
  EXPECT_TRUE(engine->store.HasKey(keys::Volume));
  EXPECT_TRUE(engine->store.HasKey(keys::Music));
  // The key now exists and holds 0 while the listener still plays at 1. A stored 0 is therefore no
  // proof that a player chose silence.
  EXPECT_EQ(engine->store.GetFloat(keys::Volume), 0.0f);
  EXPECT_EQ(Listener().volume, 1.0f) << "an empty store still plays at full volume";
  EXPECT_TRUE(Log::Contains("Is Music from Audio Manager: True"));

  // A stored choice survives the rewrite and is not applied; a copy that removes
  // itself still rewrites the keys.
  Frames(1);
  // The first manager is still alive here, so the manager in the next scene is the copy that
  // removes itself. With the store emptied first, the Music key found afterwards must come from
  // that copy's activation.
  engine->store.ResetForTests();
  engine->store.SetFloat(keys::Volume, 0.3f);
  ASSERT_TRUE(LoadSceneText(SettingsScene("manager")));
  Frames(1);
  EXPECT_EQ(engine->store.GetFloat(keys::Volume), 0.3f);
  EXPECT_TRUE(engine->store.HasKey(keys::Music));
  EXPECT_EQ(Listener().volume, 1.0f);
  // The surviving manager's own source also stays at its loaded volume of 1.
  EXPECT_EQ(AudioManager::instance->mySource->volume, 1.0f);
}

TEST_F(VolumeMusicTest, FirstManagerSurvivesAndLaterCopiesGo) {
  ASSERT_TRUE(LoadSceneText(SettingsScene("manager"), "MainMenu"));
  Frames(1);
  AudioManager* first = AudioManager::instance.Get();
  ASSERT_NE(first, nullptr);
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_TRUE(LoadSceneText(SettingsScene("manager"), "MainMenu"));
    // The frame lets the duplicate finish removing itself before the managers are counted.
    Frames(1);
    const auto managers = engine->FindComponents<AudioManager>(true);
    ASSERT_EQ(managers.size(), 1u) << "visit " << visit;
    // Comparing addresses shows that the original stayed, and not merely that one manager was
    // left.
    EXPECT_EQ(managers[0], first);
    EXPECT_EQ(AudioManager::instance.Get(), first);
  }
  // Switched off and on, the survivor meets itself as the live instance and goes.
  first->Owner().SetActive(false);
  first->Owner().SetActive(true);
  Frames(1);
  // The instance handle tests false once its manager is gone. The raw pointer `first` is not
  // cleared with it, so it must not be dereferenced from here on.
  EXPECT_FALSE(AudioManager::instance);
  EXPECT_TRUE(engine->FindComponents<AudioManager>(true).empty());
}

TEST_F(VolumeMusicTest, PanelSilencesListenerAndRunsItsDeactivationList) {
  ASSERT_TRUE(LoadSceneText(SettingsScene("panel")));
  Frames(1);
  // Called directly, since no slider in the scene is bound to it. The music slider stands at 1
  // here, so the resulting 0 is not the slider's value.
  engine->FindByName("Panel")->GetComponent<BGMusicHandler>()->SetVolume();
  EXPECT_EQ(Listener().volume, 0.0f);
  EXPECT_TRUE(Log::Contains("Listner Volume: 0"));
  EXPECT_TRUE(engine->FindByName("Flag")->ActiveSelf());
  // Deactivation runs the onDeactivated list immediately, with no frame in between. The second
  // argument in the next lookup is needed to find Flag once it is inactive.
  engine->FindByName("Panel")->SetActive(false);
  EXPECT_FALSE(engine->FindByName("Flag", true)->ActiveSelf());
}

TEST_F(VolumeMusicTest, SetTimeScaleTiesTimeAndListener) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Pause", "components": [{"type": "SetTimeVolume"}]}])"));
  auto* control = engine->FindByName("Pause")->GetComponent<SetTimeVolume>();
  // Set beforehand so that the later check proves the call clears the pause flag; otherwise it
  // could pass on a flag that was never set.
  Listener().paused = true;
  control->SetTimeScale(0.0f);
  EXPECT_EQ(engine->time.timeScale, 0.0f);
  EXPECT_EQ(Listener().volume, 0.0f);
  EXPECT_FALSE(Listener().paused) << "silenced, not paused";
  const double before = engine->time.gameTime;
  // Ten frames of real time at scale 0 add nothing to game time, so the two readings must be
  // exactly equal.
  Frames(10);
  EXPECT_EQ(engine->time.gameTime, before);
  control->SetTimeScale(1.0f);
  EXPECT_EQ(engine->time.timeScale, 1.0f);
  EXPECT_EQ(Listener().volume, 1.0f);
}

// A music player with `clips` of the five test tracks.
std::string MusicPlayer(int clips) {
  std::string list;
  // The separator goes only before later entries: two clips give track_0 and track_1 with one
  // comma between, and zero clips give an empty array.
  for (int i = 0; i < clips; ++i)
    list += std::string(i ? ", " : "") + "\"settings/music/track_" + std::to_string(i) + ".clip.json\"";
  return R"([{"name": "GameMusic", "components": [{"type": "AudioSource", "loop": true},
              {"type": "GamePlayMusicHandler", "adClips": [)" + list + "]}]}]";
}

TEST_F(VolumeMusicTest, GameplayMusicPicksOneOfTheFirstFourTracks) {
  ASSERT_TRUE(LoadSceneText(MusicPlayer(5)));
  Frames(1);
  auto* player = engine->FindByName("GameMusic")->GetComponent<GamePlayMusicHandler>();
  AudioSource* source = Source("GameMusic");
  EXPECT_TRUE(source->IsPlaying()) << "plays on its first frame";
  ASSERT_EQ(player->adClips.size(), 5u);
  std::set<size_t> picked;
  // If the four tracks are equally likely, the chance of 200 draws missing a given one is 0.75 to
  // the power 200, about 1e-25, so a random failure is not a concern. Each clip is mapped back to
  // its index by comparison.
  for (int i = 0; i < 200; ++i) {
    player->PlayRandomClip();
    for (size_t k = 0; k < player->adClips.size(); ++k)
      if (source->clip == player->adClips[k]) picked.insert(k);
  }
  EXPECT_EQ(picked, (std::set<size_t>{0, 1, 2, 3})) << "the fifth track is never picked";
}

TEST_F(VolumeMusicTest, GameplayMusicWithTooFewTracksWrapsOrStaysSilent) {
  struct Case {
    int clips;
    bool plays;
    const char* logLine;
  };
  // With two tracks every pick must land on index 0 or 1. With none the source must stay silent,
  // and the loop below makes no further picks.
  const Case cases[] = {
      {2, true, "adClips has 2 tracks, expected 4"},
      {0, false, "adClips is empty, no music"},
  };
  // Both cases log a message on purpose. Turning the echo off does not stop Log::Contains from
  // finding it.
  Log::SetEcho(false);
  for (const Case& c : cases) {
    Log::Clear();
    ASSERT_TRUE(LoadSceneText(MusicPlayer(c.clips)));
    Frames(1);
    AudioSource* source = Source("GameMusic");
    EXPECT_EQ(source->IsPlaying(), c.plays) << c.clips << " clips";
    EXPECT_TRUE(Log::Contains(c.logLine)) << c.clips << " clips";
    if (c.plays) {
      auto* player = engine->FindByName("GameMusic")->GetComponent<GamePlayMusicHandler>();
      for (int i = 0; i < 20; ++i) {
        player->PlayRandomClip();
        ASSERT_TRUE(source->clip == player->adClips[0] || source->clip == player->adClips[1]);
      }
    }
  }
  Log::SetEcho(true);
}

}  // namespace
}  // namespace ml::test
