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
#include <stdexcept>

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

namespace {
// The address for the log: without its query, which may carry a key.
std::string ForLog(const std::string& url) { return url.substr(0, url.find('?')); }
}  // namespace

engine::Routine LoadWebData::IE_Download() {
  loading = true;
  SetLabel("loading..");
  // The answer arrives on the main thread, already parsed on the worker; the shared state outlives this
  // routine if it is stopped.
  struct Result {
    bool done = false;
    platform::HttpResponse response;
    std::vector<Level> levels;
  };
  auto result = std::make_shared<Result>();
  std::string address = url.empty() ? engine::Settings::GetString("levelTableUrl") : url;
  platform::HttpClient::Get(
      address, [result](const platform::HttpResponse& r) {
        result->response = r;
        result->done = true;
      },
      platform::HttpLimits::FromSettings(), [result](platform::HttpResponse& r) {
        // A table we cannot read, or one without a single row, leaves the current list alone.
        result->levels = foundation::GameUtil::GetLevels(r.body);
        if (result->levels.empty()) throw std::invalid_argument("the level table has no rows");
      });
  Result* pending = result.get();
  co_await engine::Wait::Until([pending] { return pending->done; });

  const platform::HttpResponse& r = result->response;
  if (!r.ok) {
    engine::Log::Errorf("level table from {}: {}", ForLog(address), r.error);
    SetLabel("fail");
    loading = false;
    co_return;
  }
  // The start of the table, not all of it: a long answer would flood the log.
  constexpr size_t kShown = 200;
  engine::Log::Infof("level table from {}: {} bytes, {} levels: {}{}", ForLog(address), r.body.size(),
                     result->levels.size(), r.body.substr(0, kShown), r.body.size() > kShown ? "..." : "");
  SetLabel("success");
  DataManager::Instance()->LevelList = std::move(result->levels);
  loading = false;
}

}  // namespace game
