#pragma once
// One column of a comma-separated text. Lines split only at carriage return + line feed; a comma always
// separates (no quoting).
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class CsvColumnError : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

class KordoCsv {
 public:
  // Fields at columnIndex of every line from startIndex on. A line without that column throws
  // CsvColumnError naming the line.
  static std::vector<std::string> ReadCsv(std::string_view content, int columnIndex, int startIndex);
  // The same over a text asset (assets/<path>); a missing asset throws std::runtime_error.
  static std::vector<std::string> ReadCsvAsset(std::string_view assetPath, int columnIndex, int startIndex);
};

}  // namespace game
