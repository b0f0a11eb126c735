#pragma once
// A plain loader for a scene whose only job is to load one other scene: on its first frame it starts
// loading `sceneName` with activation held, the bar follows the progress (full from 0.9 on), and once the
// bar is full the scene is let in and the app-open ad is asked for.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Image;
}

namespace game {

class Loading : public engine::Behaviour {
 public:
  std::string sceneName;
  engine::Handle<engine::Image> fillImage;
  float fillSpeed = 3;
  float fillAmount = 0;

  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  engine::Routine IE_Load();
};

}  // namespace game
