#pragma once
// Scenes are built by code: a name, a build index and a builder. Loading replaces the active scene;
// objects kept across loads stay.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;
  const std::string& sceneName() const { return scene_; }

 private:
  friend class SceneManager;
  std::string scene_;
  int index_ = -1;
  float progress_ = 0;
  bool done_ = false;
  int framesLoading_ = 0;
};

struct SceneInfo {
  std::string name;
  int buildIndex = -1;
  std::function<void()> build;  // makes the scene's objects; runs at activation
};

class SceneManager {
 public:
  static SceneManager& Get();

  void Register(std::string name, int buildIndex, std::function<void()> build);
  const SceneInfo* Find(std::string_view name) const;
  const SceneInfo* Find(int buildIndex) const;
  int SceneCount() const { return static_cast<int>(scenes_.size()); }

  // Both load a scene as the only scene. LoadScene does it now; LoadSceneAsync over at least one frame.
  bool LoadScene(std::string_view name);
  bool LoadScene(int buildIndex);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);

  const std::string& activeSceneName() const { return activeName_; }
  int activeSceneIndex() const { return activeIndex_; }
  bool IsLoading() const { return pending_ != nullptr; }

  // Frame step 2: advance the pending load and activate it when allowed.
  void Update();
  void Clear();

 private:
  SceneManager() = default;
  void Activate(const SceneInfo& scene, bool atFrameStep);
  std::vector<SceneInfo> scenes_;
  std::shared_ptr<AsyncOperation> pending_;
  std::string activeName_;
  int activeIndex_ = -1;
};

}  // namespace engine
