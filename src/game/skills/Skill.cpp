/*
 * Builds skills from their kind or from a JSON asset, and carries out each kind's effect. FromJson
 * finds the kind first, lets Make create the matching subclass, then fills in the authored fields
 * and checks them. The Active methods look up the battle's map or unit manager when fired and do
 * nothing if it is absent. They neither check nor take coins; IsEnoughCoin only answers whether
 * the price can be met.
 */
#include "game/skills/Skill.h"

#include "engine/JsonDocument.h"
#include "game/battle/FxController.h"
#include "game/battle/Map.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/data/ConfigJson.h"
#include "game/data/Profile.h"
#include "game/foundation/ResourceSingleton.h"
#include "game/skills/LavaRain.h"
#include "game/skills/Octopus.h"

namespace game {

bool Skill::IsEnoughCoin() const { return Profile::Instance()->CoinAmount() >= Price; }

std::unique_ptr<Skill> Skill::Make(SkillType type) {
  std::unique_ptr<Skill> s;
  switch (type) {
    case SkillType::LavaRain: s = std::make_unique<SkillLavaRain>(); break;
    case SkillType::Freeze: s = std::make_unique<SkillFreeze>(); break;
    case SkillType::Health: s = std::make_unique<SkillHealth>(); break;
    case SkillType::Octopus: s = std::make_unique<SkillOctopus>(); break;
  }
  // A value outside the four kinds leaves the pointer null, and the caller receives that null.
  if (s) {
    s->Type = type;
    s->name = ToString(type);
  }
  return s;
}

std::unique_ptr<Skill> Skill::FromJson(const std::string& assetName, std::string_view text) {
  config::Where where{assetName, ""};
  engine::JsonDocument doc;
  try {
    doc = engine::JsonDocument::Parse(text);
  } catch (const engine::JsonSyntaxError& e) {
    // Turns the parser's exception into the same kind of failure as a bad field, so a caller has
    // one error type to catch.
    config::Fail(where, std::string("is not valid JSON (") + e.what() + ")");
  }
  const engine::JsonValue& j = doc.Root();
  const engine::JsonValue& typeValue = config::Member(j, where, "Type");
  std::optional<SkillType> type;
  // The kind may be written as its name or as the enum's integer value, so renumbering the enum
  // would change what assets with numbers mean.
  for (SkillType t : {SkillType::LavaRain, SkillType::Freeze, SkillType::Health, SkillType::Octopus}) {
    if ((typeValue.IsString() && typeValue.Text() == ToString(t)) ||
        (typeValue.IsInteger() && typeValue.Get<int>() == static_cast<int>(t)))
      type = t;
  }
  if (!type) config::Fail(where.At("Type"), "is not a skill (LavaRain, Freeze, Health, Octopus)");
  std::unique_ptr<Skill> s = Make(*type);
  // Replaces the name Make took from the kind: "Skills/LavaRain" gives "LavaRain".
  if (auto slash = assetName.rfind('/'); slash != std::string::npos)
    s->name = assetName.substr(slash + 1);
  else
    s->name = assetName;
  s->Price = config::IntOr(j, where, "Price", 100);
  s->CoolDown = config::IntOr(j, where, "CoolDown", 20);
  // Zero is allowed, for a free skill; only negative values are refused.
  if (s->Price < 0) config::Fail(where.At("Price"), "is below 0");
  if (s->CoolDown < 0) config::Fail(where.At("CoolDown"), "is below 0");
  s->Icon = config::StringOr(j, where, "Icon", "");
  s->IconColor = config::ColorOr(j, where, "IconColor", engine::Color::White());
  return s;
}

void SkillLavaRain::Active() {
  if (Map* map = Map::Instance())
    if (LavaRain* rain = map->LavaRain.Get()) rain->Rain();
}

void SkillFreeze::Active() {
  UnitManager* units = UnitManager::Instance();
  if (!units) return;
  for (auto& h : units->enemyUnits)
    if (Unit* u = h.Get(); u && !u->IsDead()) u->SetIsFreezing(true);
}

void SkillHealth::Active() {
  UnitManager* units = UnitManager::Instance();
  if (!units) return;
  FxController* fx = FxController::Instance();
  for (auto& h : units->playerUnits) {
    Unit* u = h.Get();
    if (!u || u->IsDead()) continue;
    u->RegenHealth(1);
    if (fx) fx->MakeHealth(u->Position());
  }
}

void SkillOctopus::Active() {
  if (Map* map = Map::Instance())
    if (Octopus* octopus = map->Octopus.Get()) octopus->Attack();
}

}  // namespace game
