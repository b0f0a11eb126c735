/*
 * Drives two debug readouts that share one visibility rule. The totals are polled from Level's
 * static sums, while a unit label takes its numbers once in Init and does not follow later damage.
 * Visibility is checked again on every update, so flipping the switch takes effect during a
 * battle.
 */
#include "game/battle_ui/DebugDisplays.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Graphic.h"
#include "game/battle/Level.h"
#include "game/battle/Unit.h"
#include "game/data/Profile.h"

#include <string>

namespace game {
namespace {
// Designer readouts are seen only while the hidden debug switch is on.
void ShowWhileDebug(engine::Component* c) {
  if (!c) return;
  const bool on = Profile::Instance()->UserData().Debug;
  // SetActive is called only when the state really differs.
  if (c->gameObject()->activeSelf() != on) c->gameObject()->SetActive(on);
}
}  // namespace

void UITotalDamageHp::OnUpdate() {
  ShowWhileDebug(damageText.Get());
  ShowWhileDebug(hpText.Get());
  // Only rewritten when the totals change, so the frame allocates nothing.
  Show(damageText.Get(), battle::Level::totalEnemyDamage, damageShown_);
  Show(hpText.Get(), battle::Level::totalEnemyHp, hpShown_);
}

void UITotalDamageHp::Show(engine::Text* t, int value, Shown& shown) {
  if (!t) return;
  // The cached text is tested as well as the value: a first total of 0 equals the default value,
  // but the empty cache still lets "0" be written. Comparing with the text itself catches a change
  // made elsewhere.
  if (value == shown.value && !shown.text.empty() && t->text == shown.text) return;
  std::string s = std::to_string(value);
  if (t->text != s) t->SetText(s);
  shown.value = value;
  shown.text = std::move(s);
}

DebugDamageAndHp* DebugDamageAndHp::MakeFollow(Unit* unit) {
  const engine::Prefab* prefab = engine::Resources::LoadPrefab("debugDamageHp");
  if (!prefab || !unit) {
    engine::Log::Error("DebugDamageAndHp: the asset \"debugDamageHp\" is missing");
    return nullptr;
  }
  engine::GameObject* g = engine::Instantiate(*prefab, unit->transform());
  DebugDamageAndHp* label = g->GetComponent<DebugDamageAndHp>();
  if (label) label->Init(unit);
  g->transform()->SetLocalPosition({0, 0, 0});
  return label;
}

void DebugDamageAndHp::Init(Unit* unit) {
  if (!unit) return;
  transform()->SetPosition(unit->transform()->position());
  if (engine::TextMesh* t = damageText.Get()) t->text = std::to_string(unit->damage);
  if (engine::TextMesh* t = hpText.Get()) t->text = std::to_string(unit->health);
  // Applies the debug switch at once, so the label need not wait for its first update to be
  // hidden.
  OnUpdate();
}

void DebugDamageAndHp::OnUpdate() {
  ShowWhileDebug(damageText.Get());
  ShowWhileDebug(hpText.Get());
}

}  // namespace game
