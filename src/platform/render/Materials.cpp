/*
 * Parses the materials' JSON into a vector of definitions and a map from each name to its position
 * there. A lookup by name triggers the load of the file; access by index does not, and gives null
 * while nothing is loaded. Errors travel up as strings, an empty one meaning success, and each
 * level puts its part of the path in front.
 */
#include "platform/render/Materials.h"

#include <nlohmann/json.hpp>

#include "platform/core/Debug.h"
#include "platform/serialize/JsonFile.h"
#include "platform/serialize/SceneLoader.h"

namespace {

using nlohmann::json;

// Writes `c` only once every element has passed. Alpha keeps its 1 when three numbers are given:
// [1, 0.5, 0] becomes (1, 0.5, 0, 1).
std::string readColor(const json& j, Color& c) {
  if (!j.is_array() || j.size() < 3 || j.size() > 4) return "expected [r, g, b] or [r, g, b, a]";
  float v[4] = {0, 0, 0, 1};
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return "expected numbers";
    v[i] = j[i].get<float>();
  }
  c = {v[0], v[1], v[2], v[3]};
  return "";
}

// A field the entry leaves out keeps its default from MaterialDef. An unknown one is an error, so
// a misspelt field is reported; "comment" is let through.
std::string readEntry(const std::string& name, const json& e, MaterialDef& m) {
  if (!e.is_object()) return "expected an object";
  m.name = name;
  for (auto it = e.begin(); it != e.end(); ++it) {
    const std::string& k = it.key();
    const json& v = it.value();
    std::string err;
    if (k == "color") err = readColor(v, m.color);
    else if (k == "emissive") err = readColor(v, m.emissive);
    else if (k == "texture") {
      if (!v.is_string() || v.get<std::string>().find("..") != std::string::npos) err = "expected a path under assets/";
      else m.texture = v.get<std::string>();
    } else if (k == "uvScale") {
      if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number()) err = "expected [u, v]";
      else m.uvScale = {v[0].get<float>(), v[1].get<float>()};
    } else if (k == "stretchU" || k == "water" || k == "reflective") {
      if (!v.is_boolean()) err = "expected true or false";
      else (k == "water" ? m.water : k == "reflective" ? m.reflective : m.stretchU) = v.get<bool>();
    } else if (k != "comment") {
      err = "unknown field";
    }
    if (!err.empty()) return k + ": " + err;
  }
  return "";
}

}  // namespace

MaterialLibrary& MaterialLibrary::get() {
  static MaterialLibrary lib;
  return lib;
}

std::string MaterialLibrary::loadText(const std::string& text, const std::string& where) {
  // With false as the third argument a syntax error gives a discarded value instead of an
  // exception.
  json root = json::parse(text, nullptr, false);
  if (root.is_discarded() || !root.is_object()) return where + ": expected a JSON object of materials";
  std::vector<MaterialDef> defs;
  std::map<std::string, int, std::less<>> names;
  for (auto it = root.begin(); it != root.end(); ++it) {
    if (it.key() == "comment") continue;
    MaterialDef m;
    if (std::string err = readEntry(it.key(), it.value(), m); !err.empty()) return where + ": /" + it.key() + "/" + err;
    // Taken before the push, so the size is this entry's own position: 0 for the first.
    names[it.key()] = static_cast<int>(defs.size());
    defs.push_back(std::move(m));
  }
  defs_ = std::move(defs);
  byName_ = std::move(names);
  // The names have changed, so one missing before may be present now, or deserve a new warning.
  warned_.clear();
  loaded_ = true;
  return "";
}

void MaterialLibrary::ensureLoaded() {
  if (loaded_) return;
  // Set before reading, so that a missing or faulty file is not tried again at every lookup.
  loaded_ = true;
  std::string file = SceneLoader::baseDir() + "/assets/materials.json";
  std::string text;
  if (std::string why = json_file::read(file, text); !why.empty()) {
    Debug::LogWarning("Render: no material library at " + file + " (it " + why + ")");
    return;
  }
  if (std::string err = loadText(text, file); !err.empty()) Debug::LogWarning("Render: " + err);
}

int MaterialLibrary::indexOf(const std::string& name) {
  ensureLoaded();
  if (auto it = byName_.find(name); it != byName_.end()) return it->second;
  if (!warned_.count(name)) {
    warned_[name] = true;
    Debug::LogWarning("Render: no material named '" + name + "' in assets/materials.json");
  }
  return -1;
}

// The pointer leads into defs_, so it holds only until the next successful loadText.
const MaterialDef* MaterialLibrary::at(int index) const {
  return index >= 0 && index < static_cast<int>(defs_.size()) ? &defs_[index] : nullptr;
}
