#include "engine/ui/EventSystem.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransformUtility.h"

#include <algorithm>

namespace engine {
namespace {
// The nearest live component implementing I on `g` or its parents.
template <typename I>
Component* FindHandler(GameObject* g) {
  for (Transform* t = g ? g->transform() : nullptr; t; t = t->parent()) {
    GameObject* o = t->gameObject();
    if (!o || o->IsDestroyed()) continue;
    for (const auto& c : o->components()) {
      if (c->IsLive() && dynamic_cast<I*>(c.get())) return c.get();
    }
  }
  return nullptr;
}

template <typename I>
I* As(const Handle<Component>& h) {
  Component* c = h.Get();
  return c && c->IsLive() ? dynamic_cast<I*>(c) : nullptr;
}

bool IsTarget(GameObject* g, Vec2 screen) {
  bool target = false;
  for (const auto& c : g->components()) {
    if (auto* graphic = dynamic_cast<const Graphic*>(c.get()); graphic && graphic->IsLive() && graphic->raycastTarget) {
      target = true;
      break;
    }
  }
  if (!target) return false;
  RectTransform* rt = g->rectTransform();
  return rt && RectTransformUtility::RectangleContainsScreenPoint(rt, screen) && CanvasGroup::BlocksRaycastsAt(rt);
}

// Walks a canvas tree from the top of the drawing order down: children last to first, each before its
// parent. Returns false once the visitor asks to stop.
template <typename F>
bool VisitTopDown(GameObject* g, F& visit) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return true;
  const auto& children = g->transform()->children();
  for (size_t i = children.size(); i-- > 0;) {
    if (!VisitTopDown(children[i]->gameObject(), visit)) return false;
  }
  return visit(g);
}

// Registers the instance as soon as this file is linked in, so no frame misses it.
[[maybe_unused]] const bool kRegisteredAtStart = (EventSystem::Get(), true);
}  // namespace

EventSystem& EventSystem::Get() {
  // Never destroyed: the engine keeps a pointer to it until the process ends.
  static EventSystem* instance = new EventSystem();
  return *instance;
}

EventSystem::EventSystem() {
  canvases_.reserve(16);
  roots_.reserve(64);
  samples_.reserve(16);
  pointers_.reserve(16);
  Engine::RegisterSystem(this);
}

void EventSystem::CollectCanvases() {
  canvases_.clear();
  roots_.clear();
  World::Get().CollectRoots(roots_);
  // Outermost live canvases in hierarchy order; nested ones are part of theirs.
  auto find = [this](auto& self, GameObject* g) -> void {
    if (g->IsDestroyed() || !g->activeInHierarchy()) return;
    if (auto* c = g->GetComponent<Canvas>(); c && c->IsLive()) {
      if (c->isScreenSpace()) canvases_.push_back(c);
      return;
    }
    for (Transform* child : g->transform()->children()) self(self, child->gameObject());
  };
  for (GameObject* r : roots_) find(find, r);
  roots_.clear();
  // Later in hierarchy order first, then by sortingOrder, highest first (insertion sort: stable, no allocation).
  std::reverse(canvases_.begin(), canvases_.end());
  for (size_t i = 1; i < canvases_.size(); ++i) {
    Canvas* c = canvases_[i];
    size_t j = i;
    while (j > 0 && canvases_[j - 1]->sortingOrder < c->sortingOrder) {
      canvases_[j] = canvases_[j - 1];
      --j;
    }
    canvases_[j] = c;
  }
  for (Canvas* c : canvases_) c->Refresh();
}

GameObject* EventSystem::Cast(Vec2 screen, std::vector<GameObject*>* all) {
  CollectCanvases();
  GameObject* top = nullptr;
  auto visit = [&](GameObject* g) {
    if (!IsTarget(g, screen)) return true;
    if (!top) top = g;
    if (all) all->push_back(g);
    return all != nullptr;
  };
  for (Canvas* c : canvases_) {
    if (!VisitTopDown(c->gameObject(), visit)) break;
  }
  canvases_.clear();
  return top;
}

bool EventSystem::IsPointerOverUI(Vec2 screen) { return Get().Cast(screen, nullptr) != nullptr; }
bool EventSystem::PointerWentDownOverUI() { return Get().wentDownOverUI_; }
GameObject* EventSystem::RaycastTopmost(Vec2 screen) { return Get().Cast(screen, nullptr); }
void EventSystem::RaycastAll(Vec2 screen, std::vector<GameObject*>& out) { Get().Cast(screen, &out); }

GameObject* EventSystem::PressedObject(int pointerId) {
  PointerState* p = Get().Find(pointerId);
  return p ? p->pressed.Get() : nullptr;
}

EventSystem::PointerState* EventSystem::Find(int id) {
  for (PointerState& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void EventSystem::Drop(int id) {
  std::erase_if(pointers_, [id](const PointerState& p) { return p.id == id; });
}

void EventSystem::GatherSamples() {
  samples_.clear();
  for (const Touch& t : Input::touches()) samples_.push_back({t.fingerId, t.position, static_cast<int>(t.phase)});
  if (!Input::mouseAsTouch()) {
    // The mouse reports only as the mouse: turn its buttons into a pointer of its own.
    TouchPhase phase;
    bool any = true;
    if (Input::GetMouseButtonDown()) {
      phase = TouchPhase::Began;
    } else if (Input::GetMouseButtonUp()) {
      phase = TouchPhase::Ended;
    } else if (Input::GetMouseButton()) {
      phase = Input::mouseDelta() != Vec2(0, 0) ? TouchPhase::Moved : TouchPhase::Stationary;
    } else {
      any = false;
      phase = TouchPhase::Stationary;
    }
    if (any) samples_.push_back({0, Input::mousePosition(), static_cast<int>(phase)});
  }
}

void EventSystem::OnInputSampled() {
  wentDownOverUI_ = false;
  GatherSamples();
  for (PointerState& p : pointers_) p.seen = false;
  // Handlers may do anything, including resetting the engine: index, and look pointers up afresh.
  for (size_t i = 0; i < samples_.size(); ++i) {
    const Sample s = samples_[i];
    if (PointerState* p = Find(s.id)) p->seen = true;
    switch (static_cast<TouchPhase>(s.phase)) {
      case TouchPhase::Began: Began(s.id, s.position); break;
      case TouchPhase::Moved: Moved(s.id, s.position); break;
      case TouchPhase::Stationary: break;
      case TouchPhase::Ended: Ended(s.id, s.position, false); break;
      case TouchPhase::Canceled: Ended(s.id, s.position, true); break;
    }
  }
  // A pointer that vanished without ending (input was reset) is forgotten.
  std::erase_if(pointers_, [](const PointerState& p) { return !p.seen; });
}

void EventSystem::Began(int id, Vec2 position) {
  // A pointer that starts over without having been released lets go of what it held, without a click.
  if (Find(id)) Ended(id, position, true);
  GameObject* hit = Cast(position, nullptr);
  if (hit) wentDownOverUI_ = true;

  PointerState p;
  p.id = id;
  p.pressPosition = p.lastPosition = position;
  p.seen = true;
  p.pressed = hit;
  p.upHandler = FindHandler<IPointerUpHandler>(hit);
  p.dragHandler = FindHandler<IDragHandler>(hit);
  p.scrollArea = FindHandler<IScrollArea>(hit);
  Component* click = FindHandler<IPointerClickHandler>(hit);
  // A button pressed while it cannot be used will not click, even if it becomes usable before release.
  if (auto* b = dynamic_cast<Button*>(click); b && !b->IsInteractable()) click = nullptr;
  p.clickHandler = click;
  Handle<Component> down = FindHandler<IPointerDownHandler>(hit);
  pointers_.push_back(p);

  if (auto* h = As<IPointerDownHandler>(down)) {
    PointerEventData data{id, position, {0, 0}, position, hit};
    h->OnPointerDown(data);
  }
}

void EventSystem::Moved(int id, Vec2 position) {
  PointerState* p = Find(id);
  if (!p) return;
  Vec2 delta = position - p->lastPosition;
  p->lastPosition = position;
  CheckScroll(*p, position);
  if (auto* h = As<IDragHandler>(p->dragHandler)) {
    PointerEventData data{id, position, delta, p->pressPosition, p->pressed.Get()};
    h->OnDrag(data);
  }
}

void EventSystem::Ended(int id, Vec2 position, bool canceled) {
  PointerState* found = Find(id);
  if (!found) return;
  CheckScroll(*found, position);  // a flick moves and lets go within one frame
  PointerState p = *found;  // handlers may add or drop pointers
  Drop(id);
  PointerEventData data{id, position, position - p.lastPosition, p.pressPosition, p.pressed.Get()};
  if (auto* h = As<IPointerUpHandler>(p.upHandler)) h->OnPointerUp(data);
  if (canceled || !p.clickHandler) return;
  Component* over = FindHandler<IPointerClickHandler>(Cast(position, nullptr));
  if (over && over == p.clickHandler.Get()) {
    if (auto* h = As<IPointerClickHandler>(p.clickHandler)) h->OnPointerClick(data);
  }
}

void EventSystem::CheckScroll(PointerState& p, Vec2 position) {
  if (!p.clickHandler) return;
  if (auto* area = As<IScrollArea>(p.scrollArea); area && area->TakesDrag(p.pressPosition, position)) p.clickHandler = Handle<Component>();
}

void EventSystem::OnReset() {
  canvases_.clear();
  samples_.clear();
  pointers_.clear();
  wentDownOverUI_ = false;
}

}  // namespace engine
