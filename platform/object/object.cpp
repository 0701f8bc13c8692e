// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/object/object.h"

namespace ml {
namespace {

struct SlotTable {
  std::vector<uint32_t> generations;  // odd while live, even while free
  std::vector<uint32_t> freeSlots;
};

SlotTable& Table() {
  static SlotTable table;
  return table;
}

}  // namespace

Object::Object() {
  SlotTable& t = Table();
  if (!t.freeSlots.empty()) {
    slot = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(t.generations.size());
    t.generations.push_back(0);
  }
  generation = ++t.generations[slot];
}

Object::~Object() {
  SlotTable& t = Table();
  ++t.generations[slot];
  t.freeSlots.push_back(slot);
}

bool Object::IsAlive(uint32_t s, uint32_t g) {
  const SlotTable& t = Table();
  return s < t.generations.size() && t.generations[s] == g;
}

}  // namespace ml
