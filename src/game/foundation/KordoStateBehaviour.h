#pragma once
// One state of a KordoStateMachine: a component that is enabled while its state is current. Entering
// work goes in its enable hook, leaving work in its disable hook (or in an OnExitState override that
// calls this one first). Every state other than the start state is authored disabled.
#include "engine/Component.h"
#include "engine/Object.h"

namespace foundation {

template <typename TKEY, typename TOwner>
class KordoStateBehaviour : public engine::Behaviour {
 public:
  TOwner* Owner() const { return owner_.Get(); }
  void Init(TOwner* owner) { owner_ = owner; }

  virtual bool CanEnterState() const { return true; }
  virtual bool CanExitState() const { return true; }
  virtual void OnEnterState() { SetEnabled(true); }
  virtual void OnExitState() {
    if (!IsDestroyed()) SetEnabled(false);
  }
  // The fixed key this state is registered under.
  virtual TKEY KEY() const = 0;

 private:
  engine::Handle<TOwner> owner_;
};

}  // namespace foundation
