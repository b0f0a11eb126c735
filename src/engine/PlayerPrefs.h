#pragma once
// The key-value store: ints, floats and strings by key, in SQLite (prefs.sqlite3 in the data folder).
// Every write is its own committed transaction in a WAL journal, so a value is on disk once the call
// returns and survives the process dying right after; Save() only folds the journal into the file.
// A value keeps its type: reading an int key as a string gives the default.
// A damaged store file is moved aside (never deleted) and a fresh one is used, so the game goes on.
// Main thread only.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PrefType { Int = 0, Float = 1, String = 2 };

// How the store is open: on disk for reading and writing; on disk for reading only (a read-only file or
// folder, or a tool that only looks); in memory, when no file could be opened (values last until the
// process ends).
enum class StoreAccess { Closed, ReadWrite, ReadOnly, Memory };

const char* ToString(PrefType type);

class PlayerPrefs {
 public:
  // Opens (creating if needed) <dataDir>/prefs.sqlite3, making the folder if missing. Any use before
  // Open opens the store in Paths::DataDir(). Opening another folder closes the current store first.
  // A file that opens but cannot be written is opened read-only: what it holds is still read, and every
  // write fails. With `readOnly` the store is only read, never created or changed (a missing file reads
  // as an empty store).
  static void Open(const std::filesystem::path& dataDir, bool readOnly = false);
  static void Close();
  static bool IsOpen();
  // The store file in use; empty while closed. ":memory:" when no file could be opened at all.
  static std::filesystem::path FilePath();
  static StoreAccess Access();
  // Open on disk for writing: what is stored outlives the process.
  static bool CanWrite();
  // Why the store is not open for writing on disk; empty when it is.
  static const std::string& AccessProblem();

  static int GetInt(std::string_view key, int defaultValue = 0);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static std::string GetString(std::string_view key, std::string_view defaultValue = {});

  // Each returns false, after logging why, when the value could not be stored.
  static bool SetInt(std::string_view key, int value);
  static bool SetFloat(std::string_view key, float value);
  static bool SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  // The type stored under key; empty when the key is missing.
  static std::optional<PrefType> TypeOf(std::string_view key);
  static bool DeleteKey(std::string_view key);
  static bool DeleteAll();
  // Every key, sorted byte-wise.
  static std::vector<std::string> Keys();

  // Writes are already durable; this checkpoints the journal into the main file.
  static bool Save();

  // On (the default), the checkpoints of Save and closing force the store to the disk. Off, for a store
  // nobody keeps (a tool's new folder, a simulation): nothing waits for the disk, and Save and closing
  // leave the journal for the next open; a store opened so is held by this process alone until it
  // closes. Either way a commit survives the process being killed. Kept across Open and Close;
  // Engine::Init sets it from its options.
  static void SetDiskSync(bool sync);
  static bool DiskSync();

  static constexpr const char* kFileName = "prefs.sqlite3";
};

}  // namespace engine
