/*
 * Pulls one column out of comma-separated text, from a string or from a text asset. Lines and
 * columns count from 0, and quotes have no special meaning, so a comma inside quotes still splits.
 */
#include "game/data/KordoCsv.h"

#include "engine/Resources.h"

#include <fmt/format.h>

namespace game {

// For "a,b\r\nc,d" with column 1 and start 1 the result is just "d". Only "\r\n" ends a line. Text
// that finishes with it has one more, empty line, which yields an empty string for column 0 and
// throws for higher columns.
std::vector<std::string> KordoCsv::ReadCsv(std::string_view content, int columnIndex, int startIndex) {
  std::vector<std::string> out;
  size_t pos = 0;
  int line = 0;
  for (;;) {
    size_t end = content.find("\r\n", pos);
    std::string_view piece = content.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    if (line >= startIndex) {
      int column = 0;
      size_t fieldStart = 0;
      bool found = false;
      for (;;) {
        size_t comma = piece.find(',', fieldStart);
        if (column == columnIndex) {
          out.emplace_back(piece.substr(fieldStart, comma == std::string_view::npos ? std::string_view::npos : comma - fieldStart));
          found = true;
          break;
        }
        if (comma == std::string_view::npos) break;
        fieldStart = comma + 1;
        ++column;
      }
      if (!found || columnIndex < 0) {
        throw CsvColumnError(fmt::format("csv line {} has no column {}: \"{}\"", line, columnIndex, piece));
      }
    }
    if (end == std::string_view::npos) break;
    pos = end + 2;
    ++line;
  }
  return out;
}

std::vector<std::string> KordoCsv::ReadCsvAsset(std::string_view assetPath, int columnIndex, int startIndex) {
  auto text = engine::Resources::LoadText(assetPath);
  if (!text) throw std::runtime_error(fmt::format("csv asset '{}' not found", assetPath));
  return ReadCsv(*text, columnIndex, startIndex);
}

}  // namespace game
