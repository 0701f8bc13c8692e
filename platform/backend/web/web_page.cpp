// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/backend/web/web_page.h"

#include <vector>

extern "C" int ml_web_query_string(char* buffer, int size);

namespace ml {

std::string WebQueryString() {
  // A first try with room for most addresses, then one with the size it needs.
  std::vector<char> buffer(512);
  int length = ml_web_query_string(buffer.data(), static_cast<int>(buffer.size()));
  if (length >= static_cast<int>(buffer.size())) {
    buffer.resize(static_cast<size_t>(length) + 1);
    length = ml_web_query_string(buffer.data(), static_cast<int>(buffer.size()));
  }
  return std::string(buffer.data(), static_cast<size_t>(length < 0 ? 0 : length));
}

}  // namespace ml
