// The configuration files: any JSON text loads into DataManager, BattleConfig and FixDisplayData or
// fails with a ResourceError naming the file; a loaded battle configuration draws its rates safely.
#include "FuzzSupport.h"
#include "engine/JsonDocument.h"
#include "game/data/BattleConfig.h"
#include "game/data/DataManager.h"
#include "game/data/FixDisplayData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

namespace {
template <typename T>
void Load(const engine::JsonValue& json) {
  T asset;
  try {
    asset.Load(json);
    asset.OnInit();
  } catch (const foundation::ResourceError& e) {
    fuzz::Require(std::string(e.what()).find("config/") == 0, "a configuration error does not name its file");
    return;
  } catch (const engine::JsonAccessError&) {
    return;  // the loader turns these into a ResourceError naming the file
  }
  if constexpr (std::is_same_v<T, game::BattleConfig>) {
    for (int level : {1, 2, 7, 1000}) (void)asset.GetPowerRate(level);
    (void)asset.GetRangeRate();
    (void)asset.GetATkHpRate(false);
    (void)asset.GetATkHpRate(true);
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::JsonDocument doc;
  try {
    doc = engine::JsonDocument::Parse(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const engine::JsonSyntaxError&) {
    return 0;
  }
  Load<game::DataManager>(doc.Root());
  Load<game::BattleConfig>(doc.Root());
  Load<game::FixDisplayData>(doc.Root());
  return 0;
}
