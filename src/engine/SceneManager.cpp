/*
 * Keeps the registered scenes and switches the world between them. LoadScene switches at once,
 * while LoadSceneAsync leaves one pending operation that Update advances and finally activates.
 * Both end in Activate, which unloads the old scene and then runs the new scene's builder.
 */
#include "engine/SceneManager.h"

#include "engine/Log.h"
#include "engine/World.h"

#include <algorithm>

namespace engine {

SceneManager& SceneManager::Get() {
  static SceneManager s;
  return s;
}

void SceneManager::Register(std::string name, int buildIndex, std::function<void()> build) {
  // Names are unique: registering one again replaces its index and builder in place.
  auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const SceneInfo& s) { return s.name == name; });
  if (it != scenes_.end()) {
    *it = {std::move(name), buildIndex, std::move(build)};
    return;
  }
  scenes_.push_back({std::move(name), buildIndex, std::move(build)});
}

const SceneInfo* SceneManager::Find(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s.name == name) return &s;
  return nullptr;
}
const SceneInfo* SceneManager::Find(int buildIndex) const {
  for (const auto& s : scenes_)
    if (s.buildIndex == buildIndex) return &s;
  return nullptr;
}

// The scene passed in must not be an element of scenes_, since a builder that registers scenes can
// reallocate that vector.
void SceneManager::Activate(const SceneInfo& scene, bool atFrameStep) {
  World& w = World::Get();
  w.UnloadActiveScene(atFrameStep);
  w.BeginNewScene();
  // Set before the builder runs, so the new scene is already the active one during construction.
  activeName_ = scene.name;
  activeIndex_ = scene.buildIndex;
  w.BeginConstruction();
  if (scene.build) scene.build();
  w.EndConstruction();
  Log::Infof("scene '{}' loaded", scene.name);
}

bool SceneManager::LoadScene(std::string_view name) {
  const SceneInfo* s = Find(name);
  if (!s) {
    Log::Errorf("scene '{}' is not registered", name);
    return false;
  }
  // A direct load cancels a waiting one, whose operation then never becomes done. An unknown name
  // returns earlier and leaves it waiting.
  pending_.reset();
  SceneInfo copy = *s;  // the builder may register scenes
  Activate(copy, false);
  return true;
}

bool SceneManager::LoadScene(int buildIndex) {
  const SceneInfo* s = Find(buildIndex);
  if (!s) {
    Log::Errorf("no scene with build index {}", buildIndex);
    return false;
  }
  return LoadScene(s->name);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
  const SceneInfo* s = Find(name);
  if (!s) {
    Log::Errorf("scene '{}' is not registered", name);
    return nullptr;
  }
  if (pending_) Log::Warningf("scene '{}' replaces the load of '{}'", name, pending_->scene_);
  pending_ = std::make_shared<AsyncOperation>();
  // The name is stored instead of a pointer, because scenes_ may change before activation.
  pending_->scene_ = s->name;
  pending_->index_ = s->buildIndex;
  return pending_;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex) {
  const SceneInfo* s = Find(buildIndex);
  if (!s) {
    Log::Errorf("no scene with build index {}", buildIndex);
    return nullptr;
  }
  return LoadSceneAsync(s->name);
}

void SceneManager::Update() {
  if (!pending_) return;
  // Keeps the operation alive after pending_ is reset, so its result can still be written.
  std::shared_ptr<AsyncOperation> op = pending_;
  // Loading is spread over a few frames so that progress bars move; it parks at 0.9 until allowed.
  if (op->progress_ < 0.9f) {
    op->framesLoading_++;
    // From 0 the steps are 0.3, 0.6 and 0.9, so activation comes in the fourth Update at the
    // earliest.
    op->progress_ = std::min(0.9f, op->progress_ + 0.3f);
    return;
  }
  if (!op->allowSceneActivation) return;
  const SceneInfo* s = Find(op->scene_);
  // Reset before Activate, so a load requested by the builder stays pending instead of being
  // wiped.
  pending_.reset();
  if (!s) return;
  SceneInfo copy = *s;
  Activate(copy, true);
  // Reported only after the builder has returned, so whoever sees done_ finds the scene built.
  op->progress_ = 1.0f;
  op->done_ = true;
}

// Forgets the active scene and any pending load but keeps the registered scenes.
void SceneManager::Clear() {
  pending_.reset();
  activeName_.clear();
  activeIndex_ = -1;
}

}  // namespace engine
