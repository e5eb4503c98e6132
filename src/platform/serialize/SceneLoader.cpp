#include "platform/serialize/SceneLoader.h"

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/audio/ClipSynth.h"
#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/ui/Widgets.h"

using nlohmann::json;

namespace {

std::string& baseDirSlot() {
  static std::string d = ".";
  return d;
}

Data toData(const json& j) {
  Data d;
  switch (j.type()) {
    case json::value_t::boolean: d.v = j.get<bool>(); break;
    case json::value_t::number_integer: d.v = j.get<int64_t>(); break;
    case json::value_t::number_unsigned: d.v = static_cast<int64_t>(j.get<uint64_t>()); break;
    case json::value_t::number_float: d.v = j.get<double>(); break;
    case json::value_t::string: d.v = j.get<std::string>(); break;
    case json::value_t::array: {
      auto a = std::make_shared<Data::Array>();
      for (auto& e : j) a->push_back(toData(e));
      d.v = a;
      break;
    }
    case json::value_t::object: {
      auto m = std::make_shared<Data::Map>();
      for (auto it = j.begin(); it != j.end(); ++it) (*m)[it.key()] = toData(it.value());
      d.v = m;
      break;
    }
    default: break;
  }
  return d;
}

struct LoadError {
  std::string message;
};

std::string lineColumn(const std::string& text, size_t byte) {
  size_t line = 1, col = 1;
  for (size_t i = 0; i < byte && i < text.size(); ++i) {
    if (text[i] == '\n') { ++line; col = 1; }
    else ++col;
  }
  return std::to_string(line) + ":" + std::to_string(col);
}

// Parses JSON text; on failure returns "<file>:LINE:COL: what" (a number too large for
// any type has no position: "<file>: a number is out of range").
std::string parseJson(const std::string& text, const std::string& fileName, json& out) {
  try {
    out = json::parse(text);
    return "";
  } catch (const json::parse_error& e) {
    std::string what = e.what();
    auto pos = what.find("syntax error");
    return fileName + ":" + lineColumn(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
           (pos != std::string::npos ? what.substr(pos) : std::string("syntax error"));
  } catch (const json::out_of_range&) {
    return fileName + ": a number is out of range";
  } catch (const json::exception& e) {
    return fileName + ": " + e.what();
  }
}

std::string readFile(const std::string& path, bool& ok) {
  std::ifstream in(path, std::ios::binary);
  ok = static_cast<bool>(in);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::string resolvePath(const std::string& file) {
  if (!file.empty() && file[0] == '/') return file;
  return baseDirSlot() + "/" + file;
}

class Loader : public LoadContext {
 public:
  Loader(std::string fileName, Scene& scene) : file_(fileName), mainFile_(std::move(fileName)), scene_(scene) {}

  void fail(const std::string& jsonPath, const std::string& what) {
    throw LoadError{file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what};
  }

  // A scene file, or a part of one named by "include" (its objects become further roots).
  void loadPart(const json& root, bool isMain) {
    if (!root.is_object()) fail("", "expected an object with \"objects\"");
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& k = it.key();
      bool ok = k == "assets" || k == "objects" || k == "comment" || (isMain && (k == "sky" || k == "include"));
      if (!ok) fail("/" + k, isMain ? "unknown key (expected assets, sky, objects, include)" : "unknown key (expected assets, objects)");
    }
    if (root.contains("assets")) loadAssets(root["assets"], "/assets");
    if (!root.contains("objects") || !root["objects"].is_array()) fail("/objects", "expected an array of objects");
    const json& objs = root["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
      auto go = createObject(objs[i], "/objects/" + std::to_string(i), nullptr, "", "");
      scene_.roots.push_back(go);
    }
    if (!isMain || !root.contains("include")) return;
    const json& inc = root["include"];
    if (!inc.is_array()) fail("/include", "expected an array of scene part files");
    std::string mainFile = file_;
    for (size_t i = 0; i < inc.size(); ++i) {
      if (!inc[i].is_string()) fail("/include/" + std::to_string(i), "expected a file path");
      std::string part = inc[i].get<std::string>();
      bool ok;
      std::string text = readFile(resolvePath(part), ok);
      if (!ok) fail("/include/" + std::to_string(i), "cannot read scene part '" + part + "'");
      json partRoot;
      if (std::string err = parseJson(text, part, partRoot); !err.empty()) throw LoadError{err};
      file_ = part;
      loadPart(partRoot, false);
      file_ = mainFile;
    }
  }

  void load(const json& root) {
    loadPart(root, true);
    // Every object exists now: set the fields.
    for (auto& p : pending_) {
      file_ = p.file;
      prefabRoot_ = p.prefabRoot;
      for (auto& [key, value] : p.fields) {
        const FieldInfo* f = p.type->findField(key);
        if (!f) fail(p.jsonPath + "/" + key, "unknown field of " + p.type->name);
        std::string err = f->load(p.component.get(), toData(value), *this);
        if (!err.empty()) fail(p.jsonPath + "/" + key, err + " (field " + p.type->name + "." + key + ", " + f->typeText + ")");
      }
    }
    file_ = mainFile_;
    if (root.contains("sky")) {
      if (!root["sky"].is_string()) fail("/sky", "expected the name of a material");
      auto* m = dynamic_cast<Material*>(findAsset(root["sky"].get<std::string>()));
      if (!m) fail("/sky", "no material named '" + root["sky"].get<std::string>() + "'");
      scene_.skybox = m;
    }
    Engine& e = Engine::get();
    for (auto& p : pending_) {
      if (auto& hook = e.createHook()) hook(*p.component);
      p.component->onCreated();
    }
  }

  GameObject* findObject(const std::string& rawPath) override {
    std::string path = rawPath;
    if (path.rfind("./", 0) == 0 || path == ".") path = prefabRoot_ + path.substr(1);
    auto it = paths_.find(path);
    return it == paths_.end() ? nullptr : it->second;
  }
  Object* findAsset(const std::string& name) override {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
  }

 private:
  struct Pending {
    std::shared_ptr<Component> component;
    const TypeInfo* type;
    std::vector<std::pair<std::string, json>> fields;
    std::string jsonPath;
    std::string prefabRoot;
    std::string file;
  };

  void loadAssets(const json& a, const std::string& at) {
    if (!a.is_object()) fail(at, "expected an object with materials and clips");
    for (auto it = a.begin(); it != a.end(); ++it) {
      const std::string kind = it.key();
      if (kind != "materials" && kind != "clips") fail(at + "/" + kind, "unknown asset kind (expected materials, clips)");
      if (!it.value().is_array()) fail(at + "/" + kind, "expected an array");
      for (size_t i = 0; i < it.value().size(); ++i) {
        const json& e = it.value()[i];
        std::string p = at + "/" + kind + "/" + std::to_string(i);
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) fail(p + "/name", "expected a name");
        std::string name = e["name"].get<std::string>();
        if (assets_.count(name)) fail(p + "/name", "a second asset named '" + name + "'");
        std::shared_ptr<Object> obj;
        if (kind == "materials") {
          auto m = std::make_shared<Material>();
          m->name = name;
          if (e.contains("color")) readColor(e["color"], m->color, p + "/color");
          if (e.contains("horizon")) readColor(e["horizon"], m->horizon, p + "/horizon");
          obj = m;
        } else {
          auto c = std::make_shared<AudioClip>();
          c->name = name;
          if (!e.contains("length") || !e["length"].is_number() || e["length"].get<double>() < 0)
            fail(p + "/length", "expected a length in seconds");
          c->length = e["length"].get<float>();
          // "synth": a seed; the clip's music is made in code for the given length.
          if (e.contains("synth")) {
            if (!e["synth"].is_number_unsigned()) fail(p + "/synth", "expected a seed (a whole number from 0)");
            ClipSynth::render(*c, e["synth"].get<uint64_t>(), c->length);
          }
          obj = c;
        }
        assets_[name] = obj.get();
        scene_.assets.push_back(obj);
      }
    }
  }

  void readColor(const json& j, Color& c, const std::string& at) {
    LoadContext& self = *this;
    std::string err = FieldCodec<Color>::load(c, toData(j), self);
    if (!err.empty()) fail(at, err);
  }

  template <class V>
  V readVec(const json& j, const std::string& at) {
    V v{};
    LoadContext& self = *this;
    std::string err = FieldCodec<V>::load(v, toData(j), self);
    if (!err.empty()) fail(at, err);
    return v;
  }

  std::shared_ptr<GameObject> createObject(const json& entry, const std::string& at, GameObject* parent,
                                           const std::string& parentPath, const std::string& prefabRoot) {
    if (!entry.is_object()) fail(at, "expected an object");
    json j = entry;
    std::string fromFile;
    if (j.contains("prefab")) {
      if (!j["prefab"].is_string()) fail(at + "/prefab", "expected the path of a prefab file");
      fromFile = j["prefab"].get<std::string>();
      if (++prefabDepth_ > 8) fail(at + "/prefab", "prefabs nested too deeply");
      bool ok;
      std::string text = readFile(resolvePath(fromFile), ok);
      if (!ok) fail(at + "/prefab", "cannot read prefab file '" + fromFile + "'");
      json base;
      if (std::string err = parseJson(text, fromFile, base); !err.empty()) fail(at + "/prefab", err);
      if (!base.is_object()) fail(at + "/prefab", "prefab '" + fromFile + "' must hold one object");
      for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() == "prefab") continue;
        if (it.key() == "components" || it.key() == "children") {
          if (!base.contains(it.key())) base[it.key()] = json::array();
          for (auto& e : it.value()) base[it.key()].push_back(e);
        } else {
          base[it.key()] = it.value();
        }
      }
      j = base;
    }
    static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale", "rect",
                                  "components", "children", "overrides", "comment"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      bool ok = false;
      for (auto* k : known) ok = ok || it.key() == k;
      if (!ok) fail(at + "/" + it.key(), "unknown key of an object");
    }
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(at + "/name", "expected a non-empty name");
    std::string name = j["name"].get<std::string>();
    if (name.find('/') != std::string::npos) fail(at + "/name", "a name cannot contain '/'");
    std::string path = parentPath + "/" + name;
    if (paths_.count(path)) fail(at + "/name", "duplicate path '" + path + "'");
    std::string myPrefabRoot = fromFile.empty() ? prefabRoot : path;

    auto go = std::make_shared<GameObject>(name);
    paths_[path] = go.get();
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) fail(at + "/tag", "expected a string");
      go->setTag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) fail(at + "/active", "expected true or false");
      if (!j["active"].get<bool>()) go->setActiveSelfDetached(false);
    }
    std::shared_ptr<Transform> tr;
    if (j.contains("rect")) {
      auto rt = std::make_shared<RectTransform>();
      const json& r = j["rect"];
      if (!r.is_object()) fail(at + "/rect", "expected an object");
      for (auto it = r.begin(); it != r.end(); ++it) {
        std::string k = it.key(), p = at + "/rect/" + k;
        if (k == "anchorMin") rt->anchorMin = readVec<Vector2>(it.value(), p);
        else if (k == "anchorMax") rt->anchorMax = readVec<Vector2>(it.value(), p);
        else if (k == "pivot") rt->pivot = readVec<Vector2>(it.value(), p);
        else if (k == "size") rt->sizeDelta = readVec<Vector2>(it.value(), p);
        else if (k == "position") {
          Vector2 v = readVec<Vector2>(it.value(), p);
          rt->localPositionRaw() = {v.x, v.y, 0};
        } else if (k == "anchor") {  // shorthand: both anchors at one point
          Vector2 v = readVec<Vector2>(it.value(), p);
          rt->anchorMin = rt->anchorMax = v;
        } else {
          fail(p, "unknown key (expected anchorMin, anchorMax, anchor, pivot, size, position)");
        }
      }
      tr = rt;
    } else {
      tr = std::make_shared<Transform>();
    }
    if (j.contains("position")) {
      Vector3 p = readVec<Vector3>(j["position"], at + "/position");
      tr->localPositionRaw() = p;
    }
    if (j.contains("rotation")) tr->localRotationRaw() = Quaternion::Euler(readVec<Vector3>(j["rotation"], at + "/rotation"));
    if (j.contains("scale")) tr->setLocalScale(readVec<Vector3>(j["scale"], at + "/scale"));
    go->setTransformDetached(tr);

    if (j.contains("components")) {
      const json& comps = j["components"];
      if (!comps.is_array()) fail(at + "/components", "expected an array");
      for (size_t i = 0; i < comps.size(); ++i) {
        std::string cp = at + "/components/" + std::to_string(i);
        const json& c = comps[i];
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail(cp + "/type", "expected a component type name");
        std::string type = c["type"].get<std::string>();
        const TypeInfo* info = Registry::get().find(type);
        if (!info || !info->create) fail(cp + "/type", "unknown component type '" + type + "'");
        auto comp = info->create();
        Pending p{comp, info, {}, cp, myPrefabRoot, file_};
        for (auto it = c.begin(); it != c.end(); ++it)
          if (it.key() != "type" && it.key() != "comment") p.fields.emplace_back(it.key(), it.value());
        go->addComponent(comp);
        pending_.push_back(std::move(p));
      }
    }
    if (j.contains("children")) {
      const json& kids = j["children"];
      if (!kids.is_array()) fail(at + "/children", "expected an array");
      for (size_t i = 0; i < kids.size(); ++i) {
        auto kid = createObject(kids[i], at + "/children/" + std::to_string(i), go.get(), path, myPrefabRoot);
        go->appendChildDetached(kid);
      }
    }
    if (j.contains("overrides")) applyOverrides(j["overrides"], at + "/overrides", *go, path);
    if (!fromFile.empty()) --prefabDepth_;
    (void)parent;
    return go;
  }

  // "overrides": {"Child/Path": {"Type": {"field": value}}}; "." is the object itself.
  void applyOverrides(const json& o, const std::string& at, GameObject& go, const std::string& path) {
    if (!o.is_object()) fail(at, "expected an object of paths");
    for (auto it = o.begin(); it != o.end(); ++it) {
      std::string target = it.key() == "." ? path : path + "/" + it.key();
      GameObject* g = findObject(target);
      if (!g) fail(at + "/" + it.key(), "no object at path '" + target + "'");
      if (!it.value().is_object()) fail(at + "/" + it.key(), "expected an object of component types");
      for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
        Pending* hit = nullptr;
        for (auto& p : pending_)
          if (p.component->gameObjectPtr() == g && p.type->name == ct.key()) hit = &p;
        if (!hit) fail(at + "/" + it.key() + "/" + ct.key(), "object has no component " + ct.key());
        if (!ct.value().is_object()) fail(at + "/" + it.key() + "/" + ct.key(), "expected an object of fields");
        for (auto f = ct.value().begin(); f != ct.value().end(); ++f) {
          bool replaced = false;
          for (auto& [k, v] : hit->fields)
            if (k == f.key()) { v = f.value(); replaced = true; }
          if (!replaced) hit->fields.emplace_back(f.key(), f.value());
        }
      }
    }
    (void)go;
  }

  std::string file_;      // the file being read, for messages
  std::string mainFile_;
  Scene& scene_;
  std::map<std::string, GameObject*> paths_;
  std::map<std::string, Object*> assets_;
  std::vector<Pending> pending_;
  std::string prefabRoot_;
  int prefabDepth_ = 0;
};

}  // namespace

void SceneLoader::setBaseDir(const std::string& dir) { baseDirSlot() = dir; }
const std::string& SceneLoader::baseDir() { return baseDirSlot(); }

std::string SceneLoader::loadText(const std::string& text, const std::string& fileName, Scene& into) {
  json root;
  if (std::string err = parseJson(text, fileName, root); !err.empty()) return err;
  Scene scratch;
  scratch.buildIndex = into.buildIndex;
  scratch.name = into.name;
  try {
    Loader loader(fileName, scratch);
    loader.load(root);
  } catch (const LoadError& e) {
    return e.message;
  } catch (const std::exception& e) {
    return fileName + ": " + e.what();
  }
  into.roots = std::move(scratch.roots);
  into.assets = std::move(scratch.assets);
  into.skybox = scratch.skybox;
  return "";
}

std::string SceneLoader::loadFile(const std::string& file, Scene& into) {
  bool ok;
  std::string text = readFile(resolvePath(file), ok);
  if (!ok) return file + ": cannot read the file";
  return loadText(text, file, into);
}
