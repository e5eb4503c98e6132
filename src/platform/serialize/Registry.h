#pragma once
// The one registry of script classes: their fields (by the names the scene files and
// scenario files use) and their public operations. The scene loader, delayed calls by
// name and the scenario runner all go through it. Each class registers itself once, in
// its own source file:
//
//   static const TypeRegistration<GameManager> reg("GameManager", [](auto& t) {
//     t.field("LEVLES_ALL", &GameManager::LEVLES_ALL);
//     t.staticField("_INSTGAMEMANGER", &GameManager::_INSTGAMEMANGER);
//     t.method("COMPLETE_", &GameManager::COMPLETE_);
//   });
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Assets.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/ProcessState.h"
#include "platform/serialize/Data.h"

using RefMap = std::unordered_map<const Object*, Object*>;

// Resolves references while a scene file loads (all objects exist by then).
class LoadContext {
 public:
  virtual ~LoadContext() = default;
  // "/Root/Child" -> object, or nullptr.
  virtual GameObject* findObject(const std::string& path) = 0;
  virtual Object* findAsset(const std::string& name) = 0;
};

struct MethodInfo {
  enum class Arg { None, Bool, Int, Float, String };
  std::string name;
  Arg arg = Arg::None;
  // Calls the operation; "" on success, else what is wrong with the argument.
  std::function<std::string(Component&, const Value&)> call;
  std::string invoke(Component& c, const Value& v) const { return call(c, v); }
};

struct FieldInfo {
  std::string name;
  std::string typeText;  // "int", "float", "Ref<Text>", "list of GameObject" ...
  bool isStatic = false;
  // Instance access (the Component is ignored for static fields).
  std::function<std::string(Component*, const Data&, LoadContext&)> load;
  std::function<std::optional<Value>(Component*)> get;        // scalars only
  std::function<std::string(Component*, const Value&)> set;   // scalars only; "" on success
  std::function<int(Component*)> refCount;                     // -1: not a reference field
  std::function<Object*(Component*, int)> refAt;               // element i (single refs: 0)
  std::function<void(Component*, const RefMap&)> remap;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::shared_ptr<Component>()> create;
  std::function<std::shared_ptr<Component>(const Component&)> clone;
  std::function<bool(const Component*)> isA;
  std::vector<FieldInfo> fields;
  std::vector<MethodInfo> methods;
  const FieldInfo* findField(const std::string& n) const;
  const MethodInfo* findMethod(const std::string& n) const;
};

class Registry {
 public:
  static Registry& get();
  TypeInfo& add(const std::string& name, std::type_index type);
  const TypeInfo* find(const std::string& name) const;
  const TypeInfo* typeOf(const Component& c) const;  // most derived registered type
  const std::vector<std::unique_ptr<TypeInfo>>& types() const { return types_; }
  const MethodInfo* findMethod(const Component& c, const std::string& method) const;
  std::shared_ptr<Component> cloneComponent(const Component& c) const;
  void remapReferences(Component& c, const RefMap& map) const;
  // Enumerations by name (easing curves ...).
  void addEnum(std::type_index t, std::vector<std::pair<std::string, int>> names);
  const std::vector<std::pair<std::string, int>>* enumNames(std::type_index t) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
};

#include "platform/serialize/FieldCodec.h"

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  template <class M, class C>
  TypeBuilder& field(const std::string& name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>);
    FieldInfo f;
    f.name = name;
    f.typeText = FieldCodec<M>::typeText();
    f.load = [member](Component* c, const Data& d, LoadContext& ctx) {
      return FieldCodec<M>::load(static_cast<T*>(c)->*member, d, ctx);
    };
    f.get = [member](Component* c) { return FieldCodec<M>::toValue(static_cast<T*>(c)->*member); };
    f.set = [member](Component* c, const Value& v) { return FieldCodec<M>::fromValue(static_cast<T*>(c)->*member, v); };
    f.refCount = [member](Component* c) { return FieldCodec<M>::refCount(static_cast<T*>(c)->*member); };
    f.refAt = [member](Component* c, int i) { return FieldCodec<M>::refAt(static_cast<T*>(c)->*member, i); };
    f.remap = [member](Component* c, const RefMap& m) { FieldCodec<M>::remap(static_cast<T*>(c)->*member, m); };
    info_.fields.push_back(std::move(f));
    return *this;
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
  TypeRegistration(const std::string& name, const std::function<void(TypeBuilder<T>&)>& body) {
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
    TypeBuilder<T> b(info);
    body(b);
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
