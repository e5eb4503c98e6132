/*
 * Keeps the process-wide tables of component types, enumerations and asset kinds, and uses them to
 * find, copy, call and load things by name. Registration fills the tables first; after that,
 * lookups go from a live component through its dynamic type to its TypeInfo, and from there to a
 * field or method. Listener loading resolves paths and method names against these tables once,
 * while invoking a listener looks its method up again by name. The loading helpers report failure
 * through a returned text, where an empty one means success.
 */
#include "platform/core/Registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>

#include "platform/core/Debug.h"

// ---------------------------------------------------------------- Data and Value

namespace {
// Joins several lambdas into one callable, so that std::visit picks the one matching the type a
// variant holds.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets the compiler deduce the lambda types, which have no names to write out.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;
}  // namespace

// The article is part of each text because expected() places it straight after "got", as in
// "expected a number, got a string".
std::string Data::kindName() const {
  return std::visit(Overloaded{[](std::monostate) { return "null"; }, [](bool) { return "a boolean"; },
                               [](int64_t) { return "an integer"; }, [](double) { return "a number"; },
                               [](const std::string&) { return "a string"; },
                               [](const std::shared_ptr<Array>&) { return "an array"; },
                               [](const std::shared_ptr<Map>&) { return "an object"; }},
                    v);
}

// Strings come out in quotes, so the text "5" and the integer 5 stay distinguishable in a message.
std::string valueToText(const Value& v) {
  return std::visit(Overloaded{[](std::monostate) -> std::string { return "(none)"; },
                               [](bool b) -> std::string { return b ? "true" : "false"; },
                               [](int64_t i) { return std::to_string(i); },
                               [](double d) {
                                 char buf[64];
                                 // Six significant digits hide float rounding: 0.1f widened to a
                                 // double prints as 0.1, while 1234567.0 prints as 1.23457e+06.
                                 std::snprintf(buf, sizeof buf, "%.6g", d);
                                 return std::string(buf);
                               },
                               [](const std::string& s) { return "\"" + s + "\""; }},
                    v);
}

// ---------------------------------------------------------------- registry

Registry& Registry::get() {
  // Built on first use, so registration objects in different source files can reach it whatever
  // order their static initializers run in.
  static Registry r;
  return r;
}

// Returns an entry with only its name and type set, for the caller to fill in. A name used twice
// ends the process, since a lookup by name could not tell the two types apart.
TypeInfo& Registry::add(const std::string& name, std::type_index type) {
  if (auto it = byName_.find(name); it != byName_.end()) {
    std::fprintf(stderr, "fatal: type '%s' registered twice\n", name.c_str());
    std::abort();
  }
  // Each TypeInfo has its own allocation, so the pointers in both maps and the returned reference
  // stay valid when types_ grows.
  types_.push_back(std::make_unique<TypeInfo>());
  TypeInfo* t = types_.back().get();
  t->name = name;
  t->type = type;
  byName_[name] = t;
  byType_[type] = t;
  return *t;
}

const TypeInfo* Registry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

// Matches the exact dynamic type: an object of an unregistered subclass gives null, even when its
// base class is registered.
const TypeInfo* Registry::typeOf(const Component& c) const {
  auto it = byType_.find(std::type_index(typeid(c)));
  return it == byType_.end() ? nullptr : it->second;
}

// The first field with the name wins. The pointer goes into the fields vector, so adding a field
// afterwards may invalidate it.
const FieldInfo* TypeInfo::findField(const std::string& n) const {
  for (auto& f : fields)
    if (f.name == n) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::findMethod(const std::string& n) const {
  for (auto& m : methods)
    if (m.name == n) return &m;
  return nullptr;
}

const MethodInfo* Registry::findMethod(const Component& c, const std::string& method) const {
  const TypeInfo* t = typeOf(c);
  return t ? t->findMethod(method) : nullptr;
}

// Gives null for an unregistered type and for one without a clone function, which registration
// leaves unset for abstract and non-copyable classes.
std::shared_ptr<Component> Registry::cloneComponent(const Component& c) const {
  const TypeInfo* t = typeOf(c);
  if (!t || !t->clone) return nullptr;
  return t->clone(c);
}

// Redirects the reference fields of one component through the map. Static fields are skipped
// because they belong to the class and not to this one object.
void Registry::remapReferences(Component& c, const RefMap& map) const {
  const TypeInfo* t = typeOf(c);
  if (!t) return;
  for (auto& f : t->fields)
    if (!f.isStatic) f.remap(&c, map);
}

// A second list for the same enumeration replaces the first.
void Registry::addEnum(std::type_index t, std::vector<std::pair<std::string, int>> names) { enums_[t] = std::move(names); }

const std::vector<std::pair<std::string, int>>* Registry::enumNames(std::type_index t) const {
  auto it = enums_.find(t);
  return it == enums_.end() ? nullptr : &it->second;
}

// Inserts before the first greater key, so the list stays sorted whatever order the kinds register
// in: adding "material" to "clip", "sky" puts it between them. Equal keys keep their order of
// registration, and findAssetKind then returns the earlier one.
void Registry::addAssetKind(AssetKind kind) {
  auto at = std::find_if(assetKinds_.begin(), assetKinds_.end(), [&](const AssetKind& k) { return k.key > kind.key; });
  assetKinds_.insert(at, std::move(kind));
}

const AssetKind* Registry::findAssetKind(const std::string& key) const {
  for (auto& k : assetKinds_)
    if (k.key == key) return &k;
  return nullptr;
}

std::string Registry::assetKindNames() const {
  std::string names;
  for (auto& k : assetKinds_) names += (names.empty() ? "" : ", ") + k.key;
  return names;
}

// The returned pointer refers to the name held by the registry, so it outlives this object. A
// component of an unregistered type also reads as "Object".
const char* Object::typeName() const {
  if (auto* c = dynamic_cast<const Component*>(this))
    if (const TypeInfo* t = Registry::get().typeOf(*c)) return t->name.c_str();
  return "Object";
}

// ---------------------------------------------------------------- listeners

void ListenerList::Invoke(const Value& dynamicArg) const {
  auto calls = this->calls;  // a listener may change the list
  for (auto& call : calls) {
    // Looked up just before each call and not once for the whole list, because an earlier listener
    // may have destroyed this target.
    Component* target = call.target.get();
    if (!target) continue;
    const MethodInfo* m = Registry::get().findMethod(*target, call.method);
    if (!m) {
      Debug::LogError("Listener names an unknown method: " + call.method);
      continue;
    }
    // An argument stored with the listener takes precedence; the one passed to Invoke is used only
    // where none was stored.
    const Value& arg = std::holds_alternative<std::monostate>(call.arg) ? dynamicArg : call.arg;
    std::string err = m->invoke(*target, arg);
    if (!err.empty()) Debug::LogError("Listener " + call.method + ": " + err);
  }
  // Copied for the same reason as calls. The copy is made after the stored listeners have run, so
  // a function they add or remove here already counts in this round.
  auto runtime = runtime_;
  for (auto& fn : runtime) fn(dynamicArg);
}

// ---------------------------------------------------------------- codec helpers

namespace codec_detail {

std::string expected(const char* what, const Data& d) { return std::string("expected ") + what + ", got " + d.kindName(); }

// Reads exactly n numbers into out, which must have room for them. An error names the index at
// fault; elements before that index have already been written by then.
std::string loadVector(float* out, int n, const Data& d) {
  if (!d.isArray() || static_cast<int>(d.array().size()) != n)
    return "expected an array of " + std::to_string(n) + " numbers, got " +
           (d.isArray() ? "an array of " + std::to_string(d.array().size()) : d.kindName());
  for (int i = 0; i < n; ++i) {
    if (!d.array()[i].isNumber()) return "[" + std::to_string(i) + "]: " + expected("a number", d.array()[i]);
    double v = d.array()[i].asNumber();
    // Written as a negated comparison so that NaN, for which every ordered comparison is false, is
    // refused along with infinities and values too large for a float.
    if (!(std::fabs(v) <= std::numeric_limits<float>::max()))
      return "[" + std::to_string(i) + "]: expected a finite number within the range of a float";
    out[i] = static_cast<float>(v);
  }
  return "";
}

std::string componentTypeName(const std::type_info& t) {
  for (auto& info : Registry::get().types())
    if (info->type == std::type_index(t)) return info->name;
  return "component";
}

// Turns reference text into an object pointer. Assets are looked up by the whole text, so a colon
// in an asset name has no special meaning. Otherwise the path must lead to an object, and the
// result is that object, its first component of the type named after the colon, or whatever
// pickComponent chooses when no type is named.
std::string resolveRef(Object*& out, const Data& d, LoadContext& ctx, bool wantsObject, bool wantsAsset,
                       const std::function<Object*(GameObject&)>& pickComponent, const std::string& typeName) {
  if (!d.isString()) return expected("a reference (a path or a name)", d);
  const std::string& text = d.asString();
  if (wantsAsset) {
    out = ctx.findAsset(text);
    return out ? "" : "no asset named '" + text + "'";
  }
  // "/Root/Child" or "/Root/Child:Type" for one of several components.
  std::string path = text, type;
  // Splits at the last colon: "/Root/Child:Light" becomes path "/Root/Child" and type "Light".
  if (auto colon = text.rfind(':'); colon != std::string::npos) {
    path = text.substr(0, colon);
    type = text.substr(colon + 1);
  }
  GameObject* go = ctx.findObject(path);
  if (!go) return "no object at path '" + path + "'";
  if (wantsObject) {
    out = go;
    return "";
  }
  if (!type.empty()) {
    const TypeInfo* t = Registry::get().find(type);
    if (!t) return "unknown component type '" + type + "'";
    // isA is a dynamic_cast test, so a component of a derived class also satisfies the named type.
    for (auto& c : go->components())
      if (t->isA(c.get())) { out = c.get(); return ""; }
    return "object '" + path + "' has no " + type;
  }
  out = pickComponent(*go);
  return out ? "" : "object '" + path + "' has no " + typeName;
}

// Checks each listener fully while loading, so that a wrong path, method or argument is reported
// with its index, as in "[2].target: ...". The target objects must already be findable through
// ctx.
std::string loadListeners(ListenerList& l, const Data& d, LoadContext& ctx) {
  if (!d.isArray()) return expected("an array of listeners", d);
  // Collected aside and moved into the list only at the end, so an error leaves the existing
  // listeners untouched.
  std::vector<ListenerCall> calls;
  for (size_t i = 0; i < d.array().size(); ++i) {
    const Data& e = d.array()[i];
    std::string at = "[" + std::to_string(i) + "]";
    if (!e.isObject()) return at + ": " + expected("a listener object", e);
    // Unknown keys are errors, so a misspelled optional key such as "arg" is not silently ignored.
    for (auto& [k, v] : e.object())
      if (k != "target" && k != "component" && k != "method" && k != "arg") return at + ": unknown key '" + k + "'";
    const Data* target = e.find("target");
    const Data* method = e.find("method");
    if (!target || !target->isString()) return at + ".target: expected the path of an object";
    if (!method || !method->isString()) return at + ".method: expected a method name";
    GameObject* go = ctx.findObject(target->asString());
    if (!go) return at + ".target: no object at path '" + target->asString() + "'";
    const Data* compName = e.find("component");
    Component* comp = nullptr;
    const MethodInfo* mi = nullptr;
    for (auto& c : go->components()) {
      const TypeInfo* t = Registry::get().typeOf(*c);
      if (!t || (compName && compName->isString() && t->name != compName->asString())) continue;
      // Without a component name, the first registered component that has the method becomes the
      // target.
      if ((mi = t->findMethod(method->asString()))) { comp = c.get(); break; }
    }
    if (!comp)
      return at + ".method: no component of '" + target->asString() + "'" +
             (compName && compName->isString() ? " of type " + compName->asString() : "") + " has a method '" +
             method->asString() + "'";
    ListenerCall call;
    call.target.reset(comp);
    call.method = method->asString();
    // With no "arg" key, call.arg keeps its initial state and no check against the method's
    // argument kind takes place.
    if (const Data* arg = e.find("arg")) {
      // The integer test comes before the general number test, so that 3 is stored as an integer
      // and can suit an Int method.
      if (arg->isBool()) call.arg = arg->asBool();
      else if (arg->isInt()) call.arg = arg->asInt();
      else if (arg->isNumber()) call.arg = arg->asNumber();
      else if (arg->isString()) call.arg = arg->asString();
      else return at + ".arg: expected a string, an integer or a number";
      // The argument must suit the method.
      const Value& probe = call.arg;
      auto is = [&](auto type) { return std::holds_alternative<decltype(type)>(probe); };
      using A = MethodInfo::Arg;
      // A Float method accepts 3 as well as 2.5, but an Int method refuses 2.5. A method without a
      // parameter accepts an argument of any of the kinds above.
      bool ok = mi->arg == A::None || (mi->arg == A::String && is(std::string{})) || (mi->arg == A::Int && is(int64_t{})) ||
                (mi->arg == A::Float && (is(int64_t{}) || is(double{}))) || (mi->arg == A::Bool && is(bool{}));
      if (!ok) return at + ".arg: the argument does not suit method '" + call.method + "'";
    }
    calls.push_back(std::move(call));
  }
  l.calls = std::move(calls);
  return "";
}

}  // namespace codec_detail
