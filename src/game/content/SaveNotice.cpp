/*
 * Adds a warning strip to the canvas when the profile reports that it cannot save.
 */
#include "game/content/SaveNotice.h"

#include "game/content/PopupKit.h"
#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "game/data/Profile.h"

namespace content {

void BuildSaveNotice(engine::Transform* canvas) {
  // Asked once, at build time: a later change neither adds nor removes the strip.
  if (game::Profile::Instance()->CanSave()) return;
  using namespace popupkit;
  // Right of the rank button, under the top bar.
  engine::GameObject* strip = Deco("saveNotice", canvas, {0.5f, 1}, {85, -205}, {840, 72}, {0.75f, 0.16f, 0.16f, 0.92f}, 28);
  UiText("saveNoticeText", strip->transform(), {0.5f, 0.5f}, {0, 0}, {800, 66}, engine::Localization::Get("save_unavailable"), 36);
}

}  // namespace content
