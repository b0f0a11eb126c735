/*
 * Ends the process with _Exit, which runs no destructors or atexit handlers, so whatever must
 * outlive the process is saved and flushed beforehand.
 */
#include "app/ProcessEnd.h"

#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "platform/AnalyticsService.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace app {

void EndProcessNow(int code) {
  if (engine::Engine::IsInitialised()) {
    // Raised before the save, so that what its handlers put in the store is included.
    engine::Engine::ApplicationQuit().Raise();
    engine::PlayerPrefs::Save();
  }
  if (platform::AnalyticsService* analytics = platform::AnalyticsService::Started()) analytics->Flush();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  std::_Exit(code);
}

}  // namespace app
