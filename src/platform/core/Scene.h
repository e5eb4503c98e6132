#pragma once
// A loaded scene, its sky, and scene management as scripts use it.
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Material;

class Scene {
 public:
  int buildIndex = -1;
  std::string name;
  std::vector<std::shared_ptr<GameObject>> roots;
  // Assets the scene file declares (clips, materials), kept alive with the scene.
  std::vector<std::shared_ptr<class Object>> assets;
  Material* skybox = nullptr;
};

// The asynchronous load operation. Headless progress curve: +0.1125 per frame (0.9 / 8),
// so progress reaches 0.9 on the eighth frame after the request and stays there while
// activation is held. Once allowed, the scene activates at the start of the next frame.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation() const { return allow_; }
  void setAllowSceneActivation(bool a) { allow_ = a; }
  int buildIndex() const { return buildIndex_; }

 private:
  friend class Engine;
  float progress_ = 0;
  bool done_ = false;
  bool allow_ = true;
  int buildIndex_ = -1;
  int frames_ = 0;
};

struct SceneManager {
  static void LoadScene(int buildIndex);
  static void LoadScene(const std::string& name);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  static Scene* GetActiveScene();
  static int activeBuildIndex();
  static int buildIndexOf(const std::string& name);  // -1 when unknown
};

struct RenderSettings {
  static Material* skybox();
  static void setSkybox(Material* m);
};
