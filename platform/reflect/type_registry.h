// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/reflect/type_info.h"

namespace ml {

template <class T>
class TypeBuilder;

// Every component class the data can name. Classes are added from one explicit
// list per layer (RegisterEngineTypes, RegisterGameTypes); nothing registers itself.
class TypeRegistry {
 public:
  static TypeRegistry& Get();

  // Adds T under `name` with base class Base (Component, Behaviour or another
  // registered class) and lets T declare its members through T::Reflect.
  template <class T, class Base>
  void Add(const char* name);
  // As Add, for classes that cannot be created from data.
  template <class T, class Base>
  void AddAbstract(const char* name);

  const TypeInfo* Find(const std::string& name) const;
  const TypeInfo* Find(std::type_index type) const;
  template <class T>
  const TypeInfo& Of() const {
    // Found once per class (the one registry; types are never taken out and keep their
    // place): code that adds components by class skips the search by name.
    static const TypeInfo* const found = &Require(typeid(T));
    return *found;
  }
  std::vector<const TypeInfo*> All() const;

  // Adds a bare root entry (Component itself).
  TypeInfo& AddRoot(const char* name, std::type_index type);

 private:
  const TypeInfo& Require(std::type_index type) const;
  TypeInfo& NewType(const char* name, std::type_index type, std::type_index base);

  std::vector<std::unique_ptr<TypeInfo>> types;
  std::map<std::string, TypeInfo*> byName;
  std::map<std::type_index, TypeInfo*> byType;
};

}  // namespace ml
