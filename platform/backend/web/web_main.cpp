// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The web program: starts the engine as the desktop game does (the assets package
// at /assets, the store on the browser's storage) and hands it to the page's loop.
// The page address may carry options, for trying things out and for tests:
//   ?scene=GamePlay   start on this scene of the build list
//   ?seed=7           seed of the random source
//   ?fresh            start with an empty store
//   ?speed=4          engine frames per animation frame (fast-forward, 1..10)
//   ?ratio=1.5        at most this many canvas pixels a CSS pixel (1..4; default the game's cap)
//   ?world=1          at most this many 3D-world pixels a CSS pixel (0.25..4; default the game's)
#include <charconv>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/app_setup.h"
#include "app/options.h"
#include "platform/backend/web/web_app.h"
#include "platform/backend/web/web_page.h"
#include "platform/log/log.h"
#include "platform/object/engine.h"

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes "%XX" and "+" of a query string part.
std::string Unescape(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const int hi = text[i] == '%' && i + 2 < text.size() ? HexValue(text[i + 1]) : -1;
    const int lo = hi >= 0 ? HexValue(text[i + 2]) : -1;
    if (lo >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else {
      out += text[i] == '+' ? ' ' : text[i];
    }
  }
  return out;
}

// The options the page address gives, as command-line arguments for ParseOptions,
// and the web-only speed. Unknown names are logged and left out.
std::vector<std::string> QueryArguments(const std::string& query, ml::WebOptions& web) {
  std::vector<std::string> args;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string part = query.substr(start, end - start);
    start = end + 1;
    if (part.empty()) continue;
    const size_t eq = part.find('=');
    const std::string name = Unescape(part.substr(0, eq));
    const std::string value = eq == std::string::npos ? std::string() : Unescape(part.substr(eq + 1));
    if (name == "scene" || name == "seed") {
      args.push_back("--" + name + "=" + value);
    } else if (name == "fresh") {
      args.push_back("--fresh");
    } else if (name == "speed") {
      int speed = 0;
      const auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), speed);
      if (ec != std::errc() || ptr != value.data() + value.size() || speed < 1 || speed > 10)
        ml::Log::Warning("web: page option speed=\"" + value + "\" is not a whole number from 1 to 10; ignored");
      else
        web.speed = speed;
    } else if (name == "ratio" || name == "world") {
      const double least = name == "ratio" ? 1.0 : 0.25;
      char* end = nullptr;
      const double ratio = std::strtod(value.c_str(), &end);
      if (value.empty() || end != value.c_str() + value.size() || !(ratio >= least && ratio <= 4.0))
        ml::Log::Warning("web: page option " + name + "=\"" + value + "\" is not a number from " +
                         (name == "ratio" ? "1" : "0.25") + " to 4; ignored");
      else
        (name == "ratio" ? web.maxPixelRatio : web.worldPixelRatio) = ratio;
    } else {
      ml::Log::Warning("web: unknown page option \"" + name + "\" ignored (scene, seed, fresh, speed, ratio, world)");
    }
  }
  return args;
}

}  // namespace

int main() {
  ml::WebOptions web;
  const std::vector<std::string> args = QueryArguments(ml::WebQueryString(), web);
  ml::Options options;
  std::string error;
  if (!ml::ParseOptions(args, options, error)) {
    ml::Log::Error("web: page options: " + error + "; starting without them");
    options = ml::Options();
  }
  options.dataDir = ml::WebDataDir;

  // The page's loop runs after main returns, so the engine lives on.
  static ml::Engine engine;
  int status = ml::ExitOk;
  if (!ml::StartEngine(engine, options, error, status)) {
    ml::Log::Error("web: " + error);
    ml_web_message(("The game could not start: " + error).c_str());
    return status;
  }
  return ml::StartWeb(engine, web) ? ml::ExitOk : ml::ExitFailed;
}
