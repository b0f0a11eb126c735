/*
 * Builds the coin in two shapes, a flat UI image that flies and a physical disc with a rigid body,
 * along with the objects that use them. RegisterEconomyPrefabs must come first, because
 * BuildCoinCollect and BuildCoinManager load their templates by name. BuildCoinBar gives out its
 * icon's rectangle, which can then be passed to BuildCoinCollect as the target, so that the coins
 * fly to the balance.
 */
#include "game/content/EconomyUi.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Graphic.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"
#include "game/foundation/Layers.h"
#include "game/rewards/CoinManager.h"
#include "game/rewards/UICoinBar.h"
#include "game/rewards/UICoinCollect.h"

#include <memory>

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::Vec3;
using battleui::UiBox;
using popupkit::kGold;

constexpr const char* kFlyingCoinPrefab = "UI/FlyingCoin";
constexpr const char* kCoinPrefab = "Coin";

void BuildFlyingCoin(GameObject& root) {
  root.SetLayer(foundation::Layers::UI);
  // The same 84 by 84 as the icon in the coin bar, so a flying coin matches the one it lands on.
  root.rectTransform()->SetSizeDelta({84, 84});
  auto* img = root.AddComponent<engine::Image>();
  img->sprite = "coin";
  img->color = kGold;
  // Coins in flight must not take presses meant for the buttons beneath them.
  img->raycastTarget = false;
}

// One mesh for every coin alive; made again after the last coin has gone.
engine::MeshPtr CoinMesh() {
  // A weak pointer, so this static does not own the mesh: the coins' renderers do. While one of
  // them holds it, lock() succeeds; after that it returns null and the mesh is rebuilt.
  static std::weak_ptr<const engine::Mesh> shared;
  if (engine::MeshPtr mesh = shared.lock()) return mesh;
  engine::MeshBuilder b;
  b.SetColor(kGold);
  b.Cylinder(0.35f, 0.08f, 16);
  engine::MeshPtr mesh = b.Build("coin");
  shared = mesh;
  return mesh;
}

void BuildPhysicalCoin(GameObject& root) {
  root.SetLayer(foundation::Layers::COIN);
  auto* renderer = root.AddComponent<engine::MeshRenderer>();
  renderer->mesh = CoinMesh();
  auto* rb = root.AddComponent<engine::Rigidbody>();
  rb->SetMass(0.2f);
  auto* box = root.AddComponent<engine::BoxCollider>();
  // The box encloses the disc: 0.7 is twice the cylinder's radius of 0.35, and 0.08 is its height.
  // Change both together.
  box->SetSize({0.7f, 0.08f, 0.7f});
  root.AddComponent<game::Coin>();
  // Made put away: a coin in the pool never enters the physics world until it is taken.
  root.SetActive(false);
}
}  // namespace

void RegisterEconomyPrefabs() {
  engine::Resources::RegisterPrefab(kFlyingCoinPrefab, BuildFlyingCoin, true);
  engine::Resources::RegisterPrefab(kCoinPrefab, BuildPhysicalCoin);
}

game::UICoinBar* BuildCoinBar(Transform* parent, Vec2 anchor, Vec2 position, engine::RectTransform** coinIcon) {
  // A corner radius of 46, half the height of 92, rounds the ends fully.
  GameObject* bar = UiBox("UICoinBar", parent, anchor, position, {290, 92}, {0.03f, 0.08f, 0.16f, 0.72f}, 46);
  bar->GetComponent<engine::Image>()->raycastTarget = false;
  GameObject* icon = UiBox("coinIcon", bar->transform(), {0, 0.5f}, {46, 0}, {84, 84}, kGold, 0, "coin");
  icon->GetComponent<engine::Image>()->raycastTarget = false;
  if (coinIcon) *coinIcon = icon->rectTransform();
  GameObject* label = GameObject::CreateUI("coinText", bar->transform());
  label->SetLayer(foundation::Layers::UI);
  // Centred at 38 and 190 wide, the text starts at 38 - 95 = -57 from the bar's centre. The icon,
  // centred 46 in from the left edge at -145, ends at -145 + 46 + 42 = -57, so the two meet
  // without overlapping.
  label->rectTransform()->Place({0.5f, 0.5f}, {38, 0}, {190, 84});
  auto* text = label->AddComponent<engine::Text>();
  text->text = "0";
  text->fontSize = 52;
  text->bold = true;
  text->color = Color::White();
  text->outlineColor = {0, 0, 0, 0.5f};
  auto* component = bar->AddComponent<game::UICoinBar>();
  component->coinText = text;
  return component;
}

// With a null `target` the aim point falls back to the centre of the collector's own rectangle.
// The template coin is a copy of the prefab, kept under an inactive holder so that it is not drawn
// itself.
game::UICoinCollect* BuildCoinCollect(Transform* canvas, Vec2 spawnAt, engine::RectTransform* target) {
  GameObject* root = GameObject::CreateUI("UICoinCollect", canvas);
  root->SetLayer(foundation::Layers::UI);
  root->rectTransform()->Stretch();
  // The coins start at the spawn point's own anchored position, in its frame: it sits at (0, 0) in a
  // holder that puts it where the coins appear.
  GameObject* at = GameObject::CreateUI("spawnAt", root->transform());
  at->SetLayer(foundation::Layers::UI);
  at->rectTransform()->Place({0.5f, 0.5f}, spawnAt, {10, 10});
  GameObject* spawn = GameObject::CreateUI("spawnPoint", at->transform());
  spawn->SetLayer(foundation::Layers::UI);
  spawn->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {10, 10});
  // The spot the coins aim for: the counter's coin, re-parented under the spawn point on the first frame.
  GameObject* aim = GameObject::CreateUI("targetPoint", target ? target : root->transform());
  aim->SetLayer(foundation::Layers::UI);
  aim->rectTransform()->Place({0.5f, 0.5f}, {0, 0}, {10, 10});
  GameObject* templates = GameObject::CreateUI("templates", root->transform());
  templates->SetActive(false);
  GameObject* coin = engine::Instantiate(*engine::Resources::LoadPrefab(kFlyingCoinPrefab), templates->transform());
  coin->SetActive(false);  // so its copies are made put away
  auto* collect = root->AddComponent<game::UICoinCollect>();
  collect->spawnPoint = spawn->rectTransform();
  collect->targetPoint = aim->rectTransform();
  collect->coinTemplate = coin->rectTransform();
  collect->randomRadius = 150;
  return collect;
}

// Hands over the prefab itself as the template, not a copy; its builder already leaves it
// inactive. `coinPoint` is borrowed and has to stay alive while the manager uses it.
game::CoinManager* BuildCoinManager(Transform* coinPoint) {
  GameObject* root = GameObject::Create("CoinManager");
  auto* manager = root->AddComponent<game::CoinManager>();
  manager->coinTemplate = engine::Resources::LoadPrefab(kCoinPrefab);
  manager->coinPoint = coinPoint;
  return manager;
}

}  // namespace content
