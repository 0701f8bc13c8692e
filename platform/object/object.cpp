// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/object.h"

namespace ml {
namespace {

std::vector<uint32_t>& FreeSlots() {
  static auto* freeSlots = new std::vector<uint32_t>;
  return *freeSlots;
}

}  // namespace

Object::Object() {
  if (!generations) generations = new std::vector<uint32_t>;
  std::vector<uint32_t>& free = FreeSlots();
  if (!free.empty()) {
    slot = free.back();
    free.pop_back();
  } else {
    slot = static_cast<uint32_t>(generations->size());
    generations->push_back(0);
  }
  generation = ++(*generations)[slot];
}

Object::~Object() {
  ++(*generations)[slot];
  FreeSlots().push_back(slot);
}

}  // namespace ml
