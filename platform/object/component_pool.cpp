// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/component_pool.h"

#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ML_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ML_POOL_OFF 1
#endif
#endif

namespace ml::component_pool {
namespace {

constexpr std::size_t Granule = 16;
constexpr std::size_t LargestClass = 1024;
constexpr std::size_t Classes = LargestClass / Granule;
[[maybe_unused]] constexpr std::size_t SlabBytes = 64 * 1024;  // unused while the pool is off

struct FreeBlock {
  FreeBlock* next;
};

struct SizeClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the unused rest of the newest slab
  char* end = nullptr;
};

struct Pools {
  SizeClass classes[Classes];
};

#ifndef ML_POOL_OFF
// Made once and never destroyed: components may outlive every static (an engine held
// by a static, freed at exit). Under the address sanitizer the pool is off, so every
// block is the sanitizer's to watch, and these are not built.
Pools& ThePools() {
  static Pools* pools = new Pools;
  return *pools;
}

std::size_t ClassOf(std::size_t size) { return (size + Granule - 1) / Granule - 1; }
#endif

}  // namespace

void* Allocate(std::size_t size) {
#ifdef ML_POOL_OFF
  return ::operator new(size);
#else
  if (size == 0 || size > LargestClass) return ::operator new(size);
  SizeClass& c = ThePools().classes[ClassOf(size)];
  if (FreeBlock* b = c.free) {
    c.free = b->next;
    return b;
  }
  const std::size_t block = (ClassOf(size) + 1) * Granule;
  if (c.next == nullptr || static_cast<std::size_t>(c.end - c.next) < block) {
    c.next = static_cast<char*>(::operator new(SlabBytes));
    c.end = c.next + SlabBytes;
  }
  void* out = c.next;
  c.next += block;
  return out;
#endif
}

void Release(void* block, std::size_t size) {
  if (!block) return;
#ifdef ML_POOL_OFF
  ::operator delete(block);
  (void)size;
#else
  if (size == 0 || size > LargestClass) {
    ::operator delete(block);
    return;
  }
  SizeClass& c = ThePools().classes[ClassOf(size)];
  auto* b = static_cast<FreeBlock*>(block);
  b->next = c.free;
  c.free = b;
#endif
}

}  // namespace ml::component_pool
