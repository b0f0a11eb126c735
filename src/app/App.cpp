/*
 * Turns a command line into one run of the game or one of its tools, and turns the outcome into an
 * exit code. Main stores the words and calls Dispatch, which hands tool commands their own words,
 * or parses the options and goes to RunHeadless or RunWindow. Both of those register content, load
 * the configuration and then the first scene, in that order; the headless one steps the engine
 * itself, while the windowed one works from a frame hook. Exceptions from any of this travel up to
 * Main, which stops the engine if it is up.
 */
#include "app/App.h"

#include "app/AnalyticsCommand.h"
#include "app/AutoplayCommand.h"
#include "app/BalanceCommand.h"
#include "app/BattleCommand.h"
#include "app/Options.h"
#include "app/PrefsCommand.h"
#include "app/ProfileCommand.h"
#include "app/ScriptRunner.h"
#include "app/Windowed.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/render/Renderer.h"
#include "engine/Time.h"
#include "game/content/GameContent.h"
#include "game/data/Configuration.h"

#include <algorithm>
#include <exception>
#include <stdexcept>

#include <cstdio>
#include <string>
#include <vector>

namespace app {
namespace {
constexpr const char* kUsage =
    "usage: tidemerge [options]                 play the game in a window\n"
    "       tidemerge --headless [options]      run without a window\n"
    "       tidemerge prefs ...                 inspect and edit the key-value store (prefs --help)\n"
    "       tidemerge profile ...               show, export or import the player's record (profile --help)\n"
    "       tidemerge analytics ...             read the analytics event store (analytics --help)\n"
    "       tidemerge battle [--level L] [--heroes N] [--seed S] [--skills none|auto] [--data-dir D]\n"
    "                                           play one battle headless and print its result as JSON\n"
    "       tidemerge autoplay [--levels N] [--seed S] ...   the game played by itself (autoplay --help)\n"
    "       tidemerge balance [--levels A-B] [--seeds N] ...  win rates by level from many battles (balance --help)\n"
    "\n"
    "options:\n"
    "  --headless          no window, no sound; fixed 1/60 s frames\n"
    "  --frames N          stop after N frames\n"
    "  --seed S            seed the random generator (a seeded headless run repeats exactly)\n"
    "  --data-dir D        folder of the save and the key-value store\n"
    "                      (default: $TIDEMERGE_DATA_DIR, else $XDG_DATA_HOME/tidemerge)\n"
    "  --asset-dir D       read the game's assets from D instead of the installed ones\n"
    "  --scene NAME        start in that scene (Merge, FightingGame, ...) instead of the splash\n"
    "  --window WxH        open the window at that size (default: the last size, else 9:16 filling\n"
    "                      the screen's height); F11 switches fullscreen on and off\n"
    "  --script FILE       drive the game with scripted input, one step a line:\n"
    "                      frames N, wait S, tap NAME, tap-at X Y, expect-active NAME,\n"
    "                      expect-inactive NAME, expect-text NAME TEXT, key NAME\n"
    "                      (escape, back, f11, f12), dump-tree, screenshot FILE, quit;\n"
    "                      watch-ad and close-ad play the full-screen ad on screen to\n"
    "                      its end or close it now; wait-loaded waits for the scene\n"
    "                      change under way (or about to start) to end\n"
    "  --help              show this help\n"
    "  --version           show the version\n";

// `seeded` is carried apart from `seed` so that `--seed 0` differs from no seed, where the number
// is 0 as well.
engine::EngineOptions EngineOptionsFrom(const Options& o) {
  engine::EngineOptions e;
  e.headless = o.headless;
  e.seeded = o.seed.has_value();
  e.seed = o.seed.value_or(0);
  e.dataDir = o.dataDir;
  e.assetDir = o.assetDir;
  return e;
}

// The scene asked for, else the boot scene when there is one, else the home screen.
bool LoadFirstScene(const std::string& asked) {
  auto& scenes = engine::SceneManager::Get();
  // A false result can come only from a scene named by the caller. The fallbacks below do not pass
  // on what LoadScene returned, so callers can blame the name they were given.
  if (!asked.empty()) return scenes.LoadScene(asked);
  if (scenes.Find(0)) {
    scenes.LoadScene(0);
  } else {
    scenes.LoadScene("Merge");
  }
  return true;
}

// A configuration error found while the game runs: it ends the run cleanly, never as an abort.
struct ConfigurationError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Turns the error text into an exception, so the failure goes past the run loops to Main's handler
// instead of needing a check at each level.
void LoadConfigurationOrThrow() {
  std::string error;
  if (!game::LoadConfiguration(error)) throw ConfigurationError(error);
}

// The engine is up from the first line, so each early return has to shut it down. An exception
// skips those calls, and Main's handler does it instead.
int RunHeadless(const Options& o) {
  engine::Engine::Init(EngineOptionsFrom(o));
  content::RegisterGameContent();
  LoadConfigurationOrThrow();
  ScriptRunner script;
  bool scripted = !o.script.empty();
  if (scripted) {
    std::string error;
    if (!script.LoadFile(o.script, error)) {
      std::fprintf(stderr, "tidemerge: %s\n", error.c_str());
      engine::Engine::Shutdown();
      return 2;
    }
  }
  if (!LoadFirstScene(o.scene)) {
    std::fprintf(stderr, "tidemerge: there is no scene named '%s'\n", o.scene.c_str());
    engine::Engine::Shutdown();
    return 2;
  }
  // `--frames 100` gives 100. Without it a script runs with no limit (-1) until it ends, and a
  // plain run stops after 600 frames, which is 10 s at 1/60 s each.
  long limit = o.frames >= 0 ? o.frames : (scripted ? -1 : 600);
  long frames = 0;
  while (!engine::Engine::QuitRequested() && (limit < 0 || frames < limit)) {
    // The script acts before the step, so its input is in place for the frame about to run. When
    // Tick returns false the loop ends without another step.
    if (scripted && !script.Tick()) break;
    engine::Engine::Step();
    ++frames;
  }
  int code = scripted ? script.ExitCode() : 0;
  // Applies only under a frame limit: a script cut short by it counts as a failure, even if none
  // of its steps had failed so far.
  if (scripted && !script.Finished() && limit >= 0) {
    std::fprintf(stderr, "tidemerge: the script had not ended after %ld frames\n", frames);
    code = 1;
  }
  // Has to come before Shutdown, since it reads the engine's clock.
  engine::Log::Infof("headless run ended after {} frames ({:.2f} s of game time)", frames, engine::Time::time());
  engine::Engine::Shutdown();
  return code;
}

// --window wins; a scripted tour opens at the game's own 540x960 and leaves the player's remembered
// window alone, so its pictures are the same on every machine.
WindowRequest WindowPlacement(const Options& o, bool scripted) {
  WindowRequest r;
  r.width = o.windowWidth;
  r.height = o.windowHeight;
  if (scripted) {
    r.remember = false;
    // A size counts only when both numbers are set. In a scripted run 800 by 0 becomes 540 by 960,
    // not 800 by 960.
    if (r.width <= 0 || r.height <= 0) {
      r.width = 540;
      r.height = 960;
    }
  }
  return r;
}

// The script file is read before the window opens, so a bad file returns 2 with no engine to stop.
// The rest of the setup waits for the first frame.
int RunWindow(const Options& o) {
  engine::EngineOptions e = EngineOptionsFrom(o);
  e.headless = false;
  auto script = std::make_shared<ScriptRunner>();
  // Pictures come from the renderer, so this is hooked up here and not in the headless run.
  script->SetScreenshot([](const std::string& path) { return engine::Renderer::SaveScreenshot(path); });
  bool scripted = !o.script.empty();
  if (scripted) {
    std::string error;
    if (!script->LoadFile(o.script, error)) {
      std::fprintf(stderr, "tidemerge: %s\n", error.c_str());
      return 2;
    }
  }
  long limit = o.frames;
  long frames = 0;
  // The window initialises the engine; content and the first scene come with the first frame hook.
  bool started = false;
  // Runs once a frame, and returning false ends the window's loop. `started` makes the setup
  // happen on the first call only.
  int code = RunWindowed(e, [&]() {
    if (!started) {
      started = true;
      content::RegisterGameContent();
      LoadConfigurationOrThrow();
      if (!LoadFirstScene(o.scene)) {
        std::fprintf(stderr, "tidemerge: there is no scene named '%s'\n", o.scene.c_str());
        return false;
      }
    }
    ++frames;
    // The count goes up before the test, so with a limit of 3 the third call returns false, and
    // the script is not ticked on that call.
    if (limit >= 0 && frames >= limit) return false;
    if (scripted && !script->Tick()) return false;
    return true;
  }, WindowPlacement(o, scripted));
  // A failure of the window itself takes precedence over the script's result.
  if (code != 0) return code;
  return scripted ? script->ExitCode() : 0;
}

// Declared here because Main calls it before its definition. The unnamed namespace opened again
// further down is the same one, so both refer to one function.
int Dispatch(const std::vector<std::string>& args);
}  // namespace

namespace {
// The one stored copy of the command line. As a static inside a function it is built on first use,
// so CommandLine gives an empty list, not an invalid one, if called before Main.
std::vector<std::string>& Words() {
  static std::vector<std::string> words;
  return words;
}
}  // namespace

const std::vector<std::string>& CommandLine() { return Words(); }

// `argc` must be at least 1, because the words are taken from `argv + 1` onwards.
int Main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  // Stored before Dispatch, so code running under it can already call CommandLine.
  Words() = args;
  // Anything that escapes a run (a configuration asset that fails when first read, say) ends it with
  // its message and exit code 1, never an abort; a player in a window reads it in a box.
  try {
    return Dispatch(args);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tidemerge: %s\n", e.what());
    auto has = [&](const char* word) { return std::find(args.begin(), args.end(), word) != args.end(); };
    bool tool = !args.empty() && (args[0] == "prefs" || args[0] == "profile" || args[0] == "battle" || args[0] == "autoplay" || args[0] == "balance");
    // A scripted window is a test or a tour: nobody is there to close a box.
    bool windowed = !tool && !has("--headless") && !has("--script");
    // Stopping the engine may throw as well. The inner handler keeps that from escaping, so the
    // first error still decides the message in the box and the exit code. The check is needed
    // because the failure may have come before the engine was started.
    try {
      if (engine::Engine::IsInitialised()) engine::Engine::Shutdown();
    } catch (const std::exception& again) {
      std::fprintf(stderr, "tidemerge: while stopping: %s\n", again.what());
    }
    if (windowed) ShowErrorBox("Tidemerge cannot go on", e.what());
    return 1;
  }
}

namespace {
// A tool is recognised only as the first word; its command gets everything after it and does its
// own parsing, --help included.
int Dispatch(const std::vector<std::string>& args) {
  // Tools take the rest of the line as their own words.
  if (!args.empty()) {
    std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "prefs") return RunPrefsCommand(rest);
    if (args[0] == "profile") return RunProfileCommand(rest);
    if (args[0] == "battle") return RunBattleCommand(rest);
    if (args[0] == "autoplay") return RunAutoplayCommand(rest);
    if (args[0] == "balance") return RunBalanceCommand(rest);
    if (args[0] == "analytics") return RunAnalyticsCommand(rest);
  }
  // The whole line is searched before the options are parsed, so --help or --version works next to
  // an option that would be rejected. The first of the two on the line wins.
  for (auto& a : args) {
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (a == "--version") {
      std::printf("tidemerge %s\n", TIDEMERGE_VERSION);
      return 0;
    }
  }
  Options o;
  std::string error;
  if (!ParseOptions(args, o, error)) {
    std::fprintf(stderr, "tidemerge: %s\n(try tidemerge --help)\n", error.c_str());
    return 2;
  }
  // Words the option parser left over are an error. Only the first is named in the message.
  if (!o.rest.empty()) {
    const std::string& word = o.rest[0];
    std::fprintf(stderr, "tidemerge: unknown command or option '%s'\n(try tidemerge --help)\n", word.c_str());
    return 2;
  }
  return o.headless ? RunHeadless(o) : RunWindow(o);
}
}  // namespace

}  // namespace app
