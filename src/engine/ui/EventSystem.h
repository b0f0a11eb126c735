#pragma once
// Routes pointers to the UI. Each frame, right after input is sampled, every pointer that went down is
// cast against the screen-space canvases: the topmost raycast target under it wins. Canvases with a higher
// sortingOrder come first, then (on a tie) the canvas later in hierarchy order; inside a canvas the
// element later in hierarchy order (drawn later) is on top. A target is a live Graphic with raycastTarget
// set whose rectangle holds the point, outside any group with blocksRaycasts off. A fully transparent
// graphic still catches the pointer.
//
// The nearest live handler of each kind on the hit object or its parents then hears the pointer: down at
// once, drag on every frame the pointer moves, up when it is released (wherever it is), and click when it
// is released over the same click handler it went down on (a Button, which fires only while interactable),
// unless a scrolling area above it (IScrollArea) took the drag on the way.
//
// One instance, registered with the engine the first time it is used (a Canvas being enabled is enough);
// it stays registered across Engine::Shutdown and Init, which only clear its pointers.
#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <vector>

namespace engine {

class Canvas;
class Component;
class GameObject;

class EventSystem : public EngineSystem {
 public:
  static EventSystem& Get();

  // Whether a screen-space control (a raycast target) lies under this screen point now.
  static bool IsPointerOverUI(Vec2 screen);
  // Whether a pointer went down over a screen-space control in this frame's input sampling.
  static bool PointerWentDownOverUI();
  // The topmost raycast target under the point, or nullptr.
  static GameObject* RaycastTopmost(Vec2 screen);
  // Every raycast target under the point, topmost first (appended to `out`).
  static void RaycastAll(Vec2 screen, std::vector<GameObject*>& out);
  // The object the pointer went down on while it is still held, or nullptr.
  static GameObject* PressedObject(int pointerId = 0);

  void OnInputSampled() override;
  void OnReset() override;
  int Order() const override { return -1000; }  // before any other system reads the frame's input

 private:
  EventSystem();
  struct Sample {
    int id;
    Vec2 position;
    int phase;  // TouchPhase
  };
  struct PointerState {
    int id = 0;
    Vec2 pressPosition{0, 0};
    Vec2 lastPosition{0, 0};
    bool seen = false;
    Handle<GameObject> pressed;
    Handle<Component> upHandler;
    Handle<Component> clickHandler;
    Handle<Component> dragHandler;
    Handle<Component> scrollArea;
  };
  void CollectCanvases();
  // Casts against the canvases; stops at the first hit unless `all` is given.
  GameObject* Cast(Vec2 screen, std::vector<GameObject*>* all);
  void GatherSamples();
  void Began(int id, Vec2 position);
  void Moved(int id, Vec2 position);
  void Ended(int id, Vec2 position, bool canceled);
  PointerState* Find(int id);
  void Drop(int id);
  // Forgets the click of a press that a scrolling area took as its drag.
  static void CheckScroll(PointerState& p, Vec2 position);

  std::vector<Canvas*> canvases_;
  std::vector<GameObject*> roots_;
  std::vector<Sample> samples_;
  std::vector<PointerState> pointers_;
  bool wentDownOverUI_ = false;
};

}  // namespace engine
