#include "app/ScriptRunner.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/SceneQuery.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <typeinfo>

namespace app {
namespace {
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

std::string TypeName(const engine::Component& c) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> d(abi::__cxa_demangle(typeid(c).name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && d ? d.get() : typeid(c).name();
  for (const char* prefix : {"engine::", "game::", "content::"}) {
    if (name.rfind(prefix, 0) == 0) name = name.substr(std::string(prefix).size());
  }
  return name;
}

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

bool ScriptRunner::LoadFile(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) {
    error = "cannot read script " + path;
    return false;
  }
  std::ostringstream ss;
  ss << in.rdbuf();
  LoadText(ss.str());
  return true;
}

void ScriptRunner::LoadText(const std::string& text) {
  lines_.clear();
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    std::string line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    size_t space = line.find_first_of(" \t");
    std::string cmd = line.substr(0, space);
    std::string rest = space == std::string::npos ? "" : Trim(line.substr(space));
    lines_.push_back({number, cmd, rest});
  }
  next_ = 0;
  finished_ = lines_.empty();
}

void ScriptRunner::Fail(const Line& line, const std::string& message) {
  std::fprintf(stderr, "script line %d: %s\n", line.number, message.c_str());
  exitCode_ = 1;
  finished_ = true;
}

bool ScriptRunner::Tick() {
  if (finished_) return false;
  if (framesToWait_ > 0) {
    --framesToWait_;
    if (framesToWait_ > 0) return true;
  }
  if (waitUntil_ >= 0) {
    if (engine::Time::unscaledTime() + 1e-9 < waitUntil_) return true;
    waitUntil_ = -1;
  }
  while (next_ < lines_.size() && !finished_) {
    const Line& line = lines_[next_++];
    if (!Execute(line)) return !finished_;
  }
  if (next_ >= lines_.size()) finished_ = true;
  return !finished_;
}

bool ScriptRunner::Execute(const Line& line) {
  const std::string& c = line.command;
  const std::string& arg = line.rest;
  if (c == "frames") {
    long n = std::strtol(arg.c_str(), nullptr, 10);
    if (n <= 0) {
      Fail(line, "frames needs a positive count");
      return false;
    }
    framesToWait_ = n;
    return false;
  }
  if (c == "wait") {
    double s = std::strtod(arg.c_str(), nullptr);
    waitUntil_ = engine::Time::unscaledTime() + s;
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
    if (active != want) {
      Fail(line, "expected '" + arg + "' to be " + (want ? "active" : "inactive") + ", but it is " +
                     (active ? "active" : (engine::World::Get().FindByName(arg, true) ? "inactive" : "missing")));
    }
    return true;
  }
  if (c == "expect-text") {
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
  if (c == "dump-tree") {
    std::fputs(DumpTree().c_str(), stdout);
    std::fflush(stdout);
    return true;
  }
  if (c == "screenshot") {
    if (!screenshot_) {
      engine::Log::Warningf("script line {}: screenshot needs a window; skipped in a headless run", line.number);
    } else if (!screenshot_(arg)) {
      Fail(line, "could not save screenshot " + arg);
    }
    return true;
  }
  if (c == "quit") {
    finished_ = true;
    return false;
  }
  Fail(line, "unknown command '" + c + "'");
  return false;
}

}  // namespace app
