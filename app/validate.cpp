// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// The content check (--validate). The loader already rejects malformed data with
// the file and JSON path; this adds what the game's behaviours take for granted in
// their scenes and never check at run time. The checks read the built components
// through the reflection, by class and field name, so that they need none of the
// game's class headers and a class that is not registered simply is not checked.
#include "app/validate.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>

#include <nlohmann/json.hpp>

#include "app/app_setup.h"
#include "app/modes.h"
#include "app/options.h"
#include "core/player_bank.h"
#include "game/register_game_types.h"
#include "platform/engine_setup.h"
#include "platform/object/engine.h"
#include "platform/reflect/type_registry.h"
#include "platform/scene/object_template.h"

namespace ml {

using nlohmann::json;

namespace {

// What the scenes must supply.
constexpr size_t LevelEntries = 21;  // levels 0 (the trial) to 20, indexed by level number
constexpr size_t PickPoints = 9;     // boarding riders' traffic points a picking stop wakes
constexpr size_t DropPoints = 5;     // get-off riders' traffic points a dropping stop wakes
constexpr size_t MusicTracks = 4;    // the gameplay music draws one of the first four

// The story panels of the story screen and the sequence each one's StoryMode plays.
struct StoryPanel {
  const char* field;
  int storySeq;
  const char* when;
};
constexpr StoryPanel StoryPanels[] = {
    {"levelZero", 1, "before the trial level"},  {"levelOne", 2, "before level 1"},
    {"levelSix", 3, "before level 6"},           {"levelEleven", 4, "before level 11"},
    {"levelSixteen", 5, "before level 16"},
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// The checks on one built file (a scene or a template clone).
class TreeChecks {
 public:
  TreeChecks(std::string file, const BuiltTree& tree, std::vector<std::string>& problems)
      : file(std::move(file)), tree(tree), problems(problems) {
    for (const auto& o : tree.objects) byPath.emplace(o->Path(), o.get());
  }

  void Run() {
    CheckTrafficColliders();
    CheckLevelSetup();
    CheckTrafficPoints();
    CheckStops();
    CheckStoryPanels();
    CheckGameplayMusic();
  }

 private:
  void Report(const SceneObject& where, const std::string& what) {
    problems.push_back(file + ": " + where.Path() + ": " + what);
  }

  static const TypeInfo* Type(const char* name) { return TypeRegistry::Get().Find(name); }

  static const Component* ComponentOf(const SceneObject& o, const TypeInfo* type) {
    if (!type) return nullptr;
    for (const auto& c : o.Components())
      if (c->Type().IsA(*type)) return c.get();
    return nullptr;
  }

  std::vector<const Component*> ComponentsOf(const char* typeName) const {
    std::vector<const Component*> out;
    const TypeInfo* type = Type(typeName);
    if (!type) return out;
    for (const auto& o : tree.objects)
      for (const auto& c : o->Components())
        if (c->Type().IsA(*type)) out.push_back(c.get());
    return out;
  }

  // A declared field's value as JSON; nothing when the class has no such field.
  static std::optional<json> Field(const Component& c, const char* name) {
    const FieldInfo* f = c.Type().FindField(name);
    if (!f || !f->save) return std::nullopt;
    json j = json::parse(f->save(c), nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
  }

  // The object a saved reference names ("/Levels/Level3"), or null when unset.
  const SceneObject* Lookup(const json& ref) const {
    if (!ref.is_string()) return nullptr;
    auto it = byPath.find(ref.get<std::string>());
    return it == byPath.end() ? nullptr : it->second;
  }

  // Every collider tagged "Traffic" is a vehicle's collision object: the train
  // plays the vehicle's crash through its TrafficVeh and removes the parent (the
  // vehicle's root) on revive.
  void CheckTrafficColliders() {
    const TypeInfo* collider = Type("Collider");
    const TypeInfo* vehicle = Type("TrafficVeh");
    if (!collider) return;
    for (const auto& o : tree.objects) {
      if (o->tag != "Traffic" || !ComponentOf(*o, collider)) continue;
      if (vehicle && !ComponentOf(*o, vehicle))
        Report(*o, "a collider tagged \"Traffic\" without TrafficVeh: the train cannot play this vehicle's crash");
      if (!o->Parent())
        Report(*o, "a collider tagged \"Traffic\" without a parent: the train removes the parent, the vehicle's root, "
                   "on revive");
    }
  }

  // A path found by its object's name must carry a Path and be the only Path
  // object of that name, or the registry may hand out another one.
  void CheckNamedPath(const SceneObject& where, const std::string& what, const SceneObject& target) {
    const TypeInfo* pathType = Type("Path");
    if (!pathType) return;
    if (!ComponentOf(target, pathType)) {
      Report(where, what + ": " + Quoted(target.Path()) + " carries no Path");
      return;
    }
    std::vector<std::string> same;
    for (const auto& o : tree.objects)
      if (o->name == target.name && ComponentOf(*o, pathType)) same.push_back(Quoted(o->Path()));
    if (same.size() < 2) return;
    std::string list;
    for (const std::string& s : same) list += (list.empty() ? "" : ", ") + s;
    Report(where, what + ": paths are found by name, and " + std::to_string(same.size()) + " Path objects are named " +
                      Quoted(target.name) + " (" + list + ")");
  }

  // LevelManager indexes levels, spawnLocation and path by the level number, 0 to 20.
  void CheckLevelSetup() {
    for (const Component* c : ComponentsOf("LevelManager")) {
      const SceneObject& where = c->Owner();
      for (const char* name : {"levels", "spawnLocation", "path"}) {
        const std::optional<json> value = Field(*c, name);
        if (!value || !value->is_array()) continue;
        const std::string field = "LevelManager." + std::string(name);
        if (value->size() != LevelEntries)
          Report(where, field + " has " + std::to_string(value->size()) + " entries; the levels 0 to 20 need " +
                            std::to_string(LevelEntries));
        for (size_t i = 0; i < value->size(); ++i) {
          const std::string entry = field + "[" + std::to_string(i) + "]";
          const json& ref = (*value)[i];
          if (!ref.is_string()) {
            Report(where, entry + " is unset: level " + std::to_string(i) + " cannot be played");
            continue;
          }
          if (std::string(name) != "path") continue;
          if (const SceneObject* target = Lookup(ref)) CheckNamedPath(where, entry, *target);
        }
      }
    }
  }

  // A traffic point puts its vehicles on the path registered under its own object's name.
  void CheckTrafficPoints() {
    for (const Component* c : ComponentsOf("TrafficManager"))
      CheckNamedPath(c->Owner(), "TrafficManager on its own object", c->Owner());
  }

  // A picking stop wakes trf[0..8], a dropping one trfdropper[0..4].
  void CheckStops() {
    struct Use {
      const char* flag;
      const char* field;
      size_t count;
      const char* what;
    };
    const Use uses[] = {{"ispick", "trf", PickPoints, "a stop that picks"},
                        {"isdrop", "trfdropper", DropPoints, "a stop that drops"}};
    for (const Component* c : ComponentsOf("PickDropManager")) {
      for (const Use& u : uses) {
        const std::optional<json> flag = Field(*c, u.flag);
        const std::optional<json> points = Field(*c, u.field);
        if (!flag || !flag->is_boolean() || !flag->get<bool>() || !points || !points->is_array()) continue;
        const std::string field = "PickDropManager." + std::string(u.field);
        if (points->size() < u.count) {
          Report(c->Owner(), field + " has " + std::to_string(points->size()) + " traffic points; " + u.what +
                                 " uses " + std::to_string(u.count));
        }
        for (size_t i = 0; i < std::min(points->size(), u.count); ++i)
          if (!(*points)[i].is_string())
            Report(c->Owner(), field + "[" + std::to_string(i) + "] is unset; " + u.what + " uses it");
      }
    }
  }

  // Each story panel of the story screen holds one StoryMode playing its own story.
  void CheckStoryPanels() {
    const TypeInfo* storyMode = Type("StoryMode");
    for (const Component* c : ComponentsOf("StoryScreen")) {
      const SceneObject& where = c->Owner();
      if (const std::optional<json> loading = Field(*c, "loadingScreen"); loading && !loading->is_string())
        Report(where, "StoryScreen.loadingScreen is unset: the levels without a story would show nothing");
      for (const StoryPanel& p : StoryPanels) {
        const std::optional<json> ref = Field(*c, p.field);
        if (!ref) continue;
        const std::string field = "StoryScreen." + std::string(p.field);
        const SceneObject* panel = Lookup(*ref);
        if (!panel) {
          Report(where, field + " is unset: the story " + p.when + " is never told");
          continue;
        }
        if (!storyMode) continue;
        std::vector<const Component*> modes;
        CollectInTree(*panel, storyMode, modes);
        if (modes.empty()) {
          Report(where, field + ": the panel " + Quoted(panel->Path()) + " holds no StoryMode");
          continue;
        }
        if (modes.size() > 1)
          Report(where, field + ": the panel " + Quoted(panel->Path()) + " holds " + std::to_string(modes.size()) +
                            " StoryModes; a panel plays one story");
        for (const Component* m : modes) {
          const std::optional<json> seq = Field(*m, "storySeq");
          if (!seq || !seq->is_number_integer() || seq->get<int>() == p.storySeq) continue;
          Report(where, field + ": the StoryMode on " + Quoted(m->Owner().Path()) + " has storySeq " + seq->dump() +
                            "; the story " + p.when + " is storySeq " + std::to_string(p.storySeq));
        }
      }
    }
  }

  static void CollectInTree(const SceneObject& o, const TypeInfo* type, std::vector<const Component*>& out) {
    for (const auto& c : o.Components())
      if (c->Type().IsA(*type)) out.push_back(c.get());
    for (const SceneObject* child : o.Children()) CollectInTree(*child, type, out);
  }

  // The gameplay music draws one of the first four tracks.
  void CheckGameplayMusic() {
    for (const Component* c : ComponentsOf("GamePlayMusicHandler")) {
      const std::optional<json> clips = Field(*c, "adClips");
      if (!clips || !clips->is_array()) continue;
      if (clips->size() < MusicTracks)
        Report(c->Owner(), "GamePlayMusicHandler.adClips has " + std::to_string(clips->size()) +
                               " clips; the gameplay music draws one of " + std::to_string(MusicTracks));
      for (size_t i = 0; i < std::min(clips->size(), MusicTracks); ++i)
        if (!(*clips)[i].is_string())
          Report(c->Owner(), "GamePlayMusicHandler.adClips[" + std::to_string(i) + "] is unset");
    }
  }

  std::string file;
  const BuiltTree& tree;
  std::vector<std::string>& problems;
  std::multimap<std::string, const SceneObject*> byPath;
};

// Template files under templates/, sorted, as paths relative to the assets folder.
std::vector<std::string> TemplateFiles(const std::string& assetsDir) {
  namespace fs = std::filesystem;
  std::vector<std::string> out;
  const fs::path root = fs::path(assetsDir) / "templates";
  std::error_code ec;
  if (!fs::is_directory(root, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_regular_file(ec) && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), assetsDir, ec).generic_string());
  }
  std::sort(out.begin(), out.end());
  return out;
}

// The template loader reports a template's own errors under the file again
// ("t.json: /: t.json: /children/0: ..."); the inner line says it all.
std::string WithoutRepeatedFile(const std::string& line, const std::string& file) {
  const std::string repeated = file + ": /: " + file + ": ";
  return line.rfind(repeated, 0) == 0 ? line.substr(file.size() + 5) : line;
}

void CheckScene(Engine& engine, const std::string& name, ValidationReport& report) {
  const std::string file = "scenes/" + name + ".json";
  ++report.scenes;
  if (!engine.assets.Exists(file)) {
    report.problems.push_back(file + ": /: the build list names the scene " + Quoted(name) +
                              " but its file is not in the assets folder");
    return;
  }
  BuiltTree tree;
  std::vector<std::string> errors;
  if (!BuildSceneTree(engine.assets, file, tree, errors)) {
    report.problems.insert(report.problems.end(), errors.begin(), errors.end());
    return;
  }
  TreeChecks(file, tree, report.problems).Run();
}

void CheckTemplate(Engine& engine, const std::string& file, ValidationReport& report) {
  ++report.templates;
  std::string error;
  const ObjectTemplate* t = engine.assets.Load<ObjectTemplate>(file, error);
  if (!t) {
    report.problems.push_back(error.rfind(file, 0) == 0 ? error : file + ": /: " + error);
    return;
  }
  BuiltTree tree;
  std::vector<std::string> errors;
  if (!BuildTemplateTree(engine.assets, *t, tree, errors)) {
    for (const std::string& e : errors) report.problems.push_back(WithoutRepeatedFile(e, file));
    return;
  }
  TreeChecks(file, tree, report.problems).Run();
}

// Keeps the first of identical lines (a broken template shows up once per user).
void RemoveRepeats(std::vector<std::string>& lines) {
  std::set<std::string> seen;
  std::vector<std::string> out;
  for (std::string& l : lines)
    if (seen.insert(l).second) out.push_back(std::move(l));
  lines = std::move(out);
}

}  // namespace

std::string ValidationReport::Summary() const {
  const std::string checked = "checked " + std::to_string(scenes) + (scenes == 1 ? " scene, " : " scenes, ") +
                              std::to_string(templates) + (templates == 1 ? " template" : " templates") +
                              " and the train catalogue";
  if (problems.empty()) return "validate: no problems; " + checked;
  std::set<std::string> files;
  for (const std::string& p : problems) files.insert(p.substr(0, p.find(": ")));
  return "validate: " + std::to_string(problems.size()) + (problems.size() == 1 ? " problem in " : " problems in ") +
         std::to_string(files.size()) + (files.size() == 1 ? " file; " : " files; ") + checked;
}

ValidationReport ValidateAssets(const std::string& assetsDir) {
  ValidationReport report;
  Engine engine;
  EngineConfig config;
  config.assetsDir = assetsDir;  // the store stays in memory: no saved progress is read or written
  std::string error;
  const bool buildListRead = SetUpEngine(engine, config, error);
  RegisterGameTypes();  // after the engine's types, which the game's derive from
  if (!buildListRead) report.problems.push_back(error.rfind("build.json", 0) == 0 ? error : "build.json: /: " + error);

  if (!PlayerBank::CheckLoadable(error)) report.problems.push_back(std::string(PlayerBank::AssetPath) + ": " + error);
  std::vector<std::string> templates = TemplateFiles(engine.assets.Root());
  if (const PlayerBank* bank = PlayerBank::instace.Get()) {
    // Trains kept outside templates/ are checked as well.
    for (const PlayerBank::Player& p : bank->players)
      if (p.playerObject && std::find(templates.begin(), templates.end(), p.playerObject->path) == templates.end())
        templates.push_back(p.playerObject->path);
  }

  for (const std::string& name : engine.BuildList()) CheckScene(engine, name, report);
  for (const std::string& file : templates) CheckTemplate(engine, file, report);
  RemoveRepeats(report.problems);
  return report;
}

int RunValidate(const Options& options) {
  const char* running = options.headless     ? "--headless"
                        : options.windowed   ? "--windowed"
                        : options.fullscreen ? "--fullscreen"
                        : !options.scene.empty() ? "--scene"
                                                 : nullptr;
  if (running) {
    std::fprintf(stderr, "mainline: --validate builds every scene without running one; drop %s\n", running);
    return ExitUsage;
  }
  const std::string assetsDir = AssetsDir(options);
  std::error_code ec;
  if (!std::filesystem::is_directory(assetsDir, ec)) {
    std::fprintf(stderr, "mainline: --validate: the assets folder \"%s\" does not exist\n", assetsDir.c_str());
    return ExitUsage;
  }
  const ValidationReport report = ValidateAssets(assetsDir);
  for (const std::string& p : report.problems) std::printf("%s\n", p.c_str());
  std::printf("%s\n", report.Summary().c_str());
  return report.Clean() ? ExitOk : ExitFailed;
}

}  // namespace ml
