/*
 * Plays the game unattended and reports on it. RunAutoplay starts the engine, with or without a
 * window, and calls Run::Frame once a frame; Frame lets the Autoplayer act, then compares the
 * game's state with what it saw before to notice battles starting, ending and being left. It
 * writes a JSON line for each finished battle and ends the run through Finish or Stop when the
 * target is won or play no longer gets anywhere. The exit code stays in Run::code until the engine
 * has stopped.
 */
#include "app/AutoplayCommand.h"

#include "app/Autoplayer.h"
#include "app/CommandWords.h"
#include "app/Windowed.h"
#include "engine/Engine.h"
#include "engine/Json.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/render/FrameCapture.h"
#include "game/battle/Gameplay.h"
#include "game/content/GameContent.h"
#include "game/data/GameTypes.h"
#include "game/data/Profile.h"
#include "game/data/UserData.h"

#include <fmt/format.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace app {
namespace {
constexpr const char* kUsage =
    "usage: tidemerge autoplay [--levels N] [--seed S] [--data-dir D] [--window] [--speed X]\n"
    "                          [--screenshots DIR] [--rosters FILE]\n"
    "  plays the game from its first screen as a sensible player would, until level N (default 40) is won:\n"
    "  merges every triple, takes free and video offers, places its strongest heroes, fires skills, collects.\n"
    "  Prints one JSON line per battle and a summary. Headless unless --window (--speed X fast-forwards it;\n"
    "  --screenshots DIR saves a picture at the end of every battle). --rosters FILE writes each level's\n"
    "  heroes at its first battle, for tidemerge balance --roster FILE.\n";

// Seconds on the unscaled clock without any change in Progress before the run is given up.
constexpr double kStuckSeconds = 60;
// A level that takes longer than this (ten defeats, videos included) will not be won by trying on.
constexpr double kMaxSecondsALevel = 20 * 60;
constexpr int kMaxLossesInARow = 10;

// A JSON object of hero counts by rank. Looking up n[r] creates a zero for a rank with no heroes,
// so each rank in kAllRanks appears in the output. A comma is added once the string holds more
// than the opening brace.
std::string HeroesByRank() {
  std::map<game::RankType, int> n;
  for (const game::HeroType& h : game::Profile::Instance()->GetUnlockHeros()) n[h.RankType] += 1;
  std::string s = "{";
  for (game::RankType r : game::kAllRanks) s += fmt::format("{}\"{}\":{}", s.size() > 1 ? "," : "", game::ToString(r), n[r]);
  return s + "}";
}

// What changes whenever the game moves on: a screen where none of it changes is stuck.
std::string Progress() {
  // The bars between the numbers matter: without them 1 then 23 would look the same as 12 then 3.
  // The battle state is added only while there is a Gameplay, so entering or leaving a battle also
  // changes the text.
  const game::UserData& d = game::Profile::Instance()->UserData();
  std::string s = Autoplayer::Screen() + "|" + std::to_string(d.Level) + "|" + std::to_string(d.CoinAmount) + "|" +
                  std::to_string(d.heros.size()) + "|" + std::to_string(d.PlayNumber);
  for (const auto& [type, count] : d.animalNumberDic) s += "|" + std::to_string(count);
  if (game::Gameplay* g = game::Gameplay::Instance()) s += "|" + std::to_string(static_cast<int>(g->CurrentState()));
  return s;
}

// The run itself, once the engine is up.
class Run {
 public:
  // Keeps references to the options and both streams, so all three must outlive the Run.
  Run(const AutoplayOptions& o, std::ostream& out, std::ostream& err) : o_(o), out_(out), err_(err) {}

  // False when the run is over; `code` then says how it ended.
  bool Frame() {
    // The player acts first, and the state is read after it. The order of the checks below
    // matters: a battle that was left is reported before a new one overwrites battle_,
    // levelAtBattle_ and battleStart_.
    player_.Tick();
    const double now = engine::Time::time();
    game::Profile* profile = game::Profile::Instance();
    const int level = profile->UserData().Level;
    game::Gameplay* g = game::Gameplay::Instance();
    // The serial tells one battle from the next even when a replay follows directly, where a plain
    // "is there a battle" test would see no change. Zero stands for no battle.
    const uint64_t battle = g ? g->serial() : 0;
    // A battle left (home, or straight into a replay) writes its line, its pay-out in the balance.
    if (decided_ && battle != battle_) {
      decided_ = false;
      out_ << fmt::format(R"({{"level":{},"attempt":{},"result":"{}","sim_seconds":{:.1f},"battle_seconds":{:.1f},"coins":{},"heroes":{}}})",
                          levelAtBattle_, attempts_[levelAtBattle_], won_ ? "win" : "lose", now - levelStart_, battleSeconds_,
                          profile->CoinAmount(), HeroesByRank())
          << "\n" << std::flush;
      // The level timer restarts at each battle line, so sim_seconds also covers the merging and
      // shopping before the battle, while battle_seconds runs only from its start to its result.
      levelStart_ = now;
      if (won_) ++levelsWon_;
      // Tested before the losses, and with the level the battle was played at, since the profile
      // may have moved on to the next one by now.
      if (won_ && levelAtBattle_ >= o_.levels) return Finish(0);
      if (lossesInARow_ >= kMaxLossesInARow)
        return Stop(fmt::format("level {} lost {} times running; the player cannot get past it", levelAtBattle_, lossesInARow_));
    }
    if (g && battle != battle_) {
      battle_ = battle;
      battleStart_ = now;
      levelAtBattle_ = level;
      // The old count is tested, so heroes are recorded on the first attempt at a level and not on
      // retries. The count then serves as the attempt number: 1 for the first battle.
      if (attempts_[level]++ == 0) rosters_.push_back({level, game::Profile::Instance()->GetUnlockHeros()});
    }
    if (!g) battle_ = 0;
    // The Win or Lose state lasts for many frames, and the flags make it count once. `decided_`
    // stays set until the battle is left and its line written; `counted_` stays set until another
    // serial is seen.
    if (g && !decided_ && !counted_ && (g->CurrentState() == game::GameplayStateKey::Win || g->CurrentState() == game::GameplayStateKey::Lose)) {
      decided_ = counted_ = true;
      won_ = g->CurrentState() == game::GameplayStateKey::Win;
      battleSeconds_ = now - battleStart_;
      ++battles_;
      // Lose, lose, win gives 1, 2, 0: any win starts the count again.
      lossesInARow_ = won_ ? 0 : lossesInARow_ + 1;
      // Taken on the frame the result is first seen, while the battle is still on screen. Level 3,
      // attempt 2, lost gives level03-2-lose.png.
      if (window_ && !o_.screenshots.empty())
        engine::FrameCapture::SavePng((std::filesystem::path(o_.screenshots) / fmt::format("level{:02}-{}-{}.png", level, attempts_[level], won_ ? "win" : "lose")).string());
    }
    // Comes after the result check, so after a direct replay the flag left by the old battle still
    // blocks that check for one frame, and is then cleared for the new one.
    if (battle != countedBattle_) counted_ = false, countedBattle_ = battle;
    // Ads stop the game's clock: being stuck is measured on the clock that always runs.
    const double clock = engine::Time::unscaledTime();
    // The level's time limit starts again whenever the profile's level changes.
    if (level != playingLevel_) playingLevel_ = level, levelClock_ = clock;
    // Separate from the stuck test: lost battles and earned coins count as progress there, so a
    // level played over and over is ended by this limit.
    if (clock - levelClock_ > kMaxSecondsALevel)
      return Stop(fmt::format("level {} not won after {:.0f} minutes of play, on {} (last: {})", level, kMaxSecondsALevel / 60,
                              Autoplayer::Screen(), player_.LastAction()));
    const std::string progress = Progress();
    // The stored text starts out empty, so the first frame counts as a change and starts the
    // clock.
    if (progress != lastProgress_) {
      lastProgress_ = progress;
      lastChange_ = clock;
    } else if (clock - lastChange_ >= kStuckSeconds) {
      return Stop(fmt::format("stuck on {}: nothing moved for {:.0f} simulated seconds (last: {})", Autoplayer::Screen(),
                              kStuckSeconds, player_.LastAction().empty() ? "nothing to tap" : player_.LastAction()));
    }
    return true;
  }

  int code = 0;
  bool window_ = false;

  // Ends the run with exit code `c`, after the summary and the rosters. It returns false so that
  // Frame can pass the result straight on.
  bool Finish(int c) {
    code = c;
    const game::UserData& d = game::Profile::Instance()->UserData();
    out_ << fmt::format(R"({{"summary":true,"levels_won":{},"battles":{},"level":{},"sim_seconds":{:.1f},"coins":{},"heroes":{}}})",
                        levelsWon_, battles_, d.Level, engine::Time::time(), d.CoinAmount, HeroesByRank())
         << "\n" << std::flush;
    WriteRosters();
    return false;
  }

 private:
  // The reason goes to the error stream, yet the summary and rosters are still written, so a
  // failed run keeps what it gathered.
  bool Stop(const std::string& why) {
    err_ << "tidemerge autoplay: " << why << "\n";
    Finish(1);
    return false;
  }

  // One entry for each level that had a battle, in the order they were first played. Nothing here
  // touches `code`, so trouble with this file leaves the exit code as it was.
  void WriteRosters() {
    if (o_.rosters.empty()) return;
    engine::Json levels = engine::Json::array();
    for (const auto& [level, heroes] : rosters_) {
      // A temporary UserData lets ToJson do the converting, so the heroes have the same form as in
      // the player's record. Only its "heros" part is kept.
      game::UserData d;
      d.heros = heroes;
      levels.push_back({{"level", level}, {"heros", game::ToJson(d)["heros"]}});
    }
    std::ofstream f(o_.rosters);
    f << engine::Json{{"levels", levels}}.dump(1) << "\n";
    if (!f) err_ << "tidemerge autoplay: cannot write " << o_.rosters << "\n";
  }

  const AutoplayOptions& o_;
  std::ostream& out_;
  std::ostream& err_;
  Autoplayer player_;
  uint64_t battle_ = 0, countedBattle_ = 0;  // serials of the battle scene's Gameplay
  bool decided_ = false, counted_ = false, won_ = false;
  int playingLevel_ = 0;
  double levelClock_ = 0;
  double battleStart_ = 0, battleSeconds_ = 0, levelStart_ = 0, lastChange_ = 0;
  int levelAtBattle_ = 0, battles_ = 0, levelsWon_ = 0, lossesInARow_ = 0;
  std::map<int, int> attempts_;
  std::vector<std::pair<int, std::vector<game::HeroType>>> rosters_;
  std::string lastProgress_;
};

// False means `error` holds the message. The returns use the comma operator: the assignment runs
// first, then false is returned.
bool Parse(const std::vector<std::string>& args, AutoplayOptions& o, std::string& error) {
  CommandWords w(args);
  while (w.Next()) {
    if (w.Is("--levels")) {
      if (!w.Int(o.levels, 1, 1000)) return error = w.error, false;
    } else if (w.Is("--seed")) {
      uint64_t s = 0;
      if (!w.Seed(s)) return error = w.error, false;
      o.seed = s;
    } else if (w.Is("--data-dir")) {
      if (!w.Folder(o.dataDir)) return error = w.error, false;
    } else if (w.Is("--window")) {
      o.window = true;
    } else if (w.Is("--speed")) {
      if (!w.Real(o.speed, 0.1, 100)) return error = w.error, false;
    } else if (w.Is("--screenshots")) {
      if (!w.Folder(o.screenshots)) return error = w.error, false;
    } else if (w.Is("--rosters")) {
      if (!w.Text(o.rosters)) return error = w.error, false;
    } else {
      return error = "unknown word '" + w.word() + "'", false;
    }
  }
  // Checked after the loop so that --window may stand before or after --screenshots.
  if (!o.screenshots.empty() && !o.window) return error = "--screenshots needs --window (a headless run draws nothing)", false;
  return true;
}
}  // namespace

// Used by the command and callable with other streams and options. The windowed and headless
// branches share `run` and `start`, but the headless one has to step, save and shut down by
// itself.
int RunAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err) {
  engine::EngineOptions options;
  options.headless = !o.window;
  options.seeded = o.seed.has_value();
  options.seed = o.seed.value_or(0);
  options.dataDir = o.dataDir;
  std::error_code ec;
  // Disk sync is switched on only when the data folder already holds a store; a run in a fresh
  // folder goes without it. With the error_code form a failed lookup throws nothing and counts as
  // no store.
  options.storeDiskSync = std::filesystem::exists(engine::Paths::DataDir(o.dataDir) / engine::PlayerPrefs::kFileName, ec);
  if (!o.screenshots.empty()) std::filesystem::create_directories(o.screenshots, ec);
  engine::Log::SetConsoleLevel(engine::LogLevel::Error);
  Run run(o, out, err);
  // Every level passes through the home screen, so a run that has not ended by this many frames never will.
  const long maxFrames = 60L * 60 * 30 * (o.levels + 1);
  long frames = 0;
  // Must run with the engine up: the headless branch calls it after Init, the windowed one from
  // its first frame.
  auto start = [&]() {
    content::RegisterGameContent();
    const std::string scene = o.startScene.empty() ? "Merge" : o.startScene;
    if (!engine::SceneManager::Get().LoadScene(scene)) {
      err << "tidemerge autoplay: there is no scene named '" << scene << "'\n";
      run.code = 2;
      return false;
    }
    return true;
  };
  if (o.window) {
    run.window_ = true;
    bool started = false, goOn = true;
    int code = RunWindowed(options, [&]() {
      if (!started) {
        started = true;
        if (!start()) return false;
      }
      // The order of the terms matters. Once `goOn` is false, Frame is not called again, so a
      // further call of the hook could not print a second summary.
      goOn = goOn && run.Frame() && ++frames < maxFrames;
      return goOn;
    }, WindowRequest{0, 0, false, o.speed});
    return code != 0 ? code : run.code;
  }
  engine::Engine::Init(options);
  // Asked before the first frame, so a folder that cannot be written ends the run at once instead
  // of after hours of play that would not be kept.
  if (!engine::PlayerPrefs::CanWrite()) {
    err << "tidemerge autoplay: the record cannot be stored: " << engine::PlayerPrefs::AccessProblem() << "\n";
    engine::Engine::Shutdown();
    return 1;
  }
  if (start()) {
    bool goOn = true;
    while (goOn) {
      // Step comes before Frame, so Frame sees a game that has already run once with the scene
      // asked for.
      engine::Engine::Step();
      goOn = run.Frame();
      if (goOn && ++frames >= maxFrames) {
        err << "tidemerge autoplay: no end after " << frames << " frames on " << Autoplayer::Screen() << "\n";
        run.Finish(1);
        goOn = false;
      }
    }
  }
  // One more step lets the engine handle what the last frame set off. Save has to follow it and
  // come before Shutdown, so that the record includes that step.
  engine::Engine::Step();
  engine::PlayerPrefs::Save();
  engine::Engine::Shutdown();
  return run.code;
}

// Help is looked for over the whole line first, so it works even beside a word that Parse would
// reject.
int RunAutoplayCommand(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
  AutoplayOptions o;
  std::string error;
  if (!Parse(args, o, error)) {
    std::cerr << "tidemerge autoplay: " << error << "\n" << kUsage;
    return 2;
  }
  return RunAutoplay(o, std::cout, std::cerr);
}

}  // namespace app
