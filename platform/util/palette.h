// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace ml {

// Named colour roles ("boost", "danger", ...) in named sets. The base set is the
// look as authored: while it is in use every tagged object keeps the colour its
// scene gives it. Another set gives each role it names one colour. Loaded from a
// data file:
//   {"base": "default", "sets": {"default": {"boost": "#f4a261"}, "colourSafe": {"boost": "#e69f00"}}}
class Palette {
 public:
  // Replaces what was loaded; on an error (named with `file` and the JSON path)
  // nothing changes and the base set stays in use.
  bool Load(const std::string& text, const std::string& file, std::string& error);
  bool Loaded() const { return !sets.empty(); }

  // Switches to the set `name`; false, keeping the set in use, when there is none.
  bool Use(const std::string& name);
  const std::string& Active() const { return active; }
  const std::string& Base() const { return base; }
  // Counts every switch to another set (tagged objects repaint when it moves).
  uint32_t Version() const { return version; }

  // The colour of `role` in the set in use; null in the base set, or where the set
  // does not name the role (the authored colour then stands).
  const glm::vec4* Find(const std::string& role) const;
  // `authored` painted in the colour of `role` in the set in use, keeping its alpha;
  // `authored` itself where Find gives null.
  glm::vec4 Paint(const std::string& role, const glm::vec4& authored) const;
  // The colour of `role` in the set `name`, base set included; null if absent.
  const glm::vec4* Find(const std::string& name, const std::string& role) const;
  std::vector<std::string> SetNames() const;

  // "#rrggbb" or "#rrggbbaa"; false for anything else.
  static bool ParseHex(const std::string& text, glm::vec4& out);

 private:
  std::map<std::string, std::map<std::string, glm::vec4>> sets;
  std::string base = "default";
  std::string active = "default";
  uint32_t version = 0;
};

}  // namespace ml
