// The engine's scenes: the build's scene list, loading now or at the next frame (also
// asynchronously), unloading, and the scene facades scripts use.
#include <algorithm>

#include "platform/core/Assets.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

namespace {
constexpr float kAsyncStep = 0.1125f;
}

// ---------------------------------------------------------------- scenes

std::vector<GameObject*> Engine::allRoots() const {
  // Returns a snapshot of raw pointers, active scene first, so callers can create or remove roots
  // while walking it. The list doesn't keep the objects alive. active_ may be null here, for
  // instance during a scene switch, but persistent_ must exist.
  std::vector<GameObject*> out;
  if (active_)
    for (auto& r : active_->roots) out.push_back(r.get());
  for (auto& r : persistent_->roots) out.push_back(r.get());
  return out;
}

// The root is listed and marked as in the world before propagateActive runs, because Awake and
// OnEnable hooks may look it up. raw is taken first since the move empties go.
void Engine::adoptRoot(std::shared_ptr<GameObject> go, Scene& scene) {
  GameObject* raw = go.get();
  scene.roots.push_back(std::move(go));
  raw->assignScene(&scene, true);
  raw->propagateActive(true);
}

void Engine::unloadScene(Scene& scene) {
  // This copy keeps the roots alive and the loop valid even if destroying one changes scene.roots.
  auto roots = scene.roots;
  for (auto& r : roots) lifecycle_.destroyNow(*r);
  scene.roots.clear();
}

void Engine::removeRoot(GameObject& go) {
  for (auto* sc : {active_.get(), persistent_.get()})
    if (sc)
      sc->roots.erase(std::remove_if(sc->roots.begin(), sc->roots.end(), [&](auto& p) { return p.get() == &go; }),
                      sc->roots.end());
}

// Returns an empty string on success, otherwise the error text. The old scene is unloaded only
// after every check and the builder have succeeded.
std::string Engine::loadSceneNow(int buildIndex) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildScenes_.size()))
    return "no scene with build index " + std::to_string(buildIndex);
  if (!sceneBuilder_) return "no scene builder installed";
  auto fresh = std::make_unique<Scene>();
  fresh->buildIndex = buildIndex;
  fresh->name = buildScenes_[buildIndex].name;
  // Build into a detached scene first: a bad file changes nothing.
  std::string err = sceneBuilder_(buildScenes_[buildIndex].file, *fresh);
  if (!err.empty()) return err;
  switchToScene(std::move(fresh));
  return "";
}

void Engine::switchToScene(std::unique_ptr<Scene> loaded) {
  // While the old scene is torn down active_ is null, so allRoots gives persistent objects only
  // and removeRoot doesn't see the old list.
  std::unique_ptr<Scene> old = std::move(active_);
  if (old) unloadScene(*old);
  active_ = std::move(loaded);
  // Objects are created first; then Awake and OnEnable run in file order.
  auto roots = active_->roots;
  // A separate pass puts every object in the world before the first hook runs, so an early Awake
  // finds later objects already assigned. An earlier hook may also destroy a later root, hence the
  // check in the second pass.
  for (auto& r : roots) r->assignScene(active_.get(), true);
  for (auto& r : roots)
    if (!r->isDestroyed() && r->inWorld_) r->propagateActive(true);
}

void Engine::requestLoad(int buildIndex) { pendingLoad_ = buildIndex; }

std::shared_ptr<AsyncOperation> Engine::requestLoadAsync(int buildIndex) {
  auto op = std::make_shared<AsyncOperation>();
  op->buildIndex_ = buildIndex;
  asyncOps_.push_back(op);
  return op;
}

void Engine::processSceneLoad() {
  int target = pendingLoad_;
  // Cleared before loading, so a request made by a hook of the new scene survives until the next
  // call.
  pendingLoad_ = -1;
  std::shared_ptr<AsyncOperation> activating;
  for (auto& op : asyncOps_) {
    if (op->done_) continue;
    // Progress grows by 0.1125 per call and stops at 0.9: counting frames_ from 0, eight calls
    // give 8 * 0.1125 = 0.9 and the ninth may activate. The small tolerance absorbs float
    // rounding. One operation activates per call; another that is ready waits at 0.9.
    if (op->progress_ >= 0.9f - 1e-6f && op->allow_ && op->frames_ > 0 && !activating) {
      activating = op;
      continue;
    }
    ++op->frames_;
    op->progress_ = std::min(0.9f, kAsyncStep * static_cast<float>(op->frames_));
  }
  if (activating) target = activating->buildIndex_;
  if (target < 0) return;
  // Loading waits until the loop has ended, because hooks may call requestLoadAsync and grow
  // asyncOps_.
  std::string err = loadSceneNow(target);
  if (!err.empty()) Debug::LogError("Scene load failed: " + err);
  if (activating) {
    activating->done_ = true;
    activating->progress_ = 1.0f;
    asyncOps_.erase(std::remove(asyncOps_.begin(), asyncOps_.end(), activating), asyncOps_.end());
  }
}

// ---------------------------------------------------------------- facades

void SceneManager::LoadScene(int i) { Engine::get().requestLoad(i); }
void SceneManager::LoadScene(const std::string& name) {
  int i = buildIndexOf(name);
  if (i < 0) { Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build"); return; }
  LoadScene(i);
}
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int i) { return Engine::get().requestLoadAsync(i); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  int i = buildIndexOf(name);
  if (i < 0) Debug::LogError("Scene '" + name + "' couldn't be loaded because it is not in the build");
  return Engine::get().requestLoadAsync(i);
}
Scene* SceneManager::GetActiveScene() { return Engine::get().activeScene(); }
int SceneManager::activeBuildIndex() {
  Scene* s = Engine::get().activeScene();
  return s ? s->buildIndex : -1;
}
// The match is exact, and the first of several equal names wins.
int SceneManager::buildIndexOf(const std::string& name) {
  const auto& b = Engine::get().buildScenes();
  for (size_t i = 0; i < b.size(); ++i)
    if (b[i].name == name) return static_cast<int>(i);
  return -1;
}
Material* RenderSettings::skybox() {
  Scene* s = Engine::get().activeScene();
  return s ? s->skybox : nullptr;
}
void RenderSettings::setSkybox(Material* m) {
  if (Scene* s = Engine::get().activeScene()) s->skybox = m;
}
