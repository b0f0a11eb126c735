// Engine systems: each is called at the points of the frame it has work for, in order, from the frame
// it joins to the moment it leaves, even when it leaves in the middle of a point.
#include "support/EngineFixture.h"

#include "engine/Engine.h"

#include <string>
#include <vector>

namespace {

std::vector<std::string> heard;

// Works after the updates and at render time only.
struct Late : engine::EngineSystem {
  std::string name;
  int order = 0;
  explicit Late(std::string n, int o = 0) : name(std::move(n)), order(o) {}
  void OnAfterUpdate() override { heard.push_back(name + ".update"); }
  void OnRender() override { heard.push_back(name + ".render"); }
  int Order() const override { return order; }
};

// Works at every point of the frame.
struct Busy : engine::EngineSystem {
  int input = 0, physics = 0, update = 0, tweens = 0, late = 0, render = 0, end = 0;
  void OnInputSampled() override { ++input; }
  void OnPhysicsStep(float) override { ++physics; }
  void OnAfterUpdate() override { ++update; }
  void OnTweens(float, float) override { ++tweens; }
  void OnAfterLateUpdate() override { ++late; }
  void OnRender() override { ++render; }
  void OnEndOfFrame() override { ++end; }
};

// Takes another system out while its own phase runs.
struct Remover : engine::EngineSystem {
  engine::EngineSystem* victim = nullptr;
  void OnAfterUpdate() override {
    heard.push_back("remover.update");
    if (victim) engine::Engine::UnregisterSystem(victim);
    victim = nullptr;
  }
  int Order() const override { return -1; }
};

class EngineSystemTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    for (engine::EngineSystem* s : added) engine::Engine::UnregisterSystem(s);
    heard.clear();
    testsupport::EngineTest::TearDown();
  }
  template <typename T>
  T& Add(T& system) {
    engine::Engine::RegisterSystem(&system);
    added.push_back(&system);
    return system;
  }
  std::vector<engine::EngineSystem*> added;
};

TEST_F(EngineSystemTest, EverySystemIsCalledAtEachPointItWorksAtEveryFrame) {
  Busy busy;
  Late late("late");
  Add(busy);
  Add(late);
  const int frames = 30;
  Frames(frames);
  EXPECT_EQ(busy.input, frames);
  EXPECT_EQ(busy.update, frames);
  EXPECT_EQ(busy.tweens, frames);
  EXPECT_EQ(busy.late, frames);
  EXPECT_EQ(busy.render, frames);
  EXPECT_EQ(busy.end, frames);
  EXPECT_GT(busy.physics, 0);
  EXPECT_EQ(heard.size(), 2u * frames);
  // A system that joins later is heard from its first frame on, in its place by order.
  Late early("early", -5);
  Add(early);
  heard.clear();
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"early.update", "late.update", "early.render", "late.render",
                                             "early.update", "late.update", "early.render", "late.render"}));
  EXPECT_EQ(busy.update, frames + 2) << "the others keep their calls";
}

TEST_F(EngineSystemTest, ASystemTakenOutDuringAPhaseIsNotCalledAgain) {
  Remover remover;
  Late late("late");
  Add(remover);
  Add(late);
  Frames(1);
  remover.victim = &late;
  heard.clear();
  Frames(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"remover.update", "remover.update"}));
}

}  // namespace
