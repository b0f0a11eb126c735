#pragma once
// Localised terms by key, from assets/localization/<language>.json. A missing term shows its key and
// logs a warning once.
#include <string>
#include <string_view>

namespace engine {

class Localization {
 public:
  static bool SetLanguage(std::string language);  // false (and English kept) when the file is missing or bad
  static const std::string& Language();
  static std::string Get(std::string_view key);
  static bool Has(std::string_view key);
  static void Reset();
};

}  // namespace engine
