// A control that quits is hidden where the app cannot close itself, whether it is shown from
// the start or only when its panel opens, and stays as the scene has it elsewhere.
#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"
#include "support/ProcessFixture.h"

namespace {

class QuitControlTest : public ProcessFixture {
 protected:
  void load(bool appCanClose) {
    Device::get().appCanClose = appCanClose;
    Engine& e = Engine::get();
    e.setBuildScenes({{"menu", "0"}});
    e.setSceneBuilder([](const std::string&, Scene& into) {
      return SceneLoader::loadText(R"({"objects": [
          {"name": "Exit", "components": [{"type": "QuitControl"}]},
          {"name": "Panel", "active": false, "children": [
            {"name": "Exit", "components": [{"type": "QuitControl"}]},
            {"name": "Play"}]}]})",
                                   "menu.json", into);
    });
    ASSERT_EQ(e.loadSceneNow(0), "");
    e.runFrame(0.1);
    GameObject::Find("/Panel")->SetActive(true);
    e.runFrame(0.1);
  }
  static bool shown(const char* path) { return GameObject::Find(path)->activeInHierarchy(); }
};

TEST_F(QuitControlTest, QuitControlsAreHiddenOnlyWhereTheAppCannotClose) {
  struct Case {
    bool appCanClose;
    bool exitShown;
  };
  for (Case c : {Case{true, true}, Case{false, false}}) {
    SCOPED_TRACE(c.appCanClose ? "the app can close" : "a browser page");
    load(c.appCanClose);
    EXPECT_EQ(shown("/Exit"), c.exitShown);
    EXPECT_EQ(shown("/Panel/Exit"), c.exitShown);
    EXPECT_TRUE(shown("/Panel/Play"));
  }
}

}  // namespace
