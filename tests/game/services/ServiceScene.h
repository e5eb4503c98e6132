#pragma once
// A one-scene game for the service scripts' tests: the store and the local analytics and
// notification services opened in a fresh directory, the scene built from text.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/analytics/LocalAnalytics.h"
#include "platform/analytics/TempDir.h"
#include "platform/core/Debug.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/ProcessState.h"
#include "platform/notifications/LocalNotifications.h"
#include "platform/serialize/SceneLoader.h"
#include "platform/store/PlayerPrefs.h"
#include "support/ProcessFixture.h"

class ServiceScene : public ProcessFixture {
 protected:
  void TearDown() override {
    stop();
    ProcessFixture::TearDown();
  }

  // Starts the app on sceneText in this test's directory (again after stop: a restart).
  void start(const std::string& sceneText, int64_t localTime = 1767261600) {
    Engine::reset();
    Device::reset();
    ProcessState::resetAll();
    Log::get().keepAll(true);
    Log::get().setEcho(false);
    Log::get().clear();
    Device::get().launchLocalTime = localTime;
    ASSERT_EQ(Store::open(dir().path()), "");
    LocalAnalytics::instance().reset();
    ASSERT_EQ(LocalAnalytics::instance().open(dir().path()), "");
    ASSERT_EQ(LocalNotifications::instance().open(dir().path()), "");
    text_ = sceneText;
    Engine& e = Engine::get();
    e.setBuildScenes({{"test", "test"}});
    e.setSceneBuilder([this](const std::string&, Scene& into) { return SceneLoader::loadText(text_, "test.json", into); });
    ASSERT_EQ(e.loadSceneNow(0), "");
  }
  void stop() {
    if (!Store::isOpen()) return;
    Engine::get().shutdown();
    Engine::reset();
    Store::close();
    LocalAnalytics::instance().close();
    LocalNotifications::instance().close();
  }
  void frames(int n = 1) {
    for (int i = 0; i < n; ++i) Engine::get().runFrame(1.0 / 60);
  }
  int logCount(const std::string& text, LogLevel level = LogLevel::Info) const {
    int n = 0;
    for (auto& e : Log::get().entries()) n += e.text == text && e.level == level;
    return n;
  }
  int warnings() const {
    int n = 0;
    for (auto& e : Log::get().entries()) n += e.level == LogLevel::Warning;
    return n;
  }
  template <class T>
  static T* the(const std::string& path) {
    GameObject* go = GameObject::Find(path);
    return go ? go->GetComponent<T>() : nullptr;
  }

  // A new empty directory: the next start is a fresh install.
  void freshInstall() { stop(); dir_ = std::make_unique<TempDir>(); }
  const TempDir& dir() const { return *dir_; }

  std::unique_ptr<TempDir> dir_ = std::make_unique<TempDir>();
  std::string text_;
};
