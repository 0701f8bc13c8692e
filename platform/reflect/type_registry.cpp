// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#include "platform/reflect/type_registry.h"

#include <cstdlib>

#include "platform/log/log.h"

namespace ml {

// Owns the descriptions of the component classes and answers lookups by name, by C++ type and
// along the chain of bases. AddRoot makes the entries and NewType links each to its base, so a
// base has to be registered before its derived classes. Both maps point at heap entries owned by
// `types`, which stay put while that vector grows.
TypeRegistry& TypeRegistry::Get() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) const {
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

const TypeInfo& TypeRegistry::Require(std::type_index type) const {
  if (const TypeInfo* t = Find(type)) return *t;
  Log::Error(std::string("component class not registered: ") + type.name() +
             " (add it to the type list of its layer)");
  std::abort();
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (const auto& t : types) out.push_back(t.get());
  return out;
}

TypeInfo& TypeRegistry::AddRoot(const char* name, std::type_index type) {
  // A type already known returns its first entry unchanged; a different `name` is then ignored.
  if (TypeInfo* existing = byType.count(type) ? byType[type] : nullptr) return *existing;
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->type = type;
  // Read before the push, so the id equals the entry's index in `types`.
  info->id = types.size();
  TypeInfo& ref = *info;
  types.push_back(std::move(info));
  byName[name] = &ref;
  byType.emplace(type, &ref);
  return ref;
}

TypeInfo& TypeRegistry::NewType(const char* name, std::type_index type, std::type_index base) {
  if (byType.count(type)) {
    // Registering twice (tests call the registration lists again) keeps the first.
    return *byType[type];
  }
  TypeInfo& ref = AddRoot(name, type);
  ref.base = Find(base);
  if (!ref.base) {
    Log::Error(std::string("base class of ") + name + " is not registered before it");
    std::abort();
  }
  return ref;
}

const FieldInfo* TypeInfo::FindField(const std::string& fieldName) const {
  // The class itself comes first, so its field hides a base's field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const FieldInfo& f : t->fields)
      if (f.name == fieldName) return &f;
  return nullptr;
}

const OpInfo* TypeInfo::FindOp(const std::string& opName) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const OpInfo& o : t->ops)
      if (o.name == opName) return &o;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Compares addresses, as a type has one entry; a class counts as being itself.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

}  // namespace ml
