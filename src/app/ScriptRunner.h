#pragma once
// Drives the real game with scripted input, one step a line:
//   frames N | wait SECONDS | tap NAME | tap-at X Y | expect-active NAME | expect-inactive NAME
//   expect-text NAME TEXT | key NAME (escape, back, f11, f12) | dump-tree | screenshot FILE | quit
//   watch-ad | close-ad   wait (up to 10 s) for the full-screen ad, then play it to its end / close it now
//   wait-for NAME [SECONDS]   wait (default up to 30 s) until an object of that name is active; fails after
//   tap-if NAME               tap it when it is on screen, else go on (a banner that may or may not have opened)
// Lines starting with # and blank lines are skipped. A failed expectation stops the script with code 1.
#include <functional>
#include <string>
#include <vector>

namespace app {

class ScriptRunner {
 public:
  using ScreenshotFn = std::function<bool(const std::string& path)>;

  // False, with the error, for a file that cannot be read (a folder, say) or a step whose numbers are
  // wrong ("wait abc", "frames -5"); such a script runs none of its steps.
  bool LoadFile(const std::string& path, std::string& error);
  bool LoadText(const std::string& text);
  const std::string& LoadError() const { return loadError_; }
  // Saving screenshots needs a window; headless runs leave this empty.
  void SetScreenshot(ScreenshotFn fn) { screenshot_ = std::move(fn); }

  // Runs the commands that are due before the next frame. Returns false once the script has ended.
  bool Tick();
  bool Finished() const { return finished_; }
  int ExitCode() const { return exitCode_; }

 private:
  struct Line {
    int number;
    std::string command;
    std::string rest;
  };
  bool Execute(const Line& line);  // false: wait before the next line
  void Fail(const Line& line, const std::string& message);

  std::vector<Line> lines_;
  size_t next_ = 0;
  static constexpr double kAdWaitSeconds = 10;
  const Line* adStep_ = nullptr;  // a watch-ad or close-ad waiting for its ad
  static constexpr double kWaitForSeconds = 30;
  const Line* waitFor_ = nullptr;  // a wait-for still waiting
  std::string waitForName_;
  double waitForDeadline_ = 0;
  double adDeadline_ = 0;
  static constexpr double kLoadWaitSeconds = 10;
  const Line* loadStep_ = nullptr;  // a wait-loaded waiting for a scene change to end
  double loadDeadline_ = 0;
  bool loadSeen_ = false;
  long framesToWait_ = 0;
  double waitUntil_ = -1;
  bool finished_ = false;
  int exitCode_ = 0;
  std::string loadError_;
  ScreenshotFn screenshot_;
};

// Helpers shared with tests: the screen point of an object's centre and the text shown on or under it.
bool ScreenPointOf(const std::string& name, float& x, float& y);
bool TextShownBy(const std::string& name, std::string& text);
std::string DumpTree();

}  // namespace app
