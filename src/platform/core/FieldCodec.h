/*
 * Picks, at compile time and by field type, a set of static functions that move a value between a
 * component field and the outside. Loading and setting return an empty string on success or an
 * error text, and toValue gives nullopt for kinds that have no single scalar form. Most kinds
 * inherit the reference functions of PlainCodec, while references, lists and listener lists supply
 * their own. Lists hand each element to the element type's codec, so supporting a new type means
 * adding one specialization.
 */
#pragma once
// How each field type loads from a scene file, reads and writes as a scenario scalar,
// exposes object references (selectors) and follows copies (Instantiate).
// Included by Registry.h; not meant to be included on its own.
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Listeners.h"

// Lets the list codec tell at compile time whether its elements are references.
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };

namespace codec_detail {
std::string expected(const char* what, const Data& d);
std::string loadVector(float* out, int n, const Data& d);
// The untyped part of loading a reference. The caller supplies pickComponent because only the
// template knows the component type, and both flags false means that a component is wanted.
std::string resolveRef(Object*& out, const Data& d, LoadContext& ctx, bool wantsObject, bool wantsAsset,
                       const std::function<Object*(GameObject&)>& pickComponent, const std::string& typeName);
std::string loadListeners(ListenerList& l, const Data& d, LoadContext& ctx);
std::string componentTypeName(const std::type_info& t);
}  // namespace codec_detail

// Declared but not defined, so a field of an unsupported type fails to compile. The second
// parameter is there for the enable_if conditions below.
template <class T, class = void>
struct FieldCodec;

// Shared defaults for kinds that hold no references.
struct PlainCodec {
  // -1 says that the kind holds no references at all, which differs from 0, the count of an empty
  // reference list.
  template <class X> static int refCount(X&) { return -1; }
  template <class X> static Object* refAt(X&, int) { return nullptr; }
  template <class X> static void remap(X&, const RefMap&) {}
};

template <>
struct FieldCodec<bool> : PlainCodec {
  static std::string typeText() { return "bool"; }
  static std::string load(bool& f, const Data& d, LoadContext&) {
    if (!d.isBool()) return codec_detail::expected("true or false", d);
    f = d.asBool();
    return "";
  }
  static std::optional<Value> toValue(const bool& f) { return Value{f}; }
  static std::string fromValue(bool& f, const Value& v) {
    if (auto* b = std::get_if<bool>(&v)) { f = *b; return ""; }
    return "expected true or false";
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> : PlainCodec {
  static std::string typeText() { return "int"; }
  static std::string load(T& f, const Data& d, LoadContext&) {
    if (!d.isInt()) return codec_detail::expected("an integer", d);
    return set(f, d.asInt());
  }
  static std::optional<Value> toValue(const T& f) { return Value{static_cast<int64_t>(f)}; }
  // Only an integer value is taken; a double is refused even when it is whole, such as 2.0.
  static std::string fromValue(T& f, const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return set(f, *i);
    return "expected an integer";
  }
  // A value the field cannot hold is refused, never cut to its low bits.
  static std::string set(T& f, int64_t v) {
    // For a uint8_t field, 300 is refused with "expected an integer from 0 to 255, got 300" and
    // the field keeps its old value. std::in_range also compares correctly across signedness, so
    // -1 does not pass for an unsigned field.
    if (!std::in_range<T>(v))
      return "expected an integer from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
             std::to_string(std::numeric_limits<T>::max()) + ", got " + std::to_string(v);
    f = static_cast<T>(v);
    return "";
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec {
  static std::string typeText() { return "float"; }
  static std::string load(T& f, const Data& d, LoadContext&) {
    if (!d.isNumber()) return codec_detail::expected("a number", d);
    return set(f, d.asNumber());
  }
  static std::optional<Value> toValue(const T& f) { return Value{static_cast<double>(f)}; }
  // Integers are accepted as well, so a scenario can write 2 for 2.0. Beyond 2^53 the conversion
  // to double may round.
  static std::string fromValue(T& f, const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) return set(f, static_cast<double>(*i));
    if (auto* x = std::get_if<double>(&v)) return set(f, *x);
    return "expected a number";
  }
  // Beyond the type's range a number would become infinite.
  static std::string set(T& f, double v) {
    // For a float field 1e39 is refused, as the largest float is about 3.4e38. NaN needs the
    // isfinite test because its comparison with the limit would be false. Tiny values pass and may
    // round to 0.
    if (!std::isfinite(v) || std::fabs(v) > static_cast<double>(std::numeric_limits<T>::max()))
      return "expected a finite number within the range of a " + typeText();
    f = static_cast<T>(v);
    return "";
  }
};

template <>
struct FieldCodec<std::string> : PlainCodec {
  static std::string typeText() { return "string"; }
  static std::string load(std::string& f, const Data& d, LoadContext&) {
    if (!d.isString()) return codec_detail::expected("a string", d);
    f = d.asString();
    return "";
  }
  static std::optional<Value> toValue(const std::string& f) { return Value{f}; }
  static std::string fromValue(std::string& f, const Value& v) {
    if (auto* s = std::get_if<std::string>(&v)) { f = *s; return ""; }
    return "expected a string";
  }
};

template <>
struct FieldCodec<Vector3> : PlainCodec {
  static std::string typeText() { return "vector3"; }
  // loadVector writes through a pointer to the first member, so x, y and z must stay consecutive
  // floats in this order. Vector2 and Color depend on their member order in the same way.
  static std::string load(Vector3& f, const Data& d, LoadContext&) { return codec_detail::loadVector(&f.x, 3, d); }
  static std::optional<Value> toValue(const Vector3&) { return std::nullopt; }
  static std::string fromValue(Vector3&, const Value&) { return "a vector cannot be set from one value"; }
};

template <>
struct FieldCodec<Vector2> : PlainCodec {
  static std::string typeText() { return "vector2"; }
  static std::string load(Vector2& f, const Data& d, LoadContext&) { return codec_detail::loadVector(&f.x, 2, d); }
  static std::optional<Value> toValue(const Vector2&) { return std::nullopt; }
  static std::string fromValue(Vector2&, const Value&) { return "a vector cannot be set from one value"; }
};

template <>
struct FieldCodec<Color> : PlainCodec {
  static std::string typeText() { return "colour"; }
  static std::string load(Color& f, const Data& d, LoadContext&) {
    // Three numbers mean an opaque colour: [1, 0.5, 0] loads with a = 1. Any other input goes to
    // the four-number form, which includes alpha.
    if (d.isArray() && d.array().size() == 3) {
      f.a = 1;
      return codec_detail::loadVector(&f.r, 3, d);
    }
    return codec_detail::loadVector(&f.r, 4, d);
  }
  static std::optional<Value> toValue(const Color&) { return std::nullopt; }
  static std::string fromValue(Color&, const Value&) { return "a colour cannot be set from one value"; }
};

// Enumerations load and compare by their registered names.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCodec {
  static std::string typeText() { return "enumeration"; }
  static std::string load(E& f, const Data& d, LoadContext&) {
    // An integer is stored as it is, without a lookup among the registered names.
    if (d.isInt()) { f = static_cast<E>(d.asInt()); return ""; }
    if (!d.isString()) return codec_detail::expected("a name", d);
    return fromValue(f, Value{d.asString()});
  }
  // Gives the first registered name with this value, or the number if the type or the value has no
  // name. fromValue accepts both forms, so the result can be read back.
  static std::optional<Value> toValue(const E& f) {
    if (auto* names = Registry::get().enumNames(typeid(E)))
      for (auto& [n, v] : *names)
        if (v == static_cast<int>(f)) return Value{n};
    return Value{static_cast<int64_t>(f)};
  }
  static std::string fromValue(E& f, const Value& v) {
    if (auto* i = std::get_if<int64_t>(&v)) { f = static_cast<E>(*i); return ""; }
    auto* s = std::get_if<std::string>(&v);
    auto* names = Registry::get().enumNames(typeid(E));
    if (s && names)
      for (auto& [n, val] : *names)
        if (n == *s) { f = static_cast<E>(val); return ""; }
    // Reached when no name matched. The message lists the registered names, for example "expected
    // one of: Red, Green", and the field is left unchanged.
    std::string all;
    if (names)
      for (auto& [n, val] : *names) all += (all.empty() ? "" : ", ") + n;
    return "expected one of: " + all;
  }
};

// Handles references to game objects, components and assets. Which of the three is meant follows
// from U alone, so a scene file entry is resolved according to the field's type.
template <class U>
struct FieldCodec<Ref<U>> {
  static std::string typeText() { return "reference to " + targetName(); }
  static std::string targetName() {
    if constexpr (std::is_same_v<U, GameObject>) return "GameObject";
    else return codec_detail::componentTypeName(typeid(U));
  }
  static std::string load(Ref<U>& f, const Data& d, LoadContext& ctx) {
    // An explicit null is valid input and clears the reference.
    if (d.isNull()) { f.reset(); return ""; }
    Object* out = nullptr;
    constexpr bool wantsObject = std::is_same_v<U, GameObject>;
    constexpr bool wantsAsset = !std::is_base_of_v<Component, U> && !wantsObject;
    std::string err = codec_detail::resolveRef(
        out, d, ctx, wantsObject, wantsAsset,
        [](GameObject& g) -> Object* {
          // The branches are chosen at compile time, so GetComponent is instantiated only for
          // component types. Transforms come from transform() instead, and the cast yields null if
          // U is a more derived type than the object has.
          if constexpr (std::is_base_of_v<Component, U>) {
            if constexpr (std::is_base_of_v<Transform, U>) return dynamic_cast<U*>(&g.transform());
            else return g.GetComponent<U>();
          } else {
            (void)g;
            return nullptr;
          }
        },
        targetName());
    if (!err.empty()) return err;
    // resolveRef returns a plain Object, so the real type is checked here. A null result without
    // an error text also ends in this message, and f changes only after the cast has succeeded.
    U* typed = dynamic_cast<U*>(out);
    if (!typed) return "the reference is not a " + targetName();
    f.reset(typed);
    return "";
  }
  static std::optional<Value> toValue(const Ref<U>&) { return std::nullopt; }
  static std::string fromValue(Ref<U>&, const Value&) { return "a reference cannot be set from a value"; }
  // Counts slots, not set references: an empty reference still reports 1, and refAt then returns
  // null.
  static int refCount(Ref<U>&) { return 1; }
  static Object* refAt(Ref<U>& f, int i) { return i == 0 ? f.get() : nullptr; }
  static void remap(Ref<U>& f, const RefMap& m) {
    U* cur = f.get();
    if (!cur) return;
    // The map leads from originals to copies. A target outside the copied tree is not in it, so
    // the copy keeps pointing at the same object as the original.
    auto it = m.find(cur);
    if (it != m.end()) f.reset(dynamic_cast<U*>(it->second));
  }
};

template <class E>
struct FieldCodec<std::vector<E>> {
  static std::string typeText() { return "list of " + FieldCodec<E>::typeText(); }
  static std::string load(std::vector<E>& f, const Data& d, LoadContext& ctx) {
    if (!d.isArray()) return codec_detail::expected("an array", d);
    // Elements load into a temporary, so one bad element leaves the field's old list whole. The
    // error carries the position, as in "[2]: expected ...", and nested lists chain their
    // positions.
    std::vector<E> tmp(d.array().size());
    for (size_t i = 0; i < tmp.size(); ++i) {
      std::string e = FieldCodec<E>::load(tmp[i], d.array()[i], ctx);
      if (!e.empty()) return "[" + std::to_string(i) + "]: " + e;
    }
    f = std::move(tmp);
    return "";
  }
  static std::optional<Value> toValue(const std::vector<E>&) { return std::nullopt; }
  static std::string fromValue(std::vector<E>&, const Value&) { return "a list cannot be set from a value"; }
  // A list of lists gives -1, since only direct Ref elements count. remap still reaches the inner
  // references because it recurses through the element codec.
  static int refCount(std::vector<E>& f) {
    if constexpr (IsRef<E>::value) return static_cast<int>(f.size());
    else return -1;
  }
  static Object* refAt(std::vector<E>& f, int i) {
    // An index outside the list gives null, so callers may probe without checking the size.
    if constexpr (IsRef<E>::value) return i >= 0 && i < static_cast<int>(f.size()) ? f[i].get() : nullptr;
    else return nullptr;
  }
  static void remap(std::vector<E>& f, const RefMap& m) {
    for (auto& e : f) FieldCodec<E>::remap(e, m);
  }
};

template <>
struct FieldCodec<ListenerList> {
  static std::string typeText() { return "listener list"; }
  static std::string load(ListenerList& f, const Data& d, LoadContext& ctx) { return codec_detail::loadListeners(f, d, ctx); }
  static std::optional<Value> toValue(const ListenerList&) { return std::nullopt; }
  static std::string fromValue(ListenerList&, const Value&) { return "a listener list cannot be set from a value"; }
  static int refCount(ListenerList&) { return -1; }
  static Object* refAt(ListenerList&, int) { return nullptr; }
  // Listener targets aren't exposed through refCount and refAt, yet they must follow copies.
  // Otherwise a listener inside a copied tree would still call the original's component.
  static void remap(ListenerList& f, const RefMap& m) {
    for (auto& c : f.calls) FieldCodec<Ref<Component>>::remap(c.target, m);
  }
};
