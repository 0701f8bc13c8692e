// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/key_bindings.h"
#include "platform/input/keyboard.h"
#include "platform/input/virtual_axes.h"
#include "platform/object/behaviour.h"
#include "platform/object/hook_list.h"
#include "platform/object/scene_object.h"
#include "platform/scene/asset_store.h"
#include "platform/store/settings_store.h"
#include "platform/time/frame_time.h"
#include "platform/util/captions.h"
#include "platform/util/haptics.h"
#include "platform/util/link_handler.h"
#include "platform/util/palette.h"
#include "platform/util/quality_settings.h"
#include "platform/util/screen_mode.h"
#include "platform/util/random.h"

namespace ml {

class Engine;
class ObjectTemplate;
struct OpInfo;
struct BuiltTree;

// A part of the engine stepped at fixed points of the frame (physics, tweens,
// animation, audio, UI). Services are owned by the engine and found by type.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void Input(Engine&) {}     // pointer routing, axes
  virtual void Contacts(Engine&) {}  // trigger contacts
  virtual void Advance(Engine&) {}   // tweens, followers, animation, particles, sound
  virtual void AfterLateFrame(Engine&) {}
  virtual void SceneUnloaded(Engine&) {}
};

// An asynchronous scene load. While activation is held back the progress stops at
// 0.9 and the load never reports done; once allowed, the scene replaces the
// current one at the end of a frame.
struct SceneLoadOperation {
  float progress = 0.0f;
  bool allowSceneActivation = true;
  bool isDone = false;
  bool failed = false;
};

// The engine: owns scene objects, services, clocks, the store and the assets, and
// steps one frame per Step(realDelta) call. Nothing else drives the game, so the
// window loop, the web page, the headless runner and the tests all call Step.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine most recently constructed and not yet destroyed.
  static Engine& Current();
  static bool HasCurrent();

  // One frame; `realDeltaSeconds` is the real time since the previous frame.
  void Step(float realDeltaSeconds);
  // The renderer's drawing call, run at the end of each Step.
  std::function<void(Engine&)> draw;
  // Called once a scene has replaced the last one, before its first frame (the game
  // re-applies the player's options there).
  std::function<void(Engine&)> onSceneSwitched;

  // Clocks.
  FrameTime time;
  void SetTimeScale(float scale);

  // Objects.
  SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
  // Clones a template as a root object (or under `parent`), placed at the given
  // world pose; the clone is named after the template with "(Clone)" appended.
  SceneObject* Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent = nullptr);
  SceneObject* Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position, const glm::quat& rotation,
                           SceneObject* parent = nullptr);
  // Removes the object and its children at the end of this frame (or after
  // `delaySeconds` of game time).
  void Destroy(SceneObject* object, float delaySeconds = 0.0f);
  void Destroy(Component* component);
  // Some component was destroyed with Destroy(component) and waits for the end of the
  // frame: until then it is still active, and a service that lists it must ask it.
  bool ComponentsAwaitDestruction() const { return !componentDestroyQueue.empty(); }
  // At once, with hooks; for scene unloads and tests.
  void DestroyImmediate(SceneObject* object);
  // Roots only: the object is kept when another scene is loaded.
  void MarkSurvivor(SceneObject* object);

  // Finding. Inactive objects are skipped unless asked for.
  SceneObject* FindByName(const std::string& name, bool includeInactive = false) const;
  SceneObject* FindByTag(const std::string& tag, bool includeInactive = false) const;
  std::vector<SceneObject*> FindAllByTag(const std::string& tag, bool includeInactive = false) const;
  SceneObject* FindByPath(const std::string& path) const;  // "/Canvas/HUD/Boost"
  template <class T>
  T* FindComponent(bool includeInactive = false) const {
    for (const auto& o : objects)
      if (!o->destroyed && (includeInactive || o->activeInHierarchy))
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindComponents(bool includeInactive = false) const {
    std::vector<T*> out;
    for (const auto& o : objects)
      if (!o->destroyed && (includeInactive || o->activeInHierarchy))
        for (T* t : o->GetComponents<T>()) out.push_back(t);
    return out;
  }
  Component* FindComponent(const TypeInfo& type, bool includeInactive = false) const;
  std::vector<SceneObject*> Roots() const;
  const std::vector<std::unique_ptr<SceneObject>>& Objects() const { return objects; }

  // Scenes. The build list comes from assets "build.json".
  bool LoadBuildList(std::string& error);
  const std::vector<std::string>& BuildList() const { return buildList; }
  // Switch at the end of this frame; a name or index not in the build list is
  // logged and the current scene keeps running.
  bool LoadScene(const std::string& name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<SceneLoadOperation> LoadSceneAsync(const std::string& name);
  // Loads now, outside a frame (start-up, tests). False, with errors logged, when
  // the file does not load; the current scene then stays.
  bool LoadSceneNow(const std::string& name);
  const std::string& SceneName() const { return sceneName; }
  int SceneBuildIndex() const;
  // Builds a scene from a file of the assets folder that need not be in the build list.
  bool LoadSceneFile(const std::string& relativePath, const std::string& name);

  // Timed routines and calls by name (used through Behaviour).
  bool StartRoutine(Behaviour& owner, Routine routine);
  void StopRoutines(Behaviour& owner);
  size_t RoutineCount() const;
  bool Schedule(Behaviour& owner, const std::string& name, float delaySeconds, float periodSeconds);
  void CancelScheduled(Behaviour& owner, const std::string* name);
  bool IsScheduled(const Behaviour& owner, const std::string& name) const;

  // Services.
  template <class S, class... Args>
  S& AddService(Args&&... args) {
    auto s = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *s;
    const size_t id = ServiceId<S>();
    if (serviceSlots.size() <= id) serviceSlots.resize(id + 1, nullptr);
    serviceSlots[id] = s.get();
    services.push_back(std::move(s));
    return ref;
  }
  template <class S>
  S* Service() const {
    const size_t id = ServiceId<S>();
    return id < serviceSlots.size() ? static_cast<S*>(serviceSlots[id]) : nullptr;
  }

  // Platform odds and ends.
  SettingsStore store;
  AssetStore assets;
  VirtualAxes axes;
  KeyBindings keys;
  Keyboard keyboard;  // what the desktop's keyboard reports; nothing elsewhere
  float textScale = 1.0f;  // the player's text size, multiplied into every text
  // The player asked for calm motion: no camera shake, no screen flashes, slower streaks.
  bool reduceMotion = false;
  Random random;
  QualitySettings quality;
  LinkHandler links;
  ScreenMode screen;  // full screen and quitting, as the window or page allows
  Captions captions;
  Palette palette;  // colour roles; the player may choose a set that stays apart for every eye
  Haptics haptics;
  int screenWidth = 1280;
  int screenHeight = 720;
  // Screen pixels at the edges that a notch, rounded corners or a home bar may
  // hide (left, top, right, bottom); the UI keeps its controls and text inside.
  glm::vec4 safeInsets{0.0f};
  bool quitRequested = false;
  void Quit() { quitRequested = true; }
  // Told of every object as it joins the engine (created, cloned or loaded with a
  // scene); the scenario runner counts them. Empty for none.
  std::function<void(const SceneObject&)> objectCreated;

  // Called by SceneObject when components come alive or go.
  void ComponentActivated(Component& component);
  void ComponentDeactivated(Component& component);
  void ComponentAttached(Component& component);

 private:
  struct RoutineEntry;
  struct ScheduledCall;
  struct DelayedDestroy {
    Ref<SceneObject> object;
    double dueGameTime;
  };

  void RunFirstFrames();
  // Puts a started, live behaviour on the lists of the frame hooks it has; takes it off.
  void Enlist(Behaviour& behaviour);
  void Delist(Behaviour& behaviour);
  void Compact();
  void RunScheduledCalls();
  void RunRoutines();
  bool ResumeRoutine(RoutineEntry& entry);
  void ProcessDestruction();
  void DestroyNow(SceneObject* object);
  void Adopt(BuiltTree& tree, int sceneId);
  void SwitchToBuilt(BuiltTree& tree, const std::string& name);
  void UnloadScene();
  bool BuildSceneByName(const std::string& name, BuiltTree& tree);

  std::vector<std::unique_ptr<SceneObject>> objects;
  HookList frameHooks;
  HookList lateHooks;
  uint64_t nextHookSerial = 1;
  uint64_t nextSceneOrder = 0;
  std::vector<Ref<Behaviour>> startQueue;
  std::vector<std::unique_ptr<RoutineEntry>> routines;
  std::vector<std::unique_ptr<ScheduledCall>> scheduled;
  std::vector<Ref<SceneObject>> destroyQueue;
  std::vector<Component*> componentDestroyQueue;
  std::vector<DelayedDestroy> delayedDestroys;
  std::vector<std::unique_ptr<EngineService>> services;
  // By a number each service class draws once: components look their service up as
  // they join and leave, so the look-up is one index instead of a search by name.
  std::vector<EngineService*> serviceSlots;
  static size_t NextServiceId() {
    static size_t next = 0;
    return next++;
  }
  template <class S>
  static size_t ServiceId() {
    static const size_t id = NextServiceId();
    return id;
  }

  std::vector<std::string> buildList;
  std::string sceneName;
  int nextSceneId = 1;
  int currentSceneId = 0;
  std::string pendingScene;
  struct PendingAsync;
  std::unique_ptr<PendingAsync> pendingAsync;
  bool inStep = false;
  bool removedSomething = false;  // objects or components went since the last compaction
  // The lowest scene order among the objects that went: the list is in scene order,
  // so compaction starts there (what went is mostly what came last).
  uint64_t compactFrom = UINT64_MAX;
  bool holdCompaction = false;    // a whole scene is going: the list is compacted once, after
};

}  // namespace ml
