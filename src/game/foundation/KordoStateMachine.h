#pragma once
// A keyed state machine on a scene component. On creation it registers every KordoStateBehaviour
// below it (enabled or not) under its key and forces the start state. ChangeState is guarded (the
// current state may refuse to exit, the new one to enter); refused or unknown changes are silent.
// The old state's OnExitState always runs before the new state's OnEnterState.
//
//   class Gameplay : public KordoStateMachine<GameplayStateKey, Gameplay> { ... };
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "game/foundation/KordoStateBehaviour.h"

#include <map>
#include <optional>
#include <vector>

namespace foundation {

template <typename TKEY, typename TOwner>
class KordoStateMachine : public engine::Behaviour {
 public:
  using State = KordoStateBehaviour<TKEY, TOwner>;

  struct Machine {
    std::map<TKEY, engine::Handle<State>> states;
    std::optional<TKEY> currentKey;
    engine::Handle<State> currentState;
  };

  Machine stateMachine;
  TKEY startStateKey{};

  // Subclasses that extend this call it (first, or last once their screen is built).
  void OnCreate() override {
    std::vector<State*> found;
    gameObject()->template GetComponentsInChildren<State>(found, true);
    for (State* state : found) {
      const TKEY key = state->KEY();
      auto [it, added] = stateMachine.states.emplace(key, state);
      if (!added && it->second.Get() != state) {
        // Two states under one key: the first one found keeps it.
        engine::Log::Errorf("{}: states '{}' and '{}' share key {}; '{}' is ignored", name(), it->second ? it->second->name() : "",
                            state->name(), static_cast<long long>(key), state->name());
        continue;
      }
      state->Init(static_cast<TOwner*>(this));
    }
    ForceToStartState();
  }

  void ForceToStartState() { ForceChange(startStateKey); }

  void ChangeState(TKEY key) {
    if (stateMachine.currentKey && *stateMachine.currentKey == key) return;
    auto it = stateMachine.states.find(key);
    if (it == stateMachine.states.end()) return;
    State* next = it->second.Get();
    if (!next) return;  // its component was destroyed: as good as unregistered
    State* current = stateMachine.currentState.Get();
    if (current && !current->CanExitState()) return;
    if (!next->CanEnterState()) return;
    stateMachine.currentKey = key;
    if (current) current->OnExitState();
    stateMachine.currentState = next;
    next->OnEnterState();
  }

  // The current key; the key's zero value before the start state was forced.
  TKEY CurrentState() const { return stateMachine.currentKey.value_or(TKEY{}); }
  bool HasCurrentKey() const { return stateMachine.currentKey.has_value(); }
  State* CurrentStateBehaviour() const { return stateMachine.currentState.Get(); }

 private:
  void ForceChange(TKEY key) {
    State* found = nullptr;
    if (auto it = stateMachine.states.find(key); it != stateMachine.states.end()) found = it->second.Get();
    stateMachine.currentKey = key;
    if (State* old = stateMachine.currentState.Get()) old->OnExitState();
    stateMachine.currentState = found;
    if (found) found->OnEnterState();
  }
};

}  // namespace foundation
