/*
 * Builds a Scene from JSON text, refusing a faulty one with a single message. loadFile reads the
 * text and hands it to loadText, which parses it and runs one Loader over a scratch scene. The
 * Loader makes assets and objects first, recursing through prefabs, children and included parts,
 * and queues each component's field values. Once every object exists it loads the queued fields,
 * looking up references by path or asset name, then sets the sky and calls the engine's creation
 * hook for each component. Errors travel as a thrown LoadError, and the target scene is changed
 * after everything has succeeded.
 */
#include "platform/serialize/SceneLoader.h"

#include <algorithm>
#include <map>

#include "platform/core/Engine.h"
#include "platform/core/Registry.h"
#include "platform/serialize/JsonFile.h"

using nlohmann::json;
using json_file::toData;

namespace {

// Thrown by fail and caught in loadText. It does not derive from std::exception, so it needs its
// own catch there, which returns the message as it stands.
struct LoadError {
  std::string message;
};

constexpr size_t kMaxIncludes = 64;     // scene parts of one scene
constexpr size_t kMaxObjects = 50000;   // objects of one scene, prefabs expanded

// Serves one load: its maps, queue and counters start empty and are shared by the main file, its
// parts and its prefabs. As the LoadContext it answers the lookups that asset makers and field
// codecs make while they read values.
class Loader : public LoadContext {
 public:
  // file_ is declared before mainFile_, so it takes its copy before fileName is moved from.
  // Swapping the two declarations would leave file_ with a moved-from string.
  Loader(std::string fileName, Scene& scene) : file_(fileName), mainFile_(std::move(fileName)), scene_(scene) {}

  // Counts a file read for this scene (the main file, a part, each use of a prefab)
  // against the scene's one budget; `at` is where it was asked for.
  void charge(size_t bytes, size_t values, const std::string& at) {
    // Adds before testing, so a total exactly at a limit still passes. The sums are not reset
    // between files.
    bytes_ += bytes;
    values_ += values;
    if (bytes_ > json_file::kMaxSceneBytes)
      fail(at, "the scene with its parts and prefabs reads more than " +
                   std::to_string(json_file::kMaxSceneBytes >> 20) + " MB");
    if (values_ > json_file::kMaxSceneValues)
      fail(at, "the scene with its parts and prefabs holds more than " + std::to_string(json_file::kMaxSceneValues) +
                   " values");
  }

  // Does not return, and callers rely on that: the lines after a failed check use the value as if
  // it were well formed. An empty jsonPath stands for the document root and prints as "/".
  void fail(const std::string& jsonPath, const std::string& what) {
    throw LoadError{file_ + ": " + (jsonPath.empty() ? "/" : jsonPath) + ": " + what};
  }

  // A scene file, or a part of one named by "include" (its objects become further roots).
  void loadPart(const json& root, bool isMain) {
    if (!root.is_object()) fail("", "expected an object with \"objects\"");
    for (auto it = root.begin(); it != root.end(); ++it) {
      const std::string& k = it.key();
      // A part may not hold "include", so inclusion goes one level deep and a part cannot include
      // itself. "comment" is accepted and ignored.
      bool ok = k == "assets" || k == "objects" || k == "comment" || (isMain && (k == "sky" || k == "include"));
      if (!ok) fail("/" + k, isMain ? "unknown key (expected assets, sky, objects, include)" : "unknown key (expected assets, objects)");
    }
    if (root.contains("assets")) loadAssets(root["assets"], "/assets");
    // contains must come before the [] here and in the checks below: on a const json, [] with a
    // missing key is undefined behaviour, not a null.
    if (!root.contains("objects") || !root["objects"].is_array()) fail("/objects", "expected an array of objects");
    const json& objs = root["objects"];
    for (size_t i = 0; i < objs.size(); ++i) {
      // Roots have no parent path, so one named "Menu" is registered as "/Menu". Their empty
      // prefab root makes "./Menu" in a reference mean "/Menu" too.
      auto go = createObject(objs[i], "/objects/" + std::to_string(i), "", "");
      scene_.roots.push_back(go);
    }
    if (!isMain || !root.contains("include")) return;
    const json& inc = root["include"];
    if (!inc.is_array()) fail("/include", "expected an array of scene part files");
    std::string mainFile = file_;
    for (size_t i = 0; i < inc.size(); ++i) {
      if (!inc[i].is_string()) fail("/include/" + std::to_string(i), "expected a file path");
      std::string part = inc[i].get<std::string>();
      // Tested before the file is read: with a limit of 64, the entry at index 64, the 65th, is
      // refused.
      if (i >= kMaxIncludes) fail("/include", "more than " + std::to_string(kMaxIncludes) + " scene parts");
      std::string text;
      if (std::string why = json_file::read(json_file::resolve(part), text); !why.empty())
        fail("/include/" + std::to_string(i), "scene part '" + part + "' " + why);
      json partRoot;
      size_t values = 0;
      // parse is given the part's name, so its message is thrown unchanged instead of through
      // fail, which would put the main file's name in front.
      if (std::string err = json_file::parse(text, part, partRoot, &values); !err.empty()) throw LoadError{err};
      // Must precede the change of file_: the path /include/i belongs to the main file, and the
      // message should name that one.
      charge(text.size(), values, "/include/" + std::to_string(i));
      file_ = part;
      loadPart(partRoot, false);
      file_ = mainFile;
    }
  }

  void load(const json& root) {
    loadPart(root, true);
    // Every object exists now: set the fields.
    for (auto& p : pending_) {
      // findObject resolves "./" against prefabRoot_, and fail prints file_. Both must be put back
      // to what held when this component was read, since its neighbours in the queue may come from
      // another prefab or part.
      file_ = p.file;
      prefabRoot_ = p.prefabRoot;
      for (auto& [key, value] : p.fields) {
        const FieldInfo* f = p.type->findField(key);
        if (!f) fail(p.jsonPath + "/" + key, "unknown field of " + p.type->name);
        // An empty string means the value was taken. References may point forward in the file or
        // into another part, because paths_ and assets_ are complete by now.
        std::string err = f->load(p.component.get(), toData(value), *this);
        if (!err.empty()) fail(p.jsonPath + "/" + key, err + " (field " + p.type->name + "." + key + ", " + f->typeText + ")");
      }
    }
    // The loop above leaves file_ at the last component's file, but "sky" is a key of the main
    // file.
    file_ = mainFile_;
    if (root.contains("sky")) {
      if (!root["sky"].is_string()) fail("/sky", "expected the name of a material");
      // Yields null both for an unknown name and for an asset that is not a Material, so both get
      // the message below.
      auto* m = dynamic_cast<Material*>(findAsset(root["sky"].get<std::string>()));
      if (!m) fail("/sky", "no material named '" + root["sky"].get<std::string>() + "'");
      scene_.skybox = m;
    }
    // A separate pass, so a hook finds the fields of all components set, not just its own, and no
    // hook runs if any field or the sky was refused.
    Engine& e = Engine::get();
    for (auto& p : pending_) e.componentCreated(*p.component);
  }

  GameObject* findObject(const std::string& rawPath) override {
    std::string path = rawPath;
    // "." and a leading "./" are relative to the prefab root. With prefabRoot_ "/Truck", "./Wheel"
    // loses its dot and becomes "/Truck/Wheel", and "." becomes "/Truck". Other paths are looked
    // up as written.
    if (path.rfind("./", 0) == 0 || path == ".") path = prefabRoot_ + path.substr(1);
    auto it = paths_.find(path);
    return it == paths_.end() ? nullptr : it->second;
  }
  Object* findAsset(const std::string& name) override {
    auto it = assets_.find(name);
    return it == assets_.end() ? nullptr : it->second;
  }

 private:
  // A component already attached to its object but with its fields still unset, plus the context
  // needed to set them later. The values are copies because the JSON they come from, a merged
  // prefab or a part, is local to the call that reads it and is gone by then.
  struct Pending {
    std::shared_ptr<Component> component;
    const TypeInfo* type;
    std::vector<std::pair<std::string, json>> fields;
    std::string jsonPath;
    std::string prefabRoot;
    std::string file;
  };

  void loadAssets(const json& a, const std::string& at) {
    if (!a.is_object()) fail(at, "expected an object with " + Registry::get().assetKindNames());
    // nlohmann::json keeps object keys sorted, so kinds load in alphabetical order, not file
    // order. An asset whose maker looks up another by name finds just those made before it.
    for (auto it = a.begin(); it != a.end(); ++it) {
      const AssetKind* kind = Registry::get().findAssetKind(it.key());
      std::string kindAt = at + "/" + it.key();
      if (!kind) fail(kindAt, "unknown asset kind (expected " + Registry::get().assetKindNames() + ")");
      if (!it.value().is_array()) fail(kindAt, "expected an array");
      for (size_t i = 0; i < it.value().size(); ++i) loadAsset(*kind, it.value()[i], kindAt + "/" + std::to_string(i));
    }
  }

  void loadAsset(const AssetKind& kind, const json& e, const std::string& p) {
    if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) fail(p + "/name", "expected a name");
    std::string name = e["name"].get<std::string>();
    // One map serves all kinds and files, so a clip and a material cannot share a name, nor can
    // assets of two parts.
    if (assets_.count(name)) fail(p + "/name", "a second asset named '" + name + "'");
    AssetKind::Refusal refusal;
    // A null result means refused, with refusal naming the offending key and the reason.
    std::shared_ptr<Object> obj = kind.make(name, toData(e), *this, refusal);
    if (!obj) fail(p + "/" + refusal.key, refusal.what);
    // The map holds a plain pointer; the shared_ptr in scene_.assets is what keeps the asset
    // alive.
    assets_[name] = obj.get();
    scene_.assets.push_back(obj);
  }

  // One object entry: its prefab merged in, then name, flags, transform, components,
  // children and overrides, in that order (children see their parent's prefab root).
  std::shared_ptr<GameObject> createObject(const json& entry, const std::string& at, const std::string& parentPath,
                                           const std::string& prefabRoot) {
    if (!entry.is_object()) fail(at, "expected an object");
    // Prefabs multiply objects: a small file could otherwise ask for millions.
    if (++objects_ > kMaxObjects) fail(at, "more than " + std::to_string(kMaxObjects) + " objects in one scene");
    std::string fromFile;
    // From here on the entry and its prefab are one object, and errors are located by the using
    // entry, not the prefab file. If the prefab has two children and the entry adds one, the added
    // one is reported as /children/2.
    json j = mergePrefab(entry, at, fromFile);
    std::string path = parentPath + "/" + readName(j, at);
    // Covers the whole scene: two parts that each have a root "Canvas" clash here. References rely
    // on a path meaning one object.
    if (paths_.count(path)) fail(at + "/name", "duplicate path '" + path + "'");
    // A prefab starts a new root for itself and everything below it, until a nested prefab starts
    // its own. Objects without one inherit their parent's.
    std::string myPrefabRoot = fromFile.empty() ? prefabRoot : path;
    auto go = std::make_shared<GameObject>(j["name"].get<std::string>());
    // Registered before the overrides run, since they look up this object and its descendants in
    // paths_.
    paths_[path] = go.get();
    readFlags(j, at, *go);
    go->setTransformDetached(readTransform(j, at));
    readComponents(j, at, *go, myPrefabRoot);
    readChildren(j, at, *go, path, myPrefabRoot);
    // Comes after components and children because it edits their queued fields. An inner prefab's
    // overrides have run by now, so those of an enclosing object win.
    if (j.contains("overrides")) applyOverrides(j["overrides"], at + "/overrides", path);
    // Lowered once the children are done, so the depth counts prefabs nested in one another, not
    // siblings. A prefab that contains itself is stopped at the ninth level.
    if (!fromFile.empty()) --prefabDepth_;
    return go;
  }

  // "prefab": the object's content comes from that file; keys given beside it override the
  // prefab root's, and its components and children are appended. Names the file in fromFile.
  json mergePrefab(const json& entry, const std::string& at, std::string& fromFile) {
    if (!entry.contains("prefab")) return entry;
    if (!entry["prefab"].is_string()) fail(at + "/prefab", "expected the path of a prefab file");
    fromFile = entry["prefab"].get<std::string>();
    if (++prefabDepth_ > 8) fail(at + "/prefab", "prefabs nested too deeply");
    std::string text;
    if (std::string why = json_file::read(json_file::resolve(fromFile), text); !why.empty())
      fail(at + "/prefab", "prefab file '" + fromFile + "' " + why);
    json base;
    size_t values = 0;
    if (std::string err = json_file::parse(text, fromFile, base, &values); !err.empty()) fail(at + "/prefab", err);
    charge(text.size(), values, at + "/prefab");
    if (!base.is_object()) fail(at + "/prefab", "prefab '" + fromFile + "' must hold one object");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
      if (it.key() == "prefab") continue;
      if (it.key() == "components" || it.key() == "children") {
        // Gives the entry's items an array to be appended to when the prefab has none of its own.
        if (!base.contains(it.key())) base[it.key()] = json::array();
        for (auto& e : it.value()) base[it.key()].push_back(e);
      } else {
        // Replaces the whole value without merging inside it: a "rect" or "overrides" given in the
        // entry drops all that the prefab had under that key.
        base[it.key()] = it.value();
      }
    }
    return base;
  }

  // Checks the entry's keys and its name; returns the name, unique among its siblings.
  std::string readName(const json& j, const std::string& at) {
    // "prefab" is left out on purpose of the check: mergePrefab drops the entry's own, so one
    // found here comes from a prefab file whose root names another prefab, and that is refused.
    static const char* known[] = {"name", "tag", "active", "position", "rotation", "scale", "rect",
                                  "components", "children", "overrides", "comment"};
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::none_of(std::begin(known), std::end(known), [&](const char* k) { return it.key() == k; }))
        fail(at + "/" + it.key(), "unknown key of an object");
    if (!j.contains("name") || !j["name"].is_string() || j["name"].get<std::string>().empty())
      fail(at + "/name", "expected a non-empty name");
    std::string name = j["name"].get<std::string>();
    // The slash separates names in paths_; a root called "A/B" would be indistinguishable from a
    // child B of A.
    if (name.find('/') != std::string::npos) fail(at + "/name", "a name cannot contain '/'");
    return name;
  }

  void readFlags(const json& j, const std::string& at, GameObject& go) {
    if (j.contains("tag")) {
      if (!j["tag"].is_string()) fail(at + "/tag", "expected a string");
      go.setTag(j["tag"].get<std::string>());
    }
    if (j.contains("active")) {
      if (!j["active"].is_boolean()) fail(at + "/active", "expected true or false");
      // Only false is acted on; true or a missing key leaves the object as constructed.
      if (!j["active"].get<bool>()) go.setActiveSelfDetached(false);
    }
  }

  // "position", "rotation" (Euler degrees) and "scale" are local. A "rect" makes the
  // transform a RectTransform whose keys are its registered fields, read before those.
  std::shared_ptr<Transform> readTransform(const json& j, const std::string& at) {
    // Unlike component fields, these values are read at once, while later objects do not exist
    // yet.
    std::shared_ptr<Transform> tr = j.contains("rect") ? readRect(j["rect"], at + "/rect") : std::make_shared<Transform>();
    if (j.contains("position")) tr->localPositionRaw() = readValue<Vector3>(j["position"], at + "/position");
    if (j.contains("rotation")) tr->localRotationRaw() = Quaternion::Euler(readValue<Vector3>(j["rotation"], at + "/rotation"));
    if (j.contains("scale")) tr->setLocalScale(readValue<Vector3>(j["scale"], at + "/scale"));
    return tr;
  }

  std::shared_ptr<Transform> readRect(const json& r, const std::string& at) {
    // Scene-file key -> field of the rect type.
    static const std::pair<const char*, const char*> keys[] = {
        {"anchorMin", "anchorMin"}, {"anchorMax", "anchorMax"}, {"anchor", "anchor"},
        {"pivot", "pivot"},         {"size", "sizeDelta"},      {"position", "anchoredPosition"},
        {"touchSize", "touchSize"}, {"touchMove", "touchMove"}};
    const TypeInfo* type = Registry::get().find("RectTransform");
    if (!type || !type->create) fail(at, "no RectTransform type is registered");
    if (!r.is_object()) fail(at, "expected an object");
    std::shared_ptr<Component> rect = type->create();
    for (auto it = r.begin(); it != r.end(); ++it) {
      auto key = std::find_if(std::begin(keys), std::end(keys), [&](auto& k) { return it.key() == k.first; });
      // A key missing from the table and a table entry whose field the registered type lacks both
      // give null, and so the same refusal. "size", for example, is looked up as "sizeDelta".
      const FieldInfo* f = key == std::end(keys) ? nullptr : type->findField(key->second);
      if (!f) fail(at + "/" + it.key(), "unknown key (expected anchorMin, anchorMax, anchor, pivot, size, position, touchSize, touchMove)");
      if (std::string err = f->load(rect.get(), toData(it.value()), *this); !err.empty()) fail(at + "/" + it.key(), err);
    }
    // An unchecked cast: whatever is registered as "RectTransform" must derive from Transform.
    return std::static_pointer_cast<Transform>(rect);
  }

  template <class V>
  V readValue(const json& j, const std::string& at) {
    V v{};
    if (std::string err = FieldCodec<V>::load(v, toData(j), *this); !err.empty()) fail(at, err);
    return v;
  }

  // Components are made now; their fields are set once every object of the file exists.
  void readComponents(const json& j, const std::string& at, GameObject& go, const std::string& prefabRoot) {
    if (!j.contains("components")) return;
    const json& comps = j["components"];
    if (!comps.is_array()) fail(at + "/components", "expected an array");
    for (size_t i = 0; i < comps.size(); ++i) {
      std::string cp = at + "/components/" + std::to_string(i);
      const json& c = comps[i];
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) fail(cp + "/type", "expected a component type name");
      std::string type = c["type"].get<std::string>();
      const TypeInfo* info = Registry::get().find(type);
      // A type registered without a create function cannot be made from a scene and counts as
      // unknown.
      if (!info || !info->create) fail(cp + "/type", "unknown component type '" + type + "'");
      // The initialisers follow the order of Pending's members. file_ and the prefab root are
      // captured now because both will have changed when load gets to this entry.
      Pending p{info->create(), info, {}, cp, prefabRoot, file_};
      for (auto it = c.begin(); it != c.end(); ++it)
        if (it.key() != "type" && it.key() != "comment") p.fields.emplace_back(it.key(), it.value());
      go.addComponent(p.component);
      pending_.push_back(std::move(p));
    }
  }

  void readChildren(const json& j, const std::string& at, GameObject& go, const std::string& path,
                    const std::string& prefabRoot) {
    if (!j.contains("children")) return;
    const json& kids = j["children"];
    if (!kids.is_array()) fail(at + "/children", "expected an array");
    // Passing path as the parent makes a child "Wheel" of "/Truck" register as "/Truck/Wheel".
    // Children are appended in file order.
    for (size_t i = 0; i < kids.size(); ++i)
      go.appendChildDetached(createObject(kids[i], at + "/children/" + std::to_string(i), path, prefabRoot));
  }

  // "overrides": {"Child/Path": {"Type": {"field": value}}}; "." is the object itself.
  void applyOverrides(const json& o, const std::string& at, const std::string& path) {
    if (!o.is_object()) fail(at, "expected an object of paths");
    for (auto it = o.begin(); it != o.end(); ++it) {
      // Keys are relative to this object, so an override reaches the object itself or something
      // below it. On "/Truck", "Wheel" gives "/Truck/Wheel".
      std::string target = it.key() == "." ? path : path + "/" + it.key();
      GameObject* g = findObject(target);
      if (!g) fail(at + "/" + it.key(), "no object at path '" + target + "'");
      if (!it.value().is_object()) fail(at + "/" + it.key(), "expected an object of component types");
      for (auto ct = it.value().begin(); ct != it.value().end(); ++ct)
        overrideFields(*g, ct.key(), ct.value(), at + "/" + it.key() + "/" + ct.key());
    }
  }

  void overrideFields(GameObject& g, const std::string& type, const json& fields, const std::string& at) {
    // Changes the queued values, not the component, which has loaded nothing yet. With several
    // components of the same type on the object, the last one is taken, as the loop does not stop
    // at a match.
    Pending* hit = nullptr;
    for (auto& p : pending_)
      if (p.component->gameObjectPtr() == &g && p.type->name == type) hit = &p;
    if (!hit) fail(at, "object has no component " + type);
    if (!fields.is_object()) fail(at, "expected an object of fields");
    for (auto f = fields.begin(); f != fields.end(); ++f) {
      // A queued value is replaced whole and a new key is added. Whether the type has such a field
      // is checked later, in load.
      auto same = std::find_if(hit->fields.begin(), hit->fields.end(), [&](auto& kv) { return kv.first == f.key(); });
      if (same != hit->fields.end()) same->second = f.value();
      else hit->fields.emplace_back(f.key(), f.value());
    }
  }

  std::string file_;      // the file being read, for messages
  std::string mainFile_;
  Scene& scene_;
  // Full path to object, without ownership: the scene's roots and their children hold the objects.
  std::map<std::string, GameObject*> paths_;
  std::map<std::string, Object*> assets_;
  std::vector<Pending> pending_;
  // Set while load goes through pending_; empty during object creation.
  std::string prefabRoot_;
  int prefabDepth_ = 0;
  size_t objects_ = 0;
  size_t bytes_ = 0, values_ = 0;  // read for this scene so far
};

}  // namespace

void SceneLoader::setBaseDir(const std::string& dir) { json_file::baseDir() = dir; }
const std::string& SceneLoader::baseDir() { return json_file::baseDir(); }

std::string SceneLoader::loadText(const std::string& text, const std::string& fileName, Scene& into) {
  json root;
  size_t values = 0;
  if (std::string err = json_file::parse(text, fileName, root, &values); !err.empty()) return err;
  // Takes all the loader's output, so a refusal at any point leaves the caller's scene untouched.
  Scene scratch;
  scratch.buildIndex = into.buildIndex;
  scratch.name = into.name;
  try {
    Loader loader(fileName, scratch);
    loader.charge(text.size(), values, "");
    loader.load(root);
  } catch (const LoadError& e) {
    return e.message;
  } catch (const std::exception& e) {
    // Catches what does not go through fail, such as a type error thrown by the JSON library. The
    // message then has the file name but no JSON path.
    return fileName + ": " + e.what();
  }
  // Replaces the old contents, not adds to them. Moving the shared_ptrs leaves the assets at their
  // addresses, so the sky material remains valid. A scene without "sky" gets the scratch scene's
  // default.
  into.roots = std::move(scratch.roots);
  into.assets = std::move(scratch.assets);
  into.skybox = scratch.skybox;
  return "";
}

std::string SceneLoader::loadFile(const std::string& file, Scene& into) {
  std::string text;
  if (std::string why = json_file::read(json_file::resolve(file), text); !why.empty()) return file + ": the file " + why;
  // Passes the name as given, not the resolved path, so messages show what the caller wrote.
  return loadText(text, file, into);
}
