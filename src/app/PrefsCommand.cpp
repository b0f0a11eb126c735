/*
 * Runs one command on the key-value store and gives back an exit code. RunPrefsCommand has Parse
 * sort the arguments into a Request and Validate check its words, and only then opens the store,
 * so a usage error in the form of the command never touches it. Run then does the work through
 * PlayerPrefs, and the store is closed on both ways out after Open. Results go to `out` and
 * problems to `err`, which keeps the output fit for a pipe.
 */
#include "app/PrefsCommand.h"

#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"

#include <fmt/format.h>

#include <charconv>
#include <filesystem>
#include <cmath>
#include <iostream>
#include <optional>
#include <string_view>

namespace app {
namespace {

using engine::PlayerPrefs;
using engine::PrefType;

constexpr const char* kUsage =
    "usage: tidemerge prefs list [--data-dir D]\n"
    "       tidemerge prefs get KEY [--data-dir D]\n"
    "       tidemerge prefs set [--int|--float|--string] KEY VALUE [--data-dir D]\n"
    "       tidemerge prefs delete KEY [--data-dir D]\n"
    "list prints key<TAB>type<TAB>value lines sorted by key; tabs, line breaks and backslashes in a value\n"
    "are written as \\t, \\n, \\r and \\\\. set keeps the type a key already has, else stores a string.\n"
    "Words after -- are taken as they are, so a value may begin with --.\n";

struct Request {
  std::string dataDir;
  std::optional<PrefType> type;
  std::vector<std::string> words;
  bool help = false;
};

// Fills `r` from the arguments; on a usage error returns the message.
std::optional<std::string> Parse(const std::vector<std::string>& args, Request& r) {
  bool literal = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Only words that begin with two dashes count as options, so `set depth -5` works without a
    // `--` before the number. After a bare `--` this test lets everything through as a word, even
    // "--int".
    if (literal || a.size() < 2 || a.compare(0, 2, "--") != 0) {
      r.words.push_back(a);
      continue;
    }
    if (a == "--") {
      literal = true;
    } else if (a == "--help") {
      r.help = true;
    } else if (a == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) return "--data-dir needs a folder";
      r.dataDir = args[++i];
    } else if (a == "--int" || a == "--float" || a == "--string") {
      PrefType t = a == "--int" ? PrefType::Int : a == "--float" ? PrefType::Float : PrefType::String;
      // Giving the same type twice is accepted; two different ones are refused, since neither
      // could be preferred.
      if (r.type && *r.type != t) return "give only one of --int, --float and --string";
      r.type = t;
    } else {
      return fmt::format("unknown option {}", a);
    }
  }
  return std::nullopt;
}

std::optional<int> ParseInt(std::string_view text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // The number has to fill the whole text: "12abc" stops early at the "a" and is refused, and so
  // are an empty text and a value outside the range of int.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(std::string_view text) {
  float v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // from_chars also reads "inf" and "nan" as floats, which the isfinite test turns away.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Keeps each listed entry on one line with three tab-separated columns. The backslash is escaped
// as well, so that a real tab (printed as \t) can be told from a backslash followed by a t
// (printed as \\t).
std::string Escaped(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    switch (c) {
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\\': out += "\\\\"; break;
      default: out += c;
    }
  }
  return out;
}

// The stored value as text; floats in their shortest form that reads back to the same float.
std::string ValueText(const std::string& key, PrefType type) {
  switch (type) {
    case PrefType::Int: return std::to_string(PlayerPrefs::GetInt(key));
    case PrefType::Float: return fmt::format("{}", PlayerPrefs::GetFloat(key));
    case PrefType::String: return PlayerPrefs::GetString(key);
  }
  return {};
}

// Returns the usage exit code, so a caller can report and leave in one statement.
int Usage(std::ostream& err, std::string_view message) {
  err << "prefs: " << message << "\n" << kUsage;
  return 2;
}

// The usage error in a parsed request, checked before the store is touched.
std::optional<std::string> Validate(const Request& r) {
  if (r.words.empty()) return "missing command";
  const std::string& verb = r.words[0];
  struct Verb {
    const char* name;
    // Counts the verb itself: `set KEY VALUE` is 3 words, so `set KEY` has 2 and gets the message
    // in `form`.
    size_t words;
    const char* form;
  };
  static constexpr Verb kVerbs[] = {
      {"list", 1, "list takes no words"},
      {"get", 2, "get takes one KEY"},
      {"set", 3, "set takes a KEY and a VALUE"},
      {"delete", 2, "delete takes one KEY"},
  };
  for (const Verb& v : kVerbs) {
    if (verb != v.name) continue;
    if (r.words.size() != v.words) return std::string(v.form);
    if (r.type && verb != "set") return "--int, --float and --string go with set";
    return std::nullopt;
  }
  return fmt::format("unknown command {}", verb);
}

int Run(const Request& r, std::ostream& out, std::ostream& err) {
  const std::string& verb = r.words[0];
  if (verb == "list") {
    for (const std::string& key : PlayerPrefs::Keys()) {
      std::optional<PrefType> type = PlayerPrefs::TypeOf(key);
      // A key without a known type has no value to print and is left out of the list.
      if (!type) continue;
      out << Escaped(key) << '\t' << engine::ToString(*type) << '\t' << Escaped(ValueText(key, *type)) << '\n';
    }
    return 0;
  }
  if (verb == "get") {
    std::optional<PrefType> type = PlayerPrefs::TypeOf(r.words[1]);
    if (!type) {
      err << "prefs: no key \"" << r.words[1] << "\"\n";
      return 1;
    }
    // Printed raw, unlike in `list`: a value with line breaks comes out as several lines.
    out << ValueText(r.words[1], *type) << '\n';
    return 0;
  }
  if (verb == "set") {
    const std::string& key = r.words[1];
    const std::string& value = r.words[2];
    // A type flag wins, then the type the key already has, then string. With an int stored under
    // `depth`, `set depth abc` is a usage error and leaves the key alone, while `set --string
    // depth abc` replaces it with a string.
    PrefType type = r.type ? *r.type : PlayerPrefs::TypeOf(key).value_or(PrefType::String);
    bool stored = false;
    switch (type) {
      case PrefType::Int: {
        std::optional<int> v = ParseInt(value);
        if (!v) return Usage(err, fmt::format("\"{}\" holds an int and \"{}\" is not one (use --string to change its type)", key, value));
        stored = PlayerPrefs::SetInt(key, *v);
        break;
      }
      case PrefType::Float: {
        std::optional<float> v = ParseFloat(value);
        if (!v) return Usage(err, fmt::format("\"{}\" holds a float and \"{}\" is not one (use --string to change its type)", key, value));
        stored = PlayerPrefs::SetFloat(key, *v);
        break;
      }
      case PrefType::String: stored = PlayerPrefs::SetString(key, value); break;
    }
    if (!stored) {
      err << "prefs: could not store \"" << key << "\"\n";
      return 1;
    }
    return 0;
  }
  if (verb == "delete") {
    // Asked first so that a missing key and a failed delete get different messages; both end with
    // code 1.
    if (!PlayerPrefs::HasKey(r.words[1])) {
      err << "prefs: no key \"" << r.words[1] << "\"\n";
      return 1;
    }
    if (!PlayerPrefs::DeleteKey(r.words[1])) {
      err << "prefs: could not delete \"" << r.words[1] << "\"\n";
      return 1;
    }
    return 0;
  }
  // Validate lets only the four verbs above through, so this is reached only when a verb is added
  // to its table without a branch here.
  return Usage(err, fmt::format("unknown command {}", verb));
}

}  // namespace

int RunPrefsCommand(const std::vector<std::string>& args) { return RunPrefsCommand(args, std::cout, std::cerr); }

int RunPrefsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request r;
  if (std::optional<std::string> error = Parse(args, r)) return Usage(err, *error);
  // Comes before Validate so that `--help` works without a command. An unknown option still wins
  // over it, because Parse has already returned by then.
  if (r.help) {
    out << kUsage;
    return 0;
  }
  if (std::optional<std::string> error = Validate(r)) return Usage(err, *error);
  const std::filesystem::path dir = engine::Paths::DataDir(r.dataDir);
  // Looking never creates or changes the store; a change needs a store on disk that takes writes (the
  // game falls back to a memory store to go on; for the tool that would be a silent loss).
  const bool writes = r.words[0] == "set" || r.words[0] == "delete";
  PlayerPrefs::Open(dir, !writes);
  // A write asks whether the opened store takes changes. A read compares paths instead: if the
  // store in use is not the file in `dir`, its contents would not be what the caller asked to see.
  if (writes ? !PlayerPrefs::CanWrite() : PlayerPrefs::FilePath() != dir / PlayerPrefs::kFileName) {
    err << "prefs: cannot open the store in " << dir.string() << " for " << (writes ? "writing" : "reading") << ": "
        << PlayerPrefs::AccessProblem() << "\n";
    PlayerPrefs::Close();
    return 1;
  }
  int code = Run(r, out, err);
  // The tool may run while the game is closed; leave no journal open behind it.
  PlayerPrefs::Close();
  return code;
}

}  // namespace app
