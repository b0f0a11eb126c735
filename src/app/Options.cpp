/*
 * Turns the command-line words into an Options value in one pass from left to right. A known
 * option writes its own field, and a word that is not known goes to `rest` in its order. A
 * repeated option overwrites its earlier value. The first bad value stops the pass with `error`
 * set, while fields filled before it keep their new values.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace app {
namespace {
// The whole word as a number of type T; false for anything else, out-of-range values included.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  T v{};
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // from_chars stops at the first character it cannot use, so the end check is what refuses "12x".
  // It skips no leading blanks and takes no plus sign, and for an unsigned T a minus sign fails
  // too. `out` changes only on success.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  out = v;
  return true;
}
}  // namespace

bool ParseOptions(const std::vector<std::string>& args, Options& out, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](const char* name) -> const std::string* {
      if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return nullptr;
      }
      // Moving `i` on keeps the loop from reading the value as an option. The next word is taken
      // whatever it looks like: `--script --seed` makes "--seed" the script.
      return &args[++i];
    };
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--frames") {
      const std::string* v = value("--frames");
      long n = 0;
      if (!v) return false;
      if (!ParseNumber(*v, n) || n < 0) {
        error = "--frames needs a whole number of frames from 0 to " + std::to_string(std::numeric_limits<long>::max()) +
                ", not '" + *v + "'";
        return false;
      }
      out.frames = n;
    } else if (a == "--seed") {
      const std::string* v = value("--seed");
      uint64_t n = 0;
      if (!v) return false;
      if (!ParseNumber(*v, n)) {
        error = "--seed needs a whole number from 0 to " + std::to_string(std::numeric_limits<uint64_t>::max()) +
                ", not '" + *v + "'";
        return false;
      }
      out.seed = n;
    } else if (a == "--window") {
      const std::string* v = value("--window");
      if (!v) return false;
      int w = 0, h = 0;
      char x = 0, extra = 0;
      // "540x960" fills three fields and leaves `extra` unread, "540x960p" fills four and "540"
      // only one, so exactly 3 means a size with nothing behind it.
      if (std::sscanf(v->c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 200 || h < 200 ||
          w > 16384 || h > 16384) {
        error = "--window needs a size WIDTHxHEIGHT of 200 to 16384 pixels each, such as 540x960, not '" + *v + "'";
        return false;
      }
      out.windowWidth = w;
      out.windowHeight = h;
    } else if (a == "--data-dir" || a == "--asset-dir") {
      const std::string* v = value(a.c_str());
      if (!v) return false;
      // An empty folder would silently mean the default one: the player's real data.
      if (v->empty()) {
        error = a + " needs a folder, not an empty word";
        return false;
      }
      (a == "--data-dir" ? out.dataDir : out.assetDir) = *v;
    } else if (a == "--scene") {
      const std::string* v = value("--scene");
      if (!v) return false;
      out.scene = *v;
    } else if (a == "--script") {
      const std::string* v = value("--script");
      if (!v) return false;
      out.script = *v;
    } else {
      out.rest.push_back(a);
    }
  }
  return true;
}

}  // namespace app
