// Routines: each wait, game time against real time, and when a routine stops for good.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/World.h"

using namespace engine;

namespace {
// Adds nothing to Behaviour, so a test that starts a routine on it sees the effects of that
// routine alone.
struct Host : Behaviour {};

// Fixed 1/60 s frames: frame n ends at n/60 s.
constexpr double kFrame = 1.0 / 60.0;
}  // namespace

class RoutineTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  Host* host = nullptr;
};

TEST_F(RoutineTest, FirstStepRunsInsideStartRoutine) {
  int steps = 0;
  // State goes in as a parameter, not a capture: the lambda object dies at the end of this
  // statement while the coroutine lives on, so a captured variable would dangle at the first
  // resume. The int& stays bound to the test's local, which outlives the frames run here.
  host->StartRoutine([](int& s) -> Routine {
    s = 1;
    co_await Wait::NextFrame();
    s = 2;
  }(steps));
  EXPECT_EQ(steps, 1);
  Frames(1);
  EXPECT_EQ(steps, 2);
}

// The wait is a factory, so each WaitFor is made inside the loop, after the engine has been
// restarted for its case.
struct WaitCase {
  const char* name;
  std::function<WaitFor()> wait;
  int expectedFrame;  // frame in which the routine goes on
};

// Half a second is 0.5 * 60 = 30 frames. Zero seconds still costs one frame, the same as
// NextFrame.
TEST_F(RoutineTest, EachWaitResumesInTheExpectedFrame) {
  bool flag = false;
  const std::vector<WaitCase> cases = {
      {"next frame", [] { return Wait::NextFrame(); }, 1},
      {"zero seconds", [] { return Wait::Seconds(0); }, 1},
      {"half a second", [] { return Wait::Seconds(0.5); }, 30},
      {"real half second", [] { return Wait::RealSeconds(0.5); }, 30},
      {"until flag (set at frame 5)", [&] { return Wait::Until([&] { return flag; }); }, 5},
      {"while not flag (set at frame 5)", [&] { return Wait::While([&] { return !flag; }); }, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A restart per case keeps clocks and objects of one wait out of the next. The fixture's host
    // was made before it, so each case creates its own h.
    Engine::Shutdown();
    Engine::Init({});
    flag = false;
    auto* h = GameObject::Create("h")->AddComponent<Host>();
    int64_t resumedAt = -1;
    int64_t startFrame = Time::frameCount();
    h->StartRoutine([](WaitFor w, int64_t& at) -> Routine {
      co_await std::move(w);
      at = Time::frameCount();
    }(c.wait(), resumedAt));
    // The cap lies above the longest expected wait, 30 frames, and ends the loop even if a routine
    // never resumes.
    for (int f = 1; f <= 40 && resumedAt < 0; ++f) {
      // Set before frame 5 runs, so the predicates of Until and While see the change within that
      // frame.
      if (f == 5) flag = true;
      Frames(1);
    }
    EXPECT_EQ(resumedAt - startFrame, c.expectedFrame);
  }
}

TEST_F(RoutineTest, GameTimeStandsStillAtTimeScaleZeroWhileRealTimeGoesOn) {
  bool scaledDone = false, realDone = false;
  host->StartRoutine([](bool& d) -> Routine {
    co_await Wait::Seconds(0.5);
    d = true;
  }(scaledDone));
  host->StartRoutine([](bool& d) -> Routine {
    co_await Wait::RealSeconds(0.5);
    d = true;
  }(realDone));
  // Both routines are already waiting when the scale drops to zero. The 60 frames that follow are
  // one real second, twice the 0.5 s wait, yet add nothing to game time.
  Time::SetTimeScale(0);
  Frames(60);
  EXPECT_FALSE(scaledDone);
  EXPECT_TRUE(realDone);
  Time::SetTimeScale(1);
  // The scaled wait still needs its full 0.5 s, which is 30 frames; one more is margin.
  Frames(31);
  EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, EndOfFrameResumesAfterLateUpdateInTheSameFrame) {
  struct Late : Behaviour {
    std::vector<std::string>* order;
    void OnLateUpdate() override { order->push_back("late"); }
  };
  std::vector<std::string> order;
  host->gameObject()->AddComponent<Late>()->order = &order;
  // This frame's entries are cleared, so the list compared below holds just what the next frame
  // adds.
  Frames(1);
  order.clear();
  host->StartRoutine([](std::vector<std::string>& o) -> Routine {
    co_await Wait::EndOfFrame();
    o.push_back("end-of-frame");
  }(order));
  Frames(1);
  EXPECT_EQ(order, (std::vector<std::string>{"late", "end-of-frame"}));
}

TEST_F(RoutineTest, AwaitingAnotherRoutineWaitsForItsEnd) {
  std::vector<std::string> order;
  auto inner = [](std::vector<std::string>& o) -> Routine {
    o.push_back("inner start");
    co_await Wait::Seconds(0.1);
    o.push_back("inner end");
  };
  host->StartRoutine([](std::vector<std::string>& o, decltype(inner) in) -> Routine {
    co_await in(o);
    o.push_back("outer after");
  }(order, inner));
  // Starting the outer routine also runs the inner one up to its first wait, all before
  // StartRoutine returns.
  EXPECT_EQ(order, (std::vector<std::string>{"inner start"}));
  Frames(10);
  EXPECT_EQ(order, (std::vector<std::string>{"inner start", "inner end", "outer after"}));

  // A routine handle can be waited on as well.
  bool done = false;
  // 0.2 s is 12 frames: still running after 5, over after 15.
  RoutineHandle other = host->StartRoutine([]() -> Routine { co_await Wait::Seconds(0.2); }());
  host->StartRoutine([](RoutineHandle r, bool& d) -> Routine {
    co_await Wait::ForRoutine(r);
    d = true;
  }(other, done));
  Frames(5);
  EXPECT_FALSE(done);
  Frames(10);
  EXPECT_TRUE(done);
}

// Each case ends the owner's live state or stops its routines in another way, then checks that
// ticks stand still, even after everything is switched on again.
TEST_F(RoutineTest, RoutinesStopForGoodWhenTheirOwnerStopsBeingLive) {
  struct Case {
    const char* name;
    std::function<void(Host*)> stop;
  };
  const std::vector<Case> cases = {
      {"disabled", [](Host* h) { h->SetEnabled(false); }},
      {"object deactivated", [](Host* h) { h->gameObject()->SetActive(false); }},
      {"parent deactivated",
       [](Host* h) {
         // Only the parent is switched off here; the host's own object keeps its active flag and
         // stops being live through the hierarchy.
         GameObject* parent = GameObject::Create("parent");
         h->transform()->SetParent(parent->transform());
         parent->SetActive(false);
       }},
      {"destroyed", [](Host* h) { Destroy(h->gameObject()); }},
      {"stopped by handle", [](Host* h) { h->StopAllRoutines(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* h = GameObject::Create(c.name)->AddComponent<Host>();
    // Turns false once the component is destroyed, which tells the revival part below whether the
    // raw pointer h may still be used.
    Handle<Host> alive(h);
    int ticks = 0;
    h->StartRoutine([](int& t) -> Routine {
      for (;;) {
        ++t;
        co_await Wait::NextFrame();
      }
    }(ticks));
    Frames(2);
    // One tick comes from inside StartRoutine and one from each of the two frames.
    EXPECT_EQ(ticks, 3);
    c.stop(h);
    Frames(3);
    EXPECT_EQ(ticks, 3);
    if (alive) {
      // Coming back does not revive it.
      h->SetEnabled(true);
      h->gameObject()->SetActive(true);
      // In the parent case the object's own flag is not enough, so the parent has to be active
      // again too.
      if (h->transform()->parent()) h->transform()->parent()->gameObject()->SetActive(true);
      Frames(2);
      EXPECT_EQ(ticks, 3);
    }
  }
}

TEST_F(RoutineTest, StartingOnAComponentThatIsNotLiveLogsAndDoesNothing) {
  host->SetEnabled(false);
  bool ran = false;
  RoutineHandle r = host->StartRoutine([](bool& x) -> Routine {
    x = true;
    co_return;
  }(ran));
  EXPECT_FALSE(ran);
  // The refused start still returns a handle that can be asked, and the body has not run even its
  // first step.
  EXPECT_FALSE(r.IsRunning());
  EXPECT_TRUE(log.Contains("cannot start a routine", LogLevel::Error));
}

TEST_F(RoutineTest, ARoutineThatDestroysItsOwnerRunsNothingAfterItsNextWait) {
  int after = 0;
  host->StartRoutine([](Host* self, int& a) -> Routine {
    co_await Wait::NextFrame();
    Destroy(self->gameObject());
    ++a;  // the rest of this step still runs
    co_await Wait::NextFrame();
    a += 100;
  }(host, after));
  Frames(4);
  // A value of 101 would mean the routine was resumed after its owner had been destroyed.
  EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, StopByHandleLeavesOtherRoutinesOfTheOwnerRunning) {
  int a = 0, b = 0;
  auto loop = [](int& n) -> Routine {
    for (;;) {
      ++n;
      co_await Wait::NextFrame();
    }
  };
  RoutineHandle ra = host->StartRoutine(loop(a));
  host->StartRoutine(loop(b));
  host->StopRoutine(ra);
  Frames(3);
  // The count of 1 is the step taken inside StartRoutine, before the stop. The other loop has that
  // step plus three frames, which makes 4.
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 4);
  EXPECT_FALSE(ra.IsRunning());
}

TEST_F(RoutineTest, AnErrorInsideARoutineIsLoggedAndTheGameGoesOn) {
  host->StartRoutine([]() -> Routine {
    co_await Wait::NextFrame();
    throw std::runtime_error("bad data");
  }());
  // The throw comes in the first frame; the second shows that frames still run after it.
  Frames(2);
  EXPECT_TRUE(log.Contains("bad data", LogLevel::Error));
}
