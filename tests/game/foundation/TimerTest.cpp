// Timers: periods in game time, loops, killing, and what a timer does when its host goes away.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "game/foundation/KordoTimerManager.h"

#include <climits>
#include <vector>

using namespace engine;
using namespace foundation;

namespace {
struct Host : Behaviour {};
// Callbacks run on frames, so a due time is met only to within a frame or so; the tolerance of two
// frames is about 0.033 s.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

class TimerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(TimerTest, ThreeLoopsAfterAHalfSecondDelayFireEverySecondThenTheFinal) {
  std::vector<double> ticks;
  // Both -1 values mean that the final callback never ran.
  double finalAt = -1;
  int ticksAtFinal = -1;
  KordoTimerManager::Create()
      .SetDuration(1)
      .SetDelay(0.5f)
      .SetLoop(3)
      .OnComplete([&] { ticks.push_back(Time::time()); })
      .OnFinalComplete([&] {
        finalAt = Time::time();
        // Taken inside the final callback, so it proves that all three ticks came before it.
        ticksAtFinal = static_cast<int>(ticks.size());
      })
      .Play(host);
  Engine::RunFor(5);
  ASSERT_EQ(ticks.size(), 3u);
  // The delay applies once, ahead of the first period: 0.5 + 1 = 1.5, then one second for each
  // further loop.
  const double expected[] = {1.5, 2.5, 3.5};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(ticks[i], expected[i], 2 * kFrame) << "tick " << i;
  EXPECT_EQ(ticksAtFinal, 3);
  EXPECT_DOUBLE_EQ(finalAt, ticks.back()) << "the final callback follows the third at once";
  EXPECT_TRUE(KordoTimerManager::timers().empty());
}

TEST_F(TimerTest, NegativeLoopRepeatsPracticallyForever) {
  // INT_MAX loops of one second each would last about 68 years.
  EXPECT_EQ(KordoTimerManager::Create().SetLoop(-1).loop, INT_MAX);
  EXPECT_EQ(KordoTimerManager::Create().loop, 1);
}

TEST_F(TimerTest, TimersStopInGameTimeWhileTheTimeScaleIsZero) {
  int ticks = 0;
  KordoTimerManager::Create().SetDuration(1).OnComplete([&] { ++ticks; }).Play(host);
  Time::SetTimeScale(0);
  Engine::RunFor(3);
  EXPECT_EQ(ticks, 0);
  Time::SetTimeScale(1);
  // The three seconds at scale zero added nothing, so a full second is still due; the extra 0.1 s
  // leaves a few frames of margin.
  Engine::RunFor(1.1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, KillAllStopsEveryLiveTimerWithoutCallbacks) {
  int calls = 0;
  for (int i = 0; i < 3; ++i)
    KordoTimerManager::Create().SetDuration(0.5f).OnComplete([&] { ++calls; }).OnFinalComplete([&] { ++calls; }).Play(host);
  ASSERT_EQ(KordoTimerManager::timers().size(), 3u);
  KordoTimerManager::KillAll();
  EXPECT_TRUE(KordoTimerManager::timers().empty());
  // Long enough for all three timers to have finished: left alive, they would make 3 x 2 = 6
  // calls.
  Engine::RunFor(2);
  EXPECT_EQ(calls, 0);
}

TEST_F(TimerTest, TimerKilledFromItsOwnCallbackRunsNothingMore) {
  int ticks = 0;
  bool final = false;
  KordoTimerHandle handle;
  KordoTimer& timer = KordoTimerManager::Create().SetDuration(0.25f).SetLoop(-1).OnFinalComplete([&] { final = true; });
  // The callback holds the handle by reference, so it must be filled in before the timer plays.
  handle = timer.handle();
  timer.OnComplete([&] {
    // Without the kill, 2 s of 0.25 s periods would give about eight ticks. Killing during the
    // second also suppresses the final callback.
    if (++ticks == 2) handle.Kill();
  });
  timer.Play(host);
  Engine::RunFor(2);
  EXPECT_EQ(ticks, 2);
  EXPECT_FALSE(final);
  EXPECT_FALSE(handle);
}

TEST_F(TimerTest, KillAllFromACallbackStopsTheOthersToo) {
  int otherTicks = 0;
  // Fires at 0.5 s, before the other timer is due at 1 s, and empties the list while this timer is
  // still inside its own callback.
  KordoTimerManager::Create().SetDuration(0.5f).OnComplete([] { KordoTimerManager::KillAll(); }).Play(host);
  KordoTimerManager::Create().SetDuration(1).OnComplete([&] { ++otherTicks; }).Play(host);
  Engine::RunFor(2);
  EXPECT_EQ(otherTicks, 0);
  EXPECT_TRUE(KordoTimerManager::timers().empty());
}

TEST_F(TimerTest, DestroyedHostStopsTheTimerSilentlyAndItStaysListedUntilKilled) {
  int calls = 0;
  KordoTimer& timer = KordoTimerManager::Create().SetDuration(1).OnComplete([&] { ++calls; }).OnFinalComplete([&] { ++calls; });
  KordoTimerHandle handle = timer.Play(host).handle();
  // About 0.17 s, so the host goes away well before the first tick is due.
  Frames(10);
  Destroy(host->gameObject());
  Engine::RunFor(2);
  EXPECT_EQ(calls, 0);
  // Losing the host ends the routine but does not remove the timer, so whoever holds the handle
  // still has to kill it.
  ASSERT_TRUE(handle);
  handle.Kill();
  EXPECT_FALSE(handle);
  EXPECT_TRUE(KordoTimerManager::timers().empty());
}

TEST_F(TimerTest, WithoutAHostTheManagerRunsTheTimer) {
  int ticks = 0;
  KordoTimer& timer = KordoTimerManager::Create().SetDuration(0.5f).OnComplete([&] { ++ticks; }).Play();
  EXPECT_EQ(timer.host(), nullptr);
  // Playing without a host creates this object to run the routine, while host() itself stays null.
  ASSERT_NE(GameObject::Find("KordoTimerManager"), nullptr);
  EXPECT_TRUE(timer.routine().IsRunning());
  Engine::RunFor(1);
  EXPECT_EQ(ticks, 1);
}

TEST_F(TimerTest, ZeroLoopsRunOnlyTheFinalAfterTheDelay) {
  int ticks = 0;
  double finalAt = -1;
  KordoTimerManager::Create().SetDelay(0.5f).SetDuration(1).SetLoop(0).OnComplete([&] { ++ticks; }).OnFinalComplete([&] {
    finalAt = Time::time();
  }).Play(host);
  Engine::RunFor(2);
  EXPECT_EQ(ticks, 0);
  // With zero loops the duration is never waited for: the final comes at 0.5 s, not at 1.5 s.
  EXPECT_NEAR(finalAt, 0.5, 2 * kFrame);
}
