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

}  // namespace ml
