/*
 * Exercises scene loading from JSON text, both through the engine's build list and by calling
 * SceneLoader directly on a local Scene. The fixture registers two build scenes whose file names
 * are indices into the global sceneTexts, and starts each of its tests with scene 0 loaded. A test
 * that needs another scene overwrites sceneTexts[1] and then loads index 1. The registered probe
 * component supplies the fields and methods that the JSON names. The slider and loader tests have
 * no fixture and reset the engine themselves.
 */
#include <gtest/gtest.h>

#include "TestBehaviours.h"
#include "platform/core/Registry.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/ui/Widgets.h"
#include "support/ProcessFixture.h"

namespace {

// Has a field for each kind of value the loader tests set: integer, float, string, object
// reference, component reference and list of references. clicks and lastArg are not registered, so
// JSON cannot set them; they change only when a listener calls Click or Say.
class Probe : public Behaviour {
 public:
  static void Register(TypeBuilder<Probe>& t);
  int number = 0;
  float speed = 0;
  std::string label;
  Ref<GameObject> other;
  Ref<Text> caption;
  std::vector<Ref<GameObject>> list;
  int clicks = 0;
  std::string lastArg;
  void Click() { ++clicks; }
  void Say(std::string s) { lastArg = s; }
};
// These strings are the JSON keys and the listener method names, so renaming one here breaks the
// scene texts below. A key not listed is refused, as the "nmber" case shows.
void Probe::Register(TypeBuilder<Probe>& t) {
  t.field("number", &Probe::number);
  t.field("speed", &Probe::speed);
  t.field("label", &Probe::label);
  t.field("other", &Probe::other);
  t.field("caption", &Probe::caption);
  t.field("list", &Probe::list);
  t.method("Click", &Probe::Click);
  t.method("Say", &Probe::Say);
}
// Runs at static initialisation, so the type name "TestProbe" is known before a test loads text
// that uses it.
const TypeRegistration<Probe> reg("TestProbe");
// A class describes itself in its own Register; a description handed in from outside (the
// old lambda form) is not accepted.
static_assert(!std::is_constructible_v<TypeRegistration<Probe>, std::string, std::function<void(TypeBuilder<Probe>&)>>);

// Scenes built from text, by build index.
std::vector<std::string> sceneTexts;

class SceneTest : public ProcessFixture {
 protected:
  void SetUp() override {
    ProcessFixture::SetUp();
    // Assigned afresh for each test because the vector is global and some tests replace its second
    // entry.
    sceneTexts = {
        R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "number": 1}]},
                        {"name": "Keep", "components": [{"type": "TestProbe", "number": 9}]}]})",
        R"({"objects": [{"name": "B", "components": [{"type": "TestProbe", "number": 2}]}]})",
    };
    Engine& e = Engine::get();
    e.setBuildScenes({{"first", "0"}, {"second", "1"}});
    // The text is looked up when a load runs, not when the builder is set, so a test can still
    // change sceneTexts after SetUp. File "1" becomes index 1 and reports errors as "scene1.json".
    e.setSceneBuilder([](const std::string& file, Scene& into) {
      return SceneLoader::loadText(sceneTexts[std::stoi(file)], "scene" + file + ".json", into);
    });
    // An empty string means the load succeeded; otherwise it holds the error message.
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  void frame() { Engine::get().runFrame(1.0 / 60); }
};

TEST_F(SceneTest, LoadSceneTakesEffectNextFrameAndKeepsMarkedObjects) {
  GameObject* a = GameObject::Find("/A");
  GameObject* keep = GameObject::Find("/Keep");
  ASSERT_TRUE(a && keep);
  keep->DontDestroyOnLoad();
  Ref<GameObject> refA(a);
  SceneManager::LoadScene(1);
  // LoadScene only asks for the change: index 0 stays active until a frame runs.
  EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
  frame();
  EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
  // The Ref turns false once its object is destroyed, so the check never goes through the raw
  // pointer a, which is stale by now.
  EXPECT_FALSE(refA);
  EXPECT_TRUE(GameObject::Find("/B"));
  EXPECT_EQ(GameObject::Find("/Keep"), keep);
  EXPECT_TRUE(keep->activeInHierarchy());
}

TEST_F(SceneTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  auto op = SceneManager::LoadSceneAsync(1);
  op->setAllowSceneActivation(false);
  std::vector<float> seen;
  for (int i = 0; i < 12; ++i) {
    frame();
    seen.push_back(op->progress());
  }
  // Each frame adds 0.1125, an eighth of 0.9. So seen[2], after three frames, is 0.3375, seen[7]
  // reaches 0.9, and the four frames after it stay there because activation is held back.
  EXPECT_NEAR(seen[0], 0.1125f, 1e-6);
  EXPECT_NEAR(seen[2], 0.3375f, 1e-6);
  EXPECT_NEAR(seen[7], 0.9f, 1e-6);
  EXPECT_NEAR(seen[11], 0.9f, 1e-6);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(SceneManager::activeBuildIndex(), 0);
  // One frame after permission is enough: progress jumps from 0.9 to 1 and the new scene becomes
  // active in that same frame.
  op->setAllowSceneActivation(true);
  frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(SceneManager::activeBuildIndex(), 1);
}

TEST_F(SceneTest, FieldsReferencesAndListenersLoad) {
  // Root names "/Root/Kid" before Kid appears in the text, so paths can be resolved only once the
  // whole tree exists. "caption" gives an object's path too, but its field is a Ref<Text>, so it
  // must end up at the Text component there.
  sceneTexts[1] = R"({"objects": [
    {"name": "Root", "components": [{"type": "TestProbe", "number": -3, "speed": 2.5, "label": "hi",
       "other": "/Root/Kid", "caption": "/Root/Kid", "list": ["/Root", "/Root/Kid"]}],
     "children": [{"name": "Kid", "active": false, "components": [
       {"type": "Text", "text": "Go"},
       {"type": "Button", "onClick": [{"target": "/Root", "method": "Click"}, {"target": "/Root", "method": "Say", "arg": "yes"}]}]}]}]})";
  ASSERT_EQ(Engine::get().loadSceneNow(1), "");
  auto* p = GameObject::Find("/Root")->GetComponent<Probe>();
  ASSERT_TRUE(p);
  EXPECT_EQ(p->number, -3);
  EXPECT_FLOAT_EQ(p->speed, 2.5f);
  EXPECT_EQ(p->label, "hi");
  EXPECT_EQ(p->other->name(), "Kid");
  EXPECT_EQ(p->caption->text, "Go");
  ASSERT_EQ(p->list.size(), 2u);
  auto* button = p->other->GetComponent<Button>();
  EXPECT_FALSE(button->Click());  // inactive: nothing happens
  p->other->SetActive(true);
  EXPECT_TRUE(button->Click());
  // Exactly 1 shows that the click refused while Kid was inactive did not reach the listener. The
  // accepted click ran both listeners, in one go.
  EXPECT_EQ(p->clicks, 1);
  EXPECT_EQ(p->lastArg, "yes");
  EXPECT_EQ(EventSystem::currentSelectedGameObject(), p->other.get());
}

TEST_F(SceneTest, InstantiateCopiesTreeAndPointsInnerReferencesAtTheCopy) {
  sceneTexts[1] = R"({"objects": [
    {"name": "Template", "active": false, "components": [{"type": "TestProbe", "other": "/Template/Part", "number": 4}],
     "children": [{"name": "Part"}]}]})";
  ASSERT_EQ(Engine::get().loadSceneNow(1), "");
  GameObject* tpl = GameObject::Find("/Template");
  GameObject* copy = GameObject::Instantiate(*tpl);
  auto* p = copy->GetComponent<Probe>();
  EXPECT_EQ(p->number, 4);
  // In the template this field points at the template's own Part. A plain copy of the reference
  // would still point there, and changes made through the copy would then reach the template.
  EXPECT_EQ(p->other.get(), copy->children()[0].get());
  EXPECT_FALSE(copy->activeSelf());
}

// The first 0.5 is a change and the second is not. 3.0 is clamped to 1, a second change, and the
// final 1.0 equals the clamped value already stored, so two calls are expected.
TEST(SliderTest, ListenersRunOnlyWhenTheValueChanges) {
  Engine::reset();
  GameObject* go = GameObject::Create("S");
  auto* s = go->AddComponent<Slider>();
  int calls = 0;
  s->onValueChanged.AddListener([&] { ++calls; });
  s->setValue(0.5f);
  s->setValue(0.5f);
  s->setValue(3.0f);  // clamped to 1
  s->setValue(1.0f);
  EXPECT_EQ(calls, 2);
  EXPECT_FLOAT_EQ(s->value(), 1.0f);
}

// The transform, rect and asset entries read through the registry like any component.
TEST(SceneLoaderTest, TransformsRectsAndAssetsLoad) {
  Engine::reset();
  Scene scene;
  ASSERT_EQ(SceneLoader::loadText(R"({
    "assets": {"materials": [{"name": "Sky", "color": [0.1, 0.2, 0.3], "horizon": [1, 0.5, 0]}],
               "clips": [{"name": "horn", "length": 1.5}, {"name": "tune", "length": 0.5, "synth": 2}]},
    "sky": "Sky",
    "objects": [{"name": "W", "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
                {"name": "R", "rect": {"anchor": [0, 1], "pivot": [0, 0], "size": [300, 40], "position": [12, -8]}}]})",
                                  "good.json", scene), "");
  ASSERT_EQ(scene.roots.size(), 2u);
  Transform& w = scene.roots[0]->transform();
  EXPECT_EQ(w.localPosition(), Vector3(1, 2, 3));
  EXPECT_NEAR(w.localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(w.localScale(), Vector3(2, 2, 2));
  // A "rect" entry gives the object a RectTransform in place of a plain Transform. The single
  // "anchor" key sets both anchorMin and anchorMax, and the two-number position leaves z at 0.
  auto* r = dynamic_cast<RectTransform*>(&scene.roots[1]->transform());
  ASSERT_TRUE(r);
  EXPECT_EQ(r->anchorMin, Vector2(0, 1));
  EXPECT_EQ(r->anchorMax, Vector2(0, 1));
  EXPECT_EQ(r->pivot, Vector2(0, 0));
  EXPECT_EQ(r->sizeDelta, Vector2(300, 40));
  EXPECT_EQ(r->localPosition(), Vector3(12, -8, 0));
  ASSERT_TRUE(scene.skybox);
  EXPECT_FLOAT_EQ(scene.skybox->horizon.g, 0.5f);
  // Two clips and one material. The clips come first although the text lists materials first.
  ASSERT_EQ(scene.assets.size(), 3u);
  auto* horn = dynamic_cast<AudioClip*>(scene.assets[0].get());  // kinds in name order
  auto* tune = dynamic_cast<AudioClip*>(scene.assets[1].get());
  ASSERT_TRUE(horn && tune);
  EXPECT_FLOAT_EQ(horn->length, 1.5f);
  EXPECT_TRUE(horn->samples.empty());
  // Half a second of sound is half the clip's frequency in samples. Only the clip with "synth" has
  // samples; horn keeps just its length.
  EXPECT_EQ(tune->samples.size(), static_cast<size_t>(tune->frequency / 2));
}

struct BadScene {
  const char* name;
  const char* text;
  // The start of the expected error, not always all of it: some cases stop at "expected" so that
  // the rest of the wording may change.
  const char* message;
};

TEST(SceneLoaderTest, BadFilesAreRefusedWithOneClearMessage) {
  Engine::reset();
  // A syntax error is located by line and column, other faults mostly by their path in the JSON.
  // In the first case the stray brace is the twelfth character of the second line, hence 2:12.
  const BadScene cases[] = {
      {"syntax", "{\"objects\": [\n  {\"name\": }\n]}", "bad.json:2:12: syntax error"},
      {"unknown type", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
       "bad.json: /objects/0/components/0/type: unknown component type 'Nope'"},
      {"unknown field", R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "nmber": 1}]}]})",
       "bad.json: /objects/0/components/0/nmber: unknown field of TestProbe"},
      {"wrong type", R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "number": "x"}]}]})",
       "bad.json: /objects/0/components/0/number: expected an integer, got a string (field TestProbe.number, int)"},
      {"dangling", R"({"objects": [{"name": "A", "components": [{"type": "TestProbe", "other": "/B"}]}]})",
       "bad.json: /objects/0/components/0/other: no object at path '/B'"},
      {"duplicate", R"({"objects": [{"name": "A"}, {"name": "A"}]})", "bad.json: /objects/1/name: duplicate path '/A'"},
      {"unknown method", R"({"objects": [{"name": "A", "components": [{"type": "Button", "onClick": [{"target": "/A", "method": "Fly"}]}]}]})",
       "bad.json: /objects/0/components/0/onClick: [0].method: no component of '/A' has a method 'Fly'"},
      {"missing objects", R"({"object": []})", "bad.json: /object: unknown key"},
      {"rect key", R"({"objects": [{"name": "A", "rect": {"sizeDelta": [1, 2]}}]})",
       "bad.json: /objects/0/rect/sizeDelta: unknown key (expected anchorMin, anchorMax, anchor, pivot, size, position, touchSize, touchMove)"},
      {"rect value", R"({"objects": [{"name": "A", "rect": {"anchor": [1]}}]})", "bad.json: /objects/0/rect/anchor: expected"},
      {"asset kind", R"({"assets": {"meshes": []}, "objects": []})",
       "bad.json: /assets/meshes: unknown asset kind (expected clips, materials)"},
      {"clip length", R"({"assets": {"clips": [{"name": "c", "length": -1}]}, "objects": []})",
       "bad.json: /assets/clips/0/length: expected a length in seconds"},
      {"clip seed", R"({"assets": {"clips": [{"name": "c", "length": 1, "synth": 1.5}]}, "objects": []})",
       "bad.json: /assets/clips/0/synth: expected a seed"},
      {"clip sound", R"({"assets": {"clips": [{"name": "horn", "length": 1, "sound": "honk"}]}, "objects": []})",
       "bad.json: /assets/clips/0/sound: expected \"horn\", \"click\", \"chime\" or \"hum\""},
      {"clip sound and seed", R"({"assets": {"clips": [{"name": "c", "length": 1, "synth": 1, "sound": "hum"}]}, "objects": []})",
       "bad.json: /assets/clips/0/sound: a clip is either made by the mixer"},
      {"material colour", R"({"assets": {"materials": [{"name": "m", "color": "red"}]}, "objects": []})",
       "bad.json: /assets/materials/0/color: expected"},
      {"second asset", R"({"assets": {"materials": [{"name": "m"}], "clips": [{"name": "m", "length": 1}]}, "objects": []})",
       "bad.json: /assets/materials/0/name: a second asset named 'm'"},
      {"number out of range", R"({"objects": [{"name": "A", "position": [-7.5e66981, 0, 0]}]})",
       "bad.json: a number is out of range"},
  };
  for (const auto& c : cases) {
    Scene scene;
    std::string err = SceneLoader::loadText(c.text, "bad.json", scene);
    // Searching backwards from position 0 can match only at the very start, so the result is 0
    // exactly when err begins with the message. An empty err, meaning the bad text was accepted,
    // fails here too.
    EXPECT_EQ(err.rfind(c.message, 0), 0u) << c.name << ": " << err;
    // A refused load must leave no objects behind, even where the fault shows only after a valid
    // one, as with the duplicate "A" or the dangling "/B".
    EXPECT_TRUE(scene.roots.empty()) << c.name;
  }
}

}  // namespace
