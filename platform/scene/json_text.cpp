// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scene/json_text.h"

#include "platform/util/utf8_text.h"

namespace ml {
namespace {

// Collects the parser's first error without exceptions (the web build has none).
class ErrorSax : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
 public:
  ErrorSax(nlohmann::json& j, std::string& error)
      : nlohmann::detail::json_sax_dom_parser<nlohmann::json>(j, false), error(error) {}
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) {
    error = "malformed JSON at byte " + std::to_string(position) + " near \"" + token.substr(0, 20) + "\": " + ex.what();
    return false;
  }

 private:
  std::string& error;
};

// The byte at which arrays and objects first nest deeper than MaxJsonDepth, or npos.
// The parser keeps its own stack, but whatever walks the value afterwards (dump, copy,
// compare) recurses, so a file nested thousands deep would overflow the stack there.
std::size_t TooDeepAt(const std::string& text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > MaxJsonDepth) return i;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::string::npos;
}

}  // namespace

bool ParseJsonText(const std::string& text, nlohmann::json& out, std::string& error) {
  out = nlohmann::json();
  if (const std::size_t at = TooDeepAt(text); at != std::string::npos) {
    error = "JSON at byte " + std::to_string(at) + " nests arrays and objects more than " +
            std::to_string(MaxJsonDepth) + " deep";
    return false;
  }
  std::string err;
  ErrorSax sax(out, err);
  const bool ok = nlohmann::json::sax_parse(text, &sax, nlohmann::json::input_format_t::json, true, true);
  if (!ok || !err.empty()) {
    // The parser quotes the bytes it stopped at, which may end mid-character.
    error = err.empty() ? "malformed JSON" : EscapeInvalidUtf8(err);
    out = nlohmann::json();
    return false;
  }
  return true;
}

}  // namespace ml
