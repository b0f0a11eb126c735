#include "game/data/LoadWebData.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Settings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/DataManager.h"
#include "game/data/LevelTable.h"
#include "platform/HttpClient.h"

#include <memory>

namespace game {

void LoadWebData::OnStart() {
  button = GetComponent<engine::Button>();
  text = gameObject()->GetComponentInChildren<engine::Text>();
  if (engine::Button* b = button.Get()) b->onClick.Add(this, [this] { OnClick(); });
}

void LoadWebData::OnDestroy() {
  if (engine::Button* b = button.Get()) b->onClick.Remove(this);
}

void LoadWebData::OnClick() {
  if (loading) return;
  StartRoutine(IE_Download());
}

void LoadWebData::SetLabel(const std::string& label) {
  if (engine::Text* t = text.Get()) t->text = label;
}

engine::Routine LoadWebData::IE_Download() {
  loading = true;
  SetLabel("loading..");
  // The answer arrives on the main thread; the shared state outlives this routine if it is stopped.
  struct Result {
    bool done = false;
    platform::HttpResponse response;
  };
  auto result = std::make_shared<Result>();
  std::string address = url.empty() ? engine::Settings::GetString("levelTableUrl") : url;
  platform::HttpClient::Get(address, [result](const platform::HttpResponse& r) {
    result->response = r;
    result->done = true;
  });
  Result* pending = result.get();
  co_await engine::Wait::Until([pending] { return pending->done; });

  const platform::HttpResponse r = result->response;
  if (!r.ok) {
    engine::Log::Error(r.error);
    SetLabel("fail");
    loading = false;
    co_return;
  }
  engine::Log::Info(r.body);
  SetLabel("success");
  try {
    std::vector<Level> levels = foundation::GameUtil::GetLevels(r.body);
    DataManager::Instance()->LevelList = std::move(levels);
  } catch (const std::exception& e) {
    // A table we cannot read leaves the current list alone, and the button works again.
    engine::Log::Errorf("the downloaded level table could not be read: {}", e.what());
    SetLabel("fail");
  }
  loading = false;
}

}  // namespace game
