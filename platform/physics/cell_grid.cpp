// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/physics/cell_grid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace ml {
// The table keeps its size: the ids put back after a clear need as many cells again.
void CellGrid::Clear() {
  // Slots and overflow go together: a slot's `more` is an index into `overflow`, so one kept past
  // the clear would point at no list.
  std::fill(slots.begin(), slots.end(), Slot{});
  overflow.clear();
  std::fill(made.begin(), made.end(), 0);
  used = 0;
}

void CellGrid::Grow() {
  std::vector<Slot> old;
  old.swap(slots);
  const size_t size = old.empty() ? 1024 : old.size() * 2;
  slots.assign(size, Slot{});
  // Home takes the hash's top bits, so the size must stay a power of two: 1024 slots give shift
  // 54.
  shift = 64 - std::countr_zero(size);
  const size_t mask = size - 1;
  for (const Slot& s : old) {
    if (s.key == Free) continue;
    size_t i = Home(s.key);
    while (slots[i].key != Free) i = (i + 1) & mask;
    // The slot moves whole; its `more` still fits because the overflow lists stay put.
    slots[i] = s;
  }
}

CellGrid::Slot& CellGrid::Make(uint64_t key) {
  // At most half the slots fill (the 513th cell grows 1024 to 2048), so every probe meets a free
  // one and ends. Growing moves slots, so it comes before the search.
  if ((used + 1) * 2 > slots.size()) Grow();
  const size_t mask = slots.size() - 1;
  size_t i = Home(key);
  while (slots[i].key != key && slots[i].key != Free) i = (i + 1) & mask;
  Slot& s = slots[i];
  if (s.key == Free) {
    s.key = key;
    ++used;
    // Without this bit ForEach would skip the cell.
    const size_t bit = MadeBit(key);
    made[bit >> 6] |= uint64_t{1} << (bit & 63);
  }
  return s;
}

void CellGrid::InsertAt(uint32_t id, int32_t x, int32_t z) {
  Slot& s = Make(Key(x, z));
  if (s.count < InPlace) {
    s.ids[s.count++] = id;
    return;
  }
  // A cell that shrank back to four ids keeps its list and reuses it here.
  if (s.count == InPlace && s.more == 0) {
    // Overflow list 0 is never handed out, so 0 can mean none.
    if (overflow.empty()) overflow.emplace_back();
    s.more = static_cast<uint32_t>(overflow.size());
    overflow.emplace_back();
  }
  overflow[s.more].push_back(id);
  ++s.count;
}

// An emptied slot keeps its key, since freeing it would cut the probe runs that pass over it.
void CellGrid::EraseAt(uint32_t id, int32_t x, int32_t z) {
  Slot* s = const_cast<Slot*>(Find(Key(x, z)));
  if (!s || s->count == 0) return;
  // The last id takes the place of the one that goes.
  uint32_t* place = nullptr;
  const uint32_t inPlace = std::min(s->count, InPlace);
  for (uint32_t i = 0; i < inPlace && !place; ++i)
    if (s->ids[i] == id) place = &s->ids[i];
  std::vector<uint32_t>* more = s->count > InPlace ? &overflow[s->more] : nullptr;
  if (!place && more) {
    auto at = std::find(more->begin(), more->end(), id);
    if (at != more->end()) place = &*at;
  }
  if (!place) return;
  // With 1 2 3 4 in place and 5 6 in the list, erasing 2 gives 1 6 3 4 and 5: the places in the
  // slot stay full while the list holds any.
  if (more) {
    *place = more->back();
    more->pop_back();
  } else {
    *place = s->ids[s->count - 1];
  }
  --s->count;
}

void CellGrid::Insert(uint32_t id, const Range& range) {
  for (int32_t x = range.x0; x <= range.x1; ++x)
    for (int32_t z = range.z0; z <= range.z1; ++z) InsertAt(id, x, z);
}

void CellGrid::Erase(uint32_t id, const Range& range) {
  for (int32_t x = range.x0; x <= range.x1; ++x)
    for (int32_t z = range.z0; z <= range.z1; ++z) EraseAt(id, x, z);
}

// Cells in both ranges are left alone, so `from` must be the range the id was put in with.
void CellGrid::Move(uint32_t id, const Range& from, const Range& to) {
  for (int32_t x = from.x0; x <= from.x1; ++x)
    for (int32_t z = from.z0; z <= from.z1; ++z)
      if (!to.Holds(x, z)) EraseAt(id, x, z);
  for (int32_t x = to.x0; x <= to.x1; ++x)
    for (int32_t z = to.z0; z <= to.z1; ++z)
      if (!from.Holds(x, z)) InsertAt(id, x, z);
}

}  // namespace ml
