// The billboard faces the way the main camera faces, however the camera turns, however it moves, and
// whoever else turned it meanwhile.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/render/Camera.h"
#include "game/battle/LookAtCamera3D.h"

namespace {

using engine::Quat;
using engine::Vec3;

// A camera and a billboard are changed step by step, and after one frame the billboard's rotation
// must equal the one computed from the camera's forward and up. The steps build on each other, so
// their order matters: the last one turns a parent under a board that was already moved and
// turned.
class LookAtCamera3DTest : public testsupport::EngineTest {};

// What the billboard should hold: the turn towards the camera's forward, from where it stands.
Quat Facing(engine::Transform* camera, engine::Transform* board) {
  // The position cancels out apart from rounding, so moving either object leaves the wanted
  // rotation as it was.
  return engine::math::LookRotation(board->position() + camera->forward() - board->position(), camera->up());
}

TEST_F(LookAtCamera3DTest, FollowsEveryChangeOfTheCameraOrOfItself) {
  engine::GameObject* cam = engine::GameObject::Create("camera");
  cam->AddComponent<engine::Camera>();
  // The tag is what makes this camera the main one, which is asserted below before any step runs.
  cam->SetTag("MainCamera");
  cam->transform()->SetPositionAndRotation({0, 10, -10}, engine::math::Euler(40, 0, 0));
  engine::GameObject* board = engine::GameObject::Create("board");
  board->transform()->SetPosition({1, 2, 3});
  board->AddComponent<game::LookAtCamera3D>();
  Frames(2);
  ASSERT_EQ(engine::Camera::main(), cam->GetComponent<engine::Camera>());

  struct Step {
    const char* name;
    // A plain function pointer: the lambdas capture nothing and reach both objects through their
    // arguments.
    void (*change)(engine::GameObject* cam, engine::GameObject* board);
  };
  const Step steps[] = {
      {"nothing changed", [](engine::GameObject*, engine::GameObject*) {}},
      {"the camera turned", [](engine::GameObject* c, engine::GameObject*) {
         c->transform()->SetRotation(engine::math::Euler(35, 20, 0));
       }},
      {"the camera moved only", [](engine::GameObject* c, engine::GameObject*) {
         c->transform()->SetPosition({5, 12, -8});
       }},
      {"the board moved", [](engine::GameObject*, engine::GameObject* b) { b->transform()->SetPosition({-40, 2, 7}); }},
      {"the board was turned away", [](engine::GameObject*, engine::GameObject* b) {
         b->transform()->SetRotation(engine::math::Euler(0, 90, 0));
       }},
      {"the board's parent turned", [](engine::GameObject*, engine::GameObject* b) {
         engine::GameObject* parent = engine::GameObject::Create("parent");
         b->transform()->SetParent(parent->transform(), true);
         // The turn comes after attaching, so the board inherits it and has to undo it in world
         // space.
         parent->transform()->SetRotation(engine::math::Euler(0, 30, 10));
       }},
  };
  for (const Step& s : steps) {
    s.change(cam, board);
    Frames(1);
    const Quat want = Facing(cam->transform(), board->transform());
    const Quat got = board->transform()->rotation();
    // Components are compared directly, so the opposite quaternion would fail although it is the
    // same rotation.
    EXPECT_LT(glm::length(Vec3(got.x - want.x, got.y - want.y, got.z - want.z)) + std::abs(got.w - want.w), 1e-5f)
        << s.name;
  }
}

}  // namespace
