// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Costs of the engine core:
//  - BM_FrameDispatch/N: one Engine::Step over N behaviours (every-frame and late calls,
//    end-of-frame upkeep), next to BM_BareVirtualLoop/N, one virtual call per object over
//    the same count. BM_FrameDispatch also times the bare loop itself in the same run and
//    reports the ratio (counter "vs_bare").
//  - BM_RoutineResume: resuming 10,000 routines that wait one frame; "per_resume" is the
//    time of one resume.
//  - BM_StoreWrite: one changed key and the frame's file replace; BM_StoreFlush adds the
//    sync to the device.
//  - BM_SceneLoad5000: building and activating a scene file of 5,000 objects, each with a
//    behaviour with three fields (one a reference by relative path).
#include <unistd.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "platform/engine_setup.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_builder.h"

namespace ml {
namespace {

namespace fs = std::filesystem;

class BenchTicker : public Behaviour {
 public:
  int ticks = 0;
  float speed = 1.0f;
  int32_t laps = 0;
  Ref<SceneObject> next;
  void OnFrame() override { ++ticks; }
  Routine EveryFrame() {
    for (;;) {
      ++ticks;
      co_await NextFrame();
    }
  }
  static void Reflect(TypeBuilder<BenchTicker>& b) {
    b.Field("speed", &BenchTicker::speed).Field("laps", &BenchTicker::laps).Field("next", &BenchTicker::next);
  }
};

void RegisterBenchTypes() {
  RegisterEngineTypes();
  TypeRegistry::Get().Add<BenchTicker, Behaviour>("BenchTicker");
}

}  // namespace

// The bare loop: the same work behind one virtual call, objects about as large as a
// behaviour, made one after another as a plain program would. Outside the anonymous
// namespace and with the hook kept out of line, so that the compiler cannot prove it
// knows every class and fold the call away (it did: the "virtual" loop had become an
// inlined increment, a third of a real call's cost).
class BareBase {
 public:
  virtual ~BareBase() = default;
  virtual void OnFrame() = 0;
};
class BareTicker : public BareBase {
 public:
  [[gnu::noinline]] void OnFrame() override { ++ticks; }
  int ticks = 0;
  std::array<char, sizeof(BenchTicker) - sizeof(void*) - sizeof(int)> payload{};
};

namespace {

std::vector<std::unique_ptr<BareBase>> MakeBare(size_t count) {
  std::vector<std::unique_ptr<BareBase>> list;
  list.reserve(count);
  for (size_t i = 0; i < count; ++i) list.push_back(std::make_unique<BareTicker>());
  return list;
}

[[gnu::noinline]] void BareFrame(const std::vector<std::unique_ptr<BareBase>>& list) {
  for (const auto& b : list) b->OnFrame();
}

void BM_BareVirtualLoop(benchmark::State& state) {
  const auto list = MakeBare(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    BareFrame(list);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BareVirtualLoop)->Arg(1000)->Arg(10000)->Arg(100000);

void BM_FrameDispatch(benchmark::State& state) {
  RegisterBenchTypes();
  const size_t count = static_cast<size_t>(state.range(0));
  Engine engine;
  for (size_t i = 0; i < count; ++i) engine.CreateObject("Ticker")->AddComponent<BenchTicker>();
  engine.Step(1.0f / 60);  // the first-frame pass, outside the measure

  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::ClobberMemory();
  }
  const double dispatch = std::chrono::duration<double>(Clock::now() - start).count();

  // The bare loop over the same count, as many frames, in the same run.
  const auto bare = MakeBare(count);
  const auto bareStart = Clock::now();
  for (benchmark::IterationCount i = 0; i < state.iterations(); ++i) {
    BareFrame(bare);
    benchmark::ClobberMemory();
  }
  const double bareSeconds = std::chrono::duration<double>(Clock::now() - bareStart).count();

  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["bare_us"] = bareSeconds * 1e6 / static_cast<double>(state.iterations());
  state.counters["vs_bare"] = bareSeconds > 0.0 ? dispatch / bareSeconds : 0.0;
}
BENCHMARK(BM_FrameDispatch)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_RoutineResume(benchmark::State& state) {
  RegisterBenchTypes();
  constexpr int Routines = 10000;
  Engine engine;
  auto* owner = engine.CreateObject("Owner")->AddComponent<BenchTicker>();
  for (int i = 0; i < Routines; ++i) owner->StartRoutine(owner->EveryFrame());
  engine.Step(1.0f / 60);
  for (auto _ : state) {
    engine.Step(1.0f / 60);
    benchmark::ClobberMemory();
  }
  state.counters["per_resume"] =
      benchmark::Counter(Routines, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume)->Unit(benchmark::kMicrosecond);

// A scratch folder under the system's temporary folder, removed at the end.
struct Scratch {
  fs::path dir = fs::temp_directory_path() / ("mainline_bench_" + std::to_string(::getpid()));
  Scratch() { fs::create_directories(dir); }
  ~Scratch() { fs::remove_all(dir); }
};

// A store of the size the game keeps: a few dozen keys.
void FillStore(SettingsStore& store) {
  for (int i = 0; i < 40; ++i) store.SetInt("Key" + std::to_string(i), i * 7);
  store.SetFloat("MusicVolume", 0.8f);
  store.Flush();
}

void BM_StoreWrite(benchmark::State& state) {
  Scratch scratch;
  SettingsStore store;
  store.Open(scratch.dir.string());
  FillStore(store);
  int32_t cash = 0;
  for (auto _ : state) {
    store.SetInt("TotalCash", ++cash);
    store.EndFrame();
  }
}
BENCHMARK(BM_StoreWrite)->Unit(benchmark::kMicrosecond);

void BM_StoreFlush(benchmark::State& state) {
  Scratch scratch;
  SettingsStore store;
  store.Open(scratch.dir.string());
  FillStore(store);
  int32_t cash = 0;
  for (auto _ : state) {
    store.SetInt("TotalCash", ++cash);
    store.Flush();
  }
}
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond);

// 1,000 roots of one object and four children each: 5,000 objects.
std::string BigScene() {
  std::string s = "{\"objects\": [";
  for (int r = 0; r < 1000; ++r) {
    if (r) s += ",";
    const std::string n = std::to_string(r);
    s += "{\"name\": \"Root" + n + "\", \"position\": [" + n + ", 0, 2], \"rotation\": [0, 90, 0],"
         " \"components\": [{\"type\": \"BenchTicker\", \"speed\": 2.5, \"laps\": 3, \"next\": \"Car0\"}],"
         " \"children\": [";
    for (int k = 0; k < 4; ++k) {
      if (k) s += ",";
      s += "{\"name\": \"Car" + std::to_string(k) + "\", \"position\": [0, 0, " + std::to_string(k * 4) +
           "], \"components\": [{\"type\": \"BenchTicker\", \"laps\": " + std::to_string(k) +
           ", \"next\": \"..\"}]}";
    }
    s += "]}";
  }
  return s + "]}";
}

void BM_SceneLoad5000(benchmark::State& state) {
  RegisterBenchTypes();
  Scratch scratch;
  fs::create_directories(scratch.dir / "scenes");
  std::ofstream(scratch.dir / "scenes" / "Big.json") << BigScene();
  std::ofstream(scratch.dir / "scenes" / "Empty.json") << "{\"objects\": []}";
  Engine engine;
  engine.assets.SetRoot(scratch.dir.string());
  for (auto _ : state) {
    state.PauseTiming();
    engine.LoadSceneFile("scenes/Empty.json", "Empty");  // the unload is not measured
    state.ResumeTiming();
    if (!engine.LoadSceneFile("scenes/Big.json", "Big")) {
      state.SkipWithError("the scene did not load");
      break;
    }
  }
  state.counters["objects"] = static_cast<double>(engine.Objects().size());
}
BENCHMARK(BM_SceneLoad5000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ml
