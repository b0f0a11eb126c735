// GetComponent and GetComponents by class: exact classes, base classes, interfaces, and more classes than
// a cast remembers.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/World.h"

#include <utility>

using namespace engine;

namespace {

struct Shape : Behaviour {};
struct Round : Shape {};
struct Ball : Round {};
// Not a Behaviour, so inside a Flag it is a second base at another address than the Behaviour
// part. A cast has to shift the pointer, not just relabel it.
struct Tagged {
  virtual ~Tagged() = default;
  int mark = 7;
};
struct Flag : Behaviour, Tagged {};

// Each N makes a class of its own, a cheap way to get many unrelated component types.
template <int N>
struct Filler : Behaviour {};

using ComponentCastTest = testsupport::EngineTest;

TEST_F(ComponentCastTest, FindsTheFirstComponentOfAClassOrOfOneDerivedFromIt) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Filler<0>>();
  auto* round = g->AddComponent<Round>();
  auto* ball = g->AddComponent<Ball>();
  auto* shape = g->AddComponent<Shape>();
  // Asked twice: the second answer comes from what the first cast learned.
  for (int pass = 0; pass < 2; ++pass) {
    // The order of adding decides, not the closeness of the match: round comes before the exact
    // Shape.
    EXPECT_EQ(g->GetComponent<Shape>(), round);
    EXPECT_EQ(g->GetComponent<Round>(), round);
    EXPECT_EQ(g->GetComponent<Ball>(), ball);
    std::vector<Shape*> shapes;
    g->GetComponents<Shape>(shapes);
    EXPECT_EQ(shapes, (std::vector<Shape*>{round, ball, shape}));
    EXPECT_EQ(g->GetComponent<Flag>(), nullptr);
  }
  // No frame runs before the next check, so the skipping must take effect at once.
  Destroy(round);
  EXPECT_EQ(g->GetComponent<Shape>(), ball) << "a destroyed component is skipped";
}

TEST_F(ComponentCastTest, AnInterfaceOutsideTheComponentTreeIsFoundAtItsOwnAddress) {
  GameObject* g = GameObject::Create("g");
  g->AddComponent<Shape>();
  auto* flag = g->AddComponent<Flag>();
  for (int pass = 0; pass < 2; ++pass) {
    Tagged* t = g->GetComponent<Tagged>();
    // The static_cast applies the right shift, and reading mark shows that the pointer leads to
    // real data.
    ASSERT_EQ(t, static_cast<Tagged*>(flag));
    EXPECT_EQ(t->mark, 7);
  }
}

TEST_F(ComponentCastTest, ManyClassesAskedForOneStillAnswerRight) {
  GameObject* g = GameObject::Create("g");
  // The fold adds Filler<1> to Filler<12> in that order.
  [&]<int... I>(std::integer_sequence<int, I...>) { (g->AddComponent<Filler<I + 1>>(), ...); }(std::make_integer_sequence<int, 12>{});
  auto* ball = g->AddComponent<Ball>();
  for (int pass = 0; pass < 3; ++pass) {
    EXPECT_EQ(g->GetComponent<Round>(), ball);
    // A new object already has a component at index 0, so Filler<12> is at index 12.
    EXPECT_EQ(g->GetComponent<Filler<12>>(), g->components()[12].get());
    EXPECT_EQ(g->GetComponent<Filler<99>>(), nullptr);
  }
}

}  // namespace
