#pragma once
// The tab bar of the merge screen: tab 0 animals, tab 1 heroes. Selecting a tab shows its page and
// gives its button the "on" look.
#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
}  // namespace engine

namespace game {

class TabSelector : public engine::Behaviour {
 public:
  engine::Event<int> OnTabClicked;
  std::vector<engine::Handle<engine::Button>> tabButtons;
  std::vector<engine::Handle<engine::GameObject>> tabs;
  std::vector<engine::Handle<engine::Image>> tabButtonImages;
  std::string onButtonSprite = "rounded";
  std::string offButtonSprite = "rounded";
  // The colours that go with the two sprites.
  engine::Color onButtonColor = engine::Color::White();
  engine::Color offButtonColor{0.6f, 0.65f, 0.7f, 1};
  int CurrentTabIndex = 0;

  void SelectTab(int tabIndex);
  void OnTabButtonClick(int index);

  void OnCreate() override;

 private:
  void SetLook(int index, bool on);
};

}  // namespace game
