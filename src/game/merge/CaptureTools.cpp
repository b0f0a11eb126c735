/*
 * Writes screenshots to PNG files, one on a key press or a whole series from a routine. Each
 * picture goes through SaveCapture, which logs a failure and returns false; the tools ignore that
 * result, so one failed picture does not stop a series. The series work by switching child objects
 * on and off and yield a frame per picture, so they take as many frames as pictures.
 */
#include "game/merge/CaptureTools.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/render/FrameCapture.h"

#include <fmt/format.h>

namespace game {
namespace {

std::string TimeName() { return fmt::format("{}", engine::Time::time()); }

void ShowOnly(engine::Transform* holder, int index) {
  if (!holder) return;
  // Children are told apart by index alone; an index outside the range hides them all.
  for (int i = 0; i < holder->childCount(); ++i) holder->GetChild(i)->gameObject()->SetActive(i == index);
}

}  // namespace

bool SaveCapture(const std::string& path) {
  if (!engine::FrameCapture::HasReader()) {
    engine::Log::Errorf("cannot save \"{}\": there is no renderer in a headless run", path);
    return false;
  }
  if (!engine::FrameCapture::SavePng(path)) {
    engine::Log::Errorf("could not save \"{}\"", path);
    return false;
  }
  return true;
}

void Capture::OnStart() { engine::KeepAcrossLoads(gameObject()); }

void Capture::OnUpdate() {
  if (engine::Input::GetKeyDown(Key)) AA();
}

void Capture::AA() { SaveCapture(path + "/" + TimeName() + ".png"); }

void CaptureList::Capture() { StartRoutine(IE_Capture()); }

engine::Routine CaptureList::IE_Capture() {
  engine::Transform* list = transform();
  // Everything is hidden up front because the loop below switches off just the previous child,
  // which would leave later ones visible in the early pictures.
  for (int i = 0; i < list->childCount(); ++i) list->GetChild(i)->gameObject()->SetActive(false);
  for (int i = 0; i < list->childCount(); ++i) {
    if (i > 0) list->GetChild(i - 1)->gameObject()->SetActive(false);
    engine::GameObject* child = list->GetChild(i)->gameObject();
    child->SetActive(true);
    // The child was only just activated; the wait gives it a frame to be drawn before the picture
    // is taken.
    co_await engine::Wait::NextFrame();
    SaveCapture(path + "/" + child->name() + TimeName() + ".png");
  }
}

void SwitchCharacter::Capture() { StartRoutine(IE_Capture()); }

engine::Routine SwitchCharacter::IE_Capture() {
  engine::Transform* bodies = bodyHolder.Get();
  engine::Transform* hands = handHolder.Get();
  engine::Transform* legs = legHolder.Get();
  if (!bodies || !hands || !legs) {
    engine::Log::Errorf("{}: a part holder is missing", name());
    co_return;
  }
  // The holders' child counts multiply: 2 bodies, 3 hands and 4 legs make 24 pictures over 24
  // frames.
  for (int b = 0; b < bodies->childCount(); ++b) {
    for (int h = 0; h < hands->childCount(); ++h) {
      for (int l = 0; l < legs->childCount(); ++l) {
        ShowOnly(bodies, b);
        ShowOnly(hands, h);
        ShowOnly(legs, l);
        std::string file = bodies->GetChild(b)->name() + "." + hands->GetChild(h)->name() + "." + legs->GetChild(l)->name();
        SaveCapture(Path + "/" + file + ".png");
        engine::Log::Info(file);
        co_await engine::Wait::NextFrame();
      }
    }
  }
}

}  // namespace game
