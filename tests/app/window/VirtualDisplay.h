#pragma once
// A virtual X display of the tests' own (Xvfb), and where a scene's widget lies in a
// 1280x720 window, for the window tests.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/screen/WidgetPainter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/serialize/SceneLoader.h"

class VirtualDisplay {
 public:
  // Starts Xvfb on a free display that the server picks itself (-displayfd): it takes the
  // display's lock file atomically and names the display once it accepts connections, so
  // test processes started side by side (and other people's servers) never share one, however
  // slowly a loaded machine starts them. Empty name() when there is no Xvfb here or it would
  // not start.
  VirtualDisplay() {
    namespace fs = std::filesystem;
    if (!fs::exists("/usr/bin/Xvfb")) return;
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      int devnull = open("/dev/null", O_WRONLY);
      if (devnull >= 0) dup2(devnull, 2);
      std::string fd = std::to_string(fds[1]);
      execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
            static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    if (pid < 0) {
      close(fds[0]);
      return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c;
    // Up to a minute: under a heavy load the server takes long to come up, and a test that
    // waits is better than one that skips.
    while (number.find('\n') == std::string::npos && poll(&p, 1, 60000) == 1 && read(fds[0], &c, 1) == 1) number += c;
    close(fds[0]);
    if (!number.empty() && number.back() == '\n' && waitpid(pid, nullptr, WNOHANG) == 0) {
      number.pop_back();
      pid_ = pid;
      name_ = ":" + number;
    } else {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  ~VirtualDisplay() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

// A point of a widget (fx, fy: fractions of its width and height from its top-left) in
// window pixels of a 1280x720 window at an interface size, from the scene file.
inline std::pair<int, int> widgetSpot(const std::string& sceneFile, const std::string& path, float fx = 0.06f,
                                      float fy = 0.5f, float interfaceSize = 1) {
  SceneLoader::setBaseDir(TRUCK_SOURCE_DIR);
  Scene scene;
  std::string err = SceneLoader::loadFile(sceneFile, scene);
  EXPECT_EQ(err, "");
  GameObject* go = nullptr;
  std::string root = path.substr(0, path.find('/', 1));
  for (auto& r : scene.roots)
    if ("/" + r->name() == root) {
      Transform* t = path.find('/', 1) == std::string::npos ? &r->transform() : r->transform().Find(path.substr(root.size() + 1));
      if (t) go = &t->gameObject();
    }
  EXPECT_NE(go, nullptr) << path;
  if (!go) return {0, 0};
  UiCanvas canvas = UiCanvas::forWindow(1280, 720, interfaceSize);
  WidgetPainter::Box b = canvas.toWindow(canvas.rectOf(*go));
  return {static_cast<int>(b.x0 + (b.x1 - b.x0) * fx), static_cast<int>(b.y0 + (b.y1 - b.y0) * fy)};
}
