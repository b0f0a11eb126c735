/*
 * Shows, exports and imports the player's record through the same profile and store code the game
 * uses. The arguments are checked first, and only a well-formed command starts an engine Session
 * on the chosen folder. Import opens the store for writing and goes through a fixed order: read
 * the file, check the record, back up the old one, store the new one. The other commands open it
 * read-only and work from the loaded Profile. Bad usage gives exit code 2, any failure after that
 * 1.
 */
#include "app/ProfileCommand.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/data/Profile.h"

#include <fstream>
#include <iostream>
#include <sstream>

namespace app {
namespace {
constexpr const char* kUsage =
    "usage: tidemerge profile show [--data-dir D]          the record as the game reads it\n"
    "       tidemerge profile saved-form [--data-dir D]    exactly the text the game would store\n"
    "       tidemerge profile export FILE [--data-dir D]   write the stored record to FILE\n"
    "       tidemerge profile import FILE [--data-dir D]   check FILE and store it as the record\n"
    "import refuses a record with a value it would have to drop or change, and keeps the previous record\n"
    "under \"UserDataKey.backup.<time>.<n>\" (the last five backups are kept). show, saved-form and export\n"
    "only read the store.\n";

// The engine, headless, on the chosen data folder; the record is loaded by the profile as the game does.
struct Session {
  // Ties the engine to a scope: the destructor shuts it down on each early return and when an
  // exception passes through. PlayerPrefs and Profile are used only while a Session is alive.
  Session(const std::string& dataDir, bool readOnly) {
    engine::EngineOptions o;
    o.headless = true;
    o.dataDir = dataDir;
    o.readOnlyStore = readOnly;
    engine::Engine::Init(o);
  }
  ~Session() { engine::Engine::Shutdown(); }
};
}  // namespace

int RunProfileCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  std::string dataDir;
  std::vector<std::string> words;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--data-dir") {
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        err << "tidemerge profile: --data-dir needs a folder\n";
        return 2;
      }
      dataDir = args[++i];
    } else if (args[i] == "--help" || args[i] == "-h") {
      // Answers at once, so words after `--help` are not looked at.
      out << kUsage;
      return 0;
    } else {
      words.push_back(args[i]);
    }
  }
  if (words.empty()) {
    err << kUsage;
    return 2;
  }
  const std::string& verb = words[0];
  bool needsFile = verb == "export" || verb == "import";
  // The counts include the verb: `export a.json` has 2 words and `show` has 1. An option that is
  // not known also lands in `words`, so `show --foo` has 2 and is refused here.
  if ((verb != "show" && verb != "saved-form" && !needsFile) || (needsFile ? words.size() != 2 : words.size() != 1)) {
    err << "tidemerge profile: unknown or incomplete command\n" << kUsage;
    return 2;
  }

  // The tools speak on their own streams; the game's log stays quiet unless something goes wrong.
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  // Exceptions derived from std::exception, from starting the engine to writing the file, become a
  // message and exit code 1.
  try {
    if (verb == "import") {
      // The file is read before the Session exists, so an unreadable one ends the command without
      // starting the engine. Binary mode keeps line endings as they are, which matters because an
      // unchanged record is stored as this very text.
      std::ifstream in(words[1], std::ios::binary);
      if (!in) {
        err << "tidemerge profile: cannot read " << words[1] << "\n";
        return 1;
      }
      std::ostringstream ss;
      ss << in.rdbuf();
      std::string text = ss.str();
      Session session(dataDir, false);
      game::UserData checked;
      game::UserDataReadResult r = game::FromSavedText(text, checked, game::ReadMode::Import);
      if (!r.ok) {
        err << "tidemerge profile: " << words[1] << " is not a player record that can be imported:\n";
        if (r.errors.empty()) err << "  " << r.error << "\n";
        for (auto& e : r.errors) err << "  " << e << "\n";
        return 1;
      }
      for (auto& w : r.warnings) err << "warning: " << w << "\n";
      // The result is dropped on purpose. An exception thrown here reaches the catch below before
      // the backup or the record has been written.
      for (const game::HeroType& h : checked.heros) (void)h.Power();  // every hero must have a body pick
      // Only a store on disk that takes writes keeps the record: anything else would lose it.
      if (!engine::PlayerPrefs::CanWrite()) {
        err << "tidemerge profile: the record cannot be stored: " << engine::PlayerPrefs::AccessProblem() << "\n";
        return 1;
      }
      // The backup has to come before SetString, which replaces the only other copy of the old
      // record. An empty result from KeepBackup means it failed, and then the import stops with
      // the old record in place. With no record stored yet there is nothing to keep and the step
      // is skipped.
      if (engine::PlayerPrefs::HasKey(game::Profile::saveKey) &&
          game::Profile::KeepBackup(game::Profile::StoredText()).empty()) {
        err << "tidemerge profile: the previous record could not be kept as a backup; nothing was imported\n";
        return 1;
      }
      // A repaired record (its heroes' animals sorted, say) is stored as the game would write it.
      const std::string stored = r.changed ? game::ToSavedText(checked) : text;
      if (!engine::PlayerPrefs::SetString(game::Profile::saveKey, stored)) {
        err << "tidemerge profile: the record could not be stored\n";
        return 1;
      }
      out << "imported " << words[1] << " (" << checked.heros.size() << " heroes, level " << checked.Level << ")\n";
      return 0;
    }

    Session session(dataDir, true);
    game::Profile* p = game::Profile::Instance();
    p->DiscardPendingWrite();  // looking at the record changes nothing in the store
    if (verb == "show") {
      out << game::ToJson(p->UserData()).dump(2) << "\n";
    } else if (verb == "saved-form") {
      out << game::ToSavedText(p->UserData()) << "\n";
    } else {  // export
      // The stored text goes out untouched when there is one, not re-written through the profile
      // as `saved-form` does. Without a stored record, the text is built from the profile's
      // current data.
      std::string text = engine::PlayerPrefs::HasKey(game::Profile::saveKey)
                             ? engine::PlayerPrefs::GetString(game::Profile::saveKey)
                             : game::ToSavedText(p->UserData());
      std::ofstream f(words[1], std::ios::binary | std::ios::trunc);
      // Flushing before the check brings out errors that buffering would hide, such as a full
      // disk. Otherwise success could be printed for a file that was cut short.
      if (!f || !(f << text) || !f.flush()) {
        err << "tidemerge profile: cannot write " << words[1] << "\n";
        return 1;
      }
      out << "exported the record to " << words[1] << "\n";
    }
    return 0;
  } catch (const std::exception& e) {
    err << "tidemerge profile: " << e.what() << "\n";
    return 1;
  }
}

int RunProfileCommand(const std::vector<std::string>& args) { return RunProfileCommand(args, std::cout, std::cerr); }

}  // namespace app
