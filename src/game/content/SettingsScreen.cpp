/*
 * Builds the settings popup: three switches, the ad and close buttons, a designer panel and a
 * version text over a hidden button. The parts are stored in SettingPopup's fields, and no click
 * handlers are attached here. Each switch repaints itself from its toggle's on and off events, so
 * whatever raises those events also keeps the look right. The root is made inactive before its
 * parts are added, and the click sounds come last, when all the buttons exist.
 */
#include "game/content/SettingsScreen.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/content/BattleUi.h"
#include "game/content/PopupKit.h"
#include "game/content/SceneAudio.h"
#include "game/data/LoadWebData.h"
#include "game/flow/SettingButtons.h"
#include "game/flow/SettingPopup.h"

namespace content {
namespace {
using engine::Color;
using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using battleui::UiBox;
using popupkit::kInk;
using popupkit::Deco;
using popupkit::PopupFrame;
using popupkit::UiButton;
using popupkit::UiText;

const Color kOn = Color::FromHex(0x2ecc71);
const Color kOff = Color::FromHex(0x9aa5b1);

// One row: an icon, the setting's name and a switch whose knob slides between off (left) and on (right).
game::OnOffButton* SwitchRow(const char* name, Transform* panel, float y, const char* label, const char* icon) {
  GameObject* row = Deco("row", panel, {0.5f, 1}, {0, y}, {760, 130}, Color::FromHex(0xf1e4c3), 40);
  Deco("icon", row->transform(), {0, 0.5f}, {70, 0}, {72, 72}, kInk, 0, icon);
  UiText("label", row->transform(), {0, 0.5f}, {290, 0}, {340, 100}, label, 54, kInk, Color::Clear());
  // UiBox and not Deco, since the track is the part that is pressed and must catch the pointer.
  // The row, icon and knob let it through.
  GameObject* track = UiBox(name, row->transform(), {1, 0.5f}, {-120, 0}, {190, 88}, kOn, 44);
  auto* trackImage = track->GetComponent<engine::Image>();
  // The switch is built in its on state: the green track, the text at -30 and the knob at 50 are
  // what look(true) sets, so change them together.
  engine::Text* state = UiText("state", track->transform(), {0.5f, 0.5f}, {-30, 0}, {110, 80}, "ON", 38);
  GameObject* knob = Deco("knob", track->transform(), {0.5f, 0.5f}, {50, 0}, {76, 76}, Color::White(), 0, "circle");
  track->AddComponent<engine::Button>();
  auto* toggle = track->AddComponent<game::OnOffButton>();
  // The look follows the switch; handles, since the events may outlive a part in a scene load.
  auto look = [track = engine::Handle<engine::Image>(trackImage), text = engine::Handle<engine::Text>(state),
               knobRect = engine::Handle<engine::RectTransform>(knob->rectTransform())](bool on) {
    if (engine::Image* t = track.Get()) t->color = on ? kOn : kOff;
    if (engine::Text* t = text.Get()) {
      t->text = on ? "ON" : "OFF";
      // The word sits on the side the knob leaves free: at -30 while the knob is at 50, at 30
      // while it is at -50.
      t->gameObject()->rectTransform()->SetAnchoredPosition({on ? -30.0f : 30.0f, 0});
    }
    if (engine::RectTransform* k = knobRect.Get()) {
      // A quick second press can come within the 0.15 slide; the old tween is ended so that two do
      // not pull the knob opposite ways.
      engine::Tween::Kill(k);
      engine::Tween::AnchorPosX(k, on ? 50.0f : -50.0f, 0.15f).SetUpdate(true);
    }
  };
  // Each event gets its own copy of look, and with it the handles, so nothing refers to this
  // function's locals after it returns.
  toggle->OnEvent.Add([look] { look(true); });
  toggle->OffEvent.Add([look] { look(false); });
  return toggle;
}
}  // namespace

game::SettingPopup* BuildSettingPopup(Transform* canvas) {
  GameObject* root = GameObject::CreateUI("SettingPopup", canvas);
  root->SetActive(false);  // nothing under it wakes until it is shown
  Transform* panel = PopupFrame(root, {880, 1360}, Color::FromHex(0x5c7cfa), "SETTINGS");
  auto* popup = root->AddComponent<game::SettingPopup>();

  // Rows are 150 apart and 130 high, which leaves a gap of 20. A fourth row would run into the
  // button at -730.
  popup->musicButton = SwitchRow("musicButton", panel, -270, "Music", "play");
  popup->soundButton = SwitchRow("soundButton", panel, -420, "Sound", "heart");
  popup->vibrateButton = SwitchRow("vibrateButton", panel, -570, "Vibration", "star");
  popup->removeAdsButton = UiButton("removeAdsButton", panel, {0.5f, 1}, {0, -730}, {620, 130}, Color::FromHex(0xf7a325), "REMOVE ADS", 56, "video");
  popup->closeButton = UiButton("closeButton", panel, {1, 1}, {-60, -60}, {110, 110}, Color::FromHex(0xff4d5e), "X", 56);

  // The designer's tools, there only while debug is on: try a level table from the web, restart.
  GameObject* designer = Deco("designerPanel", panel, {0.5f, 0}, {0, 300}, {780, 250}, Color::FromHex(0x1d3557), 36);
  UiText("title", designer->transform(), {0.5f, 1}, {0, -40}, {700, 60}, "DESIGNER", 40, Color::FromHex(0xffe066));
  engine::Button* load = UiButton("LoadWebData", designer->transform(), {0, 0}, {200, 85}, {340, 110}, Color::FromHex(0x2ecc71), "LOAD LEVELS", 38);
  load->gameObject()->AddComponent<game::LoadWebData>();
  engine::Button* restart = UiButton("ResetButton", designer->transform(), {1, 0}, {-200, 85}, {340, 110}, Color::FromHex(0x5c7c99), "RESTART", 38);
  restart->gameObject()->AddComponent<game::ResetButton>();
  // The popup gets the whole panel, so one switch of its active state covers the title and both
  // tools.
  popup->designerPanel = designer;

  // The version at the bottom; the hidden debug switch lies behind it.
  GameObject* debug = UiBox("debugButton", panel, {0.5f, 0}, {0, 100}, {300, 80}, {0, 0, 0, 0}, 30);
  popup->debugButton = debug->AddComponent<engine::Button>();
  popup->versionText = UiText("versionText", debug->transform(), {0.5f, 0.5f}, {0, 0}, {300, 80}, "v", 40, Color::FromHex(0x51657d), Color::Clear());
  // This reaches the three switches and the hidden debug button too, as each carries a Button.
  AddClickSounds(root);
  return popup;
}

}  // namespace content
