// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_gain.h"
#include "platform/audio/audio_source.h"
#include "platform/log/log.h"
#include "platform/reflect/type_builder.h"
#include "tests/support/engine_fixture.h"

namespace ml {
namespace {

// Runs sound sources through the engine's frames and checks when they play, how their time
// advances, when they vanish and what gain and position reach the backend. A source added as a
// component, in code or in scene text, stays after it ends, while one from
// AudioSystem::CreateSource gets a child object of its own and goes when its playback is over.
// Tests hold the latter in a Ref, which turns false once the source is gone. SetUp fills this
// shared clip before each fixture test; Frames steps by 1/60 s, so at normal pitch it lasts 60
// frames.
AudioClip oneSecond;  // 1 s of silence at 100 Hz

// Plays the finish sound the way the finish line does: switches its own object
// off, then makes the sound under its parent, in the middle of a frame.
class FinishProbe : public Behaviour {
 public:
  // A Ref because the source removes itself when it ends; the test then sees false instead of
  // reading a dangling pointer.
  Ref<AudioSource> made;
  void OnFirstFrame() override {
    Owner().SetActive(false);
    // Made under the parent, since this object has just been switched off and a source under an
    // inactive owner cannot play.
    made = AudioSystem::Find()->CreateSource(*Owner().Parent(), "Sound", &oneSecond, 0.5f, 5.0f, 150.0f);
    made->spatialBlend = 0.0f;
  }
  // Empty because the scene text names this type and sets no fields on it.
  static void Reflect(TypeBuilder<FinishProbe>&) {}
};

class AudioSourceTest : public test::EngineFixture {
 protected:
  // The base class goes first, as the engine used below comes from it. FinishProbe has to be
  // registered before any scene text names it.
  void SetUp() override {
    EngineFixture::SetUp();
    TypeRegistry::Get().Add<FinishProbe, Behaviour>("FinishProbe");
    oneSecond.sampleRate = 100;
    oneSecond.samples.assign(100, 0.0f);
    // Must agree with the two lines above: 100 samples at 100 Hz are 1 s.
    oneSecond.length = 1.0f;
    audio = engine->Service<AudioSystem>();
    ASSERT_NE(audio, nullptr);
  }
  // Puts the object at the origin, where the listener also is as long as it follows nothing, so
  // distance does not lower the gain until a test moves something.
  SceneObject* Object(const std::string& name) {
    SceneObject* o = engine->CreateObject(name);
    o->SetPosition({0, 0, 0});
    return o;
  }
  AudioSystem* audio = nullptr;
};

TEST_F(AudioSourceTest, FactorySourcePausesWithListenerAndIgnoresTimeScale) {
  SceneObject* train = Object("Train");
  engine->SetTimeScale(0.0f);
  Ref<AudioSource> horn = audio->CreateSource(*train, "Horn/Siren Sound AudioSource", &oneSecond, 0.5f, 5.0f, 50.0f);
  ASSERT_TRUE(horn);
  EXPECT_EQ(horn->Owner().Parent(), train);
  EXPECT_TRUE(horn->IsPlaying());

  Frames(30);
  EXPECT_NEAR(horn->Time(), 0.5f, 1e-4f) << "real time runs on at time scale 0";
  audio->listener.paused = true;
  // 10 s of frames against the half second the clip has left: any leak of time through the pause
  // would end and remove the source.
  Frames(600);
  ASSERT_TRUE(horn) << "a paused listener holds every source";
  EXPECT_NEAR(horn->Time(), 0.5f, 1e-4f);
  audio->listener.paused = false;
  // With the 30 frames before the pause this makes 59 of 60, so the source must still be there;
  // the single frame that follows completes the second.
  Frames(29);
  ASSERT_TRUE(horn);
  EXPECT_TRUE(horn->IsPlaying());
  Frames(1);
  EXPECT_FALSE(horn) << "removed once the clip's length of unpaused real time has passed";
  EXPECT_EQ(train->FindChild("Horn/Siren Sound AudioSource"), nullptr);
  EXPECT_NE(engine->FindByName("Train"), nullptr);
}

TEST_F(AudioSourceTest, SoundMadeDuringAFrameOutlivesItsInactiveMaker) {
  ASSERT_TRUE(LoadSceneText(
      R"([{"name": "Line", "children": [{"name": "Finish", "components": [{"type": "FinishProbe"}]}]}])"));
  auto* probe = engine->FindByName("Finish")->GetComponent<FinishProbe>();
  Frames(1);  // the first frame makes the sound; it counts from the next one
  ASSERT_TRUE(probe->made);
  EXPECT_EQ(probe->made->Owner().Parent(), engine->FindByName("Line"));
  EXPECT_FLOAT_EQ(probe->made->Time(), 0.0f);
  // Time stood at 0 after the first frame, so 59 more leave the clip one frame short of its end.
  Frames(59);
  ASSERT_TRUE(probe->made);
  EXPECT_TRUE(probe->made->IsPlaying());
  Frames(1);
  EXPECT_FALSE(probe->made);
}

TEST_F(AudioSourceTest, FactorySourceThatCannotPlayGoesAtFrameEnd) {
  struct Case {
    const char* name;
    bool ownerActive;
    const AudioClip* clip;
  };
  for (const Case& c : {Case{"no clip", true, nullptr}, Case{"inactive owner", false, &oneSecond}}) {
    SCOPED_TRACE(c.name);
    // Without this the second case could pass on the message logged by the first.
    Log::Clear();
    SceneObject* owner = Object("Owner");
    owner->SetActive(c.ownerActive);
    Ref<AudioSource> s = audio->CreateSource(*owner, "Crash Sound AudioSource", c.clip, 0.7f, 5.0f, 150.0f);
    // Even a source that cannot play is returned, and it lives until the frame ends, so callers
    // need no null check before setting fields.
    ASSERT_TRUE(s) << "callers set fields on the new source at once";
    s->spatialBlend = 0.0f;
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(Log::Contains("cannot play") || Log::Contains("no clip"));
    Frames(1);
    EXPECT_FALSE(s);
    EXPECT_EQ(owner->Children().size(), 0u);
    // The next pass makes another object of the same name.
    engine->DestroyImmediate(owner);
  }
}

TEST_F(AudioSourceTest, PitchScalesTheRealDuration) {
  struct Case {
    float pitch;
    int frames;  // of 1/60 s until a 1 s clip ends
  };
  // The expected count is 60 divided by the pitch: at pitch 2 the 1 s clip is over in 30 frames,
  // at 0.5 it takes 120.
  for (const Case& c : {Case{1.0f, 60}, Case{2.0f, 30}, Case{0.5f, 120}}) {
    SCOPED_TRACE(c.pitch);
    SceneObject* o = Object("Engine");
    auto* s = o->AddComponent<AudioSource>();
    s->clip = &oneSecond;
    s->pitch = c.pitch;
    s->Play();
    Frames(c.frames - 1);
    EXPECT_TRUE(s->IsPlaying());
    Frames(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_NE(o->GetComponent<AudioSource>(), nullptr) << "only factory sources remove themselves";
    engine->DestroyImmediate(o);
  }
}

TEST_F(AudioSourceTest, SceneSourceLoopsStopsAndReplaysOnActivation) {
  ASSERT_TRUE(LoadSceneText(R"([{"name": "Music", "tag": "BGMusic", "components": [
      {"type": "AudioSource", "clip": "audio/tone.clip.json", "loop": true, "playOnActivate": true}]}])"));
  SceneObject* music = engine->FindByTag("BGMusic");
  auto* s = music->GetComponent<AudioSource>();
  ASSERT_TRUE(s->clip);
  EXPECT_FLOAT_EQ(s->clip->length, 0.5f);
  EXPECT_TRUE(s->IsPlaying());

  // The clip is 0.5 s long, so 10.1 s is 20 full loops plus 0.1 s, and Time is the position within
  // the current loop.
  Run(10.1);
  EXPECT_TRUE(s->IsPlaying()) << "a looping source never ends";
  EXPECT_NEAR(s->Time(), 0.1f, 1e-3f);

  s->Stop();
  EXPECT_FALSE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0.0f);
  Frames(1);
  EXPECT_EQ(engine->FindByTag("BGMusic"), music) << "stopping a scene source keeps its object";

  s->Play();
  // Moves Time away from 0, so that the 0 read after reactivation proves a fresh start and not an
  // untouched source.
  Run(0.2);
  music->SetActive(false);
  EXPECT_FALSE(s->IsPlaying()) << "deactivation stops";
  music->SetActive(true);
  EXPECT_TRUE(s->IsPlaying());
  EXPECT_FLOAT_EQ(s->Time(), 0.0f) << "play on activation starts over";

  // Stopping a factory source ends its one playback: it goes.
  Ref<AudioSource> skid = audio->CreateSource(*music, "Skid Sound AudioSource", &oneSecond, 0.2f, 5.0f, 50.0f);
  skid->Stop();
  Frames(1);
  EXPECT_FALSE(skid);
}

TEST_F(AudioSourceTest, MusicOfASurvivorPlaysOnAcrossSceneLoads) {
  ASSERT_TRUE(LoadSceneText(R"([
      {"name": "AudioManager", "components": [{"type": "AudioSource", "clip": "audio/tone.clip.json", "loop": true,
                                               "playOnActivate": true}]},
      {"name": "Train"}])"));
  SceneObject* manager = engine->FindByName("AudioManager");
  engine->MarkSurvivor(manager);
  auto* music = manager->GetComponent<AudioSource>();
  Ref<AudioSource> horn =
      audio->CreateSource(*engine->FindByName("Train"), "Horn/Siren Sound AudioSource", &oneSecond, 0.5f, 5, 50);
  // 0.2 s before the load and 0.1 s after it give 0.3 s, short of the 0.5 s loop. Music restarted
  // by the load would stand at 0.1.
  Run(0.2);
  ASSERT_TRUE(LoadSceneText("[]", "Second"));
  EXPECT_FALSE(horn) << "a sound goes with its scene";
  Run(0.1);
  EXPECT_TRUE(music->IsPlaying());
  EXPECT_NEAR(music->Time(), 0.3f, 1e-3f) << "the scene load does not restart the music";
  EXPECT_EQ(audio->ActiveSources(), std::vector<AudioSource*>{music});
}

TEST(AudioGain, VolumesAndDistanceTable) {
  struct Case {
    const char* name;
    // The order of these fields is the order of the numbers in the table; SourceGain takes them in
    // a different order, so the call below names each one.
    float distance, minDistance, maxDistance, blend, volume, listenerVolume, gain;
  };
  // The distance factor is min / distance, with the distance held between min and max: 5 / 10 =
  // 0.5, and at 50 or 400 it is 5 / 50 = 0.1. Blend mixes that factor with 1, so half of 1 and
  // half of 0.5 make 0.75. In the last row max 5 is raised to min 10, the distance 20 is cut to
  // 10, and 10 / 10 is 1.
  const Case cases[] = {
      {"inside the min distance", 2, 5, 50, 1, 1, 1, 1.0f},
      {"at the min distance", 5, 5, 50, 1, 1, 1, 1.0f},
      {"inverse distance", 10, 5, 50, 1, 1, 1, 0.5f},
      {"at the max distance", 50, 5, 50, 1, 1, 1, 0.1f},
      {"beyond the max distance stops falling", 400, 5, 50, 1, 1, 1, 0.1f},
      {"not positioned ignores distance", 400, 5, 50, 0, 1, 1, 1.0f},
      {"half positioned mixes", 10, 5, 50, 0.5f, 1, 1, 0.75f},
      {"volume times listener volume", 0, 5, 50, 1, 0.5f, 0.5f, 0.25f},
      {"muted listener", 0, 5, 50, 0, 1, 0, 0.0f},
      {"listener volume above 1 counts as 1", 0, 5, 50, 1, 0.7f, 3, 0.7f},
      {"negative volume is silent", 0, 5, 50, 1, -1, 1, 0.0f},
      {"max below min counts as min", 20, 10, 5, 1, 1, 1, 1.0f},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(SourceGain(c.volume, c.listenerVolume, c.blend, c.distance, c.minDistance, c.maxDistance), c.gain,
                1e-6f)
        << c.name;
}

// Records what the model tells the backend.
class RecordingBackend : public AudioBackend {
 public:
  // Starts and stops share one list, so their order can be checked along with the object they came
  // from.
  void OnSourcePlay(AudioSource& s) override { log.push_back("play " + s.Owner().name); }
  void OnSourceStop(AudioSource& s) override { log.push_back("stop " + s.Owner().name); }
  void OnSourceUpdate(AudioSource&, float gain, float pitch, const glm::vec3& position) override {
    lastGain = gain;
    lastPitch = pitch;
    lastPosition = position;
  }
  void SetListener(float volume, bool paused, const glm::vec3& position, const glm::quat&) override {
    listenerVolume = volume;
    listenerPaused = paused;
    listenerPosition = position;
  }
  std::vector<std::string> log;
  // -1 is a value no check expects, so a callback that was never made shows up as a failure.
  float lastGain = -1, lastPitch = -1, listenerVolume = -1;
  bool listenerPaused = false;
  glm::vec3 lastPosition{0}, listenerPosition{0};
};

TEST_F(AudioSourceTest, BackendHearsPlaybackGainAndListener) {
  SceneObject* train = Object("Train");
  train->SetPosition({20, 0, 0});
  SceneObject* camera = Object("Camera");
  camera->SetPosition({10, 0, 0});
  auto* engineSound = train->AddComponent<AudioSource>();
  engineSound->clip = &oneSecond;
  engineSound->minDistance = 5;
  engineSound->maxDistance = 50;
  engineSound->loop = true;
  // Playing before any recording backend is set; the first check is that such a source is
  // announced to it afterwards.
  engineSound->Play();

  auto owned = std::make_unique<RecordingBackend>();
  // The raw pointer is taken before ownership moves to the audio system, which keeps the backend
  // alive for the rest of the test.
  RecordingBackend* backend = owned.get();
  audio->SetBackend(std::move(owned));
  EXPECT_EQ(backend->log, std::vector<std::string>{"play Train"}) << "a new backend picks up what already plays";

  audio->listener.volume = 0.5f;
  audio->listener.follow = camera;
  engineSound->pitch = 1.7f;
  // Listener, gain and pitch reach the backend with a frame, so one must run after the fields are
  // set. Train at x = 20 and camera at x = 10 are 10 apart.
  Frames(1);
  EXPECT_FLOAT_EQ(backend->listenerVolume, 0.5f);
  EXPECT_EQ(backend->listenerPosition, glm::vec3(10, 0, 0));
  EXPECT_NEAR(backend->lastGain, 0.25f, 1e-6f) << "0.5 listener x 5/10 distance";
  EXPECT_FLOAT_EQ(backend->lastPitch, 1.7f);
  EXPECT_EQ(backend->lastPosition, glm::vec3(20, 0, 0));

  audio->listener.paused = true;
  Frames(1);
  EXPECT_TRUE(backend->listenerPaused);
  engineSound->Stop();
  // No frame has run since Stop: starts and stops are reported at once, unlike the per-frame
  // values.
  EXPECT_EQ(backend->log.back(), "stop Train");

  // The listener still names this object in `follow`, so the next frame has to cope with its being
  // gone.
  engine->DestroyImmediate(camera);
  audio->listener.paused = false;
  Frames(1);
  EXPECT_EQ(backend->listenerPosition, glm::vec3(0)) << "without its object the listener is at the origin";
}

// The effects volume turns down every sound but the music, on top of the master volume.
TEST_F(AudioSourceTest, EffectsVolumeSparesTheMusic) {
  SceneObject* music = Object("Music");
  // This tag is what marks the source as music; the two sources are otherwise set up alike.
  music->tag = "BGMusic";
  auto* song = music->AddComponent<AudioSource>();
  SceneObject* train = Object("Train");
  auto* horn = train->AddComponent<AudioSource>();
  for (AudioSource* s : {song, horn}) {
    s->clip = &oneSecond;
    s->spatialBlend = 0;
    s->loop = true;
  }
  audio->listener.volume = 0.5f;
  audio->listener.effectsVolume = 0.25f;
  // The gain is worked out from the fields alone, with no Play and no frame. The song gets the
  // master volume 0.5, the horn 0.5 x 0.25 = 0.125.
  EXPECT_FLOAT_EQ(EffectiveGain(*song, audio->listener), 0.5f);
  EXPECT_FLOAT_EQ(EffectiveGain(*horn, audio->listener), 0.125f);
  audio->listener.effectsVolume = 7.0f;
  // 7 counts as 1, which leaves the horn at the master volume.
  EXPECT_FLOAT_EQ(EffectiveGain(*horn, audio->listener), 0.5f) << "clamped to 1";
  audio->listener.muted = true;
  EXPECT_FLOAT_EQ(EffectiveGain(*song, audio->listener), 0.0f) << "mute silences the music too";
  EXPECT_FLOAT_EQ(EffectiveGain(*horn, audio->listener), 0.0f);
}

// A result screen's jingle over the frozen game: the listener paused and turned
// down, the jingle heard at its own volume; the player's mute and effects volume
// still apply, and every other source stays held.
TEST_F(AudioSourceTest, ASourceThatIgnoresThePauseIsHeardThroughIt) {
  SceneObject* screen = Object("Screen");
  auto* jingle = screen->AddComponent<AudioSource>();
  jingle->clip = &oneSecond;
  jingle->spatialBlend = 0;
  jingle->volume = 0.8f;
  jingle->ignoreListenerPause = true;
  SceneObject* train = Object("Train");
  Ref<AudioSource> horn = audio->CreateSource(*train, "Horn", &oneSecond, 0.5f, 5.0f, 50.0f);
  horn->spatialBlend = 0;
  audio->listener.paused = true;
  // Zero tells the two sources apart: the horn drops to 0 with the listener, while the jingle
  // leaves the listener's volume out and keeps its own 0.8.
  audio->listener.volume = 0.0f;
  jingle->Play();
  // Half the clip. The jingle's time runs on while the horn, made before the pause, stays at 0.
  Frames(30);
  EXPECT_NEAR(jingle->Time(), 0.5f, 1e-4f);
  EXPECT_NEAR(horn->Time(), 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(EffectiveGain(*jingle, audio->listener), 0.8f);
  EXPECT_FLOAT_EQ(EffectiveGain(*horn.Get(), audio->listener), 0.0f);
  audio->listener.effectsVolume = 0.5f;
  // 0.8 x 0.5: the effects volume is applied even where the listener's volume is not.
  EXPECT_FLOAT_EQ(EffectiveGain(*jingle, audio->listener), 0.4f);
  audio->listener.muted = true;
  EXPECT_FLOAT_EQ(EffectiveGain(*jingle, audio->listener), 0.0f);
  // These 30 frames complete the second. They run muted, so muting takes away the sound but does
  // not hold the clip's time.
  Frames(30);
  EXPECT_FALSE(jingle->IsPlaying()) << "ends at the clip's end, paused listener or not";
}

}  // namespace
}  // namespace ml
