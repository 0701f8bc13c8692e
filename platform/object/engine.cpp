// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/log/log.h"
#include "platform/object/component_cast.h"
#include "platform/object/object_path.h"
#include "platform/reflect/type_registry.h"
#include "platform/scene/object_template.h"

namespace ml {

namespace {
Engine* currentEngine = nullptr;
// Waits end within this much of their wake time, so 60 steps of 1/60 s make 1 s.
constexpr double WakeTolerance = 1e-7;
}  // namespace

struct Engine::RoutineEntry {
  Ref<Behaviour> owner;
  Behaviour* ownerRaw;
  Routine::Handle handle;
  bool running = false;
  bool cancelled = false;
};

struct Engine::ScheduledCall {
  Ref<Behaviour> owner;
  const Behaviour* ownerRaw;
  std::string name;
  const OpInfo* op;
  double due;
  double period;  // < 0: once
  bool cancelled = false;
};

struct Engine::PendingAsync {
  std::string name;
  std::shared_ptr<SceneLoadOperation> op;
  BuiltTree tree;
  bool built = false;
};

Engine::Engine() { currentEngine = this; }

Engine::~Engine() {
  // Hooks of the remaining objects may still reach the engine.
  for (auto& r : routines)
    if (r->handle) r->handle.destroy();
  routines.clear();
  std::vector<SceneObject*> roots = Roots();
  holdCompaction = true;
  for (SceneObject* r : roots) DestroyNow(r);
  objects.clear();
  serviceSlots.clear();
  services.clear();
  if (currentEngine == this) currentEngine = nullptr;
}

Engine& Engine::Current() { return *currentEngine; }
bool Engine::HasCurrent() { return currentEngine != nullptr; }

void Engine::SetTimeScale(float scale) {
  if (!std::isfinite(scale) || scale < 0.0f) scale = 0.0f;
  time.timeScale = scale;
  ++time.timeScaleWrites;
}

// One frame, in this order:
//  1. an asynchronous scene load makes progress
//  2. clocks advance (game delta = real delta x time scale)
//  3. input: pointer events to the UI, axes
//  4. first-frame calls of behaviours that became active, by execution order
//  5. trigger contacts from the positions at the end of the previous frame
//  6. every-frame calls
//  7. calls scheduled by name, then timed routines whose waits have ended
//  8. tweens, path followers, animation, particles and sound advance
//  9. late every-frame calls (cameras)
// 10. objects marked for destruction go; a requested scene switch happens;
//     the store writes this frame's changes
// 11. drawing, where there is a renderer
void Engine::Step(float realDeltaSeconds) {
  currentEngine = this;
  inStep = true;
  if (!std::isfinite(realDeltaSeconds) || realDeltaSeconds < 0.0f) realDeltaSeconds = 0.0f;

  if (pendingAsync && !pendingAsync->built) {
    pendingAsync->built = true;
    if (!BuildSceneByName(pendingAsync->name, pendingAsync->tree)) {
      pendingAsync->op->failed = true;
      pendingAsync->op->isDone = true;
      pendingAsync.reset();
    } else {
      pendingAsync->op->progress = 0.9f;
    }
  }

  time.realDeltaTime = realDeltaSeconds;
  time.deltaTime = realDeltaSeconds * time.timeScale;
  time.realTime += realDeltaSeconds;
  time.gameTime += time.deltaTime;
  ++time.frame;

  for (auto& s : services) s->Input(*this);
  RunFirstFrames();
  for (auto& s : services) s->Contacts(*this);
  // Only started behaviours are on the lists, so those created during the pass wait
  // for the next frame.
  frameHooks.Run();
  RunFirstFrames();  // behaviours activated during the frame start before the late pass
  RunScheduledCalls();
  RunRoutines();
  for (auto& s : services) s->Advance(*this);
  lateHooks.Run();
  for (auto& s : services) s->AfterLateFrame(*this);

  ProcessDestruction();
  if (!pendingScene.empty()) {
    std::string name;
    name.swap(pendingScene);
    LoadSceneNow(name);
  } else if (pendingAsync && pendingAsync->built && pendingAsync->op->allowSceneActivation) {
    std::unique_ptr<PendingAsync> p = std::move(pendingAsync);
    SwitchToBuilt(p->tree, p->name);
    p->op->progress = 1.0f;
    p->op->isDone = true;
  }
  store.EndFrame();
  keyboard.EndFrame();
  inStep = false;
  if (draw) draw(*this);
}

void Engine::RunFirstFrames() {
  while (!startQueue.empty()) {
    std::vector<Ref<Behaviour>> batch;
    batch.swap(startQueue);
    std::stable_sort(batch.begin(), batch.end(), [](const Ref<Behaviour>& a, const Ref<Behaviour>& b) {
      const int ea = a ? a->executionOrder : 0;
      const int eb = b ? b->executionOrder : 0;
      return ea < eb;
    });
    for (Ref<Behaviour>& r : batch) {
      Behaviour* b = r.Get();
      if (!b) continue;
      b->queuedForStart = false;
      if (b->started || !b->live || b->destroyed) continue;
      b->started = true;
      Enlist(*b);
      b->OnFirstFrame();
    }
  }
}

// ---- objects ----------------------------------------------------------------

SceneObject* Engine::CreateObject(const std::string& name, SceneObject* parent) {
  auto owned = std::make_unique<SceneObject>(name);
  SceneObject* o = owned.get();
  o->adopted = true;
  o->sceneId = currentSceneId;
  o->sceneOrder = ++nextSceneOrder;
  SceneObject::Changed();
  objects.push_back(std::move(owned));
  if (parent) {
    o->parent = parent;
    ++SceneObject::hierarchyClock;
    parent->children.push_back(o);
    parent->ChildrenChanged();
  }
  o->activeInHierarchy = false;
  if (objectCreated) objectCreated(*o);
  o->RefreshActive(parent ? parent->activeInHierarchy : true);
  return o;
}

void Engine::Adopt(BuiltTree& tree, int sceneId) {
  for (auto& o : tree.objects) {
    o->adopted = true;
    o->sceneId = sceneId;
    for (auto& c : o->components) ComponentAttached(*c);
    if (objectCreated) objectCreated(*o);
  }
  // The tree's top objects; a clone's may already hang under a parent of the scene.
  std::vector<SceneObject*> roots = tree.roots;
  for (auto& o : tree.objects) {
    o->sceneOrder = ++nextSceneOrder;
    objects.push_back(std::move(o));
  }
  SceneObject::Changed();
  tree.objects.clear();
  tree.roots.clear();
  // Hooks run parents first, in file order.
  for (SceneObject* r : roots) r->RefreshActive(r->parent ? r->parent->activeInHierarchy : true);
}

SceneObject* Engine::Instantiate(const ObjectTemplate& objectTemplate, SceneObject* parent) {
  BuiltTree tree;
  std::vector<std::string> errors;
  if (!BuildTemplateTree(assets, objectTemplate, tree, errors) || tree.roots.empty()) {
    for (const std::string& e : errors) Log::Error(e);
    Log::Error("could not clone template \"" + objectTemplate.path + "\"");
    return nullptr;
  }
  SceneObject* root = tree.roots[0];
  root->name = objectTemplate.name + "(Clone)";
  if (parent) root->SetParent(parent, false);
  Adopt(tree, currentSceneId);
  return root;
}

SceneObject* Engine::Instantiate(const ObjectTemplate& objectTemplate, const glm::vec3& position,
                                 const glm::quat& rotation, SceneObject* parent) {
  BuiltTree tree;
  std::vector<std::string> errors;
  if (!BuildTemplateTree(assets, objectTemplate, tree, errors) || tree.roots.empty()) {
    for (const std::string& e : errors) Log::Error(e);
    Log::Error("could not clone template \"" + objectTemplate.path + "\"");
    return nullptr;
  }
  SceneObject* root = tree.roots[0];
  root->name = objectTemplate.name + "(Clone)";
  if (parent) root->SetParent(parent, false);
  root->SetPosition(position);
  root->SetRotation(rotation);
  Adopt(tree, currentSceneId);
  return root;
}

void Engine::Destroy(SceneObject* object, float delaySeconds) {
  if (!object || object->destroyed) return;
  if (delaySeconds > 0.0f) {
    delayedDestroys.push_back({object, time.gameTime + delaySeconds});
    return;
  }
  destroyQueue.push_back(object);
}

void Engine::Destroy(Component* component) {
  if (!component || component->destroyed) return;
  component->destroyed = true;
  // Its frame hooks stop at once; the rest of its end waits for the end of the frame.
  if (auto* b = ComponentAs<Behaviour>(component)) Delist(*b);
  componentDestroyQueue.push_back(component);
}

void Engine::DestroyImmediate(SceneObject* object) {
  if (object && !object->destroyed) DestroyNow(object);
}

void Engine::MarkSurvivor(SceneObject* object) {
  if (!object) return;
  SceneObject* root = object->Root();
  if (root != object) Log::Warning("\"" + object->name + "\" survives scene loads with its root \"" + root->name + "\"");
  root->survives = true;
}

void Engine::ProcessDestruction() {
  for (size_t i = 0; i < delayedDestroys.size();) {
    if (!delayedDestroys[i].object) {
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
    } else if (time.gameTime + WakeTolerance >= delayedDestroys[i].dueGameTime) {
      destroyQueue.push_back(delayedDestroys[i].object);
      delayedDestroys.erase(delayedDestroys.begin() + static_cast<long>(i));
    } else {
      ++i;
    }
  }
  // Destroy hooks may mark more; loop until quiet.
  while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
    std::vector<Component*> comps;
    comps.swap(componentDestroyQueue);
    for (Component* c : comps) {
      SceneObject* o = c->owner;
      if (c->live) {
        c->live = false;
        c->OnDeactivate();
        ComponentDeactivated(*c);
      }
      if (c->created) c->OnDestroy();
      if (auto* b = ComponentAs<Behaviour>(c)) {
        StopRoutines(*b);
        CancelScheduled(*b, nullptr);
        Delist(*b);
      }
      SceneObject::Changed();
      auto& list = o->components;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<Ref<SceneObject>> queue;
    queue.swap(destroyQueue);
    for (Ref<SceneObject>& r : queue)
      if (SceneObject* o = r.Get(); o && !o->destroyed) DestroyNow(o);
    removedSomething = true;
  }
  // Most frames destroy nothing; the list is only compacted when something went.
  Compact();
}

void Engine::Compact() {
  if (!removedSomething) return;
  removedSomething = false;
  // Objects join at the end with a rising scene order and leave in place, so the
  // list stays sorted by it and nothing before `compactFrom` went.
  const auto from = std::lower_bound(objects.begin(), objects.end(), compactFrom,
                                     [](const auto& o, uint64_t order) { return o->sceneOrder < order; });
  compactFrom = UINT64_MAX;
  objects.erase(std::remove_if(from, objects.end(), [](const auto& o) { return o->destroyed; }), objects.end());
}

void Engine::DestroyNow(SceneObject* object) {
  removedSomething = true;
  SceneObject::Changed();
  // Deactivation hooks run first, as when the object is switched off.
  object->activeSelf = false;
  object->RefreshActive(false);
  std::vector<SceneObject*> stack{object};
  std::vector<SceneObject*> order;
  while (!stack.empty()) {
    SceneObject* o = stack.back();
    stack.pop_back();
    order.push_back(o);
    for (SceneObject* k : o->children) stack.push_back(k);
  }
  for (SceneObject* o : order) {
    o->destroyed = true;
    compactFrom = std::min(compactFrom, o->sceneOrder);
    for (size_t i = 0; i < o->components.size(); ++i) {
      Component* c = o->components[i].get();
      // A component already queued by Destroy(component) goes with its object: its
      // hooks run now, and the queue must not keep a pointer that is freed below.
      auto queued = std::find(componentDestroyQueue.begin(), componentDestroyQueue.end(), c);
      const bool pending = queued != componentDestroyQueue.end();
      if (pending) {
        componentDestroyQueue.erase(queued);
        if (c->live) {
          c->live = false;
          c->OnDeactivate();
          ComponentDeactivated(*c);
        }
      }
      if (c->created && (!c->destroyed || pending)) c->OnDestroy();
      c->destroyed = true;
      if (auto* b = ComponentAs<Behaviour>(c)) {
        StopRoutines(*b);
        CancelScheduled(*b, nullptr);
        Delist(*b);
      }
    }
  }
  if (object->parent) {
    auto& siblings = object->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    object->parent->ChildrenChanged();
    object->parent = nullptr;
    ++SceneObject::hierarchyClock;
  }
  // Free components now so every reference to them reads absent at once; the
  // objects themselves leave the list in ProcessDestruction (or below, outside a frame).
  for (SceneObject* o : order) o->components.clear();
  if (!inStep && !holdCompaction) Compact();
}

void Engine::ComponentAttached(Component& component) {
  if (auto* b = ComponentAs<Behaviour>(&component)) b->hookSerial = nextHookSerial++;
}

void Engine::Enlist(Behaviour& b) {
  if (!b.started || !b.live || b.destroyed) return;
  if (b.type->runsFrame && b.type->frameCall) frameHooks.Insert(b, b.hookSerial, b.type->frameCall);
  if (b.type->runsLate && b.type->lateCall) lateHooks.Insert(b, b.hookSerial, b.type->lateCall);
}

void Engine::Delist(Behaviour& b) {
  if (b.type->runsFrame) frameHooks.Remove(b.hookSerial);
  if (b.type->runsLate) lateHooks.Remove(b.hookSerial);
}

void Engine::ComponentActivated(Component& component) {
  auto* b = ComponentAs<Behaviour>(&component);
  if (!b) return;
  if (b->started) {
    Enlist(*b);
  } else if (!b->queuedForStart) {
    b->queuedForStart = true;
    startQueue.push_back(b);
  }
}

void Engine::ComponentDeactivated(Component& component) {
  auto* b = ComponentAs<Behaviour>(&component);
  if (!b) return;
  Delist(*b);
  // Switching the object off ends its routines and scheduled calls; disabling the
  // behaviour alone does not.
  if (!component.OwnerPtr()->ActiveInHierarchy() || component.destroyed) {
    StopRoutines(*b);
    CancelScheduled(*b, nullptr);
  }
}

// ---- finding ------------------------------------------------------------------

SceneObject* Engine::FindByName(const std::string& name, bool includeInactive) const {
  for (const auto& o : objects)
    if (!o->destroyed && o->name == name && (includeInactive || o->activeInHierarchy)) return o.get();
  return nullptr;
}

SceneObject* Engine::FindByTag(const std::string& tag, bool includeInactive) const {
  for (const auto& o : objects)
    if (!o->destroyed && o->tag == tag && (includeInactive || o->activeInHierarchy)) return o.get();
  return nullptr;
}

std::vector<SceneObject*> Engine::FindAllByTag(const std::string& tag, bool includeInactive) const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects)
    if (!o->destroyed && o->tag == tag && (includeInactive || o->activeInHierarchy)) out.push_back(o.get());
  return out;
}

SceneObject* Engine::FindByPath(const std::string& path) const {
  const std::vector<std::string> parts = SplitObjectPath(path);
  if (parts.empty()) return nullptr;
  for (const auto& o : objects) {
    if (o->destroyed || o->parent || o->name != parts[0]) continue;
    SceneObject* at = o.get();
    for (size_t i = 1; at && i < parts.size(); ++i) at = at->FindChild(parts[i]);
    if (at) return at;
  }
  return nullptr;
}

Component* Engine::FindComponent(const TypeInfo& type, bool includeInactive) const {
  for (const auto& o : objects)
    if (!o->destroyed && (includeInactive || o->activeInHierarchy))
      if (Component* c = o->GetComponent(type)) return c;
  return nullptr;
}

std::vector<SceneObject*> Engine::Roots() const {
  std::vector<SceneObject*> out;
  for (const auto& o : objects)
    if (!o->destroyed && !o->parent) out.push_back(o.get());
  return out;
}

// ---- scenes -------------------------------------------------------------------

bool Engine::LoadScene(const std::string& name) {
  if (std::find(buildList.begin(), buildList.end(), name) == buildList.end()) {
    Log::Error("Scene \"" + name + "\" is not in the build list; the current scene keeps running");
    return false;
  }
  pendingScene = name;
  if (!inStep) {
    std::string n;
    n.swap(pendingScene);
    return LoadSceneNow(n);
  }
  return true;
}

bool Engine::LoadScene(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList.size())) {
    Log::Error("Scene build index " + std::to_string(buildIndex) + " is not in the build list (0.." +
               std::to_string(static_cast<int>(buildList.size()) - 1) + "); the current scene keeps running");
    return false;
  }
  return LoadScene(buildList[static_cast<size_t>(buildIndex)]);
}

int Engine::SceneBuildIndex() const {
  auto it = std::find(buildList.begin(), buildList.end(), sceneName);
  return it == buildList.end() ? -1 : static_cast<int>(it - buildList.begin());
}

std::shared_ptr<SceneLoadOperation> Engine::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<SceneLoadOperation>();
  if (std::find(buildList.begin(), buildList.end(), name) == buildList.end()) {
    Log::Error("Scene \"" + name + "\" is not in the build list; the current scene keeps running");
    op->failed = true;
    op->isDone = true;  // as for a scene that fails to build: a waiting loader stops waiting
    return op;
  }
  if (pendingAsync) {
    // A newer request replaces a pending one; the older reports done and failed.
    pendingAsync->op->failed = true;
    pendingAsync->op->isDone = true;
  }
  pendingAsync = std::make_unique<PendingAsync>();
  pendingAsync->name = name;
  pendingAsync->op = op;
  return op;
}

bool Engine::BuildSceneByName(const std::string& name, BuiltTree& tree) {
  std::vector<std::string> errors;
  if (!BuildSceneTree(assets, "scenes/" + name + ".json", tree, errors)) {
    for (const std::string& e : errors) Log::Error(e);
    Log::Error("Scene \"" + name + "\" did not load; the current scene keeps running");
    return false;
  }
  return true;
}

bool Engine::LoadSceneNow(const std::string& name) {
  BuiltTree tree;
  if (!BuildSceneByName(name, tree)) return false;
  SwitchToBuilt(tree, name);
  return true;
}

bool Engine::LoadSceneFile(const std::string& relativePath, const std::string& name) {
  BuiltTree tree;
  std::vector<std::string> errors;
  if (!BuildSceneTree(assets, relativePath, tree, errors)) {
    for (const std::string& e : errors) Log::Error(e);
    return false;
  }
  SwitchToBuilt(tree, name);
  return true;
}

void Engine::UnloadScene() {
  std::vector<SceneObject*> roots;
  for (const auto& o : objects)
    if (!o->destroyed && !o->parent && !o->survives) roots.push_back(o.get());
  // Every root goes before the object list is compacted once: compacting after each
  // would make unloading quadratic in the number of roots.
  const bool wasInStep = inStep;
  inStep = false;
  holdCompaction = true;
  for (SceneObject* r : roots)
    if (!r->destroyed) DestroyNow(r);
  holdCompaction = false;
  inStep = wasInStep;
  Compact();
  // Delayed destruction of a survivor still happens; entries of the unloaded scene
  // read absent and drop out.
  delayedDestroys.erase(std::remove_if(delayedDestroys.begin(), delayedDestroys.end(),
                                       [](const DelayedDestroy& d) { return !d.object; }),
                        delayedDestroys.end());
  for (auto& s : services) s->SceneUnloaded(*this);
}

void Engine::SwitchToBuilt(BuiltTree& tree, const std::string& name) {
  UnloadScene();
  sceneName = name;
  currentSceneId = nextSceneId++;
  Adopt(tree, currentSceneId);
  if (onSceneSwitched) onSceneSwitched(*this);
}



// ---- routines -------------------------------------------------------------------

bool Engine::StartRoutine(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return false;
  if (!owner.OwnerPtr() || !owner.Owner().ActiveInHierarchy() || owner.destroyed) {
    h.destroy();
    return false;
  }
  owner.hadRoutines = true;
  auto entry = std::make_unique<RoutineEntry>();
  entry->owner = &owner;
  entry->ownerRaw = &owner;
  entry->handle = h;
  RoutineEntry& e = *entry;
  routines.push_back(std::move(entry));
  // Runs at once up to its first wait. The entry may move in the vector meanwhile,
  // but it is heap-held, so `e` stays valid.
  if (!ResumeRoutine(e)) {
    // Finished or cancelled during its first run; dropped in RunRoutines.
  }
  return true;
}

bool Engine::ResumeRoutine(RoutineEntry& e) {
  e.running = true;
  e.handle.resume();
  e.running = false;
  if (e.cancelled || e.handle.done()) {
    e.handle.destroy();
    e.handle = nullptr;
    return false;
  }
  auto& p = e.handle.promise();
  if (p.wakeAt < 0.0) {
    switch (p.clock) {
      case WaitClock::GameTime: p.wakeAt = time.gameTime + p.waitSeconds; break;
      case WaitClock::RealTime: p.wakeAt = time.realTime + p.waitSeconds; break;
      case WaitClock::Frame:
      case WaitClock::None: p.wakeAt = static_cast<double>(time.frame + 1); break;
    }
  }
  return true;
}

void Engine::RunRoutines() {
  const size_t count = routines.size();
  for (size_t i = 0; i < count && i < routines.size(); ++i) {
    RoutineEntry& e = *routines[i];
    if (!e.handle || e.cancelled) continue;
    if (!e.owner) {
      e.cancelled = true;
      continue;
    }
    const auto& p = e.handle.promise();
    bool wake = false;
    switch (p.clock) {
      case WaitClock::GameTime: wake = time.gameTime + WakeTolerance >= p.wakeAt; break;
      case WaitClock::RealTime: wake = time.realTime + WakeTolerance >= p.wakeAt; break;
      case WaitClock::Frame:
      case WaitClock::None: wake = static_cast<double>(time.frame) >= p.wakeAt; break;
    }
    if (wake) ResumeRoutine(e);
  }
  routines.erase(std::remove_if(routines.begin(), routines.end(),
                                [](const auto& e) {
                                  if (e->cancelled && e->handle && !e->running) {
                                    e->handle.destroy();
                                    e->handle = nullptr;
                                  }
                                  return !e->handle;
                                }),
                 routines.end());
}

void Engine::StopRoutines(Behaviour& owner) {
  if (!owner.hadRoutines) return;
  for (auto& e : routines) {
    if (e->ownerRaw != &owner || !e->handle) continue;
    e->cancelled = true;
    if (!e->running) {
      e->handle.destroy();
      e->handle = nullptr;
    }
  }
}

size_t Engine::RoutineCount() const {
  size_t n = 0;
  for (const auto& e : routines)
    if (e->handle && !e->cancelled) ++n;
  return n;
}

// ---- calls by name ----------------------------------------------------------------

bool Engine::Schedule(Behaviour& owner, const std::string& name, float delaySeconds, float periodSeconds) {
  const OpInfo* op = owner.Type().FindOp(name);
  if (!op) {
    Log::Error(owner.TypeName() + " has no operation \"" + name + "\" to schedule");
    return false;
  }
  if (op->arg != ArgKind::None) {
    Log::Error(owner.TypeName() + "." + name + " takes an argument and cannot be scheduled by name");
    return false;
  }
  owner.hadSchedules = true;
  auto call = std::make_unique<ScheduledCall>();
  call->owner = &owner;
  call->ownerRaw = &owner;
  call->name = name;
  call->op = op;
  call->due = time.gameTime + std::max(0.0f, delaySeconds);
  call->period = periodSeconds;
  scheduled.push_back(std::move(call));
  return true;
}

void Engine::RunScheduledCalls() {
  const size_t count = scheduled.size();
  for (size_t i = 0; i < count && i < scheduled.size(); ++i) {
    ScheduledCall* c = scheduled[i].get();
    if (c->cancelled) continue;
    Behaviour* owner = c->owner.Get();
    if (!owner) {
      c->cancelled = true;
      continue;
    }
    if (time.gameTime + WakeTolerance < c->due) continue;
    if (c->period < 0.0) c->cancelled = true;
    else c->due += std::max(c->period, 1e-4);
    c->op->call(*owner, OpArg::None());
  }
  scheduled.erase(std::remove_if(scheduled.begin(), scheduled.end(), [](const auto& c) { return c->cancelled; }),
                  scheduled.end());
}

void Engine::CancelScheduled(Behaviour& owner, const std::string* name) {
  if (!owner.hadSchedules) return;
  for (auto& c : scheduled)
    if (c->ownerRaw == &owner && (!name || c->name == *name)) c->cancelled = true;
}

bool Engine::IsScheduled(const Behaviour& owner, const std::string& name) const {
  for (const auto& c : scheduled)
    if (!c->cancelled && c->ownerRaw == &owner && c->name == name && c->owner) return true;
  return false;
}

}  // namespace ml
