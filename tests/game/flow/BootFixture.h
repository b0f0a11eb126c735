#pragma once
// The real splash scene (build index 0) on a fresh headless engine, driven as a player drives it: taps on
// named objects, time passing. PassBoot() plays a whole start through to the home screen.
#include "support/AdsSupport.h"
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/SceneQuery.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/flow/SplashLoading.h"
#include "game/flow/StoryUI.h"
#include "game/flow/UISelectAge.h"

#include <functional>
#include <string>

class BootTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterGameContent();
  }

  // Starts the game as a bare start does.
  game::SplashLoading* Boot() {
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene(0));
    return Splash();
  }
  static game::SplashLoading* Splash() { return engine::World::Get().FindObjectOfType<game::SplashLoading>(); }
  static game::StoryUI* Story() { return engine::World::Get().FindObjectOfType<game::StoryUI>(); }
  static game::UISelectAge* AgeScreen() { return engine::World::Get().FindObjectOfType<game::UISelectAge>(); }
  static game::UserData& Data() { return game::Profile::Instance()->UserData(); }
  static bool Active(const std::string& name) { return engine::GameObject::Find(name) != nullptr; }
  static std::string Scene() { return engine::SceneManager::Get().activeSceneName(); }

  // Runs frames until `done` holds, up to `seconds` of game time; whether it came.
  static bool Until(const std::function<bool()>& done, double seconds = 30) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !done(); ++i) engine::Engine::RunFrames(1);
    return done();
  }
  void Tap(const std::string& name) {
    engine::Vec2 p;
    ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(name, p)) << name;
    engine::Input::QueueTap(p);
    Frames(3);
  }
  // The current page's text is in and the tap to go on is live.
  static bool PageReady() {
    game::StoryUI* story = Story();
    engine::CanvasGroup* group = story ? story->pageCanvasGroup.Get() : nullptr;
    return group && group->interactable && group->alpha >= 1;
  }
  // Reads every page to its end with the next button, then waits for the boot to go on.
  void ReadStory() {
    ASSERT_TRUE(Until([] { return Story() != nullptr; })) << "the story shows";
    while (!Data().IsStoryComplete) {
      ASSERT_TRUE(Until([] { return PageReady() || Data().IsStoryComplete; })) << "page " << Story()->PageShown();
      if (Data().IsStoryComplete) break;
      Tap("nextPageButton");
    }
  }
  // A whole start as a player makes it: the story when it comes, the age screen when it comes (answered
  // with continue), then whatever full-screen ad comes (closed) until the home screen is in.
  void PassBoot() {
    testsupport::WatchAdsAtOnce();
    ASSERT_EQ(Scene(), "Splash");
    if (!Data().IsStoryComplete) ReadStory();
    ASSERT_TRUE(Until([] { return AgeScreen() != nullptr || Active("loading2"); })) << "the age screen or the overlay";
    if (AgeScreen()) Tap("contineButton");
    ASSERT_TRUE(Until([] { return Scene() == "Merge" && !Splash(); })) << "the home screen comes in";
  }
};
