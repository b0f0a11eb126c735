// `tidemerge autoplay`: the real game played from a new player's first screen, and `tidemerge balance`,
// whose rows must be the battles `tidemerge battle` fights for the same seeds.
#include "app/AutoplayCommand.h"
#include "app/BalanceCommand.h"

#include "engine/Json.h"
#include "engine/render/Camera.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// One JSON object per output line; a run's last line is its summary.
struct AutoplayRun {
  int code = 0;
  std::vector<engine::Json> lines;
  std::string err;
};

// Takes the options by value because it replaces dataDir. Each call plays in a fresh folder and
// removes it, so every run starts as a new player and two runs share no record.
AutoplayRun Autoplay(app::AutoplayOptions o) {
  const std::filesystem::path dir = testsupport::FreshDataDir();
  o.dataDir = dir.string();
  std::ostringstream out, err;
  AutoplayRun run;
  run.code = app::RunAutoplay(o, out, err);
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) run.lines.push_back(engine::Json::parse(line));
  run.err = err.str();
  std::filesystem::remove_all(dir);
  return run;
}

TEST(AutoplayTest, ANewPlayerReachesLevelFive) {
  app::AutoplayOptions o;
  o.levels = 4;
  o.seed = 1;
  AutoplayRun run = Autoplay(o);
  ASSERT_EQ(run.code, 0) << run.err;
  ASSERT_FALSE(run.lines.empty());
  const engine::Json& summary = run.lines.back();
  EXPECT_TRUE(summary.value("summary", false));
  // Play starts on level 1, so four wins leave the player on level 5.
  EXPECT_EQ(summary["level"], 5);
  EXPECT_EQ(summary["levels_won"], 4);
  int level = 1;
  // Stops before the summary line. Written as i + 1 < size, it needs no unsigned subtraction.
  for (size_t i = 0; i + 1 < run.lines.size(); ++i) {
    const engine::Json& l = run.lines[i];
    EXPECT_EQ(l["level"], level) << "battles come level by level";
    // Only a win moves the expected level on, so a lost battle may be followed by another on the
    // same level.
    if (l["result"] == "win") ++level;
    EXPECT_GT(l["battle_seconds"].get<double>(), 0);
    EXPECT_TRUE(l["heroes"].contains("Common"));
  }
  EXPECT_GT(summary["coins"].get<int>(), 0) << "victories pay";
}

// A window smaller than the canvas's reference draws every button smaller: the player still knows a
// button that has grown in from one still scaling in.
TEST(AutoplayTest, AHalfSizeScreenIsPlayedLikeAFullOne) {
  // The screen size is shared by the whole process. It is put back right after the run, before the
  // assertions, because a failing ASSERT leaves the test at once and later tests would inherit the
  // small screen.
  const engine::Vec2 before = engine::Camera::ScreenSize();
  engine::Camera::SetScreenSize({540, 960});
  app::AutoplayOptions o;
  o.levels = 1;
  o.seed = 1;
  AutoplayRun run = Autoplay(o);
  engine::Camera::SetScreenSize(before);
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_EQ(run.lines.back()["levels_won"], 1);
}

TEST(AutoplayTest, TheSameSeedPlaysTheSameRun) {
  app::AutoplayOptions o;
  o.levels = 3;
  o.seed = 7;
  // Each call has its own new folder, so the seed and options are all the two runs have in common.
  AutoplayRun a = Autoplay(o), b = Autoplay(o);
  ASSERT_EQ(a.code, 0) << a.err;
  EXPECT_EQ(a.lines, b.lines);
}

TEST(AutoplayTest, AScreenItCannotPlayIsNamedAndEndsTheRun) {
  app::AutoplayOptions o;
  o.levels = 1;
  o.seed = 1;
  // The run starts on a scene autoplay has no way through, so it must stop by itself, with code 1
  // and the scene's name.
  o.startScene = "ArtGallery";
  AutoplayRun run = Autoplay(o);
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("stuck on the scene \"ArtGallery\""), std::string::npos) << run.err;
  ASSERT_FALSE(run.lines.empty());
  EXPECT_TRUE(run.lines.back().value("summary", false)) << "a stopped run still sums up";
}

// The command's whole output, run as its own process.
std::string Output(const std::string& command) {
  // Reads until the pipe closes, so it waits for the command to finish. The exit status is not
  // passed on; a command that cannot be started gives an empty string.
  std::string text;
  if (FILE* p = popen(command.c_str(), "r")) {
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), p)) > 0) text.append(buffer.data(), n);
    pclose(p);
  }
  return text;
}

// The CSV row (without its header) the balance tool writes for these two battles of one level.
std::string RowOfTwo(int level, const engine::Json& a, const engine::Json& b) {
  std::vector<app::BalanceRow> one(1);
  one[0].level = level;
  // Each battle adds half of its value, which makes the sums means: 10 and 14 seconds give 5 + 7 =
  // 12. Wins and timeouts are plain counts, as a comparison adds 0 or 1.
  for (const engine::Json* j : {&a, &b}) {
    one[0].battles += 1;
    one[0].wins += (*j)["result"] == "win";
    one[0].timeouts += (*j)["result"] == "timeout";
    one[0].meanSeconds += (*j)["sim_seconds"].get<double>() / 2;
    one[0].enemyPower += (*j)["enemy_power"].get<double>() / 2;
    one[0].heroPower += (*j)["hero_power"].get<double>() / 2;
  }
  // With two battles the 90th percentile is expected to be the longer one.
  one[0].p90Seconds = std::max(a["sim_seconds"].get<double>(), b["sim_seconds"].get<double>());
  const std::string csv = app::BalanceCsv(one);
  // Cuts the header at the first newline but keeps the row's own newline, which is why callers add
  // one to the line they compare.
  return csv.substr(csv.find('\n') + 1);
}

TEST(BalanceTest, RowsAreTheBattlesTidemergeBattleFightsForTheSameSeeds) {
  const std::filesystem::path dir = testsupport::FreshDataDir();
  std::filesystem::create_directories(dir);
  const std::string program = TIDEMERGE_PROGRAM;
  const std::string csv = (dir / "curve.csv").string(), svg = (dir / "curve.svg").string();
  // Two seeds per level stand for battle seeds 1 and 2, the ones fought one by one below. Two jobs
  // also check that running in parallel does not change the rows.
  Output(program + " balance --levels 2-3 --seeds 2 --jobs 2 --roster common --csv " + csv + " --svg " + svg + " 2>/dev/null");
  std::ifstream in(csv);
  std::string header, row;
  ASSERT_TRUE(std::getline(in, header)) << "no CSV written";
  EXPECT_EQ(header, "level,battles,win_rate,timeouts,mean_seconds,p90_seconds,mean_enemy_power,mean_hero_power");
  std::map<int, std::string> rows;
  while (std::getline(in, row)) rows[std::stoi(row)] = row;
  // Checked before the rows are looked up, since operator[] would quietly add an empty row for a
  // missing level.
  ASSERT_EQ(rows.size(), 2u);
  for (int level : {2, 3}) {
    std::vector<engine::Json> battles;
    for (int seed : {1, 2}) {
      // A folder per battle keeps the record left by one from changing the next.
      const std::filesystem::path data = dir / ("battle-" + std::to_string(level) + "-" + std::to_string(seed));
      // The hero count has to match the common roster: 2 heroes on level 2 and 3 on level 3.
      battles.push_back(engine::Json::parse(Output(program + " battle --level " + std::to_string(level) + " --seed " +
                                                   std::to_string(seed) + " --skills auto --heroes " +
                                                   std::to_string(level >= 3 ? 3 : 2) + " --data-dir " + data.string())));
    }
    EXPECT_EQ(rows[level] + "\n", RowOfTwo(level, battles[0], battles[1])) << "level " << level;
  }
  std::ifstream chart(svg);
  std::stringstream picture;
  picture << chart.rdbuf();
  EXPECT_NE(picture.str().find("<svg"), std::string::npos);
  EXPECT_NE(picture.str().find("level 3:"), std::string::npos) << "each bar says what it shows";
  std::filesystem::remove_all(dir);
}

// With autoplay rosters, battle seed k fights with player k's heroes (seeds 1 and 2 are two players
// here): each row is what those battles give with the rosters the same autoplay runs write.
TEST(BalanceTest, AutoplayRostersComeFromAsManyPlayersAsAsked) {
  const std::filesystem::path dir = testsupport::FreshDataDir();
  std::filesystem::create_directories(dir);
  const std::string program = TIDEMERGE_PROGRAM;
  const std::string csv = (dir / "curve.csv").string();
  // Asks for a single level, so the file has one row below its header.
  Output(program + " balance --levels 3 --seeds 2 --jobs 2 --roster autoplay --players 2 --csv " + csv + " 2>/dev/null");
  std::ifstream in(csv);
  std::string header, row;
  ASSERT_TRUE(std::getline(in, header)) << "no CSV written";
  ASSERT_TRUE(std::getline(in, row));
  std::vector<engine::Json> battles;
  for (int seed : {1, 2}) {
    // The autoplay run has to come first, because it writes the roster file the battle then reads.
    // Both use the same seed, which pairs battle 1 with player 1 and battle 2 with player 2.
    const std::string rosters = (dir / ("rosters" + std::to_string(seed) + ".json")).string();
    Output(program + " autoplay --levels 3 --seed " + std::to_string(seed) + " --data-dir " + (dir / ("play" + std::to_string(seed))).string() +
           " --rosters " + rosters + " 2>/dev/null");
    battles.push_back(engine::Json::parse(Output(program + " battle --level 3 --seed " + std::to_string(seed) + " --skills auto --roster " +
                                                 rosters + " --data-dir " + (dir / ("battle" + std::to_string(seed))).string())));
  }
  // getline dropped the row's newline, so it is added back before comparing.
  EXPECT_EQ(row + "\n", RowOfTwo(3, battles[0], battles[1]));
  std::filesystem::remove_all(dir);
}

}  // namespace
