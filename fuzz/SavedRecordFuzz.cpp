// The saved record: any text either fails to read or reads into a record whose saved form reads back
// to the same record, with nothing left to repair.
#include "FuzzSupport.h"
#include "game/data/UserData.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::Quiet();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (game::ReadMode mode : {game::ReadMode::Store, game::ReadMode::Import}) {
    game::UserData first;
    game::UserDataReadResult r = game::FromSavedText(text, first, mode);
    if (!r.ok) continue;
    fuzz::Require(first.heros.size() <= game::kMaxHeroes, "a record holds more heroes than a roster can");
    const std::string saved = game::ToSavedText(first);
    game::UserData second;
    game::UserDataReadResult again = game::FromSavedText(saved, second, game::ReadMode::Import);
    fuzz::Require(again.ok, "the saved form of a record that was read cannot be imported");
    fuzz::Require(!again.changed, "the saved form of a record that was read needs a repair");
    fuzz::Require(game::ToSavedText(second) == saved, "the saved form does not read back to the same record");
  }
  return 0;
}
