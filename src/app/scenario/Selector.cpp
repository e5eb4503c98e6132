/*
 * Finds the object or component that a piece of scenario text designates, and converts tokens to
 * values for fields and operations. Work is split in two: parsing checks form, classes and fields
 * against the registry and needs no scene, while resolving searches the objects that exist at that
 * moment. A parsed selector can therefore be resolved again later with a different result.
 * Functions that can fail return an empty string on success, otherwise the message to show.
 */
#include "app/scenario/Selector.h"

#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "app/scenario/Lexer.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"

namespace scn {
namespace {

// A prefix test, because the type text may go on after the word "reference"; isScalar below
// compares the whole text instead.
bool isReference(const FieldInfo& f) {
  return f.typeText.rfind("reference", 0) == 0 || f.typeText.rfind("list of reference", 0) == 0;
}
bool isScalar(const FieldInfo& f) {
  static const char* kinds[] = {"bool", "int", "float", "string", "enumeration"};
  for (auto* k : kinds)
    if (f.typeText == k) return true;
  return false;
}

std::string splitClassMember(const std::string& text, const TypeInfo*& type, std::string& member) {
  auto dot = text.find('.');
  // Both sides of the first dot must be non-empty. In "A.b.c" the class is A and the member is
  // "b.c".
  if (dot == std::string::npos || dot == 0 || dot + 1 == text.size()) return "expected Class.name, got '" + text + "'";
  std::string cls = text.substr(0, dot);
  member = text.substr(dot + 1);
  type = Registry::get().find(cls);
  if (!type) return "no class named '" + cls + "'";
  return "";
}

// Visits parents before children. A destroyed object hides its whole subtree. The child lists are
// iterated in place, so fn must not add or remove objects.
template <class Fn>
void walk(GameObject& g, Fn& fn) {
  if (g.isDestroyed()) return;
  fn(g);
  for (auto& c : g.children()) walk(*c, fn);
}

}  // namespace

// With scalar set, references and lists are refused, since a single token could not give their
// value. Selectors pass false and make their own check for a reference.
std::string parseFieldName(const std::string& text, const TypeInfo*& type, const FieldInfo*& field, bool scalar) {
  std::string member;
  if (auto e = splitClassMember(text, type, member); !e.empty()) return e;
  field = type->findField(member);
  if (!field) return "class " + type->name + " has no field '" + member + "'";
  if (scalar && !isScalar(*field))
    return type->name + "." + member + " is a " + field->typeText + ", not a bool, number or text";
  return "";
}

std::string parseMethodName(const std::string& text, const TypeInfo*& type, const MethodInfo*& method) {
  std::string member;
  if (auto e = splitClassMember(text, type, member); !e.empty()) return e;
  method = type->findMethod(member);
  if (!method) return "class " + type->name + " has no operation '" + member + "'";
  return "";
}

// The order of the tests decides ambiguous text. A leading / makes a path, then child steps are
// cut off, then tag:, # and . are tried. So "tag:a#b" is the tag "a#b", and "Door#v1.2" is an
// object named "v1.2". On failure out may be partly filled.
std::string parseSelector(const std::string& text, Selector& out) {
  out = Selector{};
  out.text = text;
  auto bad = [&](const std::string& why) { return "bad selector '" + text + "': " + why; };
  if (text.empty()) return bad("empty");
  std::string head = text;
  if (text[0] == '/') {
    out.kind = Selector::Kind::Path;
    out.name = text;
    // Refuses a lone, doubled or trailing slash, so resolve never meets an empty path part.
    if (text.size() == 1 || text.find("//") != std::string::npos || text.back() == '/')
      return bad("expected /Root/Child/...");
    return "";
  }
  // Trailing /N child steps.
  auto slash = text.find('/');
  if (slash != std::string::npos) {
    head = text.substr(0, slash);
    std::string rest = text.substr(slash + 1);
    size_t start = 0;
    // Reads one number per step: "tag:Enemy/2/0" gives the head "tag:Enemy" and children 2 and 0,
    // meaning the first child of the third child. The upper bound keeps the cast to int exact.
    while (true) {
      auto next = rest.find('/', start);
      std::string part = rest.substr(start, next == std::string::npos ? std::string::npos : next - start);
      int64_t n;
      if (!parseInt(part, n) || n < 0 || n > 1000000) return bad("'" + part + "' is not a child number");
      out.children.push_back(static_cast<int>(n));
      if (next == std::string::npos) break;
      start = next + 1;
    }
    if (head.empty()) return bad("nothing before '/'");
  }
  if (head.rfind("tag:", 0) == 0) {
    out.kind = Selector::Kind::Tag;
    out.name = head.substr(4);
    if (out.name.empty()) return bad("empty tag");
    return "";
  }
  if (auto hash = head.find('#'); hash != std::string::npos) {
    out.kind = Selector::Kind::Named;
    out.name = head.substr(hash + 1);
    std::string cls = head.substr(0, hash);
    if (cls.empty() || out.name.empty()) return bad("expected Class#Name");
    out.type = Registry::get().find(cls);
    if (!out.type) return bad("no class named '" + cls + "'");
    return "";
  }
  if (head.find('.') == std::string::npos) {
    out.kind = Selector::Kind::Instance;
    out.type = Registry::get().find(head);
    if (!out.type) return bad("no class named '" + head + "'");
    return "";
  }
  out.kind = Selector::Kind::Field;
  std::string fieldText = head;
  if (auto br = head.find('['); br != std::string::npos) {
    if (head.back() != ']') return bad("expected Class.field[i]");
    // Takes what lies between the brackets: "A.list[12]" has 10 characters with [ at 6, so 10 - 6
    // - 2 = 2 characters, "12".
    std::string idx = head.substr(br + 1, head.size() - br - 2);
    int64_t i;
    if (!parseInt(idx, i) || i < 0 || i > 1000000) return bad("'" + idx + "' is not an element number");
    out.index = static_cast<int>(i);
    fieldText = head.substr(0, br);
  }
  if (auto e = parseFieldName(fieldText, out.type, out.field, false); !e.empty()) return bad(e);
  if (!isReference(*out.field))
    return bad(fieldText + " is a " + out.field->typeText + ", not a reference to an object or component");
  // A list needs an index and a single reference must not have one, so resolve can take a negative
  // index to mean a single reference.
  bool list = out.field->typeText.rfind("list of", 0) == 0;
  if (list && out.index < 0) return bad(fieldText + " is a list: name an element, " + fieldText + "[0]");
  if (!list && out.index >= 0) return bad(fieldText + " is not a list");
  return "";
}

namespace {
// Only string accepts a quoted token, and it takes a bare word as well. For the other kinds quotes
// are an error, so "5" in quotes is not a number.
std::string valueOfKind(const std::string& kind, const ScenarioToken& tok, Value& out) {
  if (kind == "string") {
    out = Value{tok.text};
    return "";
  }
  if (tok.quoted) return "expected " + kind + ", got the string " + quote(tok.text);
  bool b;
  int64_t i;
  double d;
  if (kind == "bool") {
    if (!parseBool(tok.text, b)) return "expected true or false, got '" + tok.text + "'";
    out = Value{b};
  } else if (kind == "int") {
    if (!parseInt(tok.text, i)) return "bad number '" + tok.text + "' (expected a whole number)";
    // The value is held in 64 bits, so the range is checked here rather than letting a later
    // narrowing change it.
    if (i < INT32_MIN || i > INT32_MAX) return "number " + tok.text + " does not fit in 32 bits";
    out = Value{i};
  } else if (kind == "float") {
    if (!parseNumber(tok.text, d)) return "bad number '" + tok.text + "'";
    out = Value{d};
  } else {
    out = parseValue(tok);  // enumerations: a name or a number
  }
  return "";
}
}  // namespace

std::string fieldValue(const FieldInfo& field, const ScenarioToken& tok, Value& out) {
  return valueOfKind(field.typeText, tok, out);
}

// A null tok means no argument was written. An operation without an argument sets out to an empty
// Value and rejects any token.
std::string methodArg(const MethodInfo& m, const ScenarioToken* tok, Value& out) {
  static const char* kinds[] = {"", "bool", "int", "float", "string"};
  if (m.arg == MethodInfo::Arg::None) {
    out = Value{};
    return tok ? m.name + " takes no argument" : "";
  }
  // The enum value indexes kinds, so that table must keep the order of MethodInfo::Arg.
  const char* kind = kinds[static_cast<int>(m.arg)];
  if (!tok) return m.name + " needs an argument (" + std::string(kind) + ")";
  return valueOfKind(kind, *tok, out);
}

// Includes components on inactive objects; findInstance sorts those out. The pointers are not
// owned and should not be kept across frames, which may destroy components.
std::vector<Component*> liveInstances(const TypeInfo& type) {
  // A waitfor asks before every frame, over a world of thousands of components: whether a
  // class is of the type is asked once per class met, not once per component.
  std::unordered_map<const std::type_info*, bool> isA;
  std::vector<Component*> out;
  auto visit = [&](GameObject& g) {
    for (auto& c : g.components()) {
      if (c->isDestroyed()) continue;
      const Component& comp = *c;
      // typeid on a reference gives the component's actual class, the cache key. The false stored
      // on first sight is replaced at once by the real answer.
      auto [it, first] = isA.try_emplace(&typeid(comp), false);
      if (first) it->second = type.isA(c.get());
      if (it->second) out.push_back(c.get());
    }
  };
  for (GameObject* root : Engine::get().allRoots()) walk(*root, visit);
  return out;
}

// One active match wins however many inactive ones exist. With none active, a single live match is
// accepted. Two active matches, or several inactive ones alone, are an error rather than a silent
// choice. out is written only on success.
std::string findInstance(const TypeInfo& type, const std::string* objectName, Component*& out) {
  std::vector<Component*> live, active;
  for (Component* c : liveInstances(type)) {
    if (objectName && c->gameObject().name() != *objectName) continue;
    live.push_back(c);
    if (c->gameObject().activeInHierarchy()) active.push_back(c);
  }
  std::string what = objectName ? type.name + " on an object named '" + *objectName + "'" : type.name;
  if (active.size() == 1) { out = active[0]; return ""; }
  if (active.size() > 1) return std::to_string(active.size()) + " instances of " + what + " are active";
  if (live.size() == 1) { out = live[0]; return ""; }
  if (live.empty()) return "no instance of " + what;
  return std::to_string(live.size()) + " instances of " + what + " exist and none is active";
}

// Each case sets the starting object; the child steps and the final checks after the switch are
// shared by all kinds.
std::string resolve(const Selector& s, Target& out) {
  out = Target{};
  switch (s.kind) {
    case Selector::Kind::Instance:
    case Selector::Kind::Named: {
      Component* c = nullptr;
      if (auto e = findInstance(*s.type, s.kind == Selector::Kind::Named ? &s.name : nullptr, c); !e.empty()) return e;
      out.component = c;
      out.object = &c->gameObject();
      break;
    }
    case Selector::Kind::Field: {
      Component* owner = nullptr;
      // A static field needs no instance, so owner stays null for it.
      if (!s.field->isStatic)
        if (auto e = findInstance(*s.type, nullptr, owner); !e.empty()) return e;
      int i = s.index < 0 ? 0 : s.index;
      if (s.index >= 0) {
        int n = s.field->refCount(owner);
        if (i >= n)
          return s.type->name + "." + s.field->name + " has " + std::to_string(n) + " elements, no [" +
                 std::to_string(i) + "]";
      }
      Object* o = s.field->refAt(owner, i);
      std::string label = s.type->name + "." + s.field->name + (s.index >= 0 ? "[" + std::to_string(i) + "]" : "");
      if (!o) return label + " refers to nothing (unset or destroyed)";
      // A reference may point at an object or a component; for a component, its object is filled
      // in too, so child steps work from either.
      if (auto* g = dynamic_cast<GameObject*>(o)) out.object = g;
      else if (auto* c = dynamic_cast<Component*>(o)) out.component = c, out.object = c->gameObjectPtr();
      else return label + " refers to an asset, not an object";
      break;
    }
    case Selector::Kind::Tag: {
      out.object = GameObject::FindWithTag(s.name);
      if (!out.object) return "no object active in the hierarchy has tag '" + s.name + "'";
      break;
    }
    case Selector::Kind::Path: {
      std::vector<std::string> parts;
      size_t start = 1;
      // Cuts the path after its leading slash: "/Root/2" gives "Root" and "2".
      while (start <= s.name.size()) {
        auto next = s.name.find('/', start);
        parts.push_back(s.name.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) break;
        start = next + 1;
      }
      GameObject* cur = nullptr;
      // The first live root with the name is taken, even if others share it.
      for (GameObject* r : Engine::get().allRoots())
        if (!r->isDestroyed() && r->name() == parts[0]) { cur = r; break; }
      if (!cur) return "no scene root named '" + parts[0] + "'";
      for (size_t k = 1; k < parts.size(); ++k) {
        GameObject* next = nullptr;
        // A name is tried before a number, so a child called "2" is preferred to the child at
        // index 2. Name matching passes over destroyed children, while an index counts every entry
        // in the list.
        for (auto& ch : cur->children())
          if (!ch->isDestroyed() && ch->name() == parts[k]) { next = ch.get(); break; }
        int64_t idx;
        if (!next && parseInt(parts[k], idx) && idx >= 0 && idx < static_cast<int64_t>(cur->children().size()))
          next = cur->children()[idx].get();
        // The part was a number but out of range, so the message gives the child count instead of
        // complaining about a name.
        if (!next && parseInt(parts[k], idx))
          return cur->path() + " has " + std::to_string(cur->children().size()) + " children, no child " + parts[k];
        if (!next) return cur->path() + " has no child named '" + parts[k] + "'";
        cur = next;
      }
      out.object = cur;
      break;
    }
  }
  if (!out.object) return s.text + " designates nothing";
  for (int n : s.children) {
    if (n >= static_cast<int>(out.object->children().size()))
      return out.object->path() + " has " + std::to_string(out.object->children().size()) + " children, no child " +
             std::to_string(n);
    out.object = out.object->children()[n].get();
    // The component belonged to the object just left, so it no longer applies.
    out.component = nullptr;
  }
  // Indexing does not filter destroyed objects, so the final one is tested here.
  if (out.object->isDestroyed()) return s.text + " designates a destroyed object";
  return "";
}

}  // namespace scn
