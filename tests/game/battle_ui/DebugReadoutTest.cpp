// The battle's designer readouts are seen only while the hidden debug switch is on.
#include "game/battle/BattleFixture.h"

#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "game/battle_ui/DebugDisplays.h"

namespace battletest {
namespace {

// Opens a battle and flips the debug switch both ways; each flip needs one frame before the
// readouts follow it. Both texts are checked at the start and while shown, the health text alone
// after the switch goes off.
TEST_F(BattleTest, TheEnemyTotalsShowOnlyWhileDebugIsOn) {
  AddHero(300, 60);
  OpenBattle();
  auto* totals = engine::FindObjectOfType<game::UITotalDamageHp>();
  ASSERT_NE(totals, nullptr);
  EXPECT_FALSE(totals->damageText->gameObject()->activeSelf());
  EXPECT_FALSE(totals->hpText->gameObject()->activeSelf());
  Data().Debug = true;
  Frames(1);
  // Being active in the hierarchy also requires active parents, which activeSelf would not prove.
  EXPECT_TRUE(totals->damageText->gameObject()->activeInHierarchy());
  EXPECT_TRUE(totals->hpText->gameObject()->activeInHierarchy());
  EXPECT_NE(totals->hpText->text, "0") << "the readout shows the wave's health";
  Data().Debug = false;
  Frames(1);
  EXPECT_FALSE(totals->hpText->gameObject()->activeSelf());
}

}  // namespace
}  // namespace battletest
