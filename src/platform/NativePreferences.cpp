/*
 * Keeps string and integer preferences in one in-memory JSON object that mirrors a file in the
 * data folder. Reads and changes go through Loaded, which reads the file on the first access and
 * again after an engine reset. Setters change the object first and then hand it to Write, so a
 * false return means the file is behind while later reads still give the new value.
 */
#include "platform/NativePreferences.h"

#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace platform {
namespace {
struct Store final : engine::EngineSystem {
  bool loaded = false;
  std::filesystem::path file;
  engine::Json values = engine::Json::object();
  // The path is left alone because Loaded works it out again, so the next run may use another data
  // folder.
  void OnReset() override {
    loaded = false;
    values = engine::Json::object();
  }
};

Store& Loaded() {
  static Store* s = [] {
    auto* made = new Store();
    engine::Engine::RegisterSystem(made);
    return made;
  }();
  if (s->loaded) return *s;
  // Set before reading, so a missing or damaged file is tried once per run and not on every
  // access.
  s->loaded = true;
  s->file = NativePreferences::File();
  s->values = engine::Json::object();
  std::error_code ec;
  if (!std::filesystem::exists(s->file, ec)) return *s;
  std::ifstream in(s->file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // With exceptions off, bad text gives a discarded value, which is_object rejects just like an
  // array or a number.
  engine::Json j = engine::Json::parse(text.str(), nullptr, false);
  if (j.is_object()) {
    s->values = std::move(j);
  } else {
    std::filesystem::path aside = s->file;
    aside += ".damaged";
    std::filesystem::rename(s->file, aside, ec);
    engine::Log::Errorf("{}: not a JSON object; kept as {} and starting empty", s->file.string(), aside.string());
  }
  return *s;
}

bool Write(Store& s) {
  std::error_code ec;
  std::filesystem::create_directories(s.file.parent_path(), ec);
  std::filesystem::path temp = s.file;
  temp += ".tmp";
  {
    // The enclosing block closes the stream before the rename below.
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << s.values.dump(2) << '\n';
    out.flush();
    if (!out) {
      engine::Log::Errorf("{}: cannot be written", temp.string());
      return false;
    }
  }
  std::filesystem::rename(temp, s.file, ec);
  if (ec) {
    engine::Log::Errorf("{}: cannot be replaced: {}", s.file.string(), ec.message());
    return false;
  }
  return true;
}
}  // namespace

std::filesystem::path NativePreferences::File() {
  return engine::Paths::DataDir(engine::Engine::Options().dataDir) / kFileName;
}

std::optional<std::string> NativePreferences::GetString(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  // A value of another type reads as absent: a stored 5 gives nullopt here.
  if (it == s.values.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<int> NativePreferences::GetInt(std::string_view key) {
  Store& s = Loaded();
  auto it = s.values.find(key);
  if (it == s.values.end() || !it->is_number_integer()) return std::nullopt;
  return it->get<int>();
}

bool NativePreferences::SetString(std::string_view key, std::string_view value) {
  Store& s = Loaded();
  s.values[std::string(key)] = std::string(value);
  return Write(s);
}

bool NativePreferences::SetInt(std::string_view key, int value) {
  Store& s = Loaded();
  s.values[std::string(key)] = value;
  return Write(s);
}

bool NativePreferences::Remove(const std::vector<std::string>& keys) {
  Store& s = Loaded();
  bool changed = false;
  // The erase stands first so that it still runs for each key once changed is true.
  for (const std::string& k : keys) changed = s.values.erase(k) > 0 || changed;
  // When no key was present, nothing is written and the call succeeds.
  return !changed || Write(s);
}

std::vector<std::string> NativePreferences::Keys() {
  std::vector<std::string> keys;
  for (auto it = Loaded().values.begin(); it != Loaded().values.end(); ++it) keys.push_back(it.key());
  return keys;
}

}  // namespace platform
