// Camera::main(): the first live camera tagged "MainCamera" in scene order, whatever order the cameras
// were made in.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "engine/render/Camera.h"

using namespace engine;

namespace {

class MainCameraTest : public testsupport::EngineTest {
 protected:
  // The tag belongs to the object and the camera is a component on it; Camera::main() needs both.
  static Camera* Tagged(GameObject* g) {
    g->SetTag("MainCamera");
    return g->AddComponent<Camera>();
  }
};

TEST_F(MainCameraTest, SceneOrderWinsOverTheOrderTheCamerasWereMade) {
  GameObject* first = GameObject::Create("first");
  GameObject* second = GameObject::Create("second");
  GameObject* deep = GameObject::Create("deep", GameObject::Create("branch", second->transform())->transform());
  // The deepest camera is made first and the earliest root's last, so creation order and scene
  // order disagree at each check.
  Camera* late = Tagged(deep);
  Camera* inSecond = Tagged(second);
  EXPECT_EQ(Camera::main(), inSecond) << "a parent comes before what lies below it";
  Camera* inFirst = Tagged(GameObject::Create("child", first->transform()));
  EXPECT_EQ(Camera::main(), inFirst) << "an earlier root comes first, even for a camera made last";
  // Two different ways to drop out, disabling the camera and untagging its object. Untagging
  // second leaves its descendant deep in the running.
  inFirst->SetEnabled(false);
  inSecond->gameObject()->SetTag("Untagged");
  EXPECT_EQ(Camera::main(), late);
}

TEST_F(MainCameraTest, OnlyLiveTaggedCamerasCount) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* untagged = GameObject::Create("untagged");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* parent = GameObject::Create("parent");
  Camera* below = Tagged(GameObject::Create("below", parent->transform()));
  Camera* other = Tagged(GameObject::Create("other"));
  EXPECT_EQ(Camera::main(), below);
  // The camera itself stays enabled; an inactive parent is enough to rule it out.
  parent->SetActive(false);
  EXPECT_EQ(Camera::main(), other);
  parent->SetActive(true);
  Destroy(below->gameObject());
  EXPECT_EQ(Camera::main(), other) << "destroyed, even before the end of the frame";
  Frames(1);
  // Destroys just the camera this time, leaving its tagged object alive.
  Destroy(other);
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(MainCameraTest, AnObjectAnswersWithItsFirstCameraOnly) {
  GameObject* rig = GameObject::Create("rig");
  Camera* off = Tagged(rig);
  // On and on a tagged object, yet not used: only the first camera of an object is asked.
  rig->AddComponent<Camera>();
  Camera* elsewhere = Tagged(GameObject::Create("elsewhere"));
  off->SetEnabled(false);
  EXPECT_EQ(Camera::main(), elsewhere) << "the rig's first camera is off, so the rig has none to give";
}

TEST_F(MainCameraTest, TheSceneComesBeforeWhatIsKeptAcrossLoads) {
  GameObject* kept = GameObject::Create("kept");
  Camera* persistent = Tagged(kept);
  // Kept was made first, so it would win if being moved out of the scene did not put it behind.
  KeepAcrossLoads(kept);
  Camera* inScene = Tagged(GameObject::Create("scene"));
  EXPECT_EQ(Camera::main(), inScene);
  inScene->SetEnabled(false);
  EXPECT_EQ(Camera::main(), persistent);
}

}  // namespace
