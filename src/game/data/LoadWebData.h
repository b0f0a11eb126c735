#pragma once
// A button that replaces the configuration's level list with the level table downloaded from the web
// (an online spreadsheet's comma-separated export; the address is the "levelTableUrl" setting).
#include "engine/Component.h"
#include "engine/Object.h"

#include <string>

namespace engine {
class Button;
class Text;
}  // namespace engine

namespace game {

class LoadWebData : public engine::Behaviour {
 public:
  engine::Handle<engine::Button> button;
  engine::Handle<engine::Text> text;
  bool loading = false;
  // Empty: the "levelTableUrl" setting.
  std::string url;

  void OnStart() override;
  void OnDestroy() override;
  void OnClick();

 private:
  engine::Routine IE_Download();
  void SetLabel(const std::string& label);
};

}  // namespace game
