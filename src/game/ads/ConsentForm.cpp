/*
 * Turns the clicks on a two-page form into one consent choice and hands it to the callback given
 * on opening. The buttons are connected while the form is enabled, and all three ways of finishing
 * meet in one method that builds the choice, destroys the form and then calls back. The pending
 * callback also marks the form as open.
 */
#include "game/ads/ConsentForm.h"

#include "engine/World.h"

namespace game {
namespace {
const engine::Color kOn = engine::Color::FromHex(0x2ecc71);
const engine::Color kOff = engine::Color::FromHex(0x9aa8b8);
}  // namespace

void ConsentForm::Open(std::function<void(const platform::ConsentChoice&)> chosen) {
  chosen_ = std::move(chosen);
  // Everything starts switched on, as consenting on the first page would set it.
  for (size_t i = 0; i < switches.size(); ++i) {
    switches[i].on = true;
    Paint(i);
  }
  ShowManage(false);
  gameObject()->SetActive(true);
}

void ConsentForm::OnEnable() {
  if (auto* b = consentButton.Get()) b->onClick.Add(this, [this] { Choose(true, false); });
  if (auto* b = doNotConsentButton.Get()) b->onClick.Add(this, [this] { Choose(false, false); });
  if (auto* b = manageButton.Get()) b->onClick.Add(this, [this] { ShowManage(true); });
  if (auto* b = backButton.Get()) b->onClick.Add(this, [this] { ShowManage(false); });
  if (auto* b = confirmButton.Get()) b->onClick.Add(this, [this] { Choose(false, true); });
  // The handler keeps the index, not a reference, so it stays valid if the vector reallocates.
  // Switches added after this loop get no handler until the next enable.
  for (size_t i = 0; i < switches.size(); ++i)
    if (auto* b = switches[i].button.Get()) b->onClick.Add(this, [this, i] { Flip(i); });
}

void ConsentForm::OnDisable() {
  for (auto* b : {consentButton.Get(), doNotConsentButton.Get(), manageButton.Get(), backButton.Get(), confirmButton.Get()})
    if (b) b->onClick.Remove(this);
  for (Switch& s : switches)
    if (auto* b = s.button.Get()) b->onClick.Remove(this);
}

void ConsentForm::ShowManage(bool manage) {
  if (auto* g = mainPage.Get()) g->SetActive(!manage);
  if (auto* g = managePage.Get()) g->SetActive(manage);
}

void ConsentForm::Flip(size_t index) {
  switches[index].on = !switches[index].on;
  Paint(index);
}

void ConsentForm::Paint(size_t index) {
  const Switch& s = switches[index];
  if (auto* t = s.state.Get()) t->text = s.on ? "ON" : "OFF";
  if (auto* b = s.button.Get())
    if (auto* img = b->gameObject()->GetComponent<engine::Image>()) img->color = s.on ? kOn : kOff;
}

void ConsentForm::Choose(bool all, bool fromSwitches) {
  // The callback is taken on the first choice, so a second click before the form is gone does
  // nothing.
  if (!chosen_) return;
  platform::ConsentChoice choice;
  for (const Switch& s : switches) {
    // For example, with the switches for 0 and 2 on and 3 off, confirming gives partners = true
    // and purposes {2}; consenting gives partners and {2, 3}; refusing leaves both unset.
    bool on = fromSwitches ? s.on : all;
    if (!on) continue;
    if (s.purpose == 0) choice.partners = true;
    else choice.purposes.push_back(s.purpose);
  }
  // Callback and choice are locals by the time the form is destroyed, so the call below uses no
  // member of it.
  auto chosen = std::move(chosen_);
  chosen_ = nullptr;
  engine::Destroy(gameObject());
  chosen(choice);
}

}  // namespace game
