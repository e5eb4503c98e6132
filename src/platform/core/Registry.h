#pragma once
// How a class registers itself: a static member that describes its fields and operations,
// and one registration object in its source file.
//
//   class GameManager : public Behaviour {
//    public:
//     static void Register(TypeBuilder<GameManager>& t);
//     ...
//   };
//
//   void GameManager::Register(TypeBuilder<GameManager>& t) {
//     t.field("LEVLES_ALL", &GameManager::LEVLES_ALL);
//     t.field("mass", &GameManager::mass, &GameManager::applyMass);  // called after a change
//     t.staticField("_INSTGAMEMANGER", &GameManager::_INSTGAMEMANGER);
//     t.method("COMPLETE_", &GameManager::COMPLETE_);
//   }
//   static const TypeRegistration<GameManager> registration("GameManager");
//
// Register is a member, so the fields it names may be private.
#include "platform/core/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/core/TypeInfo.h"
#include "platform/core/FieldCodec.h"

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  // A field read from scene files and read and written by scenarios. onChange, when given,
  // runs after each write through the registry (not after scene loading, which comes
  // before the object's first hook): a live object takes the new value into effect.
  template <class M, class C, class D = C>
  TypeBuilder& field(const std::string& name, M C::*member, void (D::*onChange)() = nullptr) {
    static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
    return addField<M>(name, [member](T* self) -> M& { return self->*member; }, onChange);
  }
  // A field kept in a member struct (values that change together, such as what a truck's
  // wheels are built from): read and written as a field of the class itself.
  template <class M, class S, class C, class D = C>
  TypeBuilder& field(const std::string& name, S C::*group, M S::*member, void (D::*onChange)() = nullptr) {
    static_assert(std::is_class_v<S> && std::is_base_of_v<C, T> && std::is_base_of_v<D, T>);
    return addField<M>(name, [group, member](T* self) -> M& { return (self->*group).*member; }, onChange);
  }
  // A class-wide value. Its value at registration is its start value, restored by
  // ProcessState::resetAll: define the variable above the registration in its file.
  template <class M>
  TypeBuilder& staticField(const std::string& name, M* var) {
    if constexpr (std::is_copy_assignable_v<M>) ProcessState::add([var, start = *var] { *var = start; });
    FieldInfo f;
    f.name = name;
    f.isStatic = true;
    f.typeText = FieldCodec<M>::typeText();
    f.load = [var](Component*, const Data& d, LoadContext& ctx) { return FieldCodec<M>::load(*var, d, ctx); };
    f.get = [var](Component*) { return FieldCodec<M>::toValue(*var); };
    f.set = [var](Component*, const Value& v) { return FieldCodec<M>::fromValue(*var, v); };
    f.refCount = [var](Component*) { return FieldCodec<M>::refCount(*var); };
    f.refAt = [var](Component*, int i) { return FieldCodec<M>::refAt(*var, i); };
    f.remap = [](Component*, const RefMap&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }
  // A computed field: read with getter, written with setter (no scene-file loading
  // unless a setter exists).
  template <class V, class C>
  TypeBuilder& property(const std::string& name, V (C::*getter)() const, void (C::*setter)(V) = nullptr) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeText = FieldCodec<V>::typeText();
    f.load = [setter](Component* c, const Data& d, LoadContext& ctx) -> std::string {
      if (!setter) return "a read-only property";
      V tmp{};
      std::string e = FieldCodec<V>::load(tmp, d, ctx);
      if (e.empty()) (static_cast<T*>(c)->*setter)(tmp);
      return e;
    };
    f.get = [getter](Component* c) { return FieldCodec<V>::toValue((static_cast<T*>(c)->*getter)()); };
    f.set = [getter, setter](Component* c, const Value& v) -> std::string {
      if (!setter) return "a read-only property";
      V tmp = (static_cast<T*>(c)->*getter)();
      std::string e = FieldCodec<V>::fromValue(tmp, v);
      if (e.empty()) (static_cast<T*>(c)->*setter)(tmp);
      return e;
    };
    f.refCount = [](Component*) { return -1; };
    f.refAt = [](Component*, int) -> Object* { return nullptr; };
    f.remap = [](Component*, const RefMap&) {};
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class R, class C>
  TypeBuilder& method(const std::string& name, R (C::*fn)()) {
    static_assert(std::is_base_of_v<C, T>);
    MethodInfo m;
    m.name = name;
    m.arg = MethodInfo::Arg::None;
    m.call = [fn](Component& c, const Value&) -> std::string {
      (static_cast<T&>(c).*fn)();
      return "";
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class R, class C, class A>
  TypeBuilder& method(const std::string& name, R (C::*fn)(A)) {
    static_assert(std::is_base_of_v<C, T>);
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = name;
    m.arg = argKind<Arg>();
    m.call = [fn](Component& c, const Value& v) -> std::string {
      Arg a{};
      std::string e = FieldCodec<Arg>::fromValue(a, v);
      if (!e.empty()) return e;
      (static_cast<T&>(c).*fn)(a);
      return "";
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

 private:
  // The one way a field is described: `at` finds the value in an object of T.
  template <class M, class At, class D>
  TypeBuilder& addField(const std::string& name, At at, void (D::*onChange)()) {
    FieldInfo f;
    f.name = name;
    f.typeText = FieldCodec<M>::typeText();
    f.load = [at](Component* c, const Data& d, LoadContext& ctx) {
      return FieldCodec<M>::load(at(static_cast<T*>(c)), d, ctx);
    };
    f.get = [at](Component* c) { return FieldCodec<M>::toValue(at(static_cast<T*>(c))); };
    f.set = [at, onChange](Component* c, const Value& v) {
      T* self = static_cast<T*>(c);
      std::string e = FieldCodec<M>::fromValue(at(self), v);
      if (e.empty() && onChange) (self->*onChange)();
      return e;
    };
    f.refCount = [at](Component* c) { return FieldCodec<M>::refCount(at(static_cast<T*>(c))); };
    f.refAt = [at](Component* c, int i) { return FieldCodec<M>::refAt(at(static_cast<T*>(c)), i); };
    f.remap = [at](Component* c, const RefMap& m) { FieldCodec<M>::remap(at(static_cast<T*>(c)), m); };
    info_.fields.push_back(std::move(f));
    return *this;
  }
  template <class Arg>
  static MethodInfo::Arg argKind() {
    if constexpr (std::is_same_v<Arg, bool>) return MethodInfo::Arg::Bool;
    else if constexpr (std::is_integral_v<Arg>) return MethodInfo::Arg::Int;
    else if constexpr (std::is_floating_point_v<Arg>) return MethodInfo::Arg::Float;
    else return MethodInfo::Arg::String;
  }
  TypeInfo& info_;
};

template <class T>
struct TypeRegistration {
  // Registers T under name with the description in T::Register.
  explicit TypeRegistration(const std::string& name) {
    static_assert(std::is_same_v<decltype(&T::Register), void (*)(TypeBuilder<T>&)>,
                  "a registered class declares its own static void Register(TypeBuilder<Self>&)");
    TypeBuilder<T> b(begin(name));
    T::Register(b);
  }

 private:
  static TypeInfo& begin(const std::string& name) {
    TypeInfo& info = Registry::get().add(name, typeid(T));
    if constexpr (!std::is_abstract_v<T>) {
      info.create = [] {
        auto c = std::make_shared<T>();
        if constexpr (std::is_base_of_v<Behaviour, T>) c->setHookMask(HookMask<T>());
        return std::static_pointer_cast<Component>(c);
      };
      if constexpr (std::is_copy_constructible_v<T>) {
        info.clone = [](const Component& c) {
          auto copy = std::make_shared<T>(static_cast<const T&>(c));
          if constexpr (std::is_base_of_v<Behaviour, T>) copy->setHookMask(HookMask<T>());
          return std::static_pointer_cast<Component>(copy);
        };
      }
    }
    info.isA = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
    return info;
  }
};

// Registers an enumeration's names for scene files and scenario values.
template <class E>
struct EnumRegistration {
  explicit EnumRegistration(std::vector<std::pair<std::string, E>> names) {
    std::vector<std::pair<std::string, int>> n;
    for (auto& [s, e] : names) n.emplace_back(s, static_cast<int>(e));
    Registry::get().addEnum(typeid(E), std::move(n));
  }
};

// Registers a kind of scene-file asset (see AssetKind).
struct AssetKindRegistration {
  explicit AssetKindRegistration(AssetKind kind) { Registry::get().addAssetKind(std::move(kind)); }
};
