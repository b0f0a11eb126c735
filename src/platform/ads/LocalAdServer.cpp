/*
 * Keeps a list of timed jobs on a clock advanced by unscaled frame time, and puts up at most one
 * HouseAdScreen at a time. Schedule only appends to jobs_; OnAfterUpdate moves the due ones into
 * running_ before calling them, so a job can schedule more without disturbing the loop.
 */
#include "platform/ads/LocalAdServer.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>

namespace platform {

LocalAdServer& LocalAdServer::Get() {
  static LocalAdServer* server = [] {
    auto* s = new LocalAdServer();  // lives for the process, like the engine's other systems
    engine::Engine::RegisterSystem(s);
    return s;
  }();
  return *server;
}

AdServiceSettings& LocalAdServer::settings() {
  if (!settingsRead_) {
    settingsRead_ = true;
    settings_ = AdServiceSettings::FromSettings();
  }
  return settings_;
}

void LocalAdServer::Schedule(float realSeconds, std::function<void()> fn) {
  const double due = clock_ + std::max(0.0f, realSeconds);
  // With no jobs waiting, nextDue_ is a leftover from earlier ones and must be replaced, not
  // compared.
  nextDue_ = jobs_.empty() ? due : std::min(nextDue_, due);
  jobs_.push_back({due, nextOrder_++, std::move(fn)});
}

bool LocalAdServer::Fills(AdKind kind) {
  const AdServiceSettings& s = settings();
  if (s.FailsLoad(kind)) return false;
  int fill = s.Fill(kind);
  // Rates of 100 and above or 0 and below are settled without drawing a random number.
  if (fill >= 100) return true;
  if (fill <= 0) return false;
  return engine::Random::Range(0, 100) < fill;
}

bool LocalAdServer::ShowFullScreen(AdKind kind, FullScreenCallbacks callbacks) {
  if (IsFullScreenShowing()) return false;
  HouseAdScreen* screen = HouseAdScreen::Build(kind, HouseAdCreatives::Next());
  const AdServiceSettings& s = settings();
  screen->closeAfterSeconds = s.interstitialCloseSeconds;
  screen->videoSeconds = s.videoSeconds;
  screen->watchAtOnce = s.watchAtOnce;
  screen->onClicked = std::move(callbacks.clicked);
  screen->onRewardEarned = std::move(callbacks.rewardEarned);
  screen->onClosed = std::move(callbacks.closed);
  fullScreen_ = screen;
  return true;
}

bool LocalAdServer::WatchFullScreenAd() {
  HouseAdScreen* screen = FullScreen();
  if (!screen) return false;
  screen->WatchToEnd();
  return true;
}

bool LocalAdServer::CloseFullScreenAd() {
  HouseAdScreen* screen = FullScreen();
  if (!screen) return false;
  screen->Close();
  return true;
}

void LocalAdServer::OnAfterUpdate() {
  clock_ += engine::Time::unscaledDeltaTime();
  // The small margin absorbs rounding in the summed frame times, which could otherwise hold a job
  // back a frame.
  if (jobs_.empty() || nextDue_ > clock_ + 1e-6) return;
  // Jobs that fall due run in the order they were scheduled; jobs they schedule wait for the next frame.
  running_.clear();
  auto due = std::stable_partition(jobs_.begin(), jobs_.end(), [this](const Job& j) { return j.due > clock_ + 1e-6; });
  std::move(due, jobs_.end(), std::back_inserter(running_));
  jobs_.erase(due, jobs_.end());
  // Must come before the jobs run, because Schedule compares new due times with nextDue_ whenever
  // jobs_ is not empty.
  if (!jobs_.empty())
    nextDue_ = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) { return a.due < b.due; })->due;
  // Due time comes first and order only breaks ties: due 1.0 with order 7 runs before due 1.2 with
  // order 3.
  std::sort(running_.begin(), running_.end(), [](const Job& a, const Job& b) { return a.due != b.due ? a.due < b.due : a.order < b.order; });
  for (Job& j : running_) j.fn();
  running_.clear();
}

void LocalAdServer::OnReset() {
  jobs_.clear();
  running_.clear();
  clock_ = 0;
  settingsRead_ = false;
  // Forgets the screen without closing it, so no closed callback comes from here.
  fullScreen_.Reset();
}

}  // namespace platform
