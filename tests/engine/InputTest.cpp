// Pointer and touch sampling: phases across frames, taps spanning two frames, several fingers at once.
#include "support/EngineFixture.h"

#include "engine/Input.h"

using namespace engine;

namespace {
class InputTest : public testsupport::EngineTest {
 protected:
  // Samples one frame of input without running a whole engine frame.
  static void Sample() { Input::BeginFrame(); }
  static TouchPhase PhaseOf(int finger) {
    for (const Touch& t : Input::touches())
      if (t.fingerId == finger) return t.phase;
    // The failure is recorded without stopping the test, so a value still has to be returned.
    ADD_FAILURE() << "no touch for finger " << finger;
    return TouchPhase::Canceled;
  }
};
}  // namespace

TEST_F(InputTest, ATouchGoesThroughItsPhasesAndIsGoneAfterItEnds) {
  Input::PushPointerDown({10, 10}, 3);
  Sample();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(PhaseOf(3), TouchPhase::Began);
  Sample();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);
  Input::PushPointerMove({15, 12}, 3);
  // Both moves fall into one sample and are merged: the delta runs from the last sampled position,
  // (10, 10) to (20, 30), giving (10, 20).
  Input::PushPointerMove({20, 30}, 3);
  Sample();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(10, 20));
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(20, 30));
  Sample();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Stationary);
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vec2(0, 0));
  // The release carries a position of its own, which the touch takes on. The ended touch stays
  // listed for exactly one sample, so that readers can see it.
  Input::PushPointerUp({25, 30}, 3);
  Sample();
  EXPECT_EQ(PhaseOf(3), TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(0).position, Vec2(25, 30));
  Sample();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapPressesInOneFrameAndReleasesInTheNext) {
  // The press and the release are queued together, yet the release is held back a frame. Otherwise
  // code that looks once a frame could miss the press.
  Input::QueueTap({100, 200});
  Frames(1);
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_TRUE(Input::GetMouseButton());
  EXPECT_FALSE(Input::GetMouseButtonUp());
  EXPECT_EQ(Input::mousePosition(), Vec2(100, 200));
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonDown());
  EXPECT_FALSE(Input::GetMouseButton());
  EXPECT_TRUE(Input::GetMouseButtonUp());
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  Frames(1);
  EXPECT_FALSE(Input::GetMouseButtonUp());
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EveryPressIsSeenEvenWhenEventsOfSeveralFramesArriveAtOnce) {
  // Two quick taps, an up and a second down in the same frame: each press and release shows in a frame of its own.
  Input::QueueTap({1, 1});
  Input::QueueTap({2, 2});
  struct Expect {
    // Five samples: press, release, second press, second release, then nothing. The second press
    // may not share a frame with the first release.
    bool down, held, up;
  } frames[] = {{true, true, false}, {false, false, true}, {true, true, false}, {false, false, true}, {false, false, false}};
  for (const Expect& e : frames) {
    Sample();
    EXPECT_EQ(Input::GetMouseButtonDown(), e.down);
    EXPECT_EQ(Input::GetMouseButton(), e.held);
    EXPECT_EQ(Input::GetMouseButtonUp(), e.up);
  }
}

TEST_F(InputTest, HoldingBackOneFingerDoesNotDelayOthersOrKeys) {
  Input::PushPointerDown({1, 1}, 1);
  Input::PushPointerUp({1, 1}, 1);
  Input::PushPointerDown({5, 5}, 2);
  Input::PushKey(Input::KeyEscape);
  // Finger 1 has both its press and release waiting, so its release is put off to the next sample.
  // The press of finger 2 and the key were pushed after that release and still arrive now.
  Sample();
  ASSERT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Began);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  EXPECT_TRUE(Input::GetKeyDown(Input::KeyEscape));
  Sample();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Stationary);
  EXPECT_FALSE(Input::GetKeyDown(Input::KeyEscape));
}

TEST_F(InputTest, SeveralFingersKeepTheirOwnPhases) {
  Input::PushPointerDown({1, 1}, 1);
  Sample();
  Input::PushPointerDown({9, 9}, 2);
  Input::PushPointerMove({3, 1}, 1);
  Sample();
  // Finger 2 went down before finger 1 moved, and each change lands on its own touch.
  EXPECT_EQ(Input::touchCount(), 2);
  EXPECT_EQ(PhaseOf(1), TouchPhase::Moved);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Began);
  Input::PushPointerUp({3, 1}, 1);
  Sample();
  EXPECT_EQ(PhaseOf(1), TouchPhase::Ended);
  EXPECT_EQ(PhaseOf(2), TouchPhase::Stationary);
  Sample();
  // With finger 1 gone, finger 2 moves up to index 0. An index is therefore no lasting way to
  // follow a finger; fingerId is.
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 2);
  // Only finger 0 is the mouse.
  EXPECT_FALSE(Input::GetMouseButton());
}

TEST_F(InputTest, ACanceledTouchEndsAsCanceledAndReleasesTheMouse) {
  // Without a finger argument the event belongs to finger 0, which is also the mouse.
  Input::PushPointerDown({1, 1});
  Sample();
  Input::PushPointerCancel({4, 4});
  Sample();
  EXPECT_EQ(PhaseOf(0), TouchPhase::Canceled);
  EXPECT_FALSE(Input::GetMouseButton());
  Sample();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, TheMouseCanStopReportingAsATouch) {
  Input::SetMouseAsTouch(false);
  Input::PushPointerDown({7, 7});
  Sample();
  // Turning touch reporting off leaves the button state working.
  EXPECT_TRUE(Input::GetMouseButtonDown());
  EXPECT_EQ(Input::touchCount(), 0);
  Input::PushPointerMove({10, 11});
  Sample();
  // From (7, 7) to (10, 11) is (3, 4); the mouse has a delta even when there is no touch to carry
  // one.
  EXPECT_EQ(Input::mouseDelta(), Vec2(3, 4));
  // Reset brings back the defaults, so one test cannot change the next.
  Input::Reset();
  Input::PushPointerDown({7, 7});
  Sample();
  EXPECT_EQ(Input::touchCount(), 1);
}

TEST_F(InputTest, StrayEventsAndBadIndexesDoNoHarm) {
  // An up or a move with nothing down.
  Input::PushPointerMove({3, 3}, 4);
  Input::PushPointerUp({3, 3}, 4);
  Input::PushPointerUp({3, 3});
  // A release without a press creates no touch and does not count as a mouse release.
  Sample();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetMouseButtonUp());
  EXPECT_EQ(Input::mousePosition(), Vec2(3, 3));  // the mouse still moves while no button is held

  Touch t = Input::GetTouch(5);
  // An index out of range gives a touch with finger -1 that callers can recognise, and the mistake
  // is logged as an error.
  EXPECT_EQ(t.fingerId, -1);
  EXPECT_TRUE(log.Contains("GetTouch", LogLevel::Error));
}
