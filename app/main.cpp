// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include <cstdio>

int main() {
  std::puts("mainline");
  return 0;
}
