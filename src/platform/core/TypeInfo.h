#pragma once
// The object model's reflection: every registered class with its fields (by the names the
// scene files and scenario files use) and its public operations. The scene loader, delayed
// calls by name, button listeners and the scenario runner all read it. Classes describe
// themselves through TypeBuilder (core/Registry.h).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Data.h"

class GameObject;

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
  [[nodiscard]] std::string invoke(Component& c, const Value& v) const { return call(c, v); }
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

// A kind of asset that a scene file's "assets" block lists ("materials", "clips"). make
// builds the named asset from its entry, or returns null with the key it refuses and why.
struct AssetKind {
  struct Refusal {
    std::string key, what;
  };
  std::string key;
  std::function<std::shared_ptr<Object>(const std::string& name, const Data& entry, LoadContext&, Refusal&)> make;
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
  void addAssetKind(AssetKind kind);
  const AssetKind* findAssetKind(const std::string& key) const;
  std::string assetKindNames() const;  // "clips, materials", for messages

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
  std::unordered_map<std::string, TypeInfo*> byName_;
  std::unordered_map<std::type_index, TypeInfo*> byType_;
  std::unordered_map<std::type_index, std::vector<std::pair<std::string, int>>> enums_;
  std::vector<AssetKind> assetKinds_;
};
