#pragma once
// The real "Merge" scene on a fresh headless engine, driven by taps on named objects.
#include "support/EngineFixture.h"
#include "support/LoadingSupport.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/SceneManager.h"
#include "engine/World.h"
#include "engine/ui/SceneQuery.h"
#include "game/content/GameContent.h"
#include "game/data/Profile.h"
#include "game/merge/MergeMachine.h"
#include "game/merge/MergeSceneUI.h"

#include <string>

class MergeSceneTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterGameContent();
  }
  // Loads the home screen and lets it settle.
  game::MergeSceneUI* LoadMerge() {
    EXPECT_TRUE(engine::SceneManager::Get().LoadScene("Merge"));
    Frames(2);
    return game::MergeSceneUI::Instance.Get();
  }
  // A full tap (down, then up) on the centre of the first active object with that name.
  void Tap(const std::string& name) {
    engine::Vec2 p;
    ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(name, p)) << name;
    engine::Input::QueueTap(p);
    Frames(3);
  }
  static bool Active(const std::string& name) { return engine::GameObject::Find(name) != nullptr; }
  static void Seconds(double s) { engine::Engine::RunFor(s); }
  static game::Profile* profile() { return game::Profile::Instance(); }
};
