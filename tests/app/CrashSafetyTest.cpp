// A game that plays and saves every frame is killed at random moments. After each kill the store opens
// as it is (nothing damaged, nothing moved aside) and the record's progress never goes back beyond the
// last write the game had completed; the next start goes on from there.
#include "support/ChildProcess.h"
#include "support/EngineFixture.h"

#include "engine/PlayerPrefs.h"
#include "engine/SceneManager.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/merge/HeroCreator.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>

namespace {
using Clock = std::chrono::steady_clock;

// The child: the real game on the home screen, winning a level, a few coins, an animal and a hero every
// frame, each frame's save written by the profile as the game writes it; after the frame it reports the
// level it has stored.
int PlayAndSave() {
  const std::string dir = std::getenv("TIDEMERGE_CRASH_DIR");
  const int fd = std::atoi(std::getenv("TIDEMERGE_CRASH_FD"));
  engine::Log::SetConsoleEnabled(false);
  engine::EngineOptions o;
  o.headless = true;
  o.dataDir = dir;
  engine::Engine::Init(o);
  content::RegisterGameContent();
  engine::SceneManager::Get().LoadScene("Merge");
  game::Profile& p = *game::Profile::Instance();
  for (int frame = 1;; ++frame) {
    game::UserData& d = p.UserData();
    d.Level += 1;
    p.SetCoinAmount(p.CoinAmount() + 10);
    p.AddAnimal(game::AnimalType::Crab, 1);
    if (!p.RosterFull()) p.AddHero(game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Shark, game::AnimalType::Whale));
    p.RequestSave();
    engine::Engine::Step();
    if (frame % 16 == 0) engine::PlayerPrefs::Save();  // folds the journal into the file now and then
    const std::string line = std::to_string(d.Level) + "\n";
    if (write(fd, line.data(), line.size()) < 0) return 3;
  }
}
testsupport::RegisterChildJob playAndSave("play-and-save", &PlayAndSave);

// The last level a child reported, reading what it wrote until `until`, until it stops writing, or as
// soon as it reports more than `enough`.
int Drain(int fd, int last, Clock::time_point until, std::string& pending, int enough = INT_MAX) {
  while (last <= enough) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    pollfd p{fd, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(left > 0 ? left : 0)) <= 0) return last;
    char buf[4096];
    ssize_t n = read(fd, buf, sizeof buf);
    if (n <= 0) return last;
    pending.append(buf, static_cast<size_t>(n));
    for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
      last = std::max(last, std::atoi(pending.substr(0, nl).c_str()));
  }
  return last;
}

TEST(CrashSafetyTest, AGameKilledAtRandomMomentsNeverLosesACompletedWrite) {
  const std::filesystem::path dir = testsupport::FreshDataDir();
  std::mt19937 rng(18);
  int completed = 0;  // the level of the last write a child had finished
  int kills = 0;
  const auto end = Clock::now() + std::chrono::seconds(20);
  for (; kills < 25 && Clock::now() < end; ++kills) {
    SCOPED_TRACE("kill " + std::to_string(kills + 1));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid_t child = testsupport::SpawnChild("play-and-save", {"TIDEMERGE_CRASH_DIR=" + dir.string(),
                                                            "TIDEMERGE_CRASH_FD=" + std::to_string(fds[1])});
    close(fds[1]);
    ASSERT_GT(child, 0);
    std::string pending;
    // Once it has saved at least once, a random moment within the next few dozen writes.
    int reported = Drain(fds[0], completed, Clock::now() + std::chrono::seconds(20), pending, completed);
    reported = Drain(fds[0], reported, Clock::now() + std::chrono::milliseconds(rng() % 60), pending);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    reported = Drain(fds[0], reported, Clock::now(), pending);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own with " << WEXITSTATUS(status);
    ASSERT_GT(reported, completed) << "the child saved before it was killed";
    completed = reported;

    engine::PlayerPrefs::Open(dir);
    EXPECT_EQ(engine::PlayerPrefs::Access(), engine::StoreAccess::ReadWrite);
    game::UserData stored;
    game::UserDataReadResult r = game::FromSavedText(engine::PlayerPrefs::GetString(game::Profile::saveKey), stored);
    engine::PlayerPrefs::Close();
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_FALSE(r.changed) << "the stored record is whole";
    EXPECT_GE(stored.Level, completed) << "progress went back beyond the last completed write";
    EXPECT_LE(stored.Level, completed + 1) << "one write at most was on its way";
    for (const auto& entry : std::filesystem::directory_iterator(dir))
      EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
  }
  EXPECT_GE(kills, 10);
}

}  // namespace
