/*
 * Plays a text script against the running game, one step per line. LoadText cuts the text into
 * lines and checks their numbers, and each call of Tick then first serves the wait that is pending
 * and after it runs steps until one needs frames to pass. Execute does a single step, and for a
 * waiting step it only records what to wait for, which Tick looks at on later calls. A failure or
 * `quit` sets `finished_`, after which Tick returns false. Times are unscaled, so a changed time
 * scale does not stretch the waits.
 */
#include "app/ScriptRunner.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/SceneQuery.h"
#include "game/flow/BettwenLoading.h"
#include "platform/ads/LocalAdServer.h"

#include <cxxabi.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace app {
namespace {
// The carriage return is stripped too, so scripts with Windows line endings read the same.
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string TypeName(const engine::Component& c) {
  int status = 0;
  // __cxa_demangle returns memory from malloc, hence std::free as the deleter. When it fails, the
  // raw type name is used instead.
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : typeid(c).name();
  for (const char* prefix : {"engine::", "game::", "content::"}) {
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  }
  return name;
}

// Walks depth first with two spaces per level, so a grandchild of a root is indented by four. A
// destroyed object is left out together with everything below it.
void Dump(engine::GameObject* g, int depth, std::ostringstream& out) {
  if (g->IsDestroyed()) return;
  out << std::string(static_cast<size_t>(depth) * 2, ' ') << g->name();
  if (!g->activeSelf()) out << " [inactive]";
  out << " (";
  bool first = true;
  for (const auto& c : g->components()) {
    if (c->IsDestroyed()) continue;
    out << (first ? "" : ", ") << TypeName(*c);
    first = false;
  }
  out << ")\n";
  for (engine::Transform* child : g->transform()->children()) Dump(child->gameObject(), depth + 1, out);
}
}  // namespace

bool ScreenPointOf(const std::string& name, float& x, float& y) {
  engine::Vec2 p;
  if (!engine::SceneQuery::ScreenPointOf(name, p)) return false;
  x = p.x;
  y = p.y;
  return true;
}

bool TextShownBy(const std::string& name, std::string& text) { return engine::SceneQuery::TextShownBy(name, text); }

std::string DumpTree() {
  std::ostringstream out;
  std::vector<engine::GameObject*> roots;
  engine::World::Get().CollectRoots(roots);
  for (engine::GameObject* r : roots) Dump(r, 0, out);
  return out.str();
}

namespace {
// The whole word as a finite number; false for anything else ("abc", "nan", "inf", "5x").
bool ParseSeconds(const std::string& word, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  // from_chars accepts "inf" and "nan", and a wait until infinity would never end, so only finite
  // values pass. The tap-at coordinates are checked here as well.
  if (word.empty() || ec != std::errc() || end != word.data() + word.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

bool ParseCount(const std::string& word, long& out) {
  long v = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
  if (word.empty() || ec != std::errc() || end != word.data() + word.size()) return false;
  out = v;
  return true;
}

// The keys a script can press, by name ("back" is Android's back key, which Escape stands for).
bool KeyCode(const std::string& name, int& out) {
  if (name == "escape" || name == "back") {
    out = engine::Input::KeyEscape;
  } else if (name == "f11") {
    out = engine::Input::KeyF11;
  } else if (name == "f12") {
    out = engine::Input::KeyF12;
  } else {
    return false;
  }
  return true;
}

// What is wrong with a step's numbers, checked when the script is read; empty when nothing is.
std::string CheckNumbers(const std::string& command, const std::string& rest) {
  // Only commands with numbers or key names are checked. A misspelled command passes and fails
  // when its turn comes, after the steps before it have run.
  if (command == "frames") {
    long n = 0;
    if (!ParseCount(rest, n) || n <= 0) return "frames needs a positive whole number of frames, not '" + rest + "'";
  } else if (command == "wait") {
    double s = 0;
    if (!ParseSeconds(rest, s) || s < 0) return "wait needs a number of seconds of 0 or more, not '" + rest + "'";
  } else if (command == "key") {
    int code = 0;
    if (!KeyCode(rest, code)) return "key needs one of escape, back, f11, f12, not '" + rest + "'";
  } else if (command == "wait-for") {
    std::istringstream words(rest);
    std::string name, seconds, more;
    double v = 0;
    words >> name >> seconds >> more;
    // The seconds may be left out, but a third word is refused: "Shop 5" passes and "Shop 5 s"
    // does not.
    if (name.empty() || (!seconds.empty() && (!ParseSeconds(seconds, v) || v <= 0)) || !more.empty())
      return "wait-for needs NAME and at most a number of seconds above 0, not '" + rest + "'";
  } else if (command == "tap-at") {
    std::istringstream words(rest);
    std::string x, y, more;
    double v = 0;
    words >> x >> y >> more;
    // A missing Y arrives as an empty word, which ParseSeconds refuses.
    if (!ParseSeconds(x, v) || !ParseSeconds(y, v) || !more.empty()) return "tap-at needs X Y, not '" + rest + "'";
  }
  return {};
}
}  // namespace

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
  std::error_code ec;
  // Opening a folder as a stream can succeed on some systems and yield nothing, which would look
  // like an empty script.
  if (std::filesystem::is_directory(path, ec)) {
    error = "cannot read script " + path + ": it is a folder";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    error = "cannot read script " + path;
    return false;
  }
  if (!LoadText(ss.str())) {
    error = path + ": " + loadError_;
    return false;
  }
  return true;
}

bool ScriptRunner::LoadText(const std::string& text) {
  lines_.clear();
  loadError_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    // Without a blank, `space` is npos and substr takes the whole line as the command. "tap
    // playButton" gives "tap" and "playButton".
    std::string cmd = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    // Only the first problem is kept for the message.
    if (std::string problem = CheckNumbers(cmd, rest); !problem.empty() && loadError_.empty()) {
      loadError_ = "script line " + std::to_string(number) + ": " + problem;
    }
    lines_.push_back({number, cmd, rest});
  }
  next_ = 0;
  exitCode_ = 0;
  finished_ = lines_.empty();
  // A script with a bad step runs none of its steps: it fails at once.
  if (!loadError_.empty()) {
    exitCode_ = 1;
    finished_ = true;
    return false;
  }
  return true;
}

// Marks the script as finished but does not unwind: the loop in Tick tests `finished_`, so a step
// may still return true after failing.
void ScriptRunner::Fail(const Line& line, const std::string& message) {
  std::fprintf(stderr, "script line %d: %s\n", line.number, message.c_str());
  exitCode_ = 1;
  finished_ = true;
}

bool ScriptRunner::Tick() {
  if (finished_) return false;
  // `frames 3` run in tick 10 counts down to 2 in tick 11 and to 1 in tick 12, and the next step
  // runs in tick 13.
  if (framesToWait_ > 0) {
    --framesToWait_;
    if (framesToWait_ > 0) return true;
  }
  if (waitUntil_ >= 0) {
    // The small tolerance absorbs rounding in the summed frame times, which could otherwise make a
    // wait last one frame too long.
    if (engine::Time::unscaledTime() + 1e-9 < waitUntil_) return true;
    waitUntil_ = -1;
  }
  if (waitFor_) {
    // The object is looked for before the deadline is tested, so one that appears in the last
    // moment still counts. Once it is found, the next steps run in this same tick.
    if (!engine::World::Get().FindByName(waitForName_)) {
      if (engine::Time::unscaledTime() < waitForDeadline_) return true;
      // The reference is to the element in `lines_`, so it stays good after the pointer is
      // cleared.
      const Line& line = *waitFor_;
      waitFor_ = nullptr;
      Fail(line, "wait-for: nothing named '" + waitForName_ + "' became active in time");
      return false;
    }
    waitFor_ = nullptr;
  }
  if (adStep_) {
    platform::LocalAdServer& ads = platform::LocalAdServer::Get();
    // The deadline covers only the wait for the ad to come on screen; once it shows, the step acts
    // in the same tick.
    if (!ads.IsFullScreenShowing()) {
      if (engine::Time::unscaledTime() < adDeadline_) return true;
      const Line& line = *adStep_;
      adStep_ = nullptr;
      Fail(line, line.command + ": no full-screen ad came on screen within " + std::to_string(static_cast<int>(kAdWaitSeconds)) + " s");
      return false;
    }
    bool watch = adStep_->command == "watch-ad";
    adStep_ = nullptr;
    if (watch) {
      ads.WatchFullScreenAd();
    } else {
      ads.CloseFullScreenAd();
    }
    framesToWait_ = 2;  // the close is reported, then the completion runs
    return true;
  }
  if (loadStep_) {
    // Waits in two stages: first for a transition to begin, then for it to end. `loadSeen_` tells
    // "not begun yet" from "already over"; without it the step would pass at once when the change
    // starts a few frames after the tap.
    const bool moving = game::BettwenLoading::HasInstance() && game::BettwenLoading::Instance()->IsTransitioning();
    if (moving) {
      loadSeen_ = true;
      return true;
    }
    if (!loadSeen_) {
      // Only a missing start runs into the deadline; a transition under way is waited for without
      // limit.
      if (engine::Time::unscaledTime() < loadDeadline_) return true;
      const Line& line = *loadStep_;
      loadStep_ = nullptr;
      Fail(line, "wait-loaded: no scene change started within " + std::to_string(static_cast<int>(kLoadWaitSeconds)) + " s");
      return false;
    }
    loadStep_ = nullptr;
  }
  while (next_ < lines_.size() && !finished_) {
    // `next_` moves on before the step runs, so a waiting step is not run again when its wait is
    // over.
    const Line& line = lines_[next_++];
    // False from Execute ends this tick, but the script goes on unless the step finished it. A
    // wait on the last line is therefore still served before the script ends.
    if (!Execute(line)) return !finished_;
  }
  if (next_ >= lines_.size()) finished_ = true;
  return !finished_;
}

// Returns true when the next step may run in the same frame, and false when frames must pass first
// or the script has ended.
bool ScriptRunner::Execute(const Line& line) {
  const std::string& c = line.command;
  const std::string& arg = line.rest;
  // The numbers were checked when the script was read.
  if (c == "frames") {
    long n = 0;
    ParseCount(arg, n);
    framesToWait_ = n;
    return false;
  }
  if (c == "wait") {
    double s = 0;
    ParseSeconds(arg, s);
    waitUntil_ = engine::Time::unscaledTime() + s;
    return false;
  }
  if (c == "wait-for") {
    std::istringstream words(arg);
    std::string seconds;
    // The name is one word here because the seconds may follow it. The tap and expect-active steps
    // take the whole rest of the line, so their names may contain blanks.
    words >> waitForName_ >> seconds;
    double s = kWaitForSeconds;
    if (!seconds.empty()) ParseSeconds(seconds, s);
    // Points into `lines_`, which must therefore stay unchanged while the wait is pending.
    waitFor_ = &line;
    waitForDeadline_ = engine::Time::unscaledTime() + s;
    return false;
  }
  if (c == "tap-if") {
    float x = 0, y = 0;
    if (!ScreenPointOf(arg, x, y)) return true;  // not there: nothing to tap
    engine::Input::QueueTap({x, y});
    framesToWait_ = 2;
    return false;
  }
  if (c == "tap" || c == "tap-at") {
    float x = 0, y = 0;
    if (c == "tap") {
      if (!ScreenPointOf(arg, x, y)) {
        Fail(line, "tap: no active object named '" + arg + "' on screen");
        return false;
      }
    } else if (std::sscanf(arg.c_str(), "%f %f", &x, &y) != 2) {
      Fail(line, "tap-at needs X Y");
      return false;
    }
    engine::Input::QueueTap({x, y});
    framesToWait_ = 2;  // pressed next frame, released the one after
    return false;
  }
  if (c == "expect-active" || c == "expect-inactive") {
    bool active = engine::World::Get().FindByName(arg) != nullptr;
    bool want = c == "expect-active";
    // An object that does not exist counts as not active, so it satisfies expect-inactive. The
    // second lookup, which includes inactive objects, serves only to word the message.
    if (active != want) {
      Fail(line, "expected '" + arg + "' to be " + (want ? "active" : "inactive") + ", but it is " +
                     (active ? "active" : (engine::World::Get().FindByName(arg, true) ? "inactive" : "missing")));
    }
    return true;
  }
  if (c == "expect-text") {
    // The first word is the name and the rest is the text: "playLabel Taps: 1" expects "Taps: 1".
    // The comparison is exact, and with no text given the object must show an empty one.
    size_t space = arg.find_first_of(" \t");
    std::string name = arg.substr(0, space);
    std::string want = space == std::string::npos ? "" : Trim(arg.substr(space));
    std::string shown;
    if (!TextShownBy(name, shown)) {
      Fail(line, "expected '" + name + "' to show \"" + want + "\", but it shows no text");
    } else if (shown != want) {
      Fail(line, "expected '" + name + "' to show \"" + want + "\", but it shows \"" + shown + "\"");
    }
    return true;
  }
  if (c == "key") {
    int code = 0;
    KeyCode(arg, code);
    engine::Input::PushKey(code);
    framesToWait_ = 1;  // seen by the next frame
    return false;
  }
  if (c == "dump-tree") {
    std::fputs(DumpTree().c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  if (c == "screenshot") {
    // Without a window the step is skipped with a warning and is no failure, so one script can
    // serve both kinds of run.
    if (!screenshot_) {
      engine::Log::Warningf("script line {}: screenshot needs a window; skipped in a headless run", line.number);
    } else if (!screenshot_(arg)) {
      Fail(line, "could not save screenshot " + arg);
    }
    return true;
  }
  if (c == "watch-ad" || c == "close-ad") {
    adStep_ = &line;
    // Only the deadline is set here; Tick looks for the ad from its next call on.
    adDeadline_ = engine::Time::unscaledTime() + kAdWaitSeconds;
    return false;
  }
  if (c == "wait-loaded") {
    loadStep_ = &line;
    loadDeadline_ = engine::Time::unscaledTime() + kLoadWaitSeconds;
    // Reset for each wait, or a transition seen by an earlier wait-loaded would let this one pass
    // at once.
    loadSeen_ = false;
    return false;
  }
  if (c == "quit") {
    // The exit code is left as it is, so a script that quits without a failure ends with 0.
    finished_ = true;
    return false;
  }
  Fail(line, "unknown command '" + c + "'");
  return false;
}

}  // namespace app
