// The settings popup and the game's sound, driven through the real home screen as a player taps it.
#include "game/merge/MergeSceneFixture.h"

#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/data/LoadWebData.h"
#include "game/content/SoundRecipes.h"
#include "game/flow/BackgroundMusic.h"
#include "game/flow/SettingButtons.h"
#include "game/flow/SettingPopup.h"
#include "game/flow/SoundButtons.h"
#include "game/flow/SoundManager.h"
#include "game/merge/HeroCreator.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Loads the real home screen and opens the settings popup with a tap, so a test acts on the same
// objects a player does. Data() gives a reference into the profile: a test can set a flag before
// OpenSettings and read what the popup wrote after a tap.
class SettingsTest : public MergeSceneTest {
 protected:
  static game::UserData& Data() { return game::Profile::Instance()->UserData(); }
  game::SettingPopup* OpenSettings() {
    LoadMerge();
    Tap("settingButton");
    Seconds(0.7);  // the pop-in
    auto* popup = game::MergeSceneUI::Instance->SettingPopup.Get();
    // An ASSERT would not compile in a function that returns a value. A failed check is recorded
    // here and the pointer is returned all the same.
    EXPECT_TRUE(popup && popup->IsShowing());
    return static_cast<game::SettingPopup*>(popup);
  }
};

// One row of the switch table: the button to tap and an accessor for the flag it flips. The
// accessor returns a reference, so the test reads the live value and not a copy.
struct Switch {
  const char* button;
  std::function<bool&(game::UserData&)> field;
};

class SwitchTest : public SettingsTest, public ::testing::WithParamInterface<Switch> {};

TEST_P(SwitchTest, ATapFlipsItsSettingAndTheSwitchShowsIt) {
  int changed = 0;
  // OnChanged is static and the handler holds a reference to a local, so it must be gone before
  // this test returns; the Clear at the end sees to that. Listening starts before the popup opens,
  // so the final count of 2 also shows that opening it raises nothing.
  game::SettingPopup::OnChanged.Add([&changed] { ++changed; });
  OpenSettings();
  bool& value = GetParam().field(Data());
  EXPECT_TRUE(value);
  auto* toggle = engine::GameObject::Find(GetParam().button)->GetComponent<game::OnOffButton>();
  EXPECT_TRUE(toggle->isOn) << "the switch starts at the stored value";
  Tap(GetParam().button);
  EXPECT_FALSE(value);
  EXPECT_FALSE(toggle->isOn);
  EXPECT_EQ(engine::GameObject::Find(GetParam().button)->transform()->Find("state")->gameObject()->GetComponent<engine::Text>()->text,
            "OFF");
  Tap(GetParam().button);
  EXPECT_TRUE(value);
  EXPECT_EQ(changed, 2);
  game::SettingPopup::OnChanged.Clear();
}

// The lambdas spell out bool& because a deduced return type would be a plain bool, which the
// accessor's reference cannot bind to. The button name doubles as the test name, so it may hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Settings, SwitchTest,
                         ::testing::Values(Switch{"musicButton", [](game::UserData& d) -> bool& { return d.MusicOn; }},
                                           Switch{"soundButton", [](game::UserData& d) -> bool& { return d.SoundOn; }},
                                           Switch{"vibrateButton", [](game::UserData& d) -> bool& { return d.VibrateOn; }}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(SettingsTest, ItShowsTheVersionAndCloses) {
  OpenSettings();
  // Built from the same macro the build defines, so a new version needs no edit here.
  const std::string version = std::string("v ") + TIDEMERGE_VERSION;
  EXPECT_EQ(engine::GameObject::Find("versionText")->GetComponent<engine::Text>()->text, version);
  EXPECT_TRUE(Active("removeAdsButton"));
  EXPECT_FALSE(Active("designerPanel")) << "a player never sees the designer's tools";
  Tap("closeButton");
  EXPECT_FALSE(Active("SettingPopup"));
}

TEST_F(SettingsTest, RemoveAdsIsHiddenOnceAdsAreRemoved) {
  // Set before the scene loads: this covers the state the popup opens with, not a change while it
  // is open.
  Data().RemovedAds = true;
  OpenSettings();
  EXPECT_FALSE(Active("removeAdsButton"));
}

TEST_F(SettingsTest, FiveQuickPressesTurnDebugOnAndShowTheDesignerPanel) {
  game::SettingPopup* popup = OpenSettings();
  for (int i = 0; i < 5; ++i) Tap("debugButton");
  EXPECT_TRUE(Data().Debug);
  EXPECT_TRUE(Active("designerPanel"));
  EXPECT_TRUE(Active("LoadWebData"));
  // The button's own alpha shows the debug state: 1 while it is on and 0 again after the press
  // that turns it off.
  EXPECT_EQ(engine::GameObject::Find("debugButton")->GetComponent<engine::Image>()->color.a, 1.0f);
  // One press turns it off again.
  Tap("debugButton");
  EXPECT_FALSE(Data().Debug);
  EXPECT_FALSE(Active("designerPanel"));
  EXPECT_EQ(engine::GameObject::Find("debugButton")->GetComponent<engine::Image>()->color.a, 0.0f);
  EXPECT_EQ(popup->debugCount, 5) << "a press that turns debug off does not count";
}

// Four quick presses leave the count at 4. The pause makes the next press number 1 of a new run
// instead of number 5 of the old one, so debug stays off.
TEST_F(SettingsTest, AGapOfSixTenthsOfASecondStartsTheCountAgain) {
  game::SettingPopup* popup = OpenSettings();
  for (int i = 0; i < 4; ++i) Tap("debugButton");
  Seconds(0.6);
  Tap("debugButton");
  EXPECT_FALSE(Data().Debug);
  EXPECT_EQ(popup->debugCount, 1);
}

// Every button of the loaded scene, inactive ones included.
void ExpectEveryButtonClicks() {
  std::vector<engine::Button*> buttons;
  std::vector<engine::GameObject*> roots;
  engine::World::Get().CollectRoots(roots);
  for (engine::GameObject* root : roots) root->GetComponentsInChildren<engine::Button>(buttons, true);
  // An empty list would let the loop below pass without checking a single button. The ASSERT
  // leaves only this helper; the calling test goes on after it.
  ASSERT_FALSE(buttons.empty());
  for (engine::Button* b : buttons)
    EXPECT_NE(b->gameObject()->GetComponent<game::SoundClickButton>(), nullptr) << b->gameObject()->name();
}

TEST_F(SettingsTest, EveryButtonOfTheHomeScreenClicks) {
  OpenSettings();
  // A baseline, because the tap that opened the popup may have clicked already. Only the two taps
  // that follow may add to it.
  const int clicks = game::SoundManager::PlayCount("button_click");
  Tap("vibrateButton");
  Tap("closeButton");
  EXPECT_EQ(game::SoundManager::PlayCount("button_click"), clicks + 2);
  Tap("rankButton");
  ExpectEveryButtonClicks();
}

TEST_F(SettingsTest, EveryButtonOfTheBattleClicks) {
  // Without a hero the battle opens with no hero card, and whatever buttons the cards carry would
  // go unchecked.
  game::HeroType h = game::HeroCreator::CreateHeroData(game::AnimalType::Crab, game::AnimalType::Crab, game::AnimalType::Crab);
  game::Profile::Instance()->AddHero(h);
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(200);
  ExpectEveryButtonClicks();
}

// --- sound ---

TEST_F(SettingsTest, EverySoundTheGameNamesIsRegisteredAndNoneIsSynthesisedHeadless) {
  for (const std::string& name : content::SoundEffectNames()) {
    EXPECT_TRUE(engine::AudioClips::Has("Sounds/" + name)) << name;
    EXPECT_FALSE(engine::AudioClips::IsSynthesised(name)) << name << " was synthesised in a run that plays nothing";
  }
  LoadMerge();
  Tap("settingButton");
  Seconds(1);
  EXPECT_FALSE(log.Contains("  not found"));
  EXPECT_GT(game::SoundManager::PlayCount("open_popup"), 0);
}

// Asks for one name that does not exist and one that does. With the flag off the request has to
// end before the clip is looked up, so the wrong name leaves no log line, the play count stands
// still and no child source is created.
TEST_F(SettingsTest, WithSoundOffNothingPlaysAndNoClipIsLookedUp) {
  Data().SoundOn = false;
  const int played = game::SoundManager::playedCount;
  game::SoundManager::Instance()->PlayOneShot("no_such_sound");
  game::SoundManager::Instance()->PlayOneShot("button_click");
  EXPECT_EQ(game::SoundManager::playedCount, played);
  EXPECT_FALSE(log.Contains("no_such_sound"));
  EXPECT_EQ(game::SoundManager::Instance()->transform()->Find("Audiosource"), nullptr);
}

TEST_F(SettingsTest, TheMusicIsMutedWithinAFrameAndHeardAgainFromWhereItGot) {
  // Takes the place of a sound device. The voice moves on only when the test calls Mix, so
  // positions can be compared exactly, whatever number of game frames run in between.
  engine::Mixer mixer;
  engine::AudioBackend::Set(&mixer);
  Data().SoundOn = false;  // the music alone
  LoadMerge();
  auto* music = engine::FindObjectOfType<game::BackgroundMusic>();
  ASSERT_NE(music, nullptr);
  engine::AudioSource* source = music->audioSource.Get();
  ASSERT_TRUE(source && source->isPlaying());
  const std::vector<std::string>& tracks = content::BackgroundMusicNames();
  EXPECT_NE(std::find(tracks.begin(), tracks.end(), source->clip), tracks.end());
  EXPECT_TRUE(engine::AudioClips::IsSynthesised(source->clip)) << "a real back end makes the track it plays";

  // Room for 512 frames of two channels, 1024 samples.
  std::vector<float> out(2 * 512);
  mixer.Mix(out.data(), 512);
  const long before = mixer.Position(source->voice());
  Tap("settingButton");
  Seconds(0.7);
  engine::Vec2 p;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf("musicButton", p));
  // Queued by hand instead of through Tap, so that the frames after it can be counted: two for the
  // press and release, one more for the mute to take effect.
  engine::Input::QueueTap(p);
  Frames(2);  // pressed, released: the switch flips on the release
  EXPECT_FALSE(Data().MusicOn);
  Frames(1);
  // The buffer still holds the first block, so a peak of zero also requires Mix to write over what
  // was there.
  mixer.Mix(out.data(), 512);
  float loudest = 0;
  for (float x : out) loudest = std::max(loudest, std::fabs(x));
  EXPECT_EQ(loudest, 0.0f) << "muted within a frame";
  EXPECT_TRUE(source->isPlaying()) << "it keeps playing silently";
  // One block was mixed while muted and the position moved by exactly its 512 frames. A paused or
  // stopped source would still be at the old position.
  EXPECT_EQ(mixer.Position(source->voice()), before + 512);
  Tap("musicButton");
  EXPECT_TRUE(Data().MusicOn);
  mixer.Mix(out.data(), 512);
  EXPECT_EQ(mixer.Position(source->voice()), before + 1024) << "heard again from where it had got to";
  loudest = 0;
  for (float x : out) loudest = std::max(loudest, std::fabs(x));
  EXPECT_GT(loudest, 0.0f);
  // The back end points at a local mixer, so it has to be taken out before the mixer goes out of
  // scope.
  engine::AudioBackend::Set(nullptr);
}

}  // namespace

namespace {

// The battle pauses the whole listener when sound is off, which would hold back the music too.
// SoundOn is still false when the home screen loads, so lifting the pause there cannot depend on
// that flag.
TEST_F(SettingsTest, SoundOffSilencesTheBattleButNotTheHomeScreenAfterIt) {
  Data().SoundOn = false;
  ASSERT_TRUE(engine::SceneManager::Get().LoadScene("FightingGame"));
  Frames(2);
  EXPECT_TRUE(engine::AudioListener::pause());
  LoadMerge();
  EXPECT_FALSE(engine::AudioListener::pause()) << "the home screen's music is heard again";
}

TEST_F(SettingsTest, TheDesignerPanelDownloadsALevelTableAndRestarts) {
  OpenSettings();
  // The download button sits among the designer's tools, which show only in debug mode.
  for (int i = 0; i < 5; ++i) Tap("debugButton");
  ASSERT_TRUE(Active("LoadWebData"));
  auto* load = engine::GameObject::Find("LoadWebData")->GetComponent<game::LoadWebData>();
  load->url = "http://127.0.0.1:9/export?format=csv";  // nothing listens there
  Tap("LoadWebData");
  // A refused connection may already have come back within the tap's frames.
  EXPECT_TRUE(load->loading || load->text->text == "fail") << "the tap started the download";
  // The refusal comes back from a worker thread: give it real time, up to 5 s, not only frames.
  for (int i = 0; i < 1000 && load->loading; ++i) {
    // The sleep lets real time pass for the worker, and the frame after it gives the game a chance
    // to take in the answer. The loop ends early once loading is false.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    Frames(1);
  }
  EXPECT_FALSE(load->loading);
  EXPECT_EQ(load->text->text, "fail");
  Tap("ResetButton");
  // The restart's load can outlast the frames of the tap, so the scene name is read only after it
  // has finished.
  EXPECT_TRUE(testsupport::UntilLoadDone());
  EXPECT_EQ(engine::SceneManager::Get().activeSceneName(), "Splash") << "a restart boots the game again";
  EXPECT_FALSE(Active("SettingPopup"));
  EXPECT_TRUE(Data().Debug) << "debug stays on";
}

}  // namespace
