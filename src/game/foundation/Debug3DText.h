#pragma once
// A floating debug text: on its first frame it waits ShowDuration seconds of game time, then hides.
#include "engine/Component.h"
#include "engine/Routine.h"

namespace foundation {

class Debug3DText : public engine::Behaviour {
 public:
  static constexpr const char* kPrefabPath = "Debug3DText";

  float ShowDuration = 3;

  void OnStart() override;

 private:
  engine::Routine IE_Hide();
};

}  // namespace foundation
