// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <string_view>

namespace ml {

// `text` with every byte that is not part of a well-formed UTF-8 sequence written
// as "\xNN", so that messages quoting outside text (a script cut mid-character, a
// binary file) can always be printed and put into JSON. Valid text is unchanged.
std::string EscapeInvalidUtf8(std::string_view text);

}  // namespace ml
