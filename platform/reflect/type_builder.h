// Mainline. Copyright the Mainline developers.
// Licensed under the MIT licence; see LICENSE.
#pragma once

#include <string>
#include <type_traits>

#include "platform/object/behaviour.h"
#include "platform/reflect/field_codec.h"
#include "platform/reflect/type_registry.h"

namespace ml {

// Declares the members of one class, one line each:
//   b.Field("maxSpeed", &PlayerControls::maxSpeed).Op("StopPlayer", &PlayerControls::StopPlayer);
// Field types and operation arguments are deduced from the member pointers.
template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info(info) {}

  template <class F, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Field(const char* name, F C::*member) {
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTypeName<F>::Get();
    f.load = [member](Component& c, const DataValue& v, LoadContext& ctx) {
      return LoadValue(v, static_cast<T&>(c).*member, ctx);
    };
    f.save = [member](const Component& c) { return SaveValue(static_cast<const T&>(c).*member); };
    info.fields.push_back(std::move(f));
    return *this;
  }

  // A value that can be read (scripts, tools) but not set from data.
  template <class R, class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& ReadOnly(const char* name, R (C::*getter)() const) {
    FieldInfo f;
    f.name = name;
    f.typeName = "read-only value";
    f.load = [name = std::string(name)](Component& c, const DataValue& v, LoadContext& ctx) {
      ctx.Error(v.Path(), c.TypeName() + "." + name + " is read-only");
      return false;
    };
    f.save = [getter](const Component& c) { return SaveValue((static_cast<const T&>(c).*getter)()); };
    info.fields.push_back(std::move(f));
    return *this;
  }

  // A value read through a getter and set through a setter, in scenes and scripts
  // alike (the getter may clamp what the setter stores).
  template <class R, class C, class A>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Property(const char* name, R (C::*getter)() const, void (C::*setter)(A)) {
    using V = std::decay_t<A>;
    FieldInfo f;
    f.name = name;
    f.typeName = FieldTypeName<V>::Get();
    f.load = [setter](Component& c, const DataValue& v, LoadContext& ctx) {
      V value{};
      if (!LoadValue(v, value, ctx)) return false;
      (static_cast<T&>(c).*setter)(value);
      return true;
    };
    f.save = [getter](const Component& c) { return SaveValue((static_cast<const T&>(c).*getter)()); };
    info.fields.push_back(std::move(f));
    return *this;
  }

  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)()) {
    return Add(name, ArgKind::None, [fn](T& t, const OpArg&) { (t.*fn)(); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(bool)) {
    return Add(name, ArgKind::Bool, [fn](T& t, const OpArg& a) { (t.*fn)(a.b); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(int)) {
    return Add(name, ArgKind::Int, [fn](T& t, const OpArg& a) { (t.*fn)(a.i); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(float)) {
    return Add(name, ArgKind::Float, [fn](T& t, const OpArg& a) { (t.*fn)(a.f); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(std::string)) {
    return Add(name, ArgKind::String, [fn](T& t, const OpArg& a) { (t.*fn)(a.s); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(const std::string&)) {
    return Add(name, ArgKind::String, [fn](T& t, const OpArg& a) { (t.*fn)(a.s); });
  }
  template <class C>
    requires std::is_base_of_v<C, T>
  TypeBuilder& Op(const char* name, void (C::*fn)(SceneObject*)) {
    return Add(name, ArgKind::Object, [fn](T& t, const OpArg& a) { (t.*fn)(a.object.Get()); });
  }

 private:
  template <class Fn>
  TypeBuilder& Add(const char* name, ArgKind kind, Fn fn) {
    OpInfo o;
    o.name = name;
    o.arg = kind;
    o.call = [fn](Component& c, const OpArg& a) { fn(static_cast<T&>(c), a); };
    info.ops.push_back(std::move(o));
    return *this;
  }
  TypeInfo& info;
};

// Whether T has its own OnFrame / OnLateFrame over those of Base: the member's class
// differs when T or a class between the two declares it. Behaviours that do not are
// never visited by that pass.
template <class T, class Base>
void NoteFrameHooks(TypeInfo& info) {
  if constexpr (requires { &Base::OnFrame; }) {
    info.runsFrame = (info.base && info.base->runsFrame) ||
                     !std::is_same_v<decltype(&T::OnFrame), decltype(&Base::OnFrame)>;
    info.runsLate = (info.base && info.base->runsLate) ||
                    !std::is_same_v<decltype(&T::OnLateFrame), decltype(&Base::OnLateFrame)>;
  }
}

// Direct calls of T's own hooks: every component of a created class is exactly that
// class, so the frame passes need no virtual lookup. Hooks T keeps out of reach are
// called through the base.
template <class T>
void NoteFrameCalls(TypeInfo& info) {
  if constexpr (std::is_base_of_v<Behaviour, T>) {
    if constexpr (requires(T& t) { t.T::OnFrame(); })
      info.frameCall = [](Behaviour& b) { static_cast<T&>(b).T::OnFrame(); };
    else
      info.frameCall = [](Behaviour& b) { b.OnFrame(); };
    if constexpr (requires(T& t) { t.T::OnLateFrame(); })
      info.lateCall = [](Behaviour& b) { static_cast<T&>(b).T::OnLateFrame(); };
    else
      info.lateCall = [](Behaviour& b) { b.OnLateFrame(); };
  }
}

template <class T, class Base>
void TypeRegistry::AddAbstract(const char* name) {
  static_assert(std::is_base_of_v<Base, T>, "register the real base class");
  if (Find(typeid(T))) return;
  TypeInfo& info = NewType(name, typeid(T), typeid(Base));
  NoteFrameHooks<T, Base>(info);
  TypeBuilder<T> builder(info);
  T::Reflect(builder);
}

template <class T, class Base>
void TypeRegistry::Add(const char* name) {
  static_assert(std::is_base_of_v<Base, T>, "register the real base class");
  if (Find(typeid(T))) return;
  TypeInfo& info = NewType(name, typeid(T), typeid(Base));
  NoteFrameHooks<T, Base>(info);
  info.create = [](SceneObject&) -> Component* { return new T(); };
  NoteFrameCalls<T>(info);
  TypeBuilder<T> builder(info);
  T::Reflect(builder);
}

}  // namespace ml
