#pragma once
// A fresh engine with a build of scenes given as text, for the level-play tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/serialize/SceneLoader.h"
#include "support/ProcessFixture.h"

class PlayFixture : public ProcessFixture {
 protected:

  // Installs the build (one scene text per build index) and loads scene `index` now.
  void load(std::vector<std::string> texts, int index) {
    texts_ = std::move(texts);
    std::vector<Engine::SceneEntry> build;
    static const char* names[] = {"startup", "menu", "gameplay"};
    for (size_t i = 0; i < texts_.size(); ++i) build.push_back({i < 3 ? names[i] : "scene", std::to_string(i)});
    Engine& e = Engine::get();
    e.setBuildScenes(build);
    e.setSceneBuilder([this](const std::string& file, Scene& into) {
      return SceneLoader::loadText(texts_[std::stoi(file)], "scene" + file + ".json", into);
    });
    ASSERT_EQ(e.loadSceneNow(index), "");
  }
  void frames(int n = 1, double dt = 1.0 / 60) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(dt);
  }
  void seconds(double s) { frames(static_cast<int>(s * 60 + 0.5)); }
  static bool logged(const std::string& text) {
    for (auto& e : Log::get().entries())
      if (e.text == text) return true;
    return false;
  }
  static GameObject* find(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    EXPECT_TRUE(go) << path;
    return go;
  }

 private:
  std::vector<std::string> texts_;
};
