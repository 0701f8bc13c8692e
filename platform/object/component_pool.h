// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstddef>

namespace ml {

// Where components live: blocks of one size class carved in a row from large slabs,
// so components made one after another (a level's behaviours of one class, as the
// frame pass visits them) sit next to one another in memory instead of between their
// objects, names and lists. Freed blocks go back to their class's list for reuse;
// slabs are kept for the program's life. Sizes above the largest class, and every
// size in the sanitizer builds (so they still see each block), use the global heap.
namespace component_pool {
void* Allocate(std::size_t size);
void Release(void* block, std::size_t size);
}  // namespace component_pool

}  // namespace ml
