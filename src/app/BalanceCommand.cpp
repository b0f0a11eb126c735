/*
 * Measures how often each level in a range is won, by running the program's own battle command
 * many times in child processes. RunBalanceCommand parses the words, settles the rosters
 * (RunQuietly plays the autoplay runs when those are wanted), then queues one Job per level and
 * seed. RunJobs turns the queue into Results by reading one JSON line from each child, Summarise
 * folds these into a row per level, and BalanceCsv and BalanceSvg write the rows out. The rosters
 * must be on disk before the battles start, and the temporary folder must outlive all the
 * children. Progress and errors go to stderr, so stdout carries only the table.
 */
#include "app/BalanceCommand.h"

#include "app/CommandWords.h"
#include "engine/Json.h"
#include "game/content/BattleScene.h"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <thread>

// POSIX leaves this declaration to the program; Spawn hands it on so that children run with the
// same environment as this process.
extern char** environ;

namespace app {
namespace {
// Goes to stdout for --help and to stderr after a bad word. The defaults named here (levels 1-40,
// 30 seeds) are set separately at the top of RunBalanceCommand, so change both together.
constexpr const char* kUsage =
    "usage: tidemerge balance [--levels A-B] [--seeds N] [--jobs N] [--roster autoplay|common|FILE]\n"
    "                         [--players N] [--skills none|auto] [--csv F] [--svg F]\n"
    "  fights every level N times (seeds 1..N, default 30; levels default 1-40) in worker processes, as\n"
    "  many at once as --jobs (default: every core), and reports per level the win rate, the mean and\n"
    "  90th-percentile battle length, the timeouts and the mean enemy and hero power. Rosters: common\n"
    "  (as many new Common heroes as the level has slots), autoplay (each level's heroes from autoplay\n"
    "  runs; the default) or a roster file written by tidemerge autoplay --rosters FILE. With autoplay,\n"
    "  --players N (default: as many as --seeds) plays N runs (seeds 1..N) and battle seed k fights with\n"
    "  player k's heroes (counting round), so a level's rate is that of many players, not one player's draws.\n";

// One battle to fight. args is the child's whole command line with the program at args[0]; level
// and seed are repeated beside it for the messages and the Result. retries counts the times its
// child died by a signal and travels with the job when it is queued again.
struct Job {
  int level = 0;
  int seed = 0;
  std::vector<std::string> args;
  int retries = 0;
};

// What one battle printed. result is kept as the child's own word; Summarise counts "win" and
// "timeout" and treats the others as neither. Seconds are the battle's simulated time, not the
// time the worker took.
struct Result {
  int level = 0;
  std::string result;
  double seconds = 0;
  int heroPower = 0, enemyPower = 0;
};

// The path of the running executable, read from Linux's /proc link, so the workers are the same
// build as this process. When the link cannot be read, the bare program name stands in.
std::string Self() {
  std::error_code ec;
  std::filesystem::path p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string("tidemerge") : p.string();
}

// A child running `argv` with its standard output (and, when asked, its errors) on a pipe; -1 when it
// could not start.
pid_t Spawn(const std::vector<std::string>& argv, int& readFd, bool withErrors = false) {
  // fds[0] is the end this process reads, fds[1] the end the child writes. The file actions below
  // run in the child in the order they are added: the write end must be copied onto stdout (and
  // stderr) before both pipe descriptors are closed there.
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  if (withErrors) posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  posix_spawn_file_actions_addclose(&actions, fds[1]);
  // The pointers borrow from argv, which outlives the spawn call, and the list must end with a
  // null pointer. The cast is there because posix_spawn takes pointers to non-const characters.
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = -1;
  // posix_spawn returns an error number rather than -1, so a non-zero result is mapped to the -1
  // that callers test for.
  if (posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  // The parent's copy of the write end has to go, whether or not the child started: while it stays
  // open, read would not report the end of the output after the child exits.
  close(fds[1]);
  if (pid < 0) {
    close(fds[0]);
    return -1;
  }
  // From here the caller owns the descriptor and the child: it must close the one and wait for the
  // other. On failure readFd is left untouched.
  readFd = fds[0];
  return pid;
}

// A child under way: its process, the read end of its pipe, and what it has written so far.
// RunQuietly leaves job empty, since it tracks its commands by index.
struct Worker {
  pid_t pid = -1;
  int fd = -1;
  Job job;
  std::string output;
};

// Runs every job, at most `jobs` at a time; false (with a message) when a worker failed.
bool RunJobs(std::deque<Job> queue, int jobs, std::vector<Result>& results, std::string& error) {
  // Taken now because the queue shrinks as jobs start; the progress line needs the full number.
  const size_t total = queue.size();
  std::vector<Worker> running;
  auto last = std::chrono::steady_clock::now();
  while (!queue.empty() || !running.empty()) {
    // Tops up the free places before waiting, so a worker that ended in the last round is replaced
    // at once. With --jobs 8 and 3 still running, five more start here.
    while (!queue.empty() && static_cast<int>(running.size()) < jobs) {
      Worker w;
      w.job = std::move(queue.front());
      queue.pop_front();
      w.pid = Spawn(w.job.args, w.fd);
      if (w.pid < 0) return error = "cannot start a worker (" + w.job.args[0] + ")", false;
      running.push_back(std::move(w));
    }
    // Rebuilt on each round in the order of running, so fds[i] belongs to running[i] in the loop
    // below.
    std::vector<pollfd> fds;
    for (const Worker& w : running) fds.push_back({w.fd, POLLIN, 0});
    // Sleeps until some child writes or closes its pipe, but for a second at most, so the progress
    // line below still comes while long battles are silent.
    poll(fds.data(), fds.size(), 1000);
    // Goes backwards because finished workers are erased on the way: an erase at i moves only the
    // entries after it, which are already handled, so the lower indexes still match fds.
    for (size_t i = running.size(); i-- > 0;) {
      Worker& w = running[i];
      // A hang-up counts as ready too: a child that ends without writing more raises it alone, and
      // the read below then returns 0.
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      char buffer[4096];
      ssize_t n = read(w.fd, buffer, sizeof buffer);
      // One chunk per round is enough, since what remains makes the next poll return at once. Zero
      // or an error falls through to the end of the worker.
      if (n > 0) {
        w.output.append(buffer, static_cast<size_t>(n));
        continue;
      }
      close(w.fd);
      int status = 0;
      // Waiting comes after the output has ended. The other way round, a child blocked on a full
      // pipe would never exit and this call would not return. It also reaps the child, so no
      // zombie stays behind.
      waitpid(w.pid, &status, 0);
      const bool crashed = !WIFEXITED(status);
      // The counter rises only for a death by signal. The first one finds 0 and goes back to the
      // queue; the second finds 1 and drops through to the error below. A plain non-zero exit code
      // is not tried again.
      if (crashed && w.job.retries++ == 0) {
        // A battle that died is fought once more, in a fresh folder; the run says so.
        std::fprintf(stderr, "tidemerge balance: the battle of level %d with seed %d died (signal %d); fought again: %s\n",
                     w.job.level, w.job.seed, WTERMSIG(status), fmt::format("{}", fmt::join(w.job.args, " ")).c_str());
        // The folder is the word after --data-dir, so .../b17 becomes .../b17-again: the second
        // try does not meet what the first left there, and the folder still lies inside the work
        // folder that is removed at the end.
        if (auto at = std::find(w.job.args.begin(), w.job.args.end(), "--data-dir"); at != w.job.args.end()) *(at + 1) += "-again";
        // Put at the front, the job is the next to start. Its new Worker begins with empty output,
        // so nothing the dead child printed is mixed in.
        queue.push_front(std::move(w.job));
        running.erase(running.begin() + static_cast<long>(i));
        continue;
      }
      if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return error = fmt::format("the battle of level {} with seed {} failed ({} {}): {}", w.job.level, w.job.seed,
                                   WIFEXITED(status) ? "exit code" : "signal", WIFEXITED(status) ? WEXITSTATUS(status) : WTERMSIG(status),
                                   fmt::join(w.job.args, " ")),
               false;
      try {
        // Only the first line is parsed; with no newline, find gives npos and substr takes the
        // whole text. The result and the seconds are required, and at() throws without them; the
        // two powers fall back to 0.
        engine::Json j = engine::Json::parse(w.output.substr(0, w.output.find('\n')));
        results.push_back({w.job.level, j.at("result").get<std::string>(), j.at("sim_seconds").get<double>(),
                           j.value("hero_power", 0), j.value("enemy_power", 0)});
      } catch (const std::exception& e) {
        return error = fmt::format("the battle of level {} with seed {} printed no result ({})", w.job.level, w.job.seed, e.what()), false;
      }
      running.erase(running.begin() + static_cast<long>(i));
    }
    auto now = std::chrono::steady_clock::now();
    if (now - last > std::chrono::seconds(2)) {
      last = now;
      std::fprintf(stderr, "tidemerge balance: %zu of %zu battles\n", results.size(), total);
    }
  }
  return true;
}

struct Finished {
  int code = -1;        // -1: it could not start or died by a signal
  std::string reason;   // its last line that names the command, when it failed
};

// Runs every command, at most `jobs` at a time, its output and errors read; how each ended, in order.
std::vector<Finished> RunQuietly(const std::vector<std::vector<std::string>>& commands, int jobs, const std::string& prefix) {
  // One entry per command, starting at code -1 with no reason, which is what a command that cannot
  // start keeps. The index stored beside each Worker puts its end in the right entry, whatever
  // order the children finish in.
  std::vector<Finished> ends(commands.size());
  std::vector<std::pair<size_t, Worker>> running;
  size_t next = 0;
  while (next < commands.size() || !running.empty()) {
    while (next < commands.size() && static_cast<int>(running.size()) < jobs) {
      Worker w;
      w.pid = Spawn(commands[next], w.fd, true);
      if (w.pid >= 0) running.emplace_back(next, w);
      // Advances even when the spawn failed, so a command that cannot start is passed over instead
      // of being tried forever.
      ++next;
    }
    // Reached when none of the remaining commands could start; there is nothing to poll, and the
    // outer condition then ends the loop.
    if (running.empty()) continue;
    std::vector<pollfd> fds;
    for (const auto& [index, w] : running) fds.push_back({w.fd, POLLIN, 0});
    poll(fds.data(), fds.size(), 1000);
    for (size_t i = running.size(); i-- > 0;) {
      if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      auto& [index, w] = running[i];
      char buffer[4096];
      if (ssize_t n = read(w.fd, buffer, sizeof buffer); n > 0) {
        // Only the lines that explain an end are kept; the rest (a JSON line a battle) is dropped.
        w.output.append(buffer, static_cast<size_t>(n));
        // Eats the complete lines and leaves a half-read one for the next chunk. A later match
        // overwrites an earlier one: with the prefix "tidemerge autoplay: ", the line "tidemerge
        // autoplay: stuck" leaves the reason "stuck".
        for (size_t end; (end = w.output.find('\n')) != std::string::npos; w.output.erase(0, end + 1))
          if (w.output.compare(0, prefix.size(), prefix) == 0) ends[index].reason = w.output.substr(prefix.size(), end - prefix.size());
        continue;
      }
      close(w.fd);
      int status = 0;
      waitpid(w.pid, &status, 0);
      ends[index].code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      running.erase(running.begin() + static_cast<long>(i));
    }
  }
  return ends;
}

std::vector<BalanceRow> Summarise(const std::vector<Result>& results) {
  // Results arrive in the order battles finish; the ordered map brings the rows out by rising
  // level. It holds pointers into results, which must not change meanwhile. A level is present
  // only with at least one result, so the divisions below have no zero.
  std::map<int, std::vector<const Result*>> byLevel;
  for (const Result& r : results) byLevel[r.level].push_back(&r);
  std::vector<BalanceRow> rows;
  for (auto& [level, list] : byLevel) {
    BalanceRow row;
    row.level = level;
    std::vector<double> seconds;
    for (const Result* r : list) {
      ++row.battles;
      row.wins += r->result == "win";
      row.timeouts += r->result == "timeout";
      seconds.push_back(r->seconds);
      row.meanSeconds += r->seconds;
      row.enemyPower += r->enemyPower;
      row.heroPower += r->heroPower;
    }
    row.meanSeconds /= row.battles;
    row.enemyPower /= row.battles;
    row.heroPower /= row.battles;
    std::sort(seconds.begin(), seconds.end());
    // Nearest-rank percentile on the sorted lengths: 30 battles give ceil(27) - 1 = 26, the 27th
    // shortest; 5 battles give ceil(4.5) - 1 = 4, the longest.
    row.p90Seconds = seconds[std::min(seconds.size() - 1, static_cast<size_t>(std::ceil(0.9 * seconds.size())) - 1)];
    rows.push_back(row);
  }
  return rows;
}

// Reads "7" as 7 to 7 and "1-40" as 1 to 40. An empty side, as in "-5", makes stoi throw and
// yields false, as does a range that runs backwards or leaves 1 to 1000. The outputs may already
// be changed when it returns false.
bool ParseLevels(const std::string& v, int& first, int& last) {
  auto dash = v.find('-');
  try {
    size_t used = 0;
    first = std::stoi(v.substr(0, dash), &used);
    last = dash == std::string::npos ? first : std::stoi(v.substr(dash + 1));
  } catch (...) {
    return false;
  }
  return first >= 1 && last >= first && last <= 1000;
}
}  // namespace

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
  // The column names must stay in the order of the values formatted below.
  std::string s = "level,battles,win_rate,timeouts,mean_seconds,p90_seconds,mean_enemy_power,mean_hero_power\n";
  for (const BalanceRow& r : rows)
    s += fmt::format("{},{},{:.3f},{},{:.2f},{:.2f},{:.0f},{:.0f}\n", r.level, r.battles, r.WinRate(), r.timeouts,
                     r.meanSeconds, r.p90Seconds, r.enemyPower, r.heroPower);
  return s;
}

std::string BalanceSvg(const std::vector<BalanceRow>& rows, const std::string& title) {
  // At least 1, so an empty table still gives a drawing and the bar width is not divided by zero.
  const int n = std::max<int>(1, static_cast<int>(rows.size()));
  // Bars share 760 units but stay between 8 and 60 wide: 40 levels get 19 each, 5 levels get 60,
  // and 200 levels get 8, which makes the picture wider instead.
  const double left = 70, right = 70, top = 60, height = 320, bar = std::max(8.0, std::min(60.0, 760.0 / n));
  const double width = left + right + bar * n;
  // Top of the right-hand seconds scale: the largest 90th percentile, at least 10, rounded up to a
  // full ten, so 43.2 becomes 50.
  double longest = 10;
  for (const BalanceRow& r : rows) longest = std::max(longest, r.p90Seconds);
  longest = std::ceil(longest / 10) * 10;
  // SVG's y grows downwards, so a rate of 1 lands at top (60) and a rate of 0 at the foot of the
  // chart (380).
  auto y = [&](double rate) { return top + height * (1 - rate); };
  std::string s = fmt::format(
      R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0:.0f}" height="{1:.0f}" viewBox="0 0 {0:.0f} {1:.0f}" font-family="DejaVu Sans, sans-serif">)"
      "\n<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      "<text x=\"{2:.0f}\" y=\"30\" font-size=\"18\" font-weight=\"bold\" fill=\"#1d3557\">{3}</text>\n",
      width, top + height + 70, left, title);
  // The grid.
  for (int p = 0; p <= 100; p += 25)
    s += fmt::format("<line x1=\"{0:.0f}\" x2=\"{1:.0f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"#e3e8ef\"/>"
                     "<text x=\"{3:.0f}\" y=\"{4:.1f}\" font-size=\"12\" text-anchor=\"end\" fill=\"#51657d\">{5} %</text>\n",
                     left, width - right, y(p / 100.0), left - 8, y(p / 100.0) + 4, p);
  // Collects the points of the mean-length curve while the bars are made; it is written after the
  // loop because SVG paints later elements over earlier ones.
  std::string line;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const BalanceRow& r = rows[static_cast<size_t>(i)];
    const double x = left + bar * i;
    const double rate = r.WinRate();
    const char* fill = rate >= 0.9 ? "#2a9d8f" : rate >= 0.5 ? "#f4a261" : "#e63946";
    s += fmt::format("<rect x=\"{:.1f}\" y=\"{:.1f}\" width=\"{:.1f}\" height=\"{:.1f}\" fill=\"{}\"><title>level {}: {:.0f} % won, {:.1f} s mean, {:.1f} s p90, {} timeouts</title></rect>\n",
                     x + 1, y(rate), bar - 2, height * rate, fill, r.level, rate * 100, r.meanSeconds, r.p90Seconds, r.timeouts);
    if (r.timeouts > 0)
      s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"11\" text-anchor=\"middle\" fill=\"#e63946\">T</text>\n",
                       x + bar / 2, top - 4);
    // Up to 20 levels all get a number; beyond that only the first bar and the multiples of five,
    // so the labels do not run into each other.
    if (n <= 20 || r.level % 5 == 0 || i == 0)
      s += fmt::format("<text x=\"{:.1f}\" y=\"{:.1f}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#1d3557\">{}</text>\n",
                       x + bar / 2, top + height + 18, r.level);
    // Uses the seconds scale, not y(): a mean of 25 s with a top of 50 lands at half height, 60 +
    // 320 * 0.5 = 220.
    line += fmt::format("{}{:.1f},{:.1f}", line.empty() ? "" : " ", x + bar / 2, top + height * (1 - r.meanSeconds / longest));
  }
  // The lines that matter, over the bars.
  for (auto [rate, colour, label] : {std::tuple{0.9, "#1b5e57", "90 %"}, std::tuple{0.5, "#e63946", "50 %"}})
    s += fmt::format("<line x1=\"{0:.0f}\" x2=\"{1:.0f}\" y1=\"{2:.1f}\" y2=\"{2:.1f}\" stroke=\"{3}\" stroke-dasharray=\"6 4\" stroke-width=\"1.5\"/>\n",
                     left, width - right, y(rate), colour);
  s += fmt::format("<polyline points=\"{}\" fill=\"none\" stroke=\"#1d3557\" stroke-width=\"2\"/>\n", line);
  // Labels the right scale at its foot, middle and top: 0, 25 and 50 s when longest is 50.
  for (int k = 0; k <= 2; ++k)
    s += fmt::format("<text x=\"{:.0f}\" y=\"{:.1f}\" font-size=\"12\" fill=\"#1d3557\">{:.0f} s</text>\n", width - right + 8,
                     top + height * (1 - k / 2.0) + 4, longest * k / 2);
  s += fmt::format("<text x=\"{:.0f}\" y=\"{:.0f}\" font-size=\"13\" text-anchor=\"middle\" fill=\"#51657d\">level</text>\n",
                   left + bar * n / 2, top + height + 38);
  s += fmt::format(
      "<g font-size=\"12\" fill=\"#51657d\"><rect x=\"{0:.0f}\" y=\"{1:.0f}\" width=\"12\" height=\"12\" fill=\"#2a9d8f\"/><text x=\"{2:.0f}\" y=\"{3:.0f}\">won 90 %+</text>"
      "<rect x=\"{4:.0f}\" y=\"{1:.0f}\" width=\"12\" height=\"12\" fill=\"#f4a261\"/><text x=\"{5:.0f}\" y=\"{3:.0f}\">50-90 %</text>"
      "<rect x=\"{6:.0f}\" y=\"{1:.0f}\" width=\"12\" height=\"12\" fill=\"#e63946\"/><text x=\"{7:.0f}\" y=\"{3:.0f}\">below half</text>"
      "<line x1=\"{8:.0f}\" x2=\"{9:.0f}\" y1=\"{10:.0f}\" y2=\"{10:.0f}\" stroke=\"#1d3557\" stroke-width=\"2\"/><text x=\"{11:.0f}\" y=\"{3:.0f}\">mean battle seconds (right scale)</text></g>\n",
      left, top + height + 50, left + 16, top + height + 61, left + 110, left + 126, left + 200, left + 216, left + 310, left + 334,
      top + height + 56, left + 340);
  return s + "</svg>\n";
}

// Returns 0 when done, 1 when a run or an output file fails, and 2 for bad words or a roster file
// that is not there. Help is looked for first, so it is shown even beside words that would be
// refused.
int RunBalanceCommand(const std::vector<std::string>& args) {
  for (const auto& a : args)
    if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    }
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one worker.
  // players stays 0 until --players sets it, which marks it as not given.
  int first = 1, last = 40, seeds = 30, players = 0, jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  std::string roster = "autoplay", skills = "auto", csv, svg;
  CommandWords w(args);
  std::string error;
  while (w.Next() && error.empty()) {
    if (w.Is("--levels")) {
      std::string v;
      if (w.Text(v) && !ParseLevels(v, first, last)) error = "--levels needs a level or a range like 1-40, not '" + v + "'";
    } else if (w.Is("--seeds")) {
      w.Int(seeds, 1, 100000);
    } else if (w.Is("--jobs")) {
      w.Int(jobs, 1, 1024);
    } else if (w.Is("--roster")) {
      w.Text(roster);
    } else if (w.Is("--players")) {
      w.Int(players, 1, 100);
    } else if (w.Is("--skills")) {
      if (w.Text(skills) && skills != "none" && skills != "auto") error = "--skills is none or auto, not '" + skills + "'";
    } else if (w.Is("--csv")) {
      w.Text(csv);
    } else if (w.Is("--svg")) {
      w.Text(svg);
    } else {
      error = "unknown word '" + w.word() + "'";
    }
    // Picks up a problem the word reader noted itself, unless this loop already has its own
    // message; either one ends the loop.
    if (error.empty()) error = w.error;
  }
  if (!error.empty()) {
    std::cerr << "tidemerge balance: " << error << "\n" << kUsage;
    return 2;
  }
  std::error_code ec;
  // The process id in the name keeps two balance runs at the same time out of each other's files.
  // All rosters and data folders made below lie in here.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path(ec) / fmt::format("tidemerge-balance-{}", static_cast<long>(getpid()));
  std::filesystem::create_directories(work, ec);
  const std::string self = Self();
  // Any return between here and the end of the battles has to call this first, or the folder stays
  // behind.
  auto cleanUp = [&] { std::filesystem::remove_all(work, ec); };
  std::vector<std::string> rosterFiles;
  // One player per seed unless told: players differ more in the heroes they draw than battles do.
  if (players == 0) players = seeds;
  if (roster == "autoplay") {
    // Players' roads: the heroes each owns when it first meets each level.
    std::vector<std::vector<std::string>> runs;
    for (int player = 1; player <= players; ++player) {
      // Entry i belongs to the player with seed i + 1; the checks after the runs and the choice of
      // roster for a battle rely on that order.
      rosterFiles.push_back((work / fmt::format("rosters{}.json", player)).string());
      runs.push_back({self, "autoplay", "--levels", std::to_string(last), "--seed", std::to_string(player), "--data-dir",
                      (work / fmt::format("autoplay{}", player)).string(), "--rosters", rosterFiles.back()});
    }
    std::fprintf(stderr, "tidemerge balance: %d autoplay run%s to level %d for the rosters\n", players, players == 1 ? "" : "s", last);
    const std::vector<Finished> ends = RunQuietly(runs, jobs, "tidemerge autoplay: ");
    for (int i = 0; i < players; ++i) {
      const Finished& end = ends[static_cast<size_t>(i)];
      // The file decides, not the exit code: a run that stopped early but wrote its rosters is
      // still used, with a warning, while a missing file ends the command.
      if (!std::filesystem::exists(rosterFiles[static_cast<size_t>(i)], ec)) {
        std::cerr << "tidemerge balance: the autoplay run with seed " << i + 1 << " wrote no rosters"
                  << (end.reason.empty() ? "" : " (" + end.reason + ")") << "\n";
        cleanUp();
        return 1;
      }
      if (end.code != 0)
        std::fprintf(stderr, "tidemerge balance: the autoplay run with seed %d ended before level %d (%s); the levels it did not reach use its last roster\n",
                     i + 1, last, end.reason.empty() ? fmt::format("exit {}", end.code).c_str() : end.reason.c_str());
    }
  } else if (roster != "common") {
    rosterFiles.push_back(roster);
    if (!std::filesystem::is_regular_file(roster, ec)) {
      std::cerr << "tidemerge balance: no roster file " << roster << "\n";
      cleanUp();
      return 2;
    }
  }
  std::deque<Job> queue;
  int index = 0;
  for (int level = first; level <= last; ++level)
    for (int seed = 1; seed <= seeds; ++seed) {
      // The running index gives each battle a data folder of its own, so workers fighting at the
      // same time do not share saved state.
      Job j{level, seed, {self, "battle", "--level", std::to_string(level), "--seed", std::to_string(seed), "--skills", skills,
                          "--data-dir", (work / fmt::format("b{}", index++)).string()}};
      // Empty only for the common roster: autoplay adds at least one file and a named roster
      // exactly one.
      if (rosterFiles.empty()) {
        j.args.insert(j.args.end(), {"--heroes", std::to_string(content::SlotsOpenAt(level))});
      } else {
        // Counts round the players: with 4 of them, seed 4 takes the fourth file and seed 5 the
        // first again. A single roster file serves all seeds.
        j.args.insert(j.args.end(), {"--roster", rosterFiles[static_cast<size_t>(seed - 1) % rosterFiles.size()]});
      }
      queue.push_back(std::move(j));
    }
  // Must be read before the queue is moved into RunJobs.
  const size_t total = queue.size();
  auto start = std::chrono::steady_clock::now();
  std::vector<Result> results;
  if (!RunJobs(std::move(queue), jobs, results, error)) {
    std::cerr << "tidemerge balance: " << error << "\n";
    cleanUp();
    return 1;
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  // The results are in memory by now and the children have ended, so the folder can go before the
  // report is written.
  cleanUp();
  std::vector<BalanceRow> rows = Summarise(results);
  std::cout << BalanceCsv(rows);
  std::fprintf(stderr, "tidemerge balance: %zu battles in %.1f s on %d workers (%.0f a minute)\n", total, wall, jobs,
               wall > 0 ? total / wall * 60 : 0.0);
  const std::string who = roster == "autoplay" ? fmt::format("{} autoplay player{}", players, players == 1 ? "" : "s")
                        : roster == "common" ? std::string("common roster") : std::string("roster file");
  const std::string title = fmt::format("Win rate by level ({}, {} seeds, skills {})", who, seeds, skills);
  // The table was already printed, so both files are extras: a path left empty is skipped. The CSV
  // file gets the same text as stdout.
  for (const auto& [file, text] : {std::pair{csv, BalanceCsv(rows)}, std::pair{svg, BalanceSvg(rows, title)}}) {
    if (file.empty()) continue;
    std::ofstream f(file);
    f << text;
    if (!f) {
      std::cerr << "tidemerge balance: cannot write " << file << "\n";
      return 1;
    }
  }
  return 0;
}

}  // namespace app
