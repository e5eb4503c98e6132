#include "app/record/Naming.h"

#include <cctype>
#include <charconv>
#include <cstdlib>

#include "app/scenario/Lexer.h"
#include "app/scenario/Selector.h"
#include "platform/core/GameObject.h"
#include "platform/core/Registry.h"

namespace record {
namespace {

bool plainWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-' && c != '.') return false;
  return true;
}

bool designates(const std::string& selector, const GameObject& go) {
  scn::Selector s;
  scn::Target t;
  return scn::parseSelector(selector, s).empty() && scn::resolve(s, t).empty() && t.object == &go;
}

// Class.field (or Class.field[i]) of a script instance that refers to go or to a component on it.
std::string heldBy(const GameObject& go) {
  for (auto& type : Registry::get().types()) {
    for (const FieldInfo& f : type->fields) {
      if (!f.refCount || !f.refAt) continue;
      Component* owner = nullptr;
      if (!f.isStatic && !scn::findInstance(*type, nullptr, owner).empty()) continue;
      int n = f.refCount(owner);
      bool list = f.typeText.rfind("list of", 0) == 0;
      for (int i = 0; i < n; ++i) {
        Object* o = f.refAt(owner, i);
        auto* c = dynamic_cast<Component*>(o);
        if (o != &go && !(c && c->gameObjectPtr() == &go)) continue;
        std::string sel = type->name + "." + f.name + (list ? "[" + std::to_string(i) + "]" : "");
        if (designates(sel, go)) return sel;
      }
    }
  }
  return "";
}

// The path with a child number for each step whose name its siblings share (or that is no plain word).
std::string byChildNumbers(const GameObject& go) {
  const GameObject* parent = go.parent();
  if (!parent) return plainWord(go.name()) ? "/" + go.name() : "";
  std::string up = byChildNumbers(*parent);
  if (up.empty()) return "";
  const auto& kids = parent->children();
  size_t at = kids.size(), sameName = 0;
  for (size_t i = 0; i < kids.size(); ++i) {
    if (kids[i].get() == &go) at = i;
    if (kids[i]->name() == go.name()) ++sameName;
  }
  if (at == kids.size()) return "";
  bool byName = sameName == 1 && plainWord(go.name()) && !std::isdigit(static_cast<unsigned char>(go.name()[0]));
  return up + "/" + (byName ? go.name() : std::to_string(at));
}

}  // namespace

std::string selectorFor(const GameObject& go) {
  // A path is a word of plain names ("/Canvas/MainMenu/PlayButton").
  std::string path = go.path();
  bool plain = true;
  for (char c : path) plain = plain && c != ' ' && c != '"' && c != '#' && c != '\t';
  if (plain && designates(path, go)) return path;
  if (std::string held = heldBy(go); !held.empty()) return held;
  if (std::string numbered = byChildNumbers(go); !numbered.empty() && designates(numbered, go)) return numbered;
  return "";
}

std::string exactNumber(float v) {
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  std::string s(buf, r.ptr);
  // The runner reads numbers as doubles; a float's shortest form nearly always comes back
  // as the same float, and the double's form always does.
  if (static_cast<float>(std::strtod(s.c_str(), nullptr)) == v) return s;
  return exactNumber(static_cast<double>(v));
}

std::string exactNumber(double v) {
  char buf[512];
  auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
  return std::string(buf, r.ptr);
}

std::string keyWord(const std::string& key) { return plainWord(key) ? key : scn::quote(key); }

}  // namespace record
