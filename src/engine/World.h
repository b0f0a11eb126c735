#pragma once
// Owns every scene object and runs the lifecycle rules: activation in two passes, deferred destruction,
// the ordered list of behaviours that receive per-frame hooks, and scene membership of root objects.
#include "engine/GameObject.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {

struct Prefab;

class World {
 public:
  static World& Get();

  // --- objects ---
  GameObject* CreateObject(std::string name, Transform* parent, bool ui);
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once, running OnDisable and OnDestroy now (scene unloads, shutdown, tests).
  void DestroyImmediate(GameObject* object);

  // Code that builds a tree (a prefab or a scene) runs between these; nothing in it is activated until
  // the outermost EndConstruction, which activates the new roots in creation order.
  void BeginConstruction();
  void EndConstruction();
  bool IsConstructing() const { return constructionDepth_ > 0; }

  GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
  GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
  // Copies a scene object made from a prefab (a template); objects built by hand cannot be copied.
  GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

  // --- scenes ---
  int activeSceneId() const { return activeSceneId_; }
  void KeepAcrossLoads(GameObject* object);
  bool IsPersistent(const GameObject* object) const;
  // Roots in scene order: the active scene's, then the persistent set's.
  void CollectRoots(std::vector<GameObject*>& out) const;
  // Destroys every non-persistent root and starts a new scene id for new objects. Called in the middle
  // of a frame, the roots stop at once and are freed at its end; at the frame's own activation step
  // (or outside a frame) they are freed at once.
  void UnloadActiveScene(bool atFrameStep = false);
  int BeginNewScene();

  // --- lookup ---
  template <typename T>
  T* FindObjectOfType() const {
    T* found = nullptr;
    VisitActive([&](GameObject* g) {
      if (!found) found = g->GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  void FindObjectsOfType(std::vector<T*>& out) const {
    VisitActive([&](GameObject* g) {
      g->GetComponents<T>(out);
      return true;
    });
  }
  GameObject* FindByName(std::string_view name, bool includeInactive = false) const;
  // True when a walk of the scene (VisitAll) meets `a` before `b`.
  bool InSceneOrder(const GameObject* a, const GameObject* b) const;
  // Visits objects active in the hierarchy, depth first in scene order, until the visitor returns false.
  template <typename F>
  void VisitActive(F&& visit) const {
    VisitRoots(visit, false);
  }
  template <typename F>
  void VisitAll(F&& visit) const {
    VisitRoots(visit, true);
  }

  // --- frame hooks, called by the Engine in the contract's order ---
  void RunStarts();
  void RunFixedUpdates();
  void RunUpdates();
  void RunLateUpdates();
  void FlushDestroyed();

  // Everything goes; used between tests and at shutdown.
  void Clear();

  size_t ObjectCount() const { return objects_.size(); }
  size_t BehaviourCount() const;

  // Called by components and objects; not for game code.
  void OnComponentAttached(Component* c);
  void OnComponentEnabledChanged(Component* c);
  void OnActiveChanged(GameObject* g);
  void OnParentChanged(GameObject* g, Transform* oldParent);

 private:
  World() = default;
  // By index, so a visitor that makes new roots does not invalidate the walk (new roots are not visited).
  template <typename F>
  void VisitRoots(F& visit, bool includeInactive) const {
    for (const std::vector<GameObject*>* list : {&sceneRoots_, &persistentRoots_}) {
      const size_t n = list->size();
      for (size_t i = 0; i < n && i < list->size(); ++i) {
        if (!VisitTree((*list)[i], visit, includeInactive)) return;
      }
    }
  }
  template <typename F>
  static bool VisitTree(GameObject* g, F& visit, bool includeInactive) {
    if (g->IsDestroyed()) return true;
    if (!includeInactive && !g->activeInHierarchy()) return true;
    if (!visit(g)) return false;
    for (Transform* c : g->transform()->children()) {
      if (!VisitTree(c->gameObject(), visit, includeInactive)) return false;
    }
    return true;
  }

  void ActivateTree(GameObject* root);
  void DeactivateTree(GameObject* root);
  void CollectNewlyActive(GameObject* g, std::vector<GameObject*>& out);
  void BecomeLive(Component* c);
  void StopBeingLive(Component* c);
  void Unlist(Component* c);
  void MarkTreeDestroyed(GameObject* g);
  void RunOnDestroy(GameObject* g);
  void FreeObject(GameObject* g);
  void AddRoot(GameObject* g, int sceneId);
  void RemoveRoot(GameObject* g);
  std::vector<GameObject*>& RootsOf(int sceneId);

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<GameObject*> sceneRoots_;       // active scene
  std::vector<GameObject*> persistentRoots_;  // kept across loads
  std::vector<Component*> behaviours_;        // creation order; holes are nullptr until compacted
  size_t behaviourHoles_ = 0;
  // One list per frame hook (fixed update, update, late update), creation order, holes as above.
  std::array<std::vector<Component*>, Component::kFrameHookCount> hookLists_;
  std::vector<Handle<Component>> pendingStart_;
  std::vector<Handle<Component>> startScratch_;
  std::vector<GameObject*> destroyedObjects_;
  std::vector<Component*> destroyedComponents_;
  std::vector<GameObject*> constructed_;
  std::vector<GameObject*> treeScratch_;  // activation walks, used as a stack
  int constructionDepth_ = 0;
  int activeSceneId_ = 1;
  int nextSceneId_ = 2;
  bool iteratingUpdates_ = false;
  bool frameRunning_ = false;

 public:
  // Set by the engine while a frame runs: a scene unloaded then frees its objects at the end of the frame.
  void SetFrameRunning(bool running) { frameRunning_ = running; }
};

// Shorthands that read like the rest of the game code.
inline void Destroy(GameObject* g) { if (g) World::Get().Destroy(g); }
inline void Destroy(Component* c) { if (c) World::Get().Destroy(c); }
template <typename T>
T* FindObjectOfType() { return World::Get().FindObjectOfType<T>(); }
inline void KeepAcrossLoads(GameObject* g) { World::Get().KeepAcrossLoads(g); }
GameObject* Instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent = nullptr);
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);

}  // namespace engine
