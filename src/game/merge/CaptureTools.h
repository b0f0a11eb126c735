#pragma once
// Authoring tools that photograph the art: a screenshot key, one picture per child of a list, one per
// body/hand/leg combination. Pictures are PNG files written by the renderer; a headless run has no
// renderer, so the tools report that they cannot save and go on.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class Transform;
}

namespace game {

// Saves a picture of the screen; false (with an error in the log) when there is no renderer.
bool SaveCapture(const std::string& path);

// A screenshot whenever its key goes down; survives scene loads.
class Capture : public engine::Behaviour {
 public:
  std::string path;
  int Key = 32;  // space bar
  // Saves one now, named after the game time.
  void AA();
  void OnStart() override;
  void OnUpdate() override;
};

// One picture per child of its object, each shown alone.
class CaptureList : public engine::Behaviour {
 public:
  std::string path;
  void Capture();

 private:
  engine::Routine IE_Capture();
};

// Marks the folder for pictures of 3D models; no behaviour.
class CaptureModel3d : public engine::Behaviour {
 public:
  std::string Path;
};

// One picture per combination of the part variants below its three holders.
class SwitchCharacter : public engine::Behaviour {
 public:
  engine::Handle<engine::Transform> bodyHolder;
  engine::Handle<engine::Transform> handHolder;
  engine::Handle<engine::Transform> legHolder;
  std::string Path;
  void Capture();

 private:
  engine::Routine IE_Capture();
};

}  // namespace game
