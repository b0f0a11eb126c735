/*
 * Keeps all game objects in one flat owning list, objects_, while parent and child links are plain
 * pointers, and drives the components' life-cycle hooks. Creation, activation, destruction and the
 * per-frame passes meet in a few shared flags: an object's activeInHierarchy_, underConstruction_
 * and pendingEnable_, and a component's created_, live_ and started_. A component gets OnCreate
 * once its object is active, then OnEnable, then OnStart from the next start pass, and only then
 * updates. Destroying marks things at once, but memory goes later, in FlushDestroyed, unless
 * DestroyImmediate is used. Hooks may call back into this code, so flags are set before a hook
 * runs and checked again after it.
 */
#include "engine/World.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"

#include <algorithm>

namespace engine {

World& World::Get() {
  static World world;
  return world;
}

// ---------------------------------------------------------------- objects

GameObject* World::CreateObject(std::string name, Transform* parent, bool ui) {
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* g = owned.get();
  g->SetName(std::move(name));
  // The object's slot in objects_, which lets FreeObject take it out without a search.
  g->worldIndex_ = static_cast<int>(objects_.size());
  objects_.push_back(std::move(owned));

  std::unique_ptr<Transform> t;
  if (ui) {
    auto rect = std::make_unique<RectTransform>();
    g->rectTransform_ = rect.get();
    t = std::move(rect);
  } else {
    t = std::make_unique<Transform>();
  }
  g->transform_ = t.get();
  t->gameObject_ = g;
  t->transform_ = t.get();
  t->created_ = true;  // a transform has no hooks worth running
  g->components_.push_back(std::move(t));

  // Only objects without a parent stand in a root list; the others are reached through children_.
  if (parent) {
    g->transform_->parent_ = parent;
    parent->children_.push_back(g->transform_);
    if (ui)
      if (auto* rt = g->rectTransform()) rt->UpdateLayout();
  } else {
    AddRoot(g, activeSceneId_);
  }

  // While a construction is open nothing is activated here: the object waits in constructed_ until
  // the outermost EndConstruction, so its hooks see the finished tree.
  if (constructionDepth_ > 0) {
    g->underConstruction_ = true;
    constructed_.push_back(g);
  } else {
    // The flag is enough at this point, as the object holds nothing but its transform; components
    // added later are created in OnComponentAttached.
    g->activeInHierarchy_ = g->activeSelf_ && (!parent || parent->gameObject()->activeInHierarchy_);
  }
  return g;
}

// Behaviours are listed even while their object is inactive, as the update passes skip those that
// are not live and started. On an active object OnCreate and OnEnable run before this returns.
void World::OnComponentAttached(Component* c) {
  if (c->isBehaviour_) {
    c->updateIndex_ = static_cast<int>(behaviours_.size());
    behaviours_.push_back(c);
    for (int h = 0; h < Component::kFrameHookCount; ++h) {
      // Bit h of frameHooks_ puts the component in list h: a mask of 5 (binary 101) enters lists 0
      // and 2 and skips 1. The stored index lets Unlist clear the entry directly.
      if (!(c->frameHooks_ & (1u << h))) continue;
      c->hookIndex_[h] = static_cast<int>(hookLists_[h].size());
      hookLists_[h].push_back(c);
    }
  }
  GameObject* g = c->gameObject_;
  if (!g->activeInHierarchy_ || g->underConstruction_) return;  // created on first activation
  // Set before the hook, so an activation started from inside OnCreate does not create the
  // component a second time.
  c->created_ = true;
  c->OnCreate();
  // OnCreate may have destroyed the component or its object, or switched the object off; OnEnable
  // must not follow then.
  if (c->IsDestroyed() || !g->activeInHierarchy_ || g->IsDestroyed()) return;
  // live_ may already be true if OnCreate switched enabled off and on. With pendingEnable_ set,
  // the second pass of ActivateTree does the enabling.
  if (c->enabled_ && !c->live_ && !g->pendingEnable_) BecomeLive(c);
}

// Makes a component live and, if it is a behaviour that has never started, queues its OnStart for
// the next RunStarts.
void World::BecomeLive(Component* c) {
  c->live_ = true;
  c->OnEnable();
  // live_ is read again because OnEnable may have disabled the component. startQueued_ keeps one
  // that is toggled several times before its first frame from being queued twice.
  if (c->isBehaviour_ && !c->started_ && c->live_ && !c->startQueued_) {
    c->startQueued_ = true;
    pendingStart_.push_back(Handle<Component>(c));
  }
}

// live_ drops first, so a hook that disables the component or its object again finds nothing left
// to stop. The component's routines end before OnDisable runs.
void World::StopBeingLive(Component* c) {
  c->live_ = false;
  RoutineScheduler::Get().StopAllOwnedBy(c);
  c->OnDisable();
}

// Before OnCreate a change of the flag needs no action: ActivateTree reads enabled_ when the
// object first becomes active.
void World::OnComponentEnabledChanged(Component* c) {
  GameObject* g = c->gameObject_;
  if (c->IsDestroyed() || !c->created_) return;
  if (c->enabled_) {
    if (!c->live_ && g->activeInHierarchy_ && !g->pendingEnable_) BecomeLive(c);
  } else if (c->live_) {
    StopBeingLive(c);
  }
}

// Marks the whole newly active tree, parents before children, before any hook runs, so a hook in
// the parent already finds its children active. An object switched off itself ends the walk, and
// all below it stays inactive.
void World::CollectNewlyActive(GameObject* g, std::vector<GameObject*>& out) {
  if (g->IsDestroyed() || !g->activeSelf_ || g->activeInHierarchy_) return;
  g->activeInHierarchy_ = true;
  g->underConstruction_ = false;
  // Holds back OnEnable for this object until the second pass, when the whole tree has had its
  // OnCreate.
  g->pendingEnable_ = true;
  out.push_back(g);
  for (Transform* c : g->transform_->children_) CollectNewlyActive(c->gameObject(), out);
}

// Both walks use one scratch list as a stack: hooks may activate or deactivate other trees, whose walks
// append past this one's part and cut the list back to where they began.
void World::ActivateTree(GameObject* root) {
  std::vector<GameObject*>& tree = treeScratch_;
  const size_t begin = tree.size();
  CollectNewlyActive(root, tree);
  const size_t end = tree.size();
  // Pass 1: creation hooks of everything not yet created.
  for (size_t k = begin; k < end; ++k) {
    GameObject* g = tree[k];
    // The size is read each round because OnCreate may add components. Those are created in
    // OnComponentAttached, so this loop skips them and the second pass enables them.
    for (size_t i = 0; i < g->components_.size(); ++i) {
      // An earlier hook may have deactivated or destroyed the object; components not yet reached
      // stay uncreated until it is activated again.
      if (!g->activeInHierarchy_ || g->IsDestroyed()) break;
      Component* c = g->components_[i].get();
      if (c->created_ || c->IsDestroyed()) continue;
      c->created_ = true;
      c->OnCreate();
    }
  }
  // Pass 2: enable hooks of everything that is now live.
  for (size_t k = begin; k < end; ++k) {
    GameObject* g = tree[k];
    // Cleared object by object, so a parent's OnEnable that enables a component on a child further
    // down the list leaves it to that child's own turn.
    g->pendingEnable_ = false;
    for (size_t i = 0; i < g->components_.size(); ++i) {
      if (!g->activeInHierarchy_ || g->IsDestroyed()) break;
      Component* c = g->components_[i].get();
      if (c->created_ && c->enabled_ && !c->live_ && !c->IsDestroyed()) BecomeLive(c);
    }
  }
  tree.resize(begin);
}

// Clears the flag on the whole tree first, then runs the disable hooks, parents before children.
// The walk stops at an object that is already inactive, as its children are inactive too.
void World::DeactivateTree(GameObject* root) {
  std::vector<GameObject*>& tree = treeScratch_;
  const size_t begin = tree.size();
  auto collect = [&](auto& self, GameObject* g) -> void {
    if (!g->activeInHierarchy_) return;
    g->activeInHierarchy_ = false;
    tree.push_back(g);
    for (Transform* c : g->transform_->children_) self(self, c->gameObject());
  };
  collect(collect, root);
  const size_t end = tree.size();
  for (size_t k = begin; k < end; ++k) {
    GameObject* g = tree[k];
    for (size_t i = 0; i < g->components_.size(); ++i) {
      Component* c = g->components_[i].get();
      if (c->live_) StopBeingLive(c);
    }
  }
  tree.resize(begin);
}

// Called with activeSelf_ already changed. Switching on a child of an inactive parent runs no
// hooks; CollectNewlyActive picks it up when the parent becomes active. During construction the
// flag is only read at the end.
void World::OnActiveChanged(GameObject* g) {
  if (g->IsDestroyed() || g->underConstruction_) return;
  Transform* p = g->transform_->parent_;
  bool parentActive = !p || p->gameObject()->activeInHierarchy_;
  if (g->activeSelf_) {
    if (parentActive && !g->activeInHierarchy_) ActivateTree(g);
  } else if (g->activeInHierarchy_) {
    DeactivateTree(g);
  }
}

// Expects parent_ to hold the new parent already. A move from one parent to another leaves the
// root lists alone, and hooks run only if the move changes whether the object is active.
void World::OnParentChanged(GameObject* g, Transform* oldParent) {
  Transform* p = g->transform_->parent_;
  if (!oldParent && p) RemoveRoot(g);
  // A detached object joins the active scene, even if its former root was persistent.
  if (oldParent && !p) AddRoot(g, activeSceneId_);
  if (g->underConstruction_ || g->IsDestroyed()) return;
  bool shouldBeActive = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
  // An object moved into a tree still being built waits for it and is activated together with its
  // new parent.
  if (p && p->gameObject()->underConstruction_) shouldBeActive = false;
  if (shouldBeActive && !g->activeInHierarchy_) ActivateTree(g);
  if (!shouldBeActive && g->activeInHierarchy_) DeactivateTree(g);
}

// Entries are set to null instead of erased, because an update pass may be walking the lists by
// index; FlushDestroyed closes the gaps later. A negative index means not listed, so a second call
// does nothing.
void World::Unlist(Component* c) {
  if (c->updateIndex_ < 0) return;
  behaviours_[c->updateIndex_] = nullptr;
  c->updateIndex_ = -1;
  ++behaviourHoles_;
  for (int h = 0; h < Component::kFrameHookCount; ++h) {
    if (c->hookIndex_[h] < 0) continue;
    hookLists_[h][c->hookIndex_[h]] = nullptr;
    c->hookIndex_[h] = -1;
  }
}

// Runs the disable hooks of each object before marking it, so they still see it as not destroyed.
// Parents go before children, and nothing is freed here.
void World::MarkTreeDestroyed(GameObject* g) {
  if (g->IsDestroyed()) return;
  for (size_t i = 0; i < g->components_.size(); ++i) {
    Component* c = g->components_[i].get();
    if (c->live_) StopBeingLive(c);
  }
  g->MarkDestroyed();
  for (auto& c : g->components_) {
    Unlist(c.get());
    c->MarkDestroyed();
  }
  for (Transform* child : g->transform_->children_) MarkTreeDestroyed(child->gameObject());
}

// Only the top object is queued; its children are marked now and freed with it. The memory stays
// until FlushDestroyed, so a component may destroy its own object and finish its function.
void World::Destroy(GameObject* g) {
  if (!g || g->IsDestroyed()) return;
  MarkTreeDestroyed(g);
  destroyedObjects_.push_back(g);
}

void World::Destroy(Component* c) {
  if (!c || c->IsDestroyed()) return;
  if (c == c->gameObject_->transform_) {
    Log::Warningf("cannot destroy the transform of '{}'; destroy the object instead", c->gameObject_->name());
    return;
  }
  if (c->live_) StopBeingLive(c);
  c->MarkDestroyed();
  Unlist(c);
  destroyedComponents_.push_back(c);
}

// Children go first, the reverse of the disable order. Clearing created_ makes OnDestroy run at
// most once, and components that never had OnCreate are passed over.
void World::RunOnDestroy(GameObject* g) {
  for (Transform* child : g->transform_->children_) RunOnDestroy(child->gameObject());
  for (auto& c : g->components_) {
    if (c->created_) {
      c->created_ = false;
      c->OnDestroy();
    }
  }
}

void World::FreeObject(GameObject* g) {
  // A destroy of this object or of one of its components still queued for the end of the frame goes
  // with it: the queue must not reach freed memory (a tree cleared at once, or freed with its parent).
  if (!destroyedObjects_.empty()) std::erase(destroyedObjects_, g);
  if (!destroyedComponents_.empty())
    std::erase_if(destroyedComponents_, [g](const Component* c) { return c->gameObject_ == g; });
  // Children first; they are owned by the same list.
  while (!g->transform_->children_.empty()) {
    // The child is unlinked before the recursion; otherwise the nested call would go through
    // RemoveChild on the very list being emptied.
    Transform* child = g->transform_->children_.back();
    g->transform_->children_.pop_back();
    child->parent_ = nullptr;
    FreeObject(child->gameObject());
  }
  if (Transform* p = g->transform_->parent_) {
    p->RemoveChild(g->transform_);
    g->transform_->parent_ = nullptr;
  } else {
    RemoveRoot(g);
  }
  // Removes by swapping with the last entry: with 5 objects, freeing slot 1 moves the object from
  // slot 4 there and sets its worldIndex_ to 1. The order of objects_ therefore means nothing.
  int index = g->worldIndex_;
  if (index >= 0 && index < static_cast<int>(objects_.size()) && objects_[index].get() == g) {
    std::swap(objects_[index], objects_.back());
    objects_[index]->worldIndex_ = index;
    objects_.pop_back();  // frees g and its components
  }
}

// Also takes an object already marked by Destroy: the marking is skipped, but OnDestroy and the
// freeing still happen now. The pointer is dead on return.
void World::DestroyImmediate(GameObject* g) {
  if (!g) return;
  if (!g->IsDestroyed()) MarkTreeDestroyed(g);
  RunOnDestroy(g);
  auto it = std::find(destroyedObjects_.begin(), destroyedObjects_.end(), g);
  if (it != destroyedObjects_.end()) destroyedObjects_.erase(it);
  FreeObject(g);
}

void World::FlushDestroyed() {
  // Destroys may queue more destroys (OnDestroy hooks); loop until quiet.
  while (!destroyedComponents_.empty() || !destroyedObjects_.empty()) {
    // Works on a swapped-out batch, so hooks can queue further destroys without disturbing this
    // loop; the outer loop then picks those up.
    std::vector<Component*> comps;
    comps.swap(destroyedComponents_);
    for (Component* c : comps) {
      if (c->gameObject_->IsDestroyed()) continue;  // goes with its object below
      if (c->created_) {
        c->created_ = false;
        c->OnDestroy();
      }
      // Erasing the owning pointer frees the component; the remaining ones keep their order.
      auto& list = c->gameObject_->components_;
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == c) {
          list.erase(list.begin() + static_cast<long>(i));
          break;
        }
      }
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyedObjects_);
    // Drop objects whose ancestor is also queued: freeing the ancestor frees them.
    for (GameObject* g : objs) {
      // If child B and then its parent A are destroyed in one frame, both are queued: B is
      // skipped, and A's walk runs B's hooks and later frees it. All hooks of the batch run before
      // the first object is freed.
      bool ancestorQueued = false;
      for (Transform* p = g->transform_->parent_; p && !ancestorQueued; p = p->parent_) {
        ancestorQueued = std::find(objs.begin(), objs.end(), p->gameObject()) != objs.end();
      }
      if (ancestorQueued) continue;
      RunOnDestroy(g);
    }
    for (GameObject* g : objs) {
      bool ancestorQueued = false;
      for (Transform* p = g->transform_->parent_; p && !ancestorQueued; p = p->parent_) {
        ancestorQueued = std::find(objs.begin(), objs.end(), p->gameObject()) != objs.end();
      }
      if (!ancestorQueued) FreeObject(g);
    }
  }
  // Closing gaps shifts entries, so it waits while an update pass is running. Order is kept: a
  // list of a, null, b becomes a, b, and the index of b changes from 2 to 1.
  if (behaviourHoles_ > 0 && !iteratingUpdates_) {
    size_t out = 0;
    for (Component* c : behaviours_) {
      if (!c) continue;
      c->updateIndex_ = static_cast<int>(out);
      behaviours_[out++] = c;
    }
    behaviours_.resize(out);
    behaviourHoles_ = 0;
    for (int h = 0; h < Component::kFrameHookCount; ++h) {
      std::vector<Component*>& list = hookLists_[h];
      out = 0;
      for (Component* c : list) {
        if (!c) continue;
        c->hookIndex_[h] = static_cast<int>(out);
        list[out++] = c;
      }
      list.resize(out);
    }
  }
}

// ---------------------------------------------------------------- construction and prefabs

void World::BeginConstruction() { ++constructionDepth_; }

// Only the outermost call activates, so a prefab that instantiates others while building brings
// everything to life together.
void World::EndConstruction() {
  if (constructionDepth_ == 0) return;
  if (--constructionDepth_ > 0) return;
  // Swapped out because the hooks run below may open constructions of their own, which fill
  // constructed_ again.
  std::vector<GameObject*> built;
  built.swap(constructed_);
  for (GameObject* g : built) {
    // Activating a root clears the flag on the children it reaches, so their own entries further
    // on are skipped here.
    if (g->IsDestroyed() || !g->underConstruction_) continue;
    Transform* p = g->transform_->parent_;
    if (p && p->gameObject()->underConstruction_) continue;  // activated with its parent
    bool parentActive = !p || p->gameObject()->activeInHierarchy_;
    if (g->activeSelf_ && parentActive) {
      ActivateTree(g);
    } else {
      // Stays inactive; no longer under construction, so a later SetActive activates it normally.
      auto clear = [](auto& self, GameObject* o) -> void {
        if (!o->underConstruction_) return;
        o->underConstruction_ = false;
        for (Transform* c : o->transform_->children_) self(self, c->gameObject());
      };
      clear(clear, g);
    }
  }
}

// The hooks of the new tree run inside EndConstruction, before this returns. If one of them
// destroys the root, the caller gets null.
GameObject* World::Instantiate(const Prefab& prefab, Transform* parent) {
  BeginConstruction();
  GameObject* root = CreateObject(prefab.name + "(Clone)", parent, prefab.ui);
  // Stored as a plain address and read again when the object is copied, so the prefab must outlive
  // its instances.
  root->sourcePrefab_ = &prefab;
  if (prefab.build) prefab.build(*root);
  EndConstruction();
  return root->IsDestroyed() ? nullptr : root;
}

GameObject* World::Instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation, Transform* parent) {
  BeginConstruction();
  GameObject* root = CreateObject(prefab.name + "(Clone)", parent, prefab.ui);
  root->sourcePrefab_ = &prefab;
  if (prefab.build) prefab.build(*root);
  // Placed after build, so it overrides what build set, and before EndConstruction, so OnCreate
  // and OnEnable already see the final position.
  root->transform_->SetPositionAndRotation(position, rotation);
  EndConstruction();
  return root->IsDestroyed() ? nullptr : root;
}

// Builds a fresh object from the same prefab and carries over the root's name, layer, active flag
// and local placement. Component values and children changed since the original was made are not
// copied. A copy of "Coin(Clone)" is named "Coin(Clone)(Clone)".
GameObject* World::Instantiate(const GameObject* original, Transform* parent) {
  if (!original || !original->sourcePrefab_) {
    Log::Errorf("cannot copy '{}': it was not made from a prefab", original ? original->name() : "null");
    return nullptr;
  }
  BeginConstruction();
  const Prefab& prefab = *original->sourcePrefab_;
  GameObject* root = CreateObject(original->name() + "(Clone)", parent, prefab.ui);
  root->sourcePrefab_ = &prefab;
  if (prefab.build) prefab.build(*root);
  root->layer_ = original->layer_;
  // Written directly, without hooks; EndConstruction reads it to decide whether to activate the
  // copy.
  root->activeSelf_ = original->activeSelf_;
  Transform* src = original->transform_;
  if (auto* srt = dynamic_cast<RectTransform*>(src)) {
    if (auto* rt = root->rectTransform()) {
      rt->SetAnchors(srt->anchorMin(), srt->anchorMax());
      rt->SetPivot(srt->pivot());
      rt->SetSizeDelta(srt->sizeDelta());
      rt->SetAnchoredPosition(srt->anchoredPosition());
    }
  } else {
    root->transform_->SetLocalPosition(src->localPosition());
  }
  root->transform_->SetLocalRotation(src->localRotation());
  root->transform_->SetLocalScale(src->localScale());
  EndConstruction();
  return root->IsDestroyed() ? nullptr : root;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) { return World::Get().Instantiate(prefab, parent); }
GameObject* Instantiate(const Prefab& prefab, const Vec3& p, const Quat& r, Transform* parent) {
  return World::Get().Instantiate(prefab, p, r, parent);
}
GameObject* Instantiate(const GameObject* original, Transform* parent) { return World::Get().Instantiate(original, parent); }

// ---------------------------------------------------------------- scenes

std::vector<GameObject*>& World::RootsOf(int sceneId) { return sceneId < 0 ? persistentRoots_ : sceneRoots_; }

// A negative scene id means persistent. Only roots have their id kept up to date, so IsPersistent
// climbs to the root before reading it.
void World::AddRoot(GameObject* g, int sceneId) {
  g->sceneId_ = sceneId;
  RootsOf(sceneId).push_back(g);
}

// Looks in the list chosen by the current sceneId_, so it must run before the id changes, as in
// KeepAcrossLoads. An object that is not listed is ignored, and the order of the others is kept
// for InSceneOrder.
void World::RemoveRoot(GameObject* g) {
  auto& list = RootsOf(g->sceneId_);
  auto it = std::find(list.begin(), list.end(), g);
  if (it != list.end()) list.erase(it);
}

void World::KeepAcrossLoads(GameObject* g) {
  if (!g) return;
  if (g->transform_->parent_) {
    Log::Warningf("KeepAcrossLoads only works on root objects; '{}' stays with its scene", g->name());
    return;
  }
  if (g->sceneId_ < 0) return;
  RemoveRoot(g);
  AddRoot(g, -1);
}

bool World::IsPersistent(const GameObject* g) const {
  const Transform* t = g->transform_;
  while (t->parent_) t = t->parent_;
  return t->gameObject()->sceneId_ < 0;
}

void World::CollectRoots(std::vector<GameObject*>& out) const {
  out.insert(out.end(), sceneRoots_.begin(), sceneRoots_.end());
  out.insert(out.end(), persistentRoots_.begin(), persistentRoots_.end());
}

void World::UnloadActiveScene(bool atFrameStep) {
  // A copy, because destroying a root at once removes it from sceneRoots_. Persistent roots are
  // not touched.
  std::vector<GameObject*> roots = sceneRoots_;
  // A load in the middle of a frame (a button that loads a scene at once) may be called from an old
  // object that is still running: the old scene stops at once but is freed at the end of the frame.
  for (GameObject* g : roots) {
    if (frameRunning_ && !atFrameStep) {
      Destroy(g);
    } else {
      DestroyImmediate(g);
    }
  }
}

// Affects only roots added from now on; old roots awaiting the end of the frame keep their former
// id.
int World::BeginNewScene() {
  activeSceneId_ = nextSceneId_++;
  return activeSceneId_;
}

GameObject* World::FindByName(std::string_view name, bool includeInactive) const {
  GameObject* found = nullptr;
  // Returning false ends the walk, so the first match in visiting order wins; without a match the
  // result is null.
  auto visit = [&](GameObject* g) {
    if (g->name() == name) found = g;
    return found == nullptr;
  };
  if (includeInactive) {
    VisitAll(visit);
  } else {
    VisitActive(visit);
  }
  return found;
}

// A strict order, parents before children and siblings by their place in the list, so it can serve
// as a sort comparison. An object never comes before itself.
bool World::InSceneOrder(const GameObject* a, const GameObject* b) const {
  if (a == b) return false;
  auto depth = [](const Transform* t) {
    int d = 0;
    for (; t->parent_; t = t->parent_) ++d;
    return d;
  };
  const Transform* ta = a->transform_;
  const Transform* tb = b->transform_;
  // With depths 3 and 1, a climbs two levels; if it lands on b, then b is its ancestor and comes
  // first.
  int da = depth(ta), db = depth(tb);
  // Brought to the same depth: an ancestor comes before what lies below it.
  for (; da > db; --da)
    if ((ta = ta->parent_) == tb) return false;
  for (; db > da; --db)
    if ((tb = tb->parent_) == ta) return true;
  // Both climb together until they are siblings, or two different roots whose parents are both
  // null.
  while (ta->parent_ != tb->parent_) {
    ta = ta->parent_;
    tb = tb->parent_;
  }
  if (!ta->parent_) {
    // Scene roots come before persistent ones: with 3 scene roots, the second persistent root
    // ranks 3 + 1 = 4.
    auto rank = [this](const Transform* root) {
      const GameObject* g = root->gameObject();
      auto at = std::find(sceneRoots_.begin(), sceneRoots_.end(), g);
      if (at != sceneRoots_.end()) return at - sceneRoots_.begin();
      return static_cast<std::ptrdiff_t>(sceneRoots_.size()) +
             (std::find(persistentRoots_.begin(), persistentRoots_.end(), g) - persistentRoots_.begin());
    };
    return rank(ta) < rank(tb);
  }
  const std::vector<Transform*>& siblings = ta->parent_->children_;
  return std::find(siblings.begin(), siblings.end(), ta) < std::find(siblings.begin(), siblings.end(), tb);
}

// ---------------------------------------------------------------- frame hooks

void World::RunStarts() {
  // The two lists trade places, so behaviours that become live inside an OnStart wait for the next
  // call, and both buffers are reused from frame to frame.
  startScratch_.clear();
  startScratch_.swap(pendingStart_);
  for (Handle<Component>& h : startScratch_) {
    Component* c = h.Get();
    if (!c) continue;
    c->startQueued_ = false;
    // One that stopped being live before its first frame leaves the list: it comes back when it
    // is live again (BecomeLive), so behaviours that never start cost nothing a frame.
    if (c->started_ || !c->live_) continue;
    c->started_ = true;
    c->OnStart();
  }
}

// The flag keeps a FlushDestroyed called from a hook from shifting the list under the loop.
void World::RunFixedUpdates() {
  iteratingUpdates_ = true;
  const std::vector<Component*>& list = hookLists_[Component::kFixedUpdateHook];
  // Fixed before the loop, so behaviours added by a hook wait for the next pass. Entries are read
  // by index because adding may move the list's storage.
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->live_ && c->started_) c->OnFixedUpdate();
  }
  iteratingUpdates_ = false;
}

void World::RunUpdates() {
  iteratingUpdates_ = true;
  const std::vector<Component*>& list = hookLists_[Component::kUpdateHook];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    // Null marks a behaviour destroyed since the last compaction. The started_ check keeps updates
    // from running before OnStart.
    if (c && c->live_ && c->started_) c->OnUpdate();
  }
  iteratingUpdates_ = false;
}

void World::RunLateUpdates() {
  iteratingUpdates_ = true;
  const std::vector<Component*>& list = hookLists_[Component::kLateUpdateHook];
  const size_t n = list.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = list[i];
    if (c && c->live_ && c->started_) c->OnLateUpdate();
  }
  iteratingUpdates_ = false;
}

// Gaps left by destroyed behaviours are still in the list, so they are subtracted.
size_t World::BehaviourCount() const { return behaviours_.size() - behaviourHoles_; }

// Takes persistent roots down as well, with their hooks.
void World::Clear() {
  std::vector<GameObject*> roots = sceneRoots_;
  roots.insert(roots.end(), persistentRoots_.begin(), persistentRoots_.end());
  for (GameObject* g : roots) DestroyImmediate(g);
  FlushDestroyed();
  // Whatever hooks created during the teardown is freed here without an OnDestroy of its own. The
  // lists below hold plain pointers or handles to freed components, so they are emptied with it.
  objects_.clear();
  sceneRoots_.clear();
  persistentRoots_.clear();
  behaviours_.clear();
  behaviourHoles_ = 0;
  for (std::vector<Component*>& list : hookLists_) list.clear();
  pendingStart_.clear();
  constructed_.clear();
  constructionDepth_ = 0;
  activeSceneId_ = 1;
}

}  // namespace engine
