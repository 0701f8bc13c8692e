// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/util/palette.h"

#include "platform/scene/json_text.h"

namespace ml {

namespace {

// Turns a JSON file of hex colours into named sets of role colours and answers which colour a role
// has in the set in use. Load builds a local map and moves it into `sets` only when the whole file
// is good; Use then picks a set, and Paint asks Find for the override. `version` moves on each
// successful Load and each real change of set. Pointers from Find point into `sets` and dangle
// after the next successful Load.
int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool Palette::ParseHex(const std::string& text, glm::vec4& out) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
  // Alpha stays 1 for the six-digit form. Filling a local keeps `out` untouched when a later digit
  // is bad.
  glm::vec4 c(1.0f);
  for (size_t i = 1; i + 1 < text.size(); i += 2) {
    const int hi = Hex(text[i]), lo = Hex(text[i + 1]);
    if (hi < 0 || lo < 0) return false;
    // The pairs start at i = 1, 3, 5, 7, so i / 2 gives components 0 to 3; "f4" becomes (15 * 16 +
    // 4) / 255, about 0.957.
    c[static_cast<int>(i / 2)] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  out = c;
  return true;
}

bool Palette::Load(const std::string& text, const std::string& file, std::string& error) {
  nlohmann::json doc;
  if (!ParseJsonText(text, doc, error)) {
    error = file + ": " + error;
    return false;
  }
  auto fail = [&](const std::string& path, const std::string& why) {
    error = file + ": " + path + ": " + why;
    return false;
  };
  if (!doc.is_object()) return fail("/", "expected an object");
  std::string baseName = "default";
  if (doc.contains("base")) {
    if (!doc["base"].is_string()) return fail("/base", "expected the name of a set");
    baseName = doc["base"].get<std::string>();
  }
  if (!doc.contains("sets") || !doc["sets"].is_object()) return fail("/sets", "expected an object of colour sets");
  std::map<std::string, std::map<std::string, glm::vec4>> loaded;
  for (const auto& [name, set] : doc["sets"].items()) {
    if (!set.is_object()) return fail("/sets/" + name, "expected an object of role colours");
    auto& roles = loaded[name];
    for (const auto& [role, value] : set.items()) {
      glm::vec4 c;
      if (!value.is_string() || !ParseHex(value.get<std::string>(), c))
        return fail("/sets/" + name + "/" + role, "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
      roles[role] = c;
    }
  }
  if (!loaded.count(baseName)) return fail("/base", "no set named \"" + baseName + "\"");
  sets = std::move(loaded);
  // A load goes back to the base set, so a caller wanting another must call Use again afterwards.
  base = active = baseName;
  ++version;
  return true;
}

bool Palette::Use(const std::string& name) {
  if (!sets.count(name)) return false;
  if (name != active) {
    active = name;
    ++version;
  }
  return true;
}

const glm::vec4* Palette::Find(const std::string& role) const {
  // The base set's own entries are skipped even when they exist; the two-name Find still returns
  // them.
  if (active == base) return nullptr;
  return Find(active, role);
}

glm::vec4 Palette::Paint(const std::string& role, const glm::vec4& authored) const {
  const glm::vec4* c = Find(role);
  return c ? glm::vec4(glm::vec3(*c), authored.w) : authored;
}

const glm::vec4* Palette::Find(const std::string& name, const std::string& role) const {
  auto set = sets.find(name);
  if (set == sets.end()) return nullptr;
  auto it = set->second.find(role);
  return it == set->second.end() ? nullptr : &it->second;
}

std::vector<std::string> Palette::SetNames() const {
  std::vector<std::string> names;
  for (const auto& [name, roles] : sets) names.push_back(name);
  return names;
}

}  // namespace ml
