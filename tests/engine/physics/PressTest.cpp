// Press hooks: the object under the pointer hears of the press, once, when the pointer goes down.
#include "PhysicsScene.h"

#include "engine/Input.h"
#include "engine/render/Camera.h"
#include "engine/RectTransform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

using namespace engine;
using namespace physicstest;

namespace {

// Sends pointer input at a known screen point and counts the press hooks that scene objects
// receive. The fixture sets up a tagged main camera at z = -10 and a fixed screen size, so a press
// at the centre looks straight at the origin. Input is only queued by the calls here, and frames
// must run before the recorders can hear of it.
class PressTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* cam = MakeObject("camera", {0, 0, -10});
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    Camera::SetScreenSize({1080, 1920});
  }
  // Half of the screen size set above; the two must be changed together.
  const Vec2 centre{540, 960};
};

TEST_F(PressTest, PressingOnAColliderCallsItsObjectOnce) {
  auto* target = Box("target", {0, 0, 0}, {2, 2, 2})->AddComponent<Recorder>();
  auto* other = Box("other", {30, 0, 0}, {2, 2, 2})->AddComponent<Recorder>();
  Input::PushPointerDown(centre);
  Frames(1);
  EXPECT_EQ(target->presses, 1);
  Frames(3);  // held: no more presses
  Input::PushPointerUp(centre);
  Frames(2);
  EXPECT_EQ(target->presses, 1);
  Input::QueueTap({10, 10});  // a corner: nothing there
  Frames(3);
  EXPECT_EQ(target->presses, 1);
  EXPECT_EQ(other->presses, 0);
}

TEST_F(PressTest, TheNearestColliderTakesThePressAndIgnoreRaycastIsSkipped) {
  // Nearest to the camera but on the skipped layer. Of the other two, back has its near face at z
  // = 4 and behind at z = 8, so back must take the press alone.
  auto* front = Box("front", {0, 0, 0}, {2, 2, 2}, Physics::IgnoreRaycastLayer)->AddComponent<Recorder>();
  auto* back = Box("back", {0, 0, 5}, {2, 2, 2})->AddComponent<Recorder>();
  auto* behind = Box("behind", {0, 0, 9}, {2, 2, 2})->AddComponent<Recorder>();
  Input::QueueTap(centre);
  Frames(3);
  EXPECT_EQ(front->presses, 0);
  EXPECT_EQ(back->presses, 1);
  EXPECT_EQ(behind->presses, 0);
}

TEST_F(PressTest, APressOnAControlDoesNotReachTheSceneBehindIt) {
  auto* target = Box("target", {0, 0, 0}, {2, 2, 2})->AddComponent<Recorder>();
  GameObject* canvas = GameObject::CreateUI("Canvas");
  canvas->AddComponent<CanvasScaler>();
  canvas->AddComponent<Canvas>();
  GameObject* panel = GameObject::CreateUI("panel", canvas->transform());
  // The panel covers the point that is tapped, with the target straight behind it.
  panel->rectTransform()->Place({0, 0}, centre, {200, 200});
  panel->AddComponent<Image>();
  Input::QueueTap(centre);
  Frames(3);
  EXPECT_EQ(target->presses, 0);
  // The same tap now reaches the target, which shows that the panel was what stopped the first
  // one.
  panel->SetActive(false);
  Input::QueueTap(centre);
  Frames(3);
  EXPECT_EQ(target->presses, 1);
}

TEST_F(PressTest, NoMainCameraNoPress) {
  Destroy(GameObject::Find("camera"));
  Frames(1);
  auto* target = Box("target", {0, 0, 0}, {2, 2, 2})->AddComponent<Recorder>();
  // The tap and target are those that work in the first test, so only the missing camera can
  // explain the silence.
  Input::QueueTap(centre);
  Frames(3);
  EXPECT_EQ(target->presses, 0);
}

}  // namespace
