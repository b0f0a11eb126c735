// The keyed state machine: registration, forced start, and the guarded change rules.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/World.h"
#include "game/foundation/KordoStateMachine.h"

#include <string>
#include <vector>

using namespace engine;
using namespace foundation;

namespace {

// Nowhere is the one key Build makes no state for; the tests use it as the unknown key.
enum class Key { Menu = 0, Playing = 1, Win = 2, Lose = 3, Nowhere = 9 };

// States write here from their hooks, where they have no access to the fixture. Null means that
// nothing is recorded.
std::vector<std::string>* trace = nullptr;

struct Battle : KordoStateMachine<Key, Battle> {};

struct TestState : KordoStateBehaviour<Key, Battle> {
  TestState(Key k, std::string n, bool final) : key(k), label(std::move(n)), isFinal(final) {}
  Key key;
  std::string label;
  bool isFinal;
  bool refuseEnter = false;
  Key KEY() const override { return key; }
  // A final state refuses to be left, which is what makes Win and Lose stick under ChangeState.
  bool CanExitState() const override { return !isFinal; }
  bool CanEnterState() const override { return !refuseEnter; }
  // The machine enters a state by enabling its behaviour and leaves it by disabling, so these two
  // hooks record the real order of changes.
  void OnEnable() override {
    if (trace) trace->push_back(label + ".enter");
  }
  void OnDisable() override {
    if (trace) trace->push_back(label + ".exit");
  }
};

}  // namespace

class StateMachineTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    trace = &events;
  }
  void TearDown() override {
    // Cleared before the base teardown, so that states disabled by it no longer write to the
    // fixture's list.
    trace = nullptr;
    EngineTest::TearDown();
  }

  // A battle with Menu, Playing, Win and Lose children; only the start state is authored enabled.
  Battle* Build(Key start) {
    // Construction holds creation hooks back until the tree is complete. Without it the machine
    // would be created on AddComponent, before its start key was set and before it had children to
    // register.
    World::Get().BeginConstruction();
    GameObject* root = GameObject::Create("gameplay");
    Battle* battle = root->AddComponent<Battle>();
    battle->startStateKey = start;
    const std::vector<std::pair<Key, const char*>> states = {
        {Key::Menu, "Menu"}, {Key::Playing, "Playing"}, {Key::Win, "Win"}, {Key::Lose, "Lose"}};
    for (auto [key, label] : states) {
      auto* s = GameObject::Create(label, root->transform())->AddComponent<TestState>(key, label, key == Key::Win || key == Key::Lose);
      // With Key::Nowhere as start this disables all four states, which gives a machine without a
      // current state.
      s->SetEnabled(key == start);
    }
    World::Get().EndConstruction();
    return battle;
  }
  // Dereferences the found object unchecked, so ask only for states that still exist.
  TestState* StateOf(const char* label) { return GameObject::Find(label)->GetComponent<TestState>(); }

  std::vector<std::string> events;
};

TEST_F(StateMachineTest, CreationRegistersChildStatesOwnedByTheMachineAndEntersTheStartState) {
  Battle* battle = Build(Key::Menu);
  EXPECT_EQ(battle->CurrentState(), Key::Menu);
  EXPECT_EQ(battle->stateMachine.states.size(), 4u);
  EXPECT_EQ(StateOf("Lose")->Owner(), battle);
  // A single entry shows that the start state, already enabled by Build, is not entered a second
  // time by the machine.
  EXPECT_EQ(events, (std::vector<std::string>{"Menu.enter"}));
}

struct ChangeCase {
  const char* name;
  Key start;
  std::vector<Key> changes;
  Key expected;
  std::vector<std::string> expectedTrace;  // after the start state was entered
};

TEST_F(StateMachineTest, GuardedChanges) {
  const std::vector<ChangeCase> cases = {
      {"leave the old state before entering the new", Key::Menu, {Key::Playing}, Key::Playing, {"Menu.exit", "Playing.enter"}},
      {"won stays won", Key::Win, {Key::Lose}, Key::Win, {}},
      {"won to won re-enters nothing", Key::Win, {Key::Win}, Key::Win, {}},
      {"same key does nothing", Key::Playing, {Key::Playing}, Key::Playing, {}},
      {"unknown key does nothing", Key::Menu, {Key::Nowhere}, Key::Menu, {}},
      {"a whole battle ends in its first final state", Key::Menu, {Key::Playing, Key::Win, Key::Lose, Key::Menu}, Key::Win,
       {"Menu.exit", "Playing.enter", "Playing.exit", "Win.enter"}},
  };
  for (const ChangeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Destroyed at once instead of at a later frame, so the old battle is gone before the next is
    // built under the same name.
    if (GameObject* old = GameObject::Find("gameplay")) World::Get().DestroyImmediate(old);
    Battle* battle = Build(c.start);
    // Drops the start state's own entry and whatever the old battle wrote on its way out;
    // expectedTrace covers only the changes.
    events.clear();
    // In the whole-battle case Playing and Win each give an exit and an enter, then Lose and Menu
    // are refused because Win cannot be left: four changes, four events.
    for (Key k : c.changes) battle->ChangeState(k);
    EXPECT_EQ(battle->CurrentState(), c.expected);
    EXPECT_EQ(events, c.expectedTrace);
  }
}

TEST_F(StateMachineTest, StateThatRefusesEntryIsNotEntered) {
  Battle* battle = Build(Key::Menu);
  StateOf("Playing")->refuseEnter = true;
  events.clear();
  battle->ChangeState(Key::Playing);
  EXPECT_EQ(battle->CurrentState(), Key::Menu);
  // An empty trace shows that entry is checked before the current state is left; Menu is not
  // switched off and on again.
  EXPECT_TRUE(events.empty());
}

TEST_F(StateMachineTest, StartKeyWithoutStateLeavesNoCurrentStateUntilAChange) {
  Battle* battle = Build(Key::Nowhere);
  // The start key is reported even though no state belongs to it, so only CurrentStateBehaviour()
  // tells that nothing is running. The next change then has no state to leave and records just an
  // entry.
  EXPECT_EQ(battle->CurrentState(), Key::Nowhere);
  EXPECT_EQ(battle->CurrentStateBehaviour(), nullptr);
  EXPECT_TRUE(events.empty());
  battle->ChangeState(Key::Playing);
  EXPECT_EQ(battle->CurrentState(), Key::Playing);
  EXPECT_EQ(events, (std::vector<std::string>{"Playing.enter"}));
}

TEST_F(StateMachineTest, ForcedStartIgnoresAFinalState) {
  Battle* battle = Build(Key::Menu);
  battle->ChangeState(Key::Playing);
  battle->ChangeState(Key::Win);
  events.clear();
  // ChangeState(Menu) would be refused here, since Win cannot be left. The forced start skips that
  // rule but still exits the old state before entering the new one.
  battle->ForceToStartState();
  EXPECT_EQ(battle->CurrentState(), Key::Menu);
  EXPECT_EQ(events, (std::vector<std::string>{"Win.exit", "Menu.enter"}));
}

TEST_F(StateMachineTest, DestroyedStateIsNeitherLeftNorEntered) {
  Battle* battle = Build(Key::Menu);
  // A destroyed target is treated like an unknown key: the machine stays in Menu.
  World::Get().DestroyImmediate(GameObject::Find("Playing"));
  events.clear();
  battle->ChangeState(Key::Playing);
  EXPECT_EQ(battle->CurrentState(), Key::Menu);
  World::Get().DestroyImmediate(GameObject::Find("Menu"));
  // Removes anything Menu wrote while being destroyed, so the final check sees only what the
  // change itself does.
  events.clear();
  battle->ChangeState(Key::Lose);
  EXPECT_EQ(battle->CurrentState(), Key::Lose);
  EXPECT_EQ(events, (std::vector<std::string>{"Lose.enter"}));
}
