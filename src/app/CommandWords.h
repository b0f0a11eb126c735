/*
 * Walks a list of command words as options with values. A caller loops on Next, compares with Is,
 * then calls the reader for the type it expects, which steps onto the value and checks it. A
 * reader that returns false has left its message in `error`.
 */
#pragma once
// Reads a tool's words one option at a time: `--name value` pairs with their checks, each failure a
// sentence that names the option and the word it got.
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace app {

class CommandWords {
 public:
  // Keeps a reference, so the list must outlive this object.
  explicit CommandWords(const std::vector<std::string>& words) : words_(words) {}

  // Moves to the next option; false at the end.
  bool Next() { return ++at_ < words_.size(); }
  // Valid after Next has returned true.
  const std::string& word() const { return words_[at_]; }
  bool Is(const char* name) const { return word() == name; }

  bool Text(std::string& out) {
    if (at_ + 1 >= words_.size()) return Fail(word() + " needs a value");
    out = words_[++at_];
    return true;
  }
  bool Folder(std::string& out) {
    // Copied first, because Text moves on and word() then gives the value.
    const std::string name = word();
    if (!Text(out)) return false;
    return !out.empty() || Fail(name + " needs a folder, not an empty word");
  }
  bool Int(int& out, int low, int high) {
    const std::string name = word();
    std::string v;
    if (!Text(v)) return false;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size() || out < low || out > high)
      return Fail(name + " needs a whole number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + v + "'");
    return true;
  }
  bool Seed(uint64_t& out) {
    const std::string name = word();
    std::string v;
    if (!Text(v)) return false;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size()) return Fail(name + " needs a whole number, not '" + v + "'");
    return true;
  }
  bool Real(double& out, double low, double high) {
    const std::string name = word();
    std::string v;
    if (!Text(v)) return false;
    char* end = nullptr;
    out = std::strtod(v.c_str(), &end);
    // A stray tail leaves *end non-zero; "inf" and "nan" parse, so isfinite has to refuse them.
    if (v.empty() || *end || !std::isfinite(out) || out < low || out > high)
      return Fail(name + " needs a number from " + std::to_string(low) + " to " + std::to_string(high) + ", not '" + v + "'");
    return true;
  }

  std::string error;

 private:
  // Returns false so that a check can report and leave in one statement.
  bool Fail(std::string message) {
    error = std::move(message);
    return false;
  }
  const std::vector<std::string>& words_;
  // The largest size_t, so the first Next wraps round to 0.
  size_t at_ = static_cast<size_t>(-1);
};

}  // namespace app
