/*
 * Parses the words given to the command, opens the event store and prints the newest events,
 * totals by name, or starts against wins for each level. RunAnalyticsCommand drives it: Parse
 * fills a Request, the store yields events or counts, and for the funnel the counts pass through
 * Funnel, which turns names such as level_start12 into numbered rows. Those rows go to a text
 * table, or through FunnelSvg and WriteFile to a chart. Output streams are parameters, so the same
 * path serves the console and a caller that captures the text. No state is kept between calls.
 */
#include "app/AnalyticsCommand.h"

#include "engine/Paths.h"
#include "platform/EventStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <system_error>

namespace app {
namespace {

constexpr const char* kUsage =
    "usage: tidemerge analytics list [--last N] [--data-dir D]   the newest N events (20), oldest first\n"
    "       tidemerge analytics counts [--data-dir D]            events by name, most frequent first\n"
    "       tidemerge analytics funnel [--svg FILE] [--data-dir D]\n"
    "                                     level_start and level_win for each level, as a table or an SVG chart\n"
    "The store keeps the events a collector has not acknowledged yet (all of them when none is set).\n";

// What the command line asked for. An empty `svg` means the funnel is printed as a table, and an
// empty `dataDir` means no folder was named on the line.
struct Request {
  std::string verb;
  std::string dataDir;
  std::string svg;
  int last = 20;
  bool help = false;
};

// The whole text must be the number: "20" gives 20, while "20x", "", "0", "-3" and a value too
// large for an int all give nullopt. from_chars stops at the first character it cannot use, hence
// the check that it reached the end.
std::optional<int> PositiveInt(const std::string& text) {
  int v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v <= 0) return std::nullopt;
  return v;
}

// The result reads the other way round from most parsers: nullopt means the line is fine, and a
// string is the error to show. `r` may be partly filled when an error comes back.
std::optional<std::string> Parse(const std::vector<std::string>& args, Request& r) {
  bool lastGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next word as the option's value and moves `i` onto it, so the loop does not read
    // it again as a word of its own. A missing or empty word gives nullopt and leaves `i` alone.
    auto value = [&](const char* what) -> std::optional<std::string> {
      if (i + 1 >= args.size() || args[i + 1].empty()) return std::nullopt;
      (void)what;
      return args[++i];
    };
    if (a == "--help" || a == "-h") {
      // Reading goes on after --help, so a bad word elsewhere on the line still ends in a usage
      // error rather than the help text.
      r.help = true;
    } else if (a == "--data-dir") {
      auto v = value("a folder");
      if (!v) return "--data-dir needs a folder";
      r.dataDir = *v;
    } else if (a == "--last") {
      auto v = value("a number");
      auto n = v ? PositiveInt(*v) : std::nullopt;
      if (!n) return "--last needs a whole number above 0";
      r.last = *n;
      lastGiven = true;
    } else if (a == "--svg") {
      auto v = value("a file");
      if (!v) return "--svg needs a file";
      r.svg = *v;
    } else if (a.rfind("--", 0) == 0) {
      // The first plain word is the verb and a second one is an error. A word with a single dash,
      // such as -x, is not caught here and ends up as an unknown command.
      return fmt::format("unknown option {}", a);
    } else if (r.verb.empty()) {
      r.verb = a;
    } else {
      return fmt::format("unexpected word {}", a);
    }
  }
  // Help has to be settled before the verb is checked, because `analytics --help` has no verb.
  if (r.help) return std::nullopt;
  if (r.verb.empty()) return "missing command (list, counts or funnel)";
  if (r.verb != "list" && r.verb != "counts" && r.verb != "funnel") return fmt::format("unknown command {}", r.verb);
  // `lastGiven` is needed because `last` starts at 20, so the number alone cannot tell `--last 20`
  // from no option at all.
  if (lastGiven && r.verb != "list") return "--last goes with list";
  if (!r.svg.empty() && r.verb != "funnel") return "--svg goes with funnel";
  return std::nullopt;
}

// UTC time with milliseconds: 1500 becomes "1970-01-01T00:00:01.500Z". The seconds go through
// strftime, and the remainder is padded to three digits, so 7 ms shows as .007.
std::string TimeText(int64_t ms) {
  std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  gmtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
  return fmt::format("{}.{:03}Z", buf, ms % 1000);
}

// "level_start12" -> 12 when `name` is `prefix` followed by digits only.
std::optional<int> LevelOf(const std::string& name, std::string_view prefix) {
  // A bare prefix with no number after it is turned away here, so "level_start" alone belongs to
  // no level. The prefix test also keeps "level_win3" out when looking for starts.
  if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
  int v = 0;
  const char* b = name.data() + prefix.size();
  const char* e = name.data() + name.size();
  auto [end, ec] = std::from_chars(b, e, v);
  if (ec != std::errc() || end != e) return std::nullopt;
  return v;
}

// Writes to a neighbouring .tmp file and renames it over the target, so a failed write leaves an
// earlier chart at `path` as it was. On failure `error` holds the text to show.
bool WriteFile(const std::string& path, const std::string& text, std::string& error) {
  std::string temp = path + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << text;
    // The stream buffers, so a full disk may show up only at the flush. It has to come before the
    // test, and the inner block closes the file before the rename.
    out.flush();
    if (!out) {
      error = "cannot write " + temp;
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    error = "cannot write " + path + ": " + ec.message();
    // `ec` can be reused here because its message has already been copied into `error`.
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

// The map sorts by level whatever order the counts come in. With level_start2: 5, level_win2: 3
// and level_start1: 9, the result is level 1 with 9 starts and 0 wins, then level 2 with 5 and 3.
// Other event names are skipped.
std::vector<FunnelRow> Funnel(const std::vector<std::pair<std::string, long long>>& counts) {
  std::map<int, FunnelRow> rows;
  for (const auto& [name, n] : counts) {
    if (auto l = LevelOf(name, "level_start")) {
      rows[*l].level = *l;
      // Added rather than assigned, since two names can mean one level: level_start2 and
      // level_start02 both land in row 2.
      rows[*l].starts += n;
    } else if (auto w = LevelOf(name, "level_win")) {
      rows[*w].level = *w;
      rows[*w].wins += n;
    }
  }
  std::vector<FunnelRow> out;
  for (auto& [level, row] : rows) out.push_back(row);
  return out;
}

std::string FunnelSvg(const std::vector<FunnelRow>& rows) {
  const int barW = 18, gap = 14, left = 70, top = 70, plotH = 300;
  const int groupW = 2 * barW + gap;
  // Each level takes 50 units (two bars of 18 and a gap of 14). Up to six levels fit the minimum
  // of 420; ten give 70 + 500 + 30 = 600.
  const int width = std::max(420, left + static_cast<int>(rows.size()) * groupW + 30);
  const int height = top + plotH + 70;
  // Starts at 1 so that the bar heights below never divide by zero when there are no rows or all
  // counts are 0.
  long long most = 1;
  for (const FunnelRow& r : rows) most = std::max({most, r.starts, r.wins});
  std::string s = fmt::format(
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{0}\" height=\"{1}\" viewBox=\"0 0 {0} {1}\" "
      "font-family=\"sans-serif\">\n"
      "<rect width=\"{0}\" height=\"{1}\" fill=\"#fdf6e3\"/>\n"
      "<text x=\"{2}\" y=\"34\" font-size=\"20\" font-weight=\"bold\" fill=\"#23324a\">Level funnel</text>\n"
      "<rect x=\"{3}\" y=\"20\" width=\"14\" height=\"14\" fill=\"#1f6fa8\"/>"
      "<text x=\"{4}\" y=\"32\" font-size=\"13\" fill=\"#23324a\">level_start</text>\n"
      "<rect x=\"{5}\" y=\"20\" width=\"14\" height=\"14\" fill=\"#2ecc71\"/>"
      "<text x=\"{6}\" y=\"32\" font-size=\"13\" fill=\"#23324a\">level_win</text>\n",
      width, height, left, width - 210, width - 192, width - 105, width - 87);
  const int baseY = top + plotH;
  s += fmt::format("<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#23324a\"/>\n", left - 6, baseY, width - 20);
  // Five grid lines at quarters of the largest count. With `most` at 10, the line for t = 1 stands
  // for 2.5 and sits 75 units above the base; the label is rounded to a whole number but the line
  // is not moved.
  for (int t = 0; t <= 4; ++t) {
    double v = most * t / 4.0;
    int y = baseY - static_cast<int>(plotH * t / 4.0);
    s += fmt::format(
        "<line x1=\"{0}\" y1=\"{1}\" x2=\"{2}\" y2=\"{1}\" stroke=\"#23324a\" stroke-opacity=\"0.15\"/>"
        "<text x=\"{3}\" y=\"{4}\" font-size=\"12\" text-anchor=\"end\" fill=\"#23324a\">{5:.0f}</text>\n",
        left - 6, y, width - 20, left - 10, y + 4, v);
  }
  int x = left;
  for (const FunnelRow& r : rows) {
    // The largest count fills the 300 units: 5 of 8 gives 187.5, cut to 187. SVG's y grows
    // downwards, so a bar starts at the base minus its height.
    int hs = static_cast<int>(plotH * static_cast<double>(r.starts) / most);
    int hw = static_cast<int>(plotH * static_cast<double>(r.wins) / most);
    s += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#1f6fa8\"><title>level {} starts: {}</title></rect>\n",
                     x, baseY - hs, barW, hs, r.level, r.starts);
    s += fmt::format("<rect x=\"{}\" y=\"{}\" width=\"{}\" height=\"{}\" fill=\"#2ecc71\"><title>level {} wins: {}</title></rect>\n",
                     x + barW, baseY - hw, barW, hw, r.level, r.wins);
    s += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"12\" text-anchor=\"middle\" fill=\"#23324a\">{}</text>\n", x + barW,
                     baseY + 18, r.level);
    x += groupW;
  }
  s += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"13\" text-anchor=\"middle\" fill=\"#23324a\">level</text>\n",
                   (left + width - 20) / 2, baseY + 44);
  // The frame, axis and grid are drawn even without rows; this text is then put in the middle of
  // them.
  if (rows.empty())
    s += fmt::format("<text x=\"{}\" y=\"{}\" font-size=\"16\" text-anchor=\"middle\" fill=\"#23324a\">no levels played yet</text>\n",
                     width / 2, top + plotH / 2);
  return s + "</svg>\n";
}

int RunAnalyticsCommand(const std::vector<std::string>& args) { return RunAnalyticsCommand(args, std::cout, std::cerr); }

// Everything is reported through `out`, `err` and the returned code. Argument errors and help are
// dealt with before the store is opened, so neither needs a data folder.
int RunAnalyticsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  Request r;
  if (auto usage = Parse(args, r)) {
    err << "analytics: " << *usage << "\n" << kUsage;
    return 2;
  }
  if (r.help) {
    out << kUsage;
    return 0;
  }
  const auto file = engine::Paths::DataDir(r.dataDir) / platform::EventStore::kFileName;
  platform::EventStore store;
  std::string error;
  if (!store.Open(file, error, true)) {
    err << "analytics: " << error << " (no events have been stored there)\n";
    return 1;
  }
  if (r.verb == "list") {
    auto events = store.Latest(r.last);
    // An empty list could mean no events or a failed read. The error text tells them apart, and it
    // is checked before the heading is printed.
    if (!store.LastError().empty()) {
      err << "analytics: " << store.LastError() << "\n";
      return 1;
    }
    out << "id\ttime\tsession\tlevel\tname\tparameters\n";
    for (const auto& e : events)
      out << fmt::format("{}\t{}\t{}\t{}\t{}\t{}\n", e.id, TimeText(e.timeMs), e.session,
                         e.level ? std::to_string(*e.level) : "-", e.name, platform::ParametersToJson(e.parameters).dump());
    return 0;
  }
  std::vector<std::pair<std::string, long long>> counts;
  // Kept as a list of pairs so that the store's order survives into the `counts` output; the
  // funnel sorts by level for itself.
  for (auto& [name, n] : store.CountsByName()) counts.emplace_back(name, n);
  if (r.verb == "counts") {
    long long total = 0;
    for (auto& [name, n] : counts) {
      out << fmt::format("{:>8}  {}\n", n, name);
      total += n;
    }
    out << fmt::format("{:>8}  (all events)\n", total);
    return 0;
  }
  std::vector<FunnelRow> rows = Funnel(counts);
  if (!r.svg.empty()) {
    if (!WriteFile(r.svg, FunnelSvg(rows), error)) {
      err << "analytics: " << error << "\n";
      return 1;
    }
    out << fmt::format("wrote {} ({} levels)\n", r.svg, rows.size());
    return 0;
  }
  out << "level  starts    wins  win rate\n";
  for (const FunnelRow& row : rows) {
    // A level can have wins but no starts, and then there is no rate to compute. Otherwise 3 wins
    // in 4 starts prints 75%.
    std::string rate = row.starts > 0 ? fmt::format("{:.0f}%", 100.0 * row.wins / row.starts) : "-";
    out << fmt::format("{:>5}  {:>6}  {:>6}  {:>8}\n", row.level, row.starts, row.wins, rate);
  }
  if (rows.empty()) out << "(no levels played yet)\n";
  return 0;
}

}  // namespace app
