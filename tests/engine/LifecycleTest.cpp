#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/World.h"

using namespace engine;

namespace {
std::vector<std::string>* gTrace = nullptr;
struct Probe : Behaviour {
  std::string tag;
  explicit Probe(std::string t) : tag(std::move(t)) {}
  void OnCreate() override { gTrace->push_back(tag + ".create"); }
  void OnEnable() override { gTrace->push_back(tag + ".enable"); }
  void OnStart() override { gTrace->push_back(tag + ".start"); }
  void OnUpdate() override { gTrace->push_back(tag + ".update"); }
  void OnDisable() override { gTrace->push_back(tag + ".disable"); }
  void OnDestroy() override { gTrace->push_back(tag + ".destroy"); }
};
}  // namespace

class LifecycleTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    gTrace = &trace;
  }
  std::vector<std::string> trace;
};

TEST_F(LifecycleTest, AddComponentOnActiveObjectCreatesAndEnablesAtOnce) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Probe>("a");
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable"}));
  Frames(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update"}));
}
