// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
// Builds scene objects from scene and template files. Every problem is reported
// with the file and the JSON path; references are resolved after the whole file
// (or template) is built, so they may point forwards.
#include <nlohmann/json.hpp>

#include "platform/object/scene_object.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/load_context.h"
#include "platform/reflect/type_registry.h"
#include "platform/scene/json_text.h"
#include "platform/scene/object_template.h"

namespace ml {

using nlohmann::json;

// Defined here, not in the header, because the header only forward-declares SceneObject and
// destroying a unique_ptr to it needs the complete type.
BuiltTree::BuiltTree() = default;
BuiltTree::~BuiltTree() = default;
BuiltTree::BuiltTree(BuiltTree&&) noexcept = default;
BuiltTree& BuiltTree::operator=(BuiltTree&&) noexcept = default;

namespace {

// Reports at most one error and leaves `out` untouched when it returns false. With `allowScalar`,
// which only "scale" uses, the number 2 gives (2, 2, 2).
bool ReadVec3(const json& j, const std::string& path, LoadContext& ctx, glm::vec3& out, bool allowScalar) {
  if (allowScalar && j.is_number()) {
    out = glm::vec3(j.get<float>());
    return true;
  }
  if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) {
    ctx.Error(path, "expected an array of three numbers");
    return false;
  }
  out = glm::vec3(j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
  return true;
}

// Deepest nesting of objects, counted through template instances too; the game's
// deepest tree is 7 objects. Every walk of the object tree recurses.
constexpr int MaxObjectDepth = 64;

// Turns the JSON of one file, or of one template instance, into objects in `out`. Problems go to
// `ctx` and building carries on where it can, so one load reports many mistakes; the callers look
// at ctx.Failed() at the end and throw the whole tree away.
class TreeBuilder {
 public:
  // `level`: how many objects deep the first object built is (a template instance's).
  TreeBuilder(AssetStore& assets, BuiltTree& out, LoadContext& ctx, int depth, int level)
      : assets(assets), out(out), ctx(ctx), depth(depth), level(level) {}

  // `path` is the object's JSON path; children extend and restore it, so a deep tree
  // costs one string, not one per level.
  SceneObject* BuildObject(const json& j, std::string& path, SceneObject* parent) {
    if (!j.is_object()) {
      ctx.Error(path, "expected an object description, found " + DataValue(&j, path).KindName());
      return nullptr;
    }
    // `level` is the number of objects above this one, so levels 0 to 63 pass and the 65th nested
    // object is refused.
    if (level >= MaxObjectDepth) {
      ctx.Error(path, "objects nest more than " + std::to_string(MaxObjectDepth) + " deep");
      return nullptr;
    }
    ++level;
    SceneObject* object = BuildObjectBody(j, path, parent);
    --level;
    return object;
  }

 private:
  SceneObject* BuildObjectBody(const json& j, std::string& path, SceneObject* parent) {
    static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale",
                                  "components", "children", "template", "comment"};
    // A misspelt key is reported instead of being silently ignored, and the rest of the object is
    // still read so that its own errors show up too.
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (const char* k : known) ok = ok || it.key() == k;
      if (!ok) ctx.Error(path + "/" + it.key(), "unknown key (expected one of name, tag, active, position, rotation, scale, components, children, template)");
    }

    SceneObject* object = nullptr;
    // A template instance arrives complete, with its own components and children. The remaining
    // keys of `j` are then applied on top: name, tag, active and transform override the
    // template's, while components and children are added to it.
    if (j.contains("template")) {
      object = BuildTemplateInstance(j["template"], path + "/template", parent);
      if (!object) return nullptr;
    } else {
      std::string name = "Object";
      if (j.contains("name")) {
        if (!j["name"].is_string()) ctx.Error(path + "/name", "expected a string");
        else name = j["name"].get<std::string>();
      }
      auto owned = std::make_unique<SceneObject>(name);
      object = owned.get();
      // Stored before any child is built, which keeps parents first in the list. The raw pointer
      // stays valid as the vector grows, because only the unique_ptr moves.
      out.objects.push_back(std::move(owned));
      if (parent) object->SetParent(parent, false);
      else out.roots.push_back(object);
    }
    // Matters for template instances, whose name so far comes from the template file; a plain
    // object just gets the same name again.
    if (j.contains("name") && j["name"].is_string()) object->name = j["name"].get<std::string>();
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) ctx.Error(path + "/tag", "expected a string");
      else object->tag = j["tag"].get<std::string>();
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) ctx.Error(path + "/active", "expected true or false");
      else object->SetActive(j["active"].get<bool>());
    }
    // Read only after ReadVec3 succeeds, so a missing or malformed key keeps the value the object
    // already has, which for an instance is the template's.
    glm::vec3 v;
    if (j.contains("position") && ReadVec3(j["position"], path + "/position", ctx, v, false)) object->SetLocalPosition(v);
    if (j.contains("rotation") && ReadVec3(j["rotation"], path + "/rotation", ctx, v, false)) object->SetLocalEulerAngles(v);
    if (j.contains("scale") && ReadVec3(j["scale"], path + "/scale", ctx, v, true)) object->SetLocalScale(v);

    if (j.contains("components")) {
      const json& comps = j["components"];
      if (!comps.is_array()) {
        ctx.Error(path + "/components", "expected an array of components");
      } else {
        for (size_t i = 0; i < comps.size(); ++i)
          BuildComponent(comps[i], path + "/components/" + std::to_string(i), *object);
      }
    }
    if (j.contains("children")) {
      const json& kids = j["children"];
      if (!kids.is_array()) {
        ctx.Error(path + "/children", "expected an array of objects");
      } else {
        // With `path` at "/objects/0", the mark is 10: the third child extends it to
        // "/objects/0/children/2", and the resize cuts it back for the next sibling. A null child
        // has already reported its error, so the loop goes on.
        const size_t mark = path.size();
        for (size_t i = 0; i < kids.size(); ++i) {
          path += "/children/" + std::to_string(i);
          BuildObject(kids[i], path, object);
          path.resize(mark);
        }
      }
    }
    return object;
  }

  void BuildComponent(const json& j, const std::string& path, SceneObject& object) {
    if (!j.is_object() || !j.contains("type") || !j["type"].is_string()) {
      ctx.Error(path, "expected a component with a \"type\" string");
      return;
    }
    const std::string typeName = j["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::Get().Find(typeName);
    if (!type) {
      ctx.Error(path + "/type", "unknown component type \"" + typeName + "\"");
      return;
    }
    if (!type->create) {
      ctx.Error(path + "/type", "component type \"" + typeName + "\" cannot be created from data");
      return;
    }
    Component* component = object.AddComponent(*type);
    // Set again for each component, since one context serves all the objects of a file and the
    // field loaders receive it.
    ctx.current = &object;
    // nlohmann::json keeps object keys sorted, so fields load in alphabetical order and not in
    // file order; "enabled" is applied somewhere among them. No field's loader can count on
    // another field written above it.
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& key = it.key();
      if (key == "type" || key == "comment") continue;
      const std::string fieldPath = path + "/" + key;
      if (key == "enabled") {
        if (!it->is_boolean()) ctx.Error(fieldPath, "expected true or false");
        else component->SetEnabled(it->get<bool>());
        continue;
      }
      const FieldInfo* field = type->FindField(key);
      if (!field) {
        ctx.Error(fieldPath, typeName + " has no field \"" + key + "\"");
        continue;
      }
      field->load(*component, DataValue(&*it, fieldPath), ctx);
    }
  }

  SceneObject* BuildTemplateInstance(const json& j, const std::string& path, SceneObject* parent);

  AssetStore& assets;
  BuiltTree& out;
  LoadContext& ctx;
  // Template nesting: 0 for a scene file or a template built on its own, one more for each
  // template named inside.
  int depth;
  int level;
};

// Declared ahead because building recurses through both: an instance calls this, which makes a new
// TreeBuilder, which may meet further instances.
bool BuildTemplateInto(AssetStore& assets, const ObjectTemplate& t, BuiltTree& out, LoadContext& outer,
                       const std::string& where, int depth, int level, SceneObject* parent, SceneObject*& root);

SceneObject* TreeBuilder::BuildTemplateInstance(const json& j, const std::string& path, SceneObject* parent) {
  if (!j.is_string()) {
    ctx.Error(path, "expected the path of a template");
    return nullptr;
  }
  std::string error;
  const ObjectTemplate* t = assets.Load<ObjectTemplate>(j.get<std::string>(), error);
  if (!t) {
    ctx.Error(path, error);
    return nullptr;
  }
  SceneObject* root = nullptr;
  // BuildObject has already raised `level` for the object that names the template, and the
  // template's root is that same object, so one is taken off to count it once. At level 3 the
  // builder holds 4 and passes 3.
  if (!BuildTemplateInto(assets, *t, out, ctx, path, depth + 1, level - 1, parent, root)) return nullptr;
  return root;
}

// Builds in a separate tree and context, and hands the objects to `out` only on success. On
// failure the local tree destroys them, so `root` is cleared to leave no dangling pointer.
bool BuildTemplateInto(AssetStore& assets, const ObjectTemplate& t, BuiltTree& out, LoadContext& outer,
                       const std::string& where, int depth, int level, SceneObject* parent, SceneObject*& root) {
  // The object depth limit alone would not stop a template whose root names itself, because
  // `level` stays the same on each round; only `depth` grows.
  if (depth > 16) {
    outer.Error(where, "templates nest more than 16 deep (does a template contain itself?)");
    return false;
  }
  LoadContext ctx(t.path, assets);
  ctx.templateRoots = true;
  BuiltTree local;
  TreeBuilder builder(assets, local, ctx, depth, level);
  std::string path;
  root = builder.BuildObject(*t.root, path, nullptr);
  if (root) ctx.roots.push_back(root);
  // Runs after the whole template is built but before its root gets a parent, so its references
  // are looked up within this instance alone. It also runs after earlier errors, to report bad
  // references in the same pass.
  ctx.ResolveDeferred();
  if (ctx.Failed() || !root) {
    // Each inner error is reported again at the place in the outer file that named the template.
    for (const std::string& e : ctx.Errors()) outer.Error(where, e);
    if (!root) outer.Error(where, "template \"" + t.path + "\" did not build");
    root = nullptr;
    return false;
  }
  if (parent) root->SetParent(parent, false);
  else out.roots.push_back(root);
  // Moving the owners does not move the objects, so `root` and the parent links stay valid.
  for (auto& o : local.objects) out.objects.push_back(std::move(o));
  return true;
}

}  // namespace

// `out` is replaced only when the whole file built without an error; on failure it keeps what it
// held.
bool BuildSceneTree(AssetStore& assets, const std::string& file, BuiltTree& out, std::vector<std::string>& errors) {
  std::string text, error;
  if (!assets.ReadText(file, text, error)) {
    errors.push_back(file + ": " + error);
    return false;
  }
  json doc;
  if (!ParseJsonText(text, doc, error)) {
    errors.push_back(file + ": " + error);
    return false;
  }
  LoadContext ctx(file, assets);
  if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
    ctx.Error("", "expected an object with an \"objects\" array");
    errors = ctx.Errors();
    return false;
  }
  BuiltTree tree;
  TreeBuilder builder(assets, tree, ctx, 0, 0);
  const json& objs = doc["objects"];
  for (size_t i = 0; i < objs.size(); ++i) {
    std::string path = "/objects/" + std::to_string(i);
    builder.BuildObject(objs[i], path, nullptr);
  }
  // Filled in only now, when every root exists, as resolving needs the complete set. References
  // inside template instances were already resolved in their own contexts.
  ctx.roots = tree.roots;
  ctx.ResolveDeferred();
  if (ctx.Failed()) {
    errors = ctx.Errors();
    return false;
  }
  out = std::move(tree);
  return true;
}

bool BuildTemplateTree(AssetStore& assets, const ObjectTemplate& objectTemplate, BuiltTree& out,
                       std::vector<std::string>& errors) {
  LoadContext ctx(objectTemplate.path, assets);
  BuiltTree tree;
  SceneObject* root = nullptr;
  // With no parent given, the clone's root lands in `tree.roots`.
  if (!BuildTemplateInto(assets, objectTemplate, tree, ctx, "", 0, 0, nullptr, root)) {
    errors = ctx.Errors();
    return false;
  }
  out = std::move(tree);
  return true;
}

// The loader checks only that the file is JSON with an object at the top. Unknown keys, component
// types or fields come to light when a clone is built, and again for each further clone.
void RegisterTemplateLoader(AssetStore& assets) {
  assets.SetLoader<ObjectTemplate>([](AssetStore& store, const std::string& relative, std::string& error)
                                       -> std::unique_ptr<Asset> {
    std::string text;
    if (!store.ReadText(relative, text, error)) return nullptr;
    auto doc = std::make_shared<json>();
    if (!ParseJsonText(text, *doc, error)) {
      error = relative + ": " + error;
      return nullptr;
    }
    if (!doc->is_object()) {
      error = relative + ": expected an object description at the top";
      return nullptr;
    }
    auto t = std::make_unique<ObjectTemplate>();
    t->name = doc->contains("name") && (*doc)["name"].is_string() ? (*doc)["name"].get<std::string>() : "Object";
    // Shared as const: every clone is built from this one parsed document and none can change it.
    t->root = doc;
    return t;
  });
}

}  // namespace ml
