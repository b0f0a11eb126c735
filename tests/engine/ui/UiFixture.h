#pragma once
// A headless engine with a portrait screen, and helpers to build small canvases.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace uitest {

class UiTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::Camera::SetScreenSize({1080, 1920});
  }
  void TearDown() override {
    engine::Camera::SetScreenSize({1080, 1920});
    EngineTest::TearDown();
  }
  static engine::GameObject* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    engine::GameObject* g = engine::GameObject::CreateUI(name);
    g->AddComponent<engine::CanvasScaler>();
    g->AddComponent<engine::Canvas>()->sortingOrder = sortingOrder;
    return g;
  }
  // An image centred at `center` (canvas units from the canvas's bottom-left) of the given size.
  static engine::GameObject* MakeBox(const std::string& name, engine::GameObject* parent, engine::Vec2 center,
                                     engine::Vec2 size) {
    engine::GameObject* g = engine::GameObject::CreateUI(name, parent->transform());
    g->rectTransform()->Place({0, 0}, center, size);
    g->AddComponent<engine::Image>();
    return g;
  }
  // A box with a button that counts its clicks into `clicks`.
  static engine::Button* MakeButton(const std::string& name, engine::GameObject* parent, engine::Vec2 center,
                                    engine::Vec2 size, int& clicks) {
    engine::GameObject* g = MakeBox(name, parent, center, size);
    auto* b = g->AddComponent<engine::Button>();
    b->onClick.Add([&clicks] { ++clicks; });
    return b;
  }
  static void Tap(engine::Vec2 p) {
    engine::Input::QueueTap(p);
    Frames(2);
  }
};

}  // namespace uitest
