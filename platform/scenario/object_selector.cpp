// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/scenario/object_selector.h"

#include "platform/object/engine.h"
#include "platform/object/object_path.h"
#include "platform/reflect/data_value.h"
#include "platform/reflect/type_registry.h"

namespace ml {
// Turns a script's description of scene objects into a selector and runs it against the engine's
// objects. Parse checks the data and fills the selector, FindAll collects every match, and Find
// picks the one at `index` or explains why there is none, using Describe for the wording. After
// Parse returns false only `error` is meaningful, as `out` may be half filled.
bool ObjectSelector::Parse(const DataValue& value, ObjectSelector& out, std::string& error) {
  out = ObjectSelector();
  if (value.IsString()) {
    out.text = value.AsString();
    // "/UI/Panel" is a path and "Coin" a name; a name that itself starts with a slash needs the
    // {"name": ...} form.
    out.by = !out.text.empty() && out.text[0] == '/' ? By::Path : By::Name;
    if (out.text.empty() || (out.by == By::Path && SplitObjectPath(out.text).empty())) {
      error = "an empty object selector";
      return false;
    }
    return true;
  }
  if (!value.IsObject()) {
    error = "expected an object selector (\"/Path\", \"Name\" or {\"path\"|\"name\"|\"tag\"|\"type\": ...}), found " +
            value.KindName();
    return false;
  }
  static const char* kinds[] = {"path", "name", "tag", "type"};
  int found = 0;
  for (int k = 0; k < 4; ++k) {
    if (!value.Has(kinds[k])) continue;
    ++found;
    const DataValue v = value.Member(kinds[k]);
    if (!v.IsString() || v.AsString().empty()) {
      error = std::string("selector \"") + kinds[k] + "\" expects a non-empty string, found " + v.KindName();
      return false;
    }
    // The cast ties the order of `kinds` to the enum: Path, Name, Tag and Type must be numbered 0
    // to 3.
    out.by = static_cast<By>(k);
    out.text = v.AsString();
  }
  // The loop runs over all four kinds before this check, so a selector with both "name" and "tag"
  // is refused instead of the later one winning.
  if (found != 1) {
    error = found == 0 ? "a selector needs one of \"path\", \"name\", \"tag\" or \"type\""
                       : "a selector takes only one of \"path\", \"name\", \"tag\" or \"type\"";
    return false;
  }
  if (value.Has("index")) {
    const DataValue v = value.Member("index");
    // The upper bound also keeps the cast to int below in range.
    if (!v.IsInteger() || v.AsInteger() < 0 || v.AsInteger() > 1000000) {
      error = "selector \"index\" expects an integer from 0, found " + v.KindName();
      return false;
    }
    out.index = static_cast<int>(v.AsInteger());
  }
  if (value.Has("inactive")) {
    const DataValue v = value.Member("inactive");
    if (!v.IsBool()) {
      error = "selector \"inactive\" expects true or false, found " + v.KindName();
      return false;
    }
    // Left negative when the member is absent, which lets the caller's includeInactive decide in
    // FindAll and Find.
    out.inactive = v.AsBool() ? 1 : 0;
  }
  // Any other member is a typo; say so rather than ignore it.
  const size_t known = 1 + (value.Has("index") ? 1 : 0) + (value.Has("inactive") ? 1 : 0);
  // The 1 stands for the kind found above: {"name": "Coin", "indx": 2} has two members but only
  // one known, so it fails here.
  if (value.Size() != known) {
    error = "a selector takes one of \"path\", \"name\", \"tag\", \"type\" and optionally \"index\", "
            "\"inactive\"; found " +
            value.Dump();
    return false;
  }
  // Looked up once here, so an unknown type is reported as a parse error rather than as a search
  // without matches.
  if (out.by == By::Type) {
    out.type = TypeRegistry::Get().Find(out.text);
    if (!out.type) {
      error = "unknown component type \"" + out.text + "\"";
      return false;
    }
  }
  return true;
}

std::vector<SceneObject*> ObjectSelector::FindAll(const Engine& engine, bool includeInactive) const {
  const bool withInactive = inactive < 0 ? includeInactive : inactive == 1;
  std::vector<SceneObject*> out;
  if (by == By::Path) {
    // Siblings may share a name, so every branch is followed; paths name
    // inactive objects as well, as references in scene data do.
    const std::vector<std::string> parts = SplitObjectPath(text);
    std::vector<SceneObject*> level;
    for (SceneObject* r : engine.Roots())
      if (r->name == parts[0]) level.push_back(r);
    // Each pass goes one level down: for "/A/B" the roots named A are replaced by their children
    // named B. The search ends early once a level is empty.
    for (size_t i = 1; i < parts.size() && !level.empty(); ++i) {
      std::vector<SceneObject*> next;
      for (SceneObject* o : level)
        for (SceneObject* c : o->Children())
          if (!c->IsDestroyed() && c->name == parts[i]) next.push_back(c);
      level.swap(next);
    }
    return level;
  }
  // Matches keep the order of engine.Objects(), and that order is what `index` counts in for
  // names, tags and types.
  for (const auto& owned : engine.Objects()) {
    SceneObject* o = owned.get();
    if (o->IsDestroyed() || (!withInactive && !o->ActiveInHierarchy())) continue;
    bool match = false;
    switch (by) {
      case By::Name: match = o->name == text; break;
      case By::Tag: match = o->tag == text; break;
      // A selector without a resolved type matches nothing.
      case By::Type: match = type && o->GetComponent(*type) != nullptr; break;
      case By::Path: break;
    }
    if (match) out.push_back(o);
  }
  return out;
}

SceneObject* ObjectSelector::Find(const Engine& engine, bool includeInactive, std::string& error) const {
  const std::vector<SceneObject*> all = FindAll(engine, includeInactive);
  // `index` counts from 0, so with two matches index 1 gives the second and index 2 falls through
  // to the error.
  if (static_cast<size_t>(index) < all.size()) return all[static_cast<size_t>(index)];
  const bool withInactive = inactive < 0 ? includeInactive : inactive == 1;
  // The message says "active" only when inactive objects were left out of the search, hinting that
  // the object may exist but be switched off; a path search doesn't filter by active state.
  if (all.empty())
    error = "no " + std::string(withInactive || by == By::Path ? "" : "active ") + "object matches " + Describe();
  else
    error = "only " + std::to_string(all.size()) + (all.size() == 1 ? " object matches " : " objects match ") +
            Describe() + ", so there is no match #" + std::to_string(index);
  return nullptr;
}

std::string ObjectSelector::Describe() const {
  std::string s;
  switch (by) {
    case By::Path: s = "path \"" + text + "\""; break;
    case By::Name: s = "name \"" + text + "\""; break;
    case By::Tag: s = "tag \"" + text + "\""; break;
    case By::Type: s = "type " + text; break;
  }
  // Index 0 is left out, so the first match reads as just name "Coin", the third as name "Coin"
  // #2.
  if (index > 0) s += " #" + std::to_string(index);
  return s;
}

}  // namespace ml
