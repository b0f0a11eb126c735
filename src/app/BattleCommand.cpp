/*
 * Plays a single battle without a window and prints its outcome as one JSON line. Parse turns the
 * words into BattleArgs; RunBattle then starts the engine, gives a new player heroes from
 * ReadRoster or from random animals, loads the fight scene and steps frames, tapping cards and the
 * fight button, until the battle is decided or the frame cap is reached. The order of calls
 * matters: the store is looked for before the engine starts, content is registered before the
 * scene loads, and times and health are read before the closing frame that writes the record.
 */
#include "app/BattleCommand.h"

#include "app/Autoplayer.h"
#include "app/ProcessEnd.h"
#include "app/SkillPolicy.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/Random.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "game/battle/Gameplay.h"
#include "game/battle/Level.h"
#include "game/battle/Unit.h"
#include "game/battle/UnitManager.h"
#include "game/battle_ui/GameplayUI.h"
#include "game/battle_ui/UIBattleHeroItem.h"
#include "game/content/GameContent.h"
#include "game/data/GameTypes.h"
#include "game/data/Profile.h"
#include "game/data/UserData.h"
#include "game/merge/HeroCreator.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <charconv>
#include <iostream>
#include <optional>

namespace app {
namespace {
constexpr const char* kUsage =
    "usage: tidemerge battle [--data-dir D] [--seed S] [--level L] [--heroes N | --roster FILE]\n"
    "                        [--skills none|auto]\n"
    "  plays one battle headless: the strongest heroes are placed, fight is pressed; from level 3 the first\n"
    "  skill offered is taken, and with --skills auto every skill is fired the moment it is ready (coins\n"
    "  when the balance allows, else a rewarded video); with none (the default) no skill is fired;\n"
    "  prints one JSON line with the result. Without a saved record a new player with N Common heroes\n"
    "  (or the heroes FILE holds for the level: tidemerge autoplay --rosters FILE)\n"
    "  (default 1) plays; --level plays that level (and stores it in the record). In a folder without a\n"
    "  store the battle's analytics events and ad revenue reports are not stored (kept in memory).\n";

// The cap counts frames, 36000 of them, not seconds: with --frame-dt 0.05 the same count lasts
// 1800 simulated seconds instead of 600.
constexpr long kMaxFrames = 10L * 60 * 60;  // 10 simulated minutes at 60 frames a second

// The number must fill the word to its end, so "12x", an empty word, a leading space and a value
// too large for T are refused. An unsigned T refuses a minus sign too.
template <typename T>
bool ParseNumber(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

struct BattleArgs {
  std::string dataDir;
  std::optional<uint64_t> seed;
  std::optional<int> level;
  int heroes = 1;
  std::string roster;
  SkillPolicy skills = SkillPolicy::None;
  std::vector<double> frameDeltas;  // empty: the headless 1/60 s frame
};

// A repeated option replaces its earlier value. On failure `error` is set and `a` may be half
// filled, so the caller must not use it.
bool Parse(const std::vector<std::string>& args, BattleArgs& a, std::string& error) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& w = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = w + " needs a value";
        return false;
      }
      // Moving i here makes the loop carry on behind the value. w stays bound to the option's own
      // word, so later messages still name the option.
      out = args[++i];
      return true;
    };
    std::string v;
    if (w == "--data-dir") {
      if (!value(a.dataDir)) return false;
      if (a.dataDir.empty()) return error = "--data-dir needs a folder, not an empty word", false;
    } else if (w == "--seed") {
      uint64_t s = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, s)) return error = "--seed needs a whole number, not '" + v + "'", false;
      a.seed = s;
    } else if (w == "--level") {
      int l = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, l) || l < 1) return error = "--level needs a level of 1 or more, not '" + v + "'", false;
      a.level = l;
    } else if (w == "--heroes") {
      int n = 0;
      if (!value(v)) return false;
      if (!ParseNumber(v, n) || n < 0 || n > 100) return error = "--heroes needs a count from 0 to 100, not '" + v + "'", false;
      a.heroes = n;
    } else if (w == "--roster") {
      if (!value(a.roster)) return false;
    } else if (w == "--skills") {
      if (!value(v)) return false;
      std::optional<SkillPolicy> policy = ParseSkillPolicy(v);
      if (!policy) return error = "--skills needs none or auto, not '" + v + "'", false;
      a.skills = *policy;
    } else if (w == "--frame-dt") {
      // Hidden: frame lengths in seconds, used in turn (e.g. 0.0167,0.0833), to play a battle as an
      // uneven window would.
      if (!value(v)) return false;
      a.frameDeltas.clear();
      size_t start = 0;
      // For "0.0167,0.0833" the first comma is at 6, giving part "0.0167" and start 7; then no
      // comma is left, end becomes 13 and start 14, which ends the loop. Because start may equal
      // the size, a trailing comma yields an empty part and is refused.
      while (start <= v.size()) {
        size_t end = v.find(',', start);
        if (end == std::string::npos) end = v.size();
        const std::string part = v.substr(start, end - start);
        double d = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), d);
        // The range test is negated so that NaN, which fails both comparisons, is refused as well.
        if (ec != std::errc() || p != part.data() + part.size() || !(d > 0 && d <= 1))
          return error = "--frame-dt needs frame lengths in seconds (0 to 1), not '" + v + "'", false;
        a.frameDeltas.push_back(d);
        start = end + 1;
      }
    } else {
      error = "unknown word '" + w + "'";
      return false;
    }
  }
  return true;
}

// The heroes a roster file (tidemerge autoplay --rosters) holds for `level`: those of the highest level
// it lists at or below it, else its first.
bool ReadRoster(const std::string& file, int level, std::vector<game::HeroType>& out, std::string& error) {
  std::ifstream in(file);
  if (!in) return error = "cannot read the roster file " + file, false;
  try {
    const engine::Json j = engine::Json::parse(in);
    const engine::Json* best = nullptr;
    int bestLevel = 0;
    for (const engine::Json& entry : j.at("levels")) {
      const int l = entry.at("level").get<int>();
      // An entry fits when it is at or below the wanted level and beats the best so far, which may
      // be a too high first entry kept as the fallback. For level 4, entries 5, 3, 1 give 5, then
      // 3 because 5 is above 4, and 1 loses to 3. Of two entries for one level the first stays.
      const bool fits = l <= level && (!best || bestLevel > level || l > bestLevel);
      if (fits || !best) {
        best = &entry;
        bestLevel = l;
      }
    }
    if (!best) return error = "the roster file " + file + " lists no level", false;
    // The heroes are wrapped as a saved record holding nothing else, so the reader of real saves
    // checks and converts them. `out` is assigned after that succeeds, so a failure leaves it as
    // it was.
    game::UserData d;
    game::UserDataReadResult r = game::FromSavedText(engine::Json{{"heros", best->at("heros")}}.dump(), d);
    if (!r.ok) return error = "the roster file " + file + " holds no heroes the game can read: " + r.error, false;
    out = d.heros;
    return true;
  } catch (const std::exception& e) {
    return error = "the roster file " + file + " cannot be read: " + e.what(), false;
  }
}

// A handle that no longer leads to a unit adds nothing to the sum.
int SideHealth(const std::vector<engine::Handle<game::Unit>>& units) {
  int sum = 0;
  for (auto& h : units)
    if (game::Unit* u = h.Get()) sum += u->health;
  return sum;
}

// Places the strongest hero not yet placed: one tap on its card, as a player does. False when there is
// no card left to tap.
bool TapNextCard(game::GameplayUI& ui) {
  // The list's own order decides who comes first. Cards already placed, hidden or with a button
  // that takes no press are passed over, and one press ends the call, so several heroes need
  // several frames.
  for (auto& h : ui.uiBattleHeroItems) {
    game::UIBattleHeroItem* card = h.Get();
    if (!card || card->placed || !card->gameObject()->activeInHierarchy()) continue;
    if (engine::Button* b = card->mButton.Get(); b && b->IsInteractable()) {
      b->Press();
      return true;
    }
  }
  return false;
}

// Declared ahead because both public entry points call it before its body, which stands in the
// reopened unnamed namespace below.
int RunBattle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool endProcess);
}  // namespace

// The program's own battle ends its process without a teardown (the balance tool runs thousands).
int RunBattleCommand(const std::vector<std::string>& args) { return RunBattle(args, std::cout, std::cerr, true); }

// For a caller that goes on running: the engine is shut down and the exit code returned, instead
// of the process being ended.
int RunBattleCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  return RunBattle(args, out, err, false);
}

namespace {
int RunBattle(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool endProcess) {
  // Looked for before parsing, so help is given even when another word is wrong.
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      out << kUsage;
      return 0;
    }
  BattleArgs a;
  std::string error;
  if (!Parse(args, a, error)) {
    err << "tidemerge battle: " << error << "\n" << kUsage;
    return 2;
  }
  // Taken before the engine starts, so wall_seconds includes start-up.
  auto wallStart = std::chrono::steady_clock::now();
  engine::EngineOptions options;
  options.headless = true;
  // The flag tells --seed 0 apart from no seed, which both leave 0 in the field below.
  options.seeded = a.seed.has_value();
  options.seed = a.seed.value_or(0);
  options.dataDir = a.dataDir;
  // A store this run creates is nobody's record yet: it need not wait for the disk (it still survives
  // the process being killed), and the analytics events and ad revenue of such a simulation stay in
  // memory. A player's existing record keeps the game's full care.
  std::error_code ec;
  // This has to be asked before Init, while a file found can still only come from an earlier run.
  // The error code makes a failed lookup count as "no store" instead of throwing.
  options.storeDiskSync = std::filesystem::exists(engine::Paths::DataDir(a.dataDir) / engine::PlayerPrefs::kFileName, ec);
  options.scratchData = !options.storeDiskSync;
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  engine::Engine::Init(options);
  // The battle changes the record: without a store on disk that takes writes the change would be lost.
  if (!engine::PlayerPrefs::CanWrite()) {
    err << "tidemerge battle: the record cannot be stored: " << engine::PlayerPrefs::AccessProblem() << "\n";
    engine::Engine::Shutdown();
    return 1;
  }
  content::RegisterGameContent();

  // Asked before the profile is first touched, so that a record made in this run is not taken for
  // an existing player's.
  const bool hadRecord = engine::PlayerPrefs::HasKey(game::Profile::saveKey);
  game::Profile* profile = game::Profile::Instance();
  game::UserData& data = profile->UserData();
  // A record that exists keeps its own heroes: --roster and --heroes apply to a new player.
  // Without --level the roster is read for the level the new record starts at.
  if (!hadRecord && !a.roster.empty()) {
    std::vector<game::HeroType> heroes;
    if (!ReadRoster(a.roster, a.level.value_or(data.Level), heroes, error)) {
      err << "tidemerge battle: " << error << "\n";
      engine::Engine::Shutdown();
      return 2;
    }
    for (const game::HeroType& h : heroes) profile->AddHero(h);
  } else if (!hadRecord) {
    for (int i = 0; i < a.heroes; ++i) {
      auto animal = [] { return static_cast<game::AnimalType>(engine::Random::Range(0, 5)); };
      // Separate variables fix the order of the three draws; calls written as arguments could be
      // evaluated in any order, and a seed might then give other heroes.
      game::AnimalType t1 = animal(), t2 = animal(), t3 = animal();
      profile->AddHero(game::HeroCreator::CreateHeroData(t1, t2, t3));
    }
  }
  if (a.level) data.Level = *a.level;
  profile->RequestSave();

  int exitCode = 0;
  long frames = 0;
  SkillPlayer skills(a.skills);
  // Stands unless a frame ends in a win or a loss.
  std::string result = "timeout";
  if (!engine::SceneManager::Get().LoadScene("FightingGame")) {
    err << "tidemerge battle: the scene \"FightingGame\" is not registered\n";
    exitCode = 1;
  } else {
    bool fightPressed = false;
    while (frames < kMaxFrames) {
      // The count before this frame picks its length, so two lengths alternate from the first one
      // on.
      if (a.frameDeltas.empty())
        engine::Engine::Step();
      else
        engine::Engine::StepFrame(a.frameDeltas[static_cast<size_t>(frames) % a.frameDeltas.size()]);
      ++frames;
      game::Gameplay* gameplay = game::Gameplay::Instance();
      if (!gameplay) break;
      game::GameplayStateKey state = gameplay->CurrentState();
      if (state == game::GameplayStateKey::Win || state == game::GameplayStateKey::Lose) {
        result = state == game::GameplayStateKey::Win ? "win" : "lose";
        break;
      }
      // A skill bought with a video shows the video: the player watches it.
      if (Autoplayer::WatchAd()) continue;
      // Runs ahead of the check below, so skills are still handled after fight has been pressed.
      skills.Frame();
      game::GameplayUI* ui = game::GameplayUI::Instance();
      if (fightPressed || !ui) continue;
      // At most one press is made here a frame, and fight is tried first: as soon as its button
      // takes a press, no further card is tapped.
      engine::Button* fight = ui->fightButton.Get();
      if (fight && fight->IsInteractable()) {
        fight->Press();
        fightPressed = true;
      } else {
        TapNextCard(*ui);
      }
    }
  }
  // Time, health and power are read before the extra frame below, which would otherwise move them
  // on. When the scene did not load, the missing managers leave zeros.
  double simSeconds = engine::Time::time();
  int heroHealth = 0, enemyHealth = 0;
  if (game::UnitManager* m = game::UnitManager::Instance()) {
    heroHealth = SideHealth(m->playerUnits);
    enemyHealth = SideHealth(m->enemyUnits);
  }
  const int level = data.Level;
  int heroPower = 0, enemyPower = 0;
  if (game::GameplayUI* ui = game::GameplayUI::Instance()) heroPower = ui->playerPowerSum;
  if (game::Gameplay* g = game::Gameplay::Instance(); g && g->Level()) enemyPower = g->Level()->GetPower();
  // One more frame writes the record (the save request is flushed once a frame).
  engine::Engine::Step();
  // Must follow the frame above, which hands the requested save over, and come before the process
  // may end without a shutdown.
  engine::PlayerPrefs::Save();
  if (!endProcess) engine::Engine::Shutdown();
  double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
  // A timeout also counts as played and prints its line with exit code 0. The doubled braces are
  // fmt's way to write a single one.
  if (exitCode == 0)
    out << fmt::format(R"({{"level":{},"result":"{}","sim_seconds":{:.2f},"frames":{},"hero_health":{},"enemy_health":{},"hero_power":{},"enemy_power":{},"skills_fired":{},"wall_seconds":{:.3f}}})",
                       level, result, simSeconds, frames, heroHealth, enemyHealth, heroPower, enemyPower, skills.fired, wall)
        << "\n";
  if (endProcess) EndProcessNow(exitCode);
  return exitCode;
}
}  // namespace

}  // namespace app
