/*
 * Drives the damage popup pool through whole lifetimes by spawning popups, running frames and
 * reading the pool back. Make builds a component with a chosen capacity and a fixed one-second
 * style, and the tests count frames against that style at 60 frames per second. They cover rising
 * and fading, reuse of a full pool, cutting of long texts and paused game time.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/effects/DamageNumbers.h"

#include <algorithm>
#include <limits>

using namespace engine;

namespace {

class DamageNumbersTest : public testsupport::EngineTest {
 protected:
  // The object stays inactive while capacity and style are set, so activation already sees the
  // final values.
  DamageNumbers* Make(int capacity) {
    GameObject* g = GameObject::Create("damageMeshText");
    g->SetActive(false);
    auto* d = g->AddComponent<DamageNumbers>();
    d->capacity = capacity;
    d->style.lifetime = 1.0f;
    d->style.riseDistance = 2.0f;
    d->style.fadeStart = 0.5f;
    g->SetActive(true);
    return d;
  }
};

TEST_F(DamageNumbersTest, APopupRisesFadesAndIsRecycledAfterItsLifetime) {
  DamageNumbers* numbers = Make(8);
  const Color red(1, 0, 0, 1);
  numbers->Spawn(125, red, {1, 2, 3}, 1.5f);
  ASSERT_EQ(numbers->ActiveCount(), 1);
  const DamagePopup& p = numbers->Popups()[0];
  EXPECT_EQ(p.Text(), "125");
  EXPECT_EQ(p.position, Vec3(1, 2, 3));
  EXPECT_EQ(p.color, red);
  EXPECT_EQ(p.scale, 1.5f);

  float lastY = p.position.y;
  for (int i = 0; i < 24; ++i) {  // 0.4 s: rising, not fading yet
    Frames(1);
    EXPECT_GT(numbers->Popups()[0].position.y, lastY);
    lastY = numbers->Popups()[0].position.y;
    EXPECT_EQ(numbers->Popups()[0].color.a, 1.0f);
  }
  Frames(21);  // 0.75 s: half faded
  EXPECT_NEAR(numbers->Popups()[0].color.a, 0.5f, 0.05f);
  EXPECT_EQ(numbers->Popups()[0].color.r, 1.0f);
  EXPECT_EQ(numbers->Popups()[0].position.x, 1.0f);
  // 24 + 21 + 16 = 61 frames, one more than the 1 s lifetime needs.
  Frames(16);
  EXPECT_EQ(numbers->ActiveCount(), 0);
}

TEST_F(DamageNumbersTest, ThePoolNeverGrowsAndAFullPoolReusesTheOldest) {
  DamageNumbers* numbers = Make(4);
  const DamagePopup* storage = numbers->Popups().data();
  for (int i = 0; i < 4; ++i) {
    numbers->Spawn(i, Color::White(), {0, 0, 0});
    // A frame between spawns gives each popup a different age, so "oldest" is well defined: 4
    // replaces 0, then 5 replaces 1.
    Frames(1);
  }
  numbers->Spawn(4, Color::White(), {0, 0, 0});
  numbers->Spawn(5, Color::White(), {0, 0, 0});
  EXPECT_EQ(numbers->ActiveCount(), 4);
  EXPECT_EQ(numbers->PoolSize(), 4);
  std::vector<std::string> shown;
  for (const DamagePopup& p : numbers->Popups()) shown.emplace_back(p.Text());
  std::sort(shown.begin(), shown.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"2", "3", "4", "5"})) << "0 and 1 were the oldest";

  // Many rounds of spawning and expiring run in the same storage.
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < 3; ++i) numbers->Spawn(-round, Color::White(), {0, 0, 0});
    // Odd rounds run 70 frames, past the lifetime, and empty the pool. Even rounds run one, so the
    // next three spawns meet three live popups in four slots.
    Frames(round % 2 ? 70 : 1);
  }
  EXPECT_EQ(numbers->Popups().data(), storage);
  EXPECT_EQ(numbers->PoolSize(), 4);
}

TEST_F(DamageNumbersTest, TextsAreCutToFitWithoutSplittingACharacter) {
  DamageNumbers* numbers = Make(4);
  // The longest int text, and a value whose magnitude does not fit in an int.
  numbers->Spawn(std::numeric_limits<int>::min(), Color::White(), {0, 0, 0});
  EXPECT_EQ(numbers->Popups()[0].Text(), "-2147483648");
  numbers->Spawn("MISS", Color::White(), {0, 0, 0});
  EXPECT_EQ(numbers->Popups()[1].Text(), "MISS");
  // 22 ASCII bytes, then a two-byte letter that would end past the 23 that fit.
  std::string longText = std::string(22, 'a') + "é" + "tail";
  numbers->Spawn(longText, Color::White(), {0, 0, 0});
  EXPECT_EQ(numbers->Popups()[2].Text(), std::string(22, 'a'));
}

TEST_F(DamageNumbersTest, PausedTimeHoldsThePopups) {
  DamageNumbers* numbers = Make(4);
  numbers->Spawn(7, Color::White(), {0, 0, 0});
  Time::SetTimeScale(0);
  Frames(120);
  EXPECT_EQ(numbers->ActiveCount(), 1);
  EXPECT_EQ(numbers->Popups()[0].position, Vec3(0));
  Time::SetTimeScale(1);
  // No time passed before the pause, so the full lifetime is still to run: 60 frames and one to
  // spare.
  Frames(61);
  EXPECT_EQ(numbers->ActiveCount(), 0);
}

}  // namespace
