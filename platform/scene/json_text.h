// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace ml {

// Deepest nesting of arrays and objects accepted in data files; the game's deepest
// file nests 18.
constexpr int MaxJsonDepth = 256;

// Parses JSON text without throwing; on failure `error` says where (byte offset and
// the parser's reason). Include only in the few files that parse data.
bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error);

// The compact JSON text of `value`. Bytes of strings that are not valid UTF-8 come
// out as U+FFFD instead of stopping the program (the library's default throws,
// and nothing catches it), so values holding outside text are always printable.
template <class Json>
std::string DumpJson(const Json& value) {
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace ml
