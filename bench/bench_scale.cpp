// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// How the engine's per-object costs grow, each next to a hand-written baseline doing the
// same job in the same run:
//  - BM_PathFollow/N: one Engine::Step moving N followers along a 3,000-unit closed track.
//    Baseline: a cursor per follower over an arc-length table of the same curve (one entry
//    a unit), placing a point and a direction. Counters "ns_per_follower", "baseline_ns"
//    and "vs_baseline".
//  - BM_TriggerContacts/N/S: one Engine::Step over N box colliders beside a track, one
//    every S tenths of a unit, one in twenty a trigger, one in ten moving every frame. Baseline: a uniform grid of the
//    standing colliders, each moving one tested against the cells it covers and the other
//    moving ones. Counters per moving collider: "ns_per_mover", "baseline_ns", "vs_baseline".
//  - BM_BuildTeardown/K: building N objects with one behaviour (K=0), one collider (K=1)
//    or one follower (K=2), then destroying them at the end of a frame, and building them
//    again and unloading them with the scene; at 10,000 and at 100,000 in one run.
//    Counters "ns_per_object_small" (10k), "ns_per_object_large" (100k) and "growth"
//    (their ratio; linear is 1): each the median of three cycles after one warm-up
//    cycle of both counts, with the process keeping the memory it frees (see
//    KeepFreedMemory). "growth_first" is the ratio of the first cycles alone, and
//    "faults_per_object" the page faults of a measured large cycle per object.
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <chrono>
#include <limits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <cmath>
#include <random>
#include <unordered_map>
#include <vector>

#include <benchmark/benchmark.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine_setup.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"
#include "platform/path/path.h"
#include "platform/physics/collider.h"
#include "platform/physics/geometry.h"
#include "platform/reflect/type_builder.h"

namespace ml {
namespace {

using Clock = std::chrono::steady_clock;
double Seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

class ScaleTicker : public Behaviour {
 public:
  int ticks = 0;
  void OnFrame() override { ++ticks; }
  static void Reflect(TypeBuilder<ScaleTicker>&) {}
};

void SetUp(Engine& engine) {
  RegisterEngineTypes();
  TypeRegistry::Get().Add<ScaleTicker, Behaviour>("ScaleTicker");
  EngineConfig config;
  config.assetsDir = MAINLINE_ASSETS_DIR;
  std::string error;
  Log::SetEcho(false);
  SetUpEngine(engine, config, error);
  Log::SetEcho(true);
}

constexpr float Frame = 1.0f / 60.0f;

// ---- path following ----------------------------------------------------------------

std::vector<glm::vec3> TrackPoints() {
  std::vector<glm::vec3> points;
  for (int i = 0; i < 200; ++i) {
    const float a = 6.2831853f * static_cast<float>(i) / 200.0f;
    points.emplace_back(480.0f * std::cos(a) + 30.0f * std::sin(7.0f * a), 2.0f * std::sin(3.0f * a),
                        480.0f * std::sin(a));
  }
  return points;
}

// The track's points are set before it first comes alive.
Path* MakeTrack(Engine& engine, bool closed) {
  SceneObject* track = engine.CreateObject("Track");
  track->SetActive(false);
  Path* path = track->AddComponent<Path>();
  path->points = TrackPoints();
  path->closed = closed;
  track->SetActive(true);
  return path;
}

float SpeedOf(size_t i) { return 8.0f + static_cast<float>(i % 23); }

struct TableCursor {
  float distance = 0.0f;
  float speed = 0.0f;
  size_t at = 0;
};
struct Placed {
  glm::vec3 position;
  glm::vec3 forward;
};

[[gnu::noinline]] void BaselineFollow(const std::vector<float>& distances, const std::vector<glm::vec3>& points,
                                      float length, std::vector<TableCursor>& cursors, std::vector<Placed>& out) {
  const size_t last = distances.size() - 2;
  for (size_t i = 0; i < cursors.size(); ++i) {
    TableCursor& c = cursors[i];
    c.distance += c.speed * Frame;
    if (c.distance >= length) {
      c.distance -= length;
      c.at = 0;
    }
    while (c.at < last && distances[c.at + 1] <= c.distance) ++c.at;
    const float t = (c.distance - distances[c.at]) / (distances[c.at + 1] - distances[c.at]);
    const glm::vec3 chord = points[c.at + 1] - points[c.at];
    out[i].position = points[c.at] + t * chord;
    out[i].forward = glm::normalize(chord);
  }
}

void BM_PathFollow(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  Engine engine;
  SetUp(engine);
  Path* path = MakeTrack(engine, true);
  for (size_t i = 0; i < count; ++i) {
    auto* f = engine.CreateObject("Follower")->AddComponent<PathFollower>();
    f->loopMode = LoopMode::Loop;
    f->speed = SpeedOf(i);
    f->SetPath(path);
  }
  engine.Step(Frame);
  const auto start = Clock::now();
  for (auto _ : state) {
    engine.Step(Frame);
    benchmark::ClobberMemory();
  }
  const double engineSeconds = Seconds(start);

  // The same curve as a table of one entry a unit.
  const SplineCurve& curve = path->Curve();
  const float length = curve.Length();
  std::vector<float> distances;
  std::vector<glm::vec3> points;
  for (float d = 0.0f; d < length; d += 1.0f) {
    distances.push_back(d);
    points.push_back(curve.PointAtDistance(d));
  }
  distances.push_back(length);
  points.push_back(curve.PointAtDistance(length));
  std::vector<TableCursor> cursors(count);
  for (size_t i = 0; i < count; ++i) cursors[i].speed = SpeedOf(i);
  std::vector<Placed> placed(count);
  const auto baseStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    BaselineFollow(distances, points, length, cursors, placed);
    benchmark::ClobberMemory();
  }
  const double baseSeconds = Seconds(baseStart);
  const double frames = static_cast<double>(state.iterations());
  state.counters["ns_per_follower"] = engineSeconds * 1e9 / frames / static_cast<double>(count);
  state.counters["baseline_ns"] = baseSeconds * 1e9 / frames / static_cast<double>(count);
  state.counters["vs_baseline"] = baseSeconds > 0.0 ? engineSeconds / baseSeconds : 0.0;
}
BENCHMARK(BM_PathFollow)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---- trigger contacts --------------------------------------------------------------

struct Layout {
  std::vector<glm::vec3> centers;
  std::vector<glm::vec3> halves;
};

// Colliders 2 to 6 units across within 12 units of a track along +z, one every
// `spacing` units of track whatever the count (the track grows with it): at 3 each
// touches a neighbour or two, as along a level; at 0.5 they crowd, dozens a trigger.
Layout TrackLayout(size_t count, float spacing) {
  std::mt19937 random(99u);
  const auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const float trackLength = static_cast<float>(count) * spacing;
  Layout out;
  for (size_t i = 0; i < count; ++i) {
    out.centers.emplace_back(uniform(-12.0f, 12.0f), uniform(0.0f, 3.0f), uniform(0.0f, trackLength));
    out.halves.emplace_back(uniform(1.0f, 3.0f), uniform(1.0f, 3.0f), uniform(1.0f, 3.0f));
  }
  return out;
}

bool Moves(size_t i) { return i % 10 == 3; }
bool IsTrigger(size_t i) { return i % 20 == 0; }
glm::vec3 Step(size_t frame) { return {0.0f, 0.0f, frame % 240 < 120 ? 0.4f : -0.4f}; }

// The baseline: a hand-written uniform grid over the xz plane.
class Grid {
 public:
  static constexpr float Cell = 8.0f;
  void Clear() { cells.clear(); }
  void Insert(uint32_t id, const Aabb& box) {
    ForCells(box, [&](uint64_t key) { cells[key].push_back(id); });
  }
  template <class F>
  void ForCells(const Aabb& box, F f) const {
    const int x0 = static_cast<int>(std::floor(box.min.x / Cell)), x1 = static_cast<int>(std::floor(box.max.x / Cell));
    const int z0 = static_cast<int>(std::floor(box.min.z / Cell)), z1 = static_cast<int>(std::floor(box.max.z / Cell));
    for (int x = x0; x <= x1; ++x)
      for (int z = z0; z <= z1; ++z) f(static_cast<uint64_t>(static_cast<uint32_t>(x)) << 32 | static_cast<uint32_t>(z));
  }
  const std::vector<uint32_t>* At(uint64_t key) const {
    auto it = cells.find(key);
    return it == cells.end() ? nullptr : &it->second;
  }

 private:
  std::unordered_map<uint64_t, std::vector<uint32_t>> cells;
};

Aabb BoxAt(const glm::vec3& c, const glm::vec3& h) { return {c - h, c + h}; }

[[gnu::noinline]] size_t BaselineContacts(const Grid& standing, Grid& moving, const std::vector<uint32_t>& movers,
                                          std::vector<glm::vec3>& centers, const std::vector<glm::vec3>& halves,
                                          std::vector<Aabb>& boxes, size_t frame) {
  size_t found = 0;
  moving.Clear();
  for (uint32_t m : movers) {
    centers[m] += Step(frame);
    boxes[m] = BoxAt(centers[m], halves[m]);
    moving.Insert(m, boxes[m]);
  }
  for (uint32_t m : movers) {
    standing.ForCells(boxes[m], [&](uint64_t key) {
      if (const auto* list = standing.At(key))
        for (uint32_t o : *list) found += (IsTrigger(m) || IsTrigger(o)) && Overlaps(boxes[m], boxes[o]);
      if (const auto* list = moving.At(key))
        for (uint32_t o : *list) found += o > m && (IsTrigger(m) || IsTrigger(o)) && Overlaps(boxes[m], boxes[o]);
    });
  }
  return found;
}

void BM_TriggerContacts(benchmark::State& state) {
  const size_t count = static_cast<size_t>(state.range(0));
  const Layout layout = TrackLayout(count, static_cast<float>(state.range(1)) / 10.0f);
  Engine engine;
  SetUp(engine);
  std::vector<SceneObject*> movers;
  for (size_t i = 0; i < count; ++i) {
    SceneObject* o = engine.CreateObject("Box");
    o->SetPosition(layout.centers[i]);
    auto* box = o->AddComponent<BoxCollider>();
    box->size = 2.0f * layout.halves[i];
    box->isTrigger = IsTrigger(i);
    if (Moves(i)) movers.push_back(o);
  }
  engine.Step(Frame);
  size_t frame = 0;
  double engineSeconds = 0.0;
  for (auto _ : state) {
    for (SceneObject* o : movers) o->SetPosition(o->Position() + Step(frame));
    ++frame;
    const auto start = Clock::now();
    engine.Step(Frame);
    engineSeconds += Seconds(start);
  }

  std::vector<glm::vec3> centers = layout.centers;
  std::vector<Aabb> boxes;
  Grid standing, moving;
  std::vector<uint32_t> moverIds;
  for (size_t i = 0; i < count; ++i) {
    boxes.push_back(BoxAt(centers[i], layout.halves[i]));
    if (Moves(i)) moverIds.push_back(static_cast<uint32_t>(i));
    else standing.Insert(static_cast<uint32_t>(i), boxes[i]);
  }
  size_t found = 0;
  const auto baseStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i)
    found += BaselineContacts(standing, moving, moverIds, centers, layout.halves, boxes, static_cast<size_t>(i));
  const double baseSeconds = Seconds(baseStart);
  benchmark::DoNotOptimize(found);
  const double perFrame = static_cast<double>(state.iterations()) * static_cast<double>(movers.size());
  state.counters["ns_per_mover"] = engineSeconds * 1e9 / perFrame;
  state.counters["baseline_ns"] = baseSeconds * 1e9 / perFrame;
  state.counters["vs_baseline"] = baseSeconds > 0.0 ? engineSeconds / baseSeconds : 0.0;
}
// The second number: the spacing in tenths of a unit.
BENCHMARK(BM_TriggerContacts)
    ->ArgsProduct({{1000, 10000, 100000}, {30, 5}})
    ->Unit(benchmark::kMicrosecond);

// ---- building and tearing down ------------------------------------------------------

void AddOne(Engine& engine, int kind, Path* path) {
  // Spread along a line, so that the triggers do not all overlap one another.
  static float along = 0.0f;
  SceneObject* o = engine.CreateObject("Thing");
  o->SetPosition({0.0f, 0.0f, along += 3.0f});
  if (kind == 0) o->AddComponent<ScaleTicker>();
  if (kind == 1) o->AddComponent<BoxCollider>()->isTrigger = true;
  if (kind == 2) o->AddComponent<PathFollower>()->SetPath(path);
}

// A folder with one empty scene, to unload into.
std::string EmptySceneFolder() {
  static const std::string dir = [] {
    const std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("mainline_bench_scale_" + std::to_string(::getpid()));
    std::filesystem::create_directories(d / "scenes");
    std::ofstream(d / "scenes" / "Empty.json") << "{\"objects\": []}";
    std::atexit([] {
      std::error_code ignored;
      std::filesystem::remove_all(
          std::filesystem::temp_directory_path() / ("mainline_bench_scale_" + std::to_string(::getpid())), ignored);
    });
    return d.string();
  }();
  return dir;
}

// Seconds to build `count` objects and destroy them, then build them and unload the scene.
double BuildAndTearDown(int kind, size_t count) {
  Engine engine;
  SetUp(engine);
  engine.assets.SetRoot(EmptySceneFolder());
  Path* path = MakeTrack(engine, false);
  SceneObject* track = &path->Owner();
  engine.MarkSurvivor(track);
  const auto start = Clock::now();
  std::vector<SceneObject*> made;
  made.reserve(count);
  for (size_t i = 0; i < count; ++i) AddOne(engine, kind, path);
  for (const auto& o : engine.Objects())
    if (o.get() != track && !o->Parent()) made.push_back(o.get());
  engine.Step(Frame);
  for (SceneObject* o : made) engine.Destroy(o);
  engine.Step(Frame);
  for (size_t i = 0; i < count; ++i) AddOne(engine, kind, path);
  engine.Step(Frame);
  engine.LoadSceneFile("scenes/Empty.json", "Empty");
  return Seconds(start);
}

// MAINLINE_BENCH_SHORT set (the CI's run): a tenth of the counts.
bool Short() { return std::getenv("MAINLINE_BENCH_SHORT") != nullptr; }

// A torn-down scene of 100,000 objects frees tens of megabytes at the top of the heap,
// which the C library hands back to the kernel; the next build then faults every page
// in again, while a build of 10,000 fits in what the case before left. That measures
// the kernel's page provisioning, not the engine, so the process keeps what it frees.
// Set only here: this is the last case of the run.
void KeepFreedMemory() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, std::numeric_limits<int>::max());
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
#endif
}

long PageFaults() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_minflt + usage.ru_majflt;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

void BM_BuildTeardown(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  const double smallCount = Short() ? 1000 : 10000;
  const double largeCount = 10 * smallCount;
  const auto perObject = [](double seconds, double count) { return seconds * 1e9 / count; };
  double firstSmall = 0.0, firstLarge = 0.0, small = 0.0, large = 0.0, faults = 0.0;
  for (auto _ : state) {
    firstSmall = perObject(BuildAndTearDown(kind, static_cast<size_t>(smallCount)), smallCount);
    firstLarge = perObject(BuildAndTearDown(kind, static_cast<size_t>(largeCount)), largeCount);
    KeepFreedMemory();
    std::vector<double> smalls, larges;
    for (int cycle = 0; cycle < 3; ++cycle) {
      smalls.push_back(perObject(BuildAndTearDown(kind, static_cast<size_t>(smallCount)), smallCount));
      const long before = PageFaults();
      larges.push_back(perObject(BuildAndTearDown(kind, static_cast<size_t>(largeCount)), largeCount));
      faults = static_cast<double>(PageFaults() - before) / largeCount;
    }
    small = Median(smalls);
    large = Median(larges);
  }
  state.counters["ns_per_object_small"] = small;
  state.counters["ns_per_object_large"] = large;
  state.counters["growth"] = small > 0.0 ? large / small : 0.0;
  state.counters["growth_first"] = firstSmall > 0.0 ? firstLarge / firstSmall : 0.0;
  state.counters["faults_per_object"] = faults;
}
BENCHMARK(BM_BuildTeardown)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ml
