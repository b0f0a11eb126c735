/*
 * Builds a small scene by hand: a camera, a light and a canvas with one button that counts its
 * taps. RegisterSandboxScene only hands the builder to the SceneManager under a name and index. In
 * the scene, a click on the Button calls ClickCounter::Count, which writes the new total into the
 * Text on the button.
 */
#include "app/Sandbox.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <string>

namespace app {
namespace {
using namespace engine;

class ClickCounter : public Behaviour {
 public:
  Handle<Text> label;
  int clicks = 0;
  void OnEnable() override {
    // Added under `this` as the key, so that OnDisable can remove the same handler. The lambda
    // holds a bare pointer to this component and must not stay on the button after it.
    if (auto* b = GetComponent<Button>()) b->onClick.Add(this, [this] { Count(); });
  }
  void OnDisable() override {
    if (auto* b = GetComponent<Button>()) b->onClick.Remove(this);
  }
  void Count() {
    ++clicks;
    if (Text* t = label.Get()) t->text = "Taps: " + std::to_string(clicks);
  }
};

void BuildSandbox() {
  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  cam->transform()->SetPosition({0, 6, -10});
  // The direction depends on where the camera stands, so the position is set first.
  cam->transform()->LookAt({0, 0, 0});
  GameObject* sun = GameObject::Create("Directional Light");
  sun->AddComponent<Light>();
  sun->transform()->SetEulerAngles({50, -30, 0});

  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->SetLayer(5);
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();

  GameObject* button = GameObject::CreateUI("playButton", canvas->transform());
  button->rectTransform()->Place({0.5f, 0.2f}, {0, 0}, {420, 140});
  auto* img = button->AddComponent<Image>();
  img->color = Color::FromHex(0xf7b733);
  img->cornerRadius = 40;
  button->AddComponent<Button>();
  GameObject* label = GameObject::CreateUI("playLabel", button->transform());
  label->rectTransform()->Stretch();
  auto* text = label->AddComponent<Text>();
  text->text = "Taps: 0";
  text->fontSize = 56;
  // OnEnable looks for a Button on the same object, so the counter is added after it.
  auto* counter = button->AddComponent<ClickCounter>();
  counter->label = text;
}
}  // namespace

void RegisterSandboxScene(int buildIndex) { SceneManager::Get().Register("Sandbox", buildIndex, BuildSandbox); }

}  // namespace app
