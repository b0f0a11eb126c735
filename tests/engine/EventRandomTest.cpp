/*
 * Checks how events behave when listeners change the list during a raise, and that random numbers
 * repeat from a seed and keep to their ranges. The event tests count or record calls, so both the
 * order and the missing calls show. The random tests share one static generator and seed it first.
 */
#include "support/EngineFixture.h"

#include "engine/Event.h"
#include "engine/Random.h"

using namespace engine;

TEST(EventTest, ListenersAddedOrRemovedDuringARaise) {
  Event<int> e;
  std::vector<std::string> calls;
  ListenerId second = 0;
  e.Add([&](int) {
    calls.push_back("first");
    e.Add([&](int) { calls.push_back("added-during-raise"); });
    // The second listener is removed before its turn and must be skipped in this same raise, while
    // the one just added waits for the next.
    e.Remove(second);
  });
  second = e.Add([&](int) { calls.push_back("second"); });
  e.Add([&](int v) { calls.push_back("third " + std::to_string(v)); });
  e.Raise(7);
  EXPECT_EQ(calls, (std::vector<std::string>{"first", "third 7"}));
  calls.clear();
  // The first listener now removes an id that is already gone, which must do no harm.
  e.Raise(8);
  EXPECT_EQ(calls[0], "first");
  EXPECT_NE(std::find(calls.begin(), calls.end(), "added-during-raise"), calls.end());
}

TEST(EventTest, RemoveByOwnerDropsAllItsListenersEvenItself) {
  Event<> e;
  int a = 0, b = 0;
  int ownerTag = 0;
  e.Add(&ownerTag, [&] {
    ++a;
    e.Remove(&ownerTag);
  });
  e.Add(&ownerTag, [&] { ++a; });
  e.Add([&] { ++b; });
  e.Raise();
  e.Raise();
  EXPECT_EQ(a, 1) << "the second listener of the owner was removed before its turn";
  EXPECT_EQ(b, 2);
  EXPECT_EQ(e.Count(), 1u);
}

TEST(RandomTest, SameSeedSameSequenceAndRangesHoldTheirBounds) {
  Random::Seed(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(Random::Range(0, 100));
  Random::Seed(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(0, 100), first[i]);

  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range gives back its first argument.
  EXPECT_EQ(Random::Range(9, 3), 9);
  bool sawLo = false, sawHiMinus1 = false;
  for (int i = 0; i < 2000; ++i) {
    // The whole-number range leaves out its upper end, so 2 is the largest result; the float range
    // may reach its own.
    int v = Random::Range(-2, 3);
    ASSERT_GE(v, -2);
    ASSERT_LT(v, 3);
    sawLo |= v == -2;
    sawHiMinus1 |= v == 2;
    float f = Random::Range(1.5f, 2.5f);
    ASSERT_GE(f, 1.5f);
    ASSERT_LE(f, 2.5f);
    ASSERT_LE(glm::length(Random::insideUnitCircle()), 1.0f);
    ASSERT_LE(glm::length(Random::insideUnitSphere()), 1.0f);
  }
  EXPECT_TRUE(sawLo && sawHiMinus1);
}

TEST(RandomTest, RealRangeIncludesBothEnds) {
  Random::Seed(1);
  float lo = 1, hi = 0;
  for (int i = 0; i < 100000; ++i) {
    float v = Random::value();
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
}
