// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
//
// Per-step cost of the broad phase on a level-like layout, next to testing every pair of bounds:
// BM_PairsBroadPhase/N against BM_PairsBruteForce/N (rebuild from scratch plus all overlapping
// pairs), BM_PairsTriggersBroadPhase/N against BM_PairsTriggersBruteForce/N (only pairs with one
// of the triggers, one collider in twenty), and BM_RaysBroadPhase/N against BM_RaysBruteForce/N
// (a batch of short probes).
//
// The layout: a 2,000-unit track that bends gently, colliders 2 to 6 units across beside it, five
// stations and four crossings where they crowd together, and some scenery further out.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "platform/physics/broad_phase.h"

namespace ml {
namespace {

constexpr float TrackLength = 2000.0f;

glm::vec3 TrackPoint(float distance) { return {40.0f * std::sin(distance / 300.0f), 0.0f, distance}; }

std::vector<Aabb> LevelLayout(std::size_t count) {
  std::mt19937 random(1234u);
  const auto uniform = [&random](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  const float stations[] = {100.0f, 520.0f, 990.0f, 1430.0f, 1900.0f};
  const float crossings[] = {300.0f, 760.0f, 1200.0f, 1650.0f};

  std::vector<Aabb> bounds;
  bounds.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t kind = i % 20;
    float distance = uniform(0.0f, TrackLength);
    float lateral = (uniform(0.0f, 1.0f) < 0.5f ? -1.0f : 1.0f) * uniform(3.0f, 12.0f);  // beside the track
    if (kind < 5) {  // station: platforms, benches, pickups over 80 units
      distance = stations[i % 5] + uniform(0.0f, 80.0f);
      lateral = uniform(-15.0f, 15.0f);
    } else if (kind < 7) {  // crossing: a road across the track
      distance = crossings[i % 4] + uniform(-10.0f, 10.0f);
      lateral = uniform(-30.0f, 30.0f);
    } else if (kind < 9) {  // scenery further out
      lateral = uniform(-60.0f, 60.0f);
    }
    const glm::vec3 center = TrackPoint(distance) + glm::vec3(lateral, uniform(0.0f, 3.0f), 0.0f);
    const WorldBox box{center,
                       glm::angleAxis(uniform(0.0f, 6.2832f), glm::vec3(0, 1, 0)),
                       {uniform(1.0f, 3.0f), uniform(1.0f, 3.0f), uniform(1.0f, 3.0f)}};
    bounds.push_back(BoundsOf(box));
  }
  return bounds;
}

// One collider in fifty moves every step (trains, pickups); the rest stand still.
void MoveSome(std::vector<Aabb>& bounds) {
  for (std::size_t i = 0; i < bounds.size(); i += 50) {
    const float step = bounds[i].max.z > TrackLength ? -TrackLength : 0.5f;
    bounds[i].min.z += step;
    bounds[i].max.z += step;
  }
}

// Every twentieth collider is a trigger (Active); the rest are solid (Passive).
PairRole RoleOf(std::size_t index, bool triggersOnly) {
  return !triggersOnly || index % 20 == 0 ? PairRole::Active : PairRole::Passive;
}

void RunBroadPhase(benchmark::State& state, bool triggersOnly, bool reorder) {
  std::vector<Aabb> bounds = LevelLayout(static_cast<std::size_t>(state.range(0)));
  BroadPhase broadPhase;
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  bool backwards = false;
  const auto step = [&] {
    broadPhase.Clear();
    const std::size_t count = bounds.size();
    for (std::size_t n = 0; n < count; ++n) {
      // Reordered: the Add order flips every step, so last step's order is no help.
      const std::size_t i = backwards ? count - 1 - n : n;
      broadPhase.Add(static_cast<uint32_t>(i), bounds[i], RoleOf(i, triggersOnly));
    }
    backwards = reorder && !backwards;
    broadPhase.FindPairs(pairs);
  };
  // The count reported is that of the unmoved layout, the same for every benchmark of one size.
  step();
  state.counters["pairs"] = static_cast<double>(pairs.size());
  for (auto _ : state) {
    MoveSome(bounds);
    step();
    benchmark::DoNotOptimize(pairs.data());
    benchmark::ClobberMemory();
  }
}

void RunBruteForce(benchmark::State& state, bool triggersOnly) {
  std::vector<Aabb> bounds = LevelLayout(static_cast<std::size_t>(state.range(0)));
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  const auto step = [&] {
    pairs.clear();
    for (std::size_t i = 0; i < bounds.size(); ++i) {
      const bool active = RoleOf(i, triggersOnly) == PairRole::Active;
      for (std::size_t j = i + 1; j < bounds.size(); ++j) {
        if (!active && RoleOf(j, triggersOnly) == PairRole::Passive) continue;
        if (Overlaps(bounds[i], bounds[j])) pairs.emplace_back(static_cast<uint32_t>(i), static_cast<uint32_t>(j));
      }
    }
  };
  step();
  state.counters["pairs"] = static_cast<double>(pairs.size());
  for (auto _ : state) {
    MoveSome(bounds);
    step();
    benchmark::DoNotOptimize(pairs.data());
    benchmark::ClobberMemory();
  }
}

// Every collider paired with every other: the broad phase and N*(N-1)/2 bounds tests.
void BM_PairsBroadPhase(benchmark::State& state) { RunBroadPhase(state, false, false); }
void BM_PairsBruteForce(benchmark::State& state) { RunBruteForce(state, false); }
// The same with the Add order changing every step: the cost of sorting from nothing.
void BM_PairsBroadPhaseReordered(benchmark::State& state) { RunBroadPhase(state, false, true); }
// Only pairs with a trigger wanted, as the physics step asks.
void BM_PairsTriggersBroadPhase(benchmark::State& state) { RunBroadPhase(state, true, false); }
void BM_PairsTriggersBruteForce(benchmark::State& state) { RunBruteForce(state, true); }

// 32 probes a step: half straight down (ground checks), half 50 units ahead along the track.
std::vector<Ray> Probes() {
  std::vector<Ray> rays;
  for (int i = 0; i < 32; ++i) {
    const float distance = TrackLength * static_cast<float>(i) / 32.0f;
    const glm::vec3 from = TrackPoint(distance) + glm::vec3(0, 2, 0);
    rays.push_back(i % 2 == 0 ? Ray{from + glm::vec3(0, 10, 0), {0, -1, 0}}
                              : Ray{from, TrackPoint(distance + 1.0f) - TrackPoint(distance)});
  }
  return rays;
}

constexpr float ProbeLength = 50.0f;

void BM_RaysBroadPhase(benchmark::State& state) {
  const std::vector<Aabb> bounds = LevelLayout(static_cast<std::size_t>(state.range(0)));
  const std::vector<Ray> rays = Probes();
  BroadPhase broadPhase;
  for (std::size_t i = 0; i < bounds.size(); ++i) broadPhase.Add(static_cast<uint32_t>(i), bounds[i]);
  std::vector<uint32_t> found;
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const Ray& ray : rays) {
      broadPhase.QueryRay(ray, ProbeLength, found);
      total += found.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["candidates"] = static_cast<double>(total);
}

void BM_RaysBruteForce(benchmark::State& state) {
  const std::vector<Aabb> bounds = LevelLayout(static_cast<std::size_t>(state.range(0)));
  const std::vector<Ray> rays = Probes();
  std::vector<uint32_t> found;
  std::size_t total = 0;
  for (auto _ : state) {
    total = 0;
    for (const Ray& ray : rays) {
      found.clear();
      for (std::size_t i = 0; i < bounds.size(); ++i) {
        if (Raycast(ray, bounds[i], ProbeLength)) found.push_back(static_cast<uint32_t>(i));
      }
      total += found.size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["candidates"] = static_cast<double>(total);
}

BENCHMARK(BM_PairsBroadPhase)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsBruteForce)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsBroadPhaseReordered)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsTriggersBroadPhase)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PairsTriggersBruteForce)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysBroadPhase)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RaysBruteForce)->Arg(500)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace ml
