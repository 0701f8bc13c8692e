// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <limits>

namespace ml {
namespace {

// Accepts text only when the whole of it is a number within the inclusive range: "12px" stops
// before the end and fails, and a number too large for long long sets ec. The value may already be
// in out when the range test fails, so callers must use it only on true.
bool ParseInt(const std::string& text, long long least, long long most, long long& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty() && out >= least && out <= most;
}

// strtod also reads forms such as "1e3", "inf" and "nan"; isfinite turns the last two away and 1e6
// is the longest time taken. Comparing end with the end of the text rejects trailing characters,
// as in "5s", and text with no number at all.
bool ParseSeconds(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out) && out >= 0.0 && out <= 1e6;
}

// Covers the full unsigned 64-bit range, which ParseInt's long long could not hold. from_chars
// accepts no minus sign for an unsigned type, so "-1" fails instead of wrapping to a huge seed.
bool ParseSeed(const std::string& text, uint64_t& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

// One flag: whether it takes a value, and what to do with it.
struct Flag {
  const char* name;
  // Tells ParseOptions whether to consume the next argument, and whether a value after "=" is
  // allowed.
  bool takesValue;
  // Writes the value into the options, or returns false with the reason in error. The reason
  // leaves out the flag's name, which ParseOptions puts in front.
  std::function<bool(Options&, const std::string& value, std::string& error)> apply;
};

// The table behind ParseOptions. The three helpers below build the common kinds of flag from a
// pointer to the Options member they set; flags with rules of their own carry a lambda in the
// table. The help text in Usage is written by hand, so a new flag has to be added there too.
std::vector<Flag> Flags() {
  // The value is ignored, since ParseOptions has already refused one for a flag that takes none.
  auto boolean = [](bool Options::*member) {
    return [member](Options& o, const std::string&, std::string&) {
      o.*member = true;
      return true;
    };
  };
  auto text = [](std::string Options::*member, const char* what) {
    return [member, what](Options& o, const std::string& v, std::string& error) {
      // An empty string in Options means the flag was not given, so "--script=" must be an error
      // here; otherwise it would pass as if the flag were absent.
      if (v.empty()) {
        error = std::string("expected ") + what;
        return false;
      }
      o.*member = v;
      return true;
    };
  };
  // The limits must fit an int, because the parsed long long is narrowed to one below; the largest
  // used in the table is 16384.
  auto integer = [](int Options::*member, long long least, long long most) {
    return [member, least, most](Options& o, const std::string& v, std::string& error) {
      long long n = 0;
      if (!ParseInt(v, least, most, n)) {
        error = "expected a whole number from " + std::to_string(least) + " to " + std::to_string(most) + ", got \"" +
                v + "\"";
        return false;
      }
      o.*member = static_cast<int>(n);
      return true;
    };
  };
  return {
      {"--help", false, boolean(&Options::help)},
      {"--windowed", false, boolean(&Options::windowed)},
      {"--fullscreen", false, boolean(&Options::fullscreen)},
      {"--width", true, integer(&Options::width, 1, 16384)},
      {"--height", true, integer(&Options::height, 1, 16384)},
      {"--assets", true, text(&Options::assetsDir, "a folder")},
      {"--data-dir", true, text(&Options::dataDir, "a folder")},
      {"--scene", true, text(&Options::scene, "a scene name")},
      {"--headless", false, boolean(&Options::headless)},
      {"--script", true, text(&Options::script, "a script file")},
      {"--autoplay", false, boolean(&Options::autoplay)},
      {"--levels", true, integer(&Options::levels, 1, 1000)},
      {"--policy", true,
       [](Options& o, const std::string& v, std::string& error) {
         // The policy stays a string in Options, so this is where a misspelt one is caught.
         if (v == "cautious" || v == "held" || v == "random") {
           o.policy = v;
           return true;
         }
         error = "expected cautious, held or random, got \"" + v + "\"";
         return false;
       }},
      {"--screenshot", true, text(&Options::screenshot, "an image file")},
      {"--after", true,
       [](Options& o, const std::string& v, std::string& error) {
         // Negative times are refused, which keeps values below 0 free to mean that --after was
         // not given.
         if (ParseSeconds(v, o.afterSeconds)) return true;
         error = "expected a number of seconds, 0 or more, got \"" + v + "\"";
         return false;
       }},
      {"--validate", false, boolean(&Options::validate)},
      {"--seed", true,
       [](Options& o, const std::string& v, std::string& error) {
         if (ParseSeed(v, o.seed)) return true;
         error = "expected a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                 ", got \"" + v + "\"";
         return false;
       }},
      {"--fresh", false, boolean(&Options::fresh)},
      {"--bench", false, boolean(&Options::bench)},
      {"--layout-check", true, text(&Options::layoutCheck, "a states file")},
      {"--state", true, text(&Options::layoutState, "a state's name")},
      {"--contrast-probe", true, text(&Options::contrastProbe, "a states file")},
      {"--text-size", true, integer(&Options::textSize, 0, 3)},
  };
}

// Combinations that cannot mean anything.
bool CheckCombination(Options& o, std::string& error) {
  // A script runs headless unless it is to end in a screenshot, which needs the window.
  if (!o.script.empty() && o.screenshot.empty()) o.headless = true;
  if (o.windowed && o.fullscreen) {
    error = "--windowed and --fullscreen exclude each other";
    return false;
  }
  // The line above has already set headless for a script without a screenshot, so "--script FILE
  // --windowed" is refused here as well.
  if (o.headless && (o.windowed || o.fullscreen)) {
    error = "--headless and --script run without a window; drop --windowed or --fullscreen";
    return false;
  }
  // A script that ends in a screenshot is one mode, not two. The sum below then counts only the
  // script: --script with --screenshot gives 1 and passes, and adding --autoplay gives 2 and
  // fails.
  const bool scriptShot = !o.script.empty() && !o.screenshot.empty();
  // --headless and the window flags are left out of the count, since they say how to run and may
  // go along with a mode, as in --autoplay --headless.
  const int modes = (o.script.empty() ? 0 : 1) + (o.screenshot.empty() || scriptShot ? 0 : 1) + (o.autoplay ? 1 : 0) +
                    (o.validate ? 1 : 0) + (o.layoutCheck.empty() ? 0 : 1) + (o.contrastProbe.empty() ? 0 : 1);
  if (modes > 1) {
    error = "choose one of --script, --screenshot, --autoplay and --validate (--script may end in a --screenshot), or "
            "--layout-check or --contrast-probe alone";
    return false;
  }
  if (!o.layoutState.empty() && o.layoutCheck.empty() && o.contrastProbe.empty()) {
    error = "--state goes with --layout-check or --contrast-probe";
    return false;
  }
  // Here headless can only come from --headless itself, because the rule at the top skips scripts
  // with a screenshot. When both flags are present, the message names --headless first.
  if (scriptShot && (o.headless || o.afterSeconds >= 0.0)) {
    error = "--script with --screenshot runs in the window and takes the picture when the script ends; drop " +
            std::string(o.headless ? "--headless" : "--after");
    return false;
  }
  // The test is for 0 or more, so "--after 0" counts as given.
  if (o.afterSeconds >= 0.0 && o.screenshot.empty() && !o.headless) {
    error = "--after goes with --screenshot (or --headless)";
    return false;
  }
  if (o.bench && o.screenshot.empty()) {
    error = "--bench goes with --screenshot";
    return false;
  }
  // Any given --levels is at least 1 by its range in the table, so 0 reliably means it was left
  // out.
  if (o.levels > 0 && !o.autoplay) {
    error = "--levels goes with --autoplay";
    return false;
  }
  if (!o.policy.empty() && !o.autoplay) {
    error = "--policy goes with --autoplay";
    return false;
  }
  return true;
}

}  // namespace

// Reads the arguments from left to right and stops at the first error, leaving out partly filled,
// so callers should use it only on true. When a flag is repeated, the last value wins.
// Combinations are judged after all flags are read, so the order of the flags does not affect
// them.
bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  out = Options();
  const std::vector<Flag> flags = Flags();
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    // Keeps "--scene=", an empty value that apply will refuse, apart from "--scene", which takes
    // the next argument.
    bool inlineValue = false;
    if (name.rfind("--", 0) == 0) {
      // Splits at the first "=" only, so a value may contain more of them: "--data-dir=a=b" gives
      // the value "a=b".
      const size_t eq = name.find('=');
      if (eq != std::string::npos) {
        value = name.substr(eq + 1);
        name = name.substr(0, eq);
        inlineValue = true;
      }
    }
    // Points into flags, which is const and outlives the loop, so the pointer stays valid.
    const Flag* flag = nullptr;
    for (const Flag& f : flags)
      if (name == f.name) flag = &f;
    if (!flag) {
      error = name.rfind("-", 0) == 0 ? "unknown option \"" + name + "\"" : "unexpected argument \"" + name + "\"";
      return false;
    }
    if (!flag->takesValue && inlineValue) {
      error = name + " takes no value";
      return false;
    }
    if (flag->takesValue && !inlineValue) {
      if (i + 1 >= args.size()) {
        error = name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like, so "--width -5" reaches the range check
      // and gets its message. Advancing i keeps the value from being read as a flag.
      value = args[++i];
    }
    std::string why;
    if (!flag->apply(out, value, why)) {
      error = name + ": " + why;
      return false;
    }
  }
  return CheckCombination(out, error);
}

// The order of the tests decides, because several fields can be set at once. Screenshot comes
// before Script since a scripted screenshot sets both, and Script and Autoplay come before
// Headless since a lone script turns headless on and autoplay may be combined with it. Help wins
// over everything, but main asks for the mode only after ParseOptions has accepted the
// combination.
Mode ModeOf(const Options& o) {
  if (o.help) return Mode::Help;
  if (o.validate) return Mode::Validate;
  if (!o.layoutCheck.empty()) return Mode::LayoutCheck;
  if (!o.contrastProbe.empty()) return Mode::ContrastProbe;
  if (!o.screenshot.empty()) return Mode::Screenshot;  // with or without a script
  if (!o.script.empty()) return Mode::Script;
  if (o.autoplay) return Mode::Autoplay;
  if (o.headless) return Mode::Headless;
  return Mode::Window;
}

// The text ends with its own newline, so main prints it as it is: on standard output for --help,
// and on standard error after a parse error.
std::string Usage() {
  return R"(usage: mainline [options]

Starts the game in a window on the start scene (build index 0).

  --windowed            play in a window (the default)
  --fullscreen          play full screen
  --width N, --height N window size in pixels (also the screen size headless)
  --assets DIR          the assets folder (default: $MAINLINE_ASSETS, else the source tree's assets/)
  --data-dir DIR        where the stored settings live (default: $XDG_DATA_HOME/mainline)
  --fresh               start with an empty store (tests); without --data-dir the
                        store then stays in memory, so saved progress is untouched
  --scene NAME          start on this scene of the build list instead of build index 0
  --seed N              seed of the random source (default 1)
  --headless            run without window or sound, in steps of 1/60 s as fast as
                        the machine goes, until the game quits or --after SECONDS
                        (default 10) have been stepped
  --script FILE         run a scenario script headless (see README.md); exit status
                        0 when it passes, 1 when it fails
  --autoplay            let the game drive itself through levels; --levels N of them;
                        --policy cautious (ease off when a crossing's lights warn),
                        held (never let go) or random (one 1 to 3 s release in a
                        level's first 40 s, drawn from --seed)
  --screenshot FILE     write a PNG of the screen --after SECONDS, then quit; with
                        --script FILE, of the last frame when the script ends (the
                        script runs in the window at full speed; only that frame is
                        drawn)
  --bench               with --screenshot: draw every frame (a script's too) and
                        report the CPU time per frame against the 16.7 ms budget
  --validate            load every scene and template of the build and report errors
  --layout-check FILE   reach each state of FILE (tests/layout/states.json) with its
                        script and check its screens' layout at every phone, tablet
                        and desktop shape; prints a table, exit status 1 on a fault;
                        --state NAME checks one state
  --contrast-probe FILE reach each state of FILE (tests/contrast/chapters.json) in the
                        window and measure the contrast of every label and ring of
                        the screen against what is drawn behind it, there and over
                        a white and a black world; exit status 1 below 4.5:1;
                        --state NAME probes one state
  --text-size N         start with the player's text size N (0 normal .. 3 largest),
                        stored as the options panel would (the layout check at the
                        largest size: --layout-check FILE --text-size 3)
  --help                this text

An unknown option or a bad value prints this text and exits with status 2.
)";
}

}  // namespace ml
