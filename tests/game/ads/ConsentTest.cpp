// The consent check from start to end: whether the form shows, what the player taps in it, what that
// stores, what Ads is told, and a refusal asked again at the configured levels.
#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "game/ads/ATTPopup.h"
#include "game/ads/Ads.h"
#include "game/ads/ConsentForm.h"
#include "game/ads/UMPManager.h"
#include "game/content/ConsentScreens.h"
#include "engine/Resources.h"
#include "platform/LocalConsent.h"
#include "platform/NativePreferences.h"
#include "platform/Platform.h"
#include "support/EngineFixture.h"

#include <functional>

namespace {

// Fixture that sets up the consent screens and afterwards undoes the process-wide state its tests
// touch: the form presenter, the device and the time scale.
class ConsentTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    content::RegisterConsentScreens();
  }
  void TearDown() override {
    platform::ConsentService::SetFormPresenter(nullptr);
    platform::SetDevice(platform::Device{});
    // A test that stops at a failed assertion while the form is open leaves the scale at 0.
    engine::Time::SetTimeScale(1);
    EngineTest::TearDown();
  }
  // Replaces the consent service, so it has to come before `StartCheck` for the check to see the
  // region.
  void UseRegion(const std::string& region) {
    platform::ConsentService::Set(std::make_unique<platform::LocalConsent>(region));
  }
  static engine::GameObject* Find(const std::string& name) { return engine::GameObject::Find(name); }
  // Presses only a button that is there and visible, so the result also tells whether the form was
  // showing that page.
  static bool Tap(const std::string& name) {
    engine::GameObject* g = Find(name);
    if (!g || !g->activeInHierarchy()) return false;
    g->GetComponent<engine::Button>()->Press();
    return true;
  }
  static bool FormOpen() {
    engine::GameObject* g = Find("ConsentForm");
    return g && g->activeInHierarchy();
  }
  // Starts the check as the home screen does, and lets it ask.
  game::UMPManager* StartCheck(bool isTest = false) {
    engine::GameObject* g = engine::GameObject::Create("UMPManager");
    auto* ump = g->AddComponent<game::UMPManager>();
    // Set before the first frame runs, so the check already finds it when it starts.
    ump->isTest = isTest;
    Frames(3);
    return ump;
  }
};

// One run of the check: the region and stored state it starts from, the taps made, and the answer
// it must end with.
struct ConsentCase {
  const char* name;
  const char* region;
  const char* storedBefore;  // IABTCF_AddtlConsent already stored, or nullptr
  bool testMode;
  bool formShows;
  std::vector<std::string> taps;  // what the player taps in the form
  bool consent;                   // the check's answer and what Ads is told
};

void PrintTo(const ConsentCase& c, std::ostream* os) { *os << c.name; }

class ConsentCaseTest : public ConsentTest, public ::testing::WithParamInterface<ConsentCase> {};

TEST_P(ConsentCaseTest, TheCheckEndsWithTheVendorTestOnTheStoredString) {
  const ConsentCase& c = GetParam();
  UseRegion(c.region);
  // The string and its status are written together and before the check starts, as a finished
  // earlier choice would have left them.
  if (c.storedBefore) {
    platform::NativePreferences::SetString("IABTCF_AddtlConsent", c.storedBefore);
    platform::NativePreferences::SetString("ConsentStatus", "OBTAINED");
  }
  game::UMPManager* ump = StartCheck(c.testMode);
  EXPECT_EQ(FormOpen(), c.formShows);
  if (c.formShows) {
    EXPECT_EQ(engine::Time::timeScale(), 0) << "the game stands still while the form shows";
    // While the form is open there is no answer yet, and the flag has to say so to whoever waits
    // for it.
    EXPECT_FALSE(game::UMPManager::isUMPCheckComplete);
    // Each tap must find its button visible, so the order in a row is a path through the form:
    // "partnersToggle" can be reached only after "manageButton".
    for (const std::string& tap : c.taps) EXPECT_TRUE(Tap(tap)) << tap;
    Frames(3);
    EXPECT_FALSE(FormOpen());
  }
  EXPECT_TRUE(game::UMPManager::isUMPCheckComplete);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // The same answer is checked in several places: what the manager and `Ads` hold, and its
  // opposite in the refusal flag and the saved preference.
  EXPECT_EQ(game::UMPManager::canShowAd, c.consent);
  EXPECT_EQ(game::Ads::Instance()->consent, c.consent);
  EXPECT_EQ(ump->isUserclickedDontConsent(), !c.consent);
  // The default of -1 tells a preference that was never written from a stored 0.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("isUserclickedDontConsent", -1), c.consent ? 0 : 1);
  EXPECT_TRUE(log.Contains(std::string("ConsentInformation.isCMPConsent: ") + (c.consent ? "True" : "False")));
}

// The stored strings show how the vendor test reads: "1~89.2878" and "2~12878~dv." both contain
// 2878 and count as consent, although in the second it is only the end of a longer number. "1~"
// does not contain it and counts as refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConsentCaseTest,
    ::testing::Values(
        ConsentCase{"NoFormOutsideTheEeaAndNoStringIsNoConsent", "", nullptr, false, false, {}, false},
        ConsentCase{"NoFormAndAStoredVendorConsent", "US", "1~89.2878", false, false, {}, true},
        ConsentCase{"EeaConsented", "EEA", nullptr, false, true, {"consentButton"}, true},
        ConsentCase{"EeaRefused", "EEA", nullptr, false, true, {"doNotConsentButton"}, false},
        ConsentCase{"ManagedWithoutTheAdPartners", "EEA", nullptr, false, true,
                    {"manageButton", "partnersToggle", "confirmButton"}, false},
        ConsentCase{"ManagedWithOnlyTheAdPartners", "UK", nullptr, false, true,
                    {"manageButton", "purposeToggle1", "purposeToggle3", "purposeToggle4", "confirmButton"}, true},
        ConsentCase{"ManageThenBackThenRefuse", "EEA", nullptr, false, true,
                    {"manageButton", "backButton", "doNotConsentButton"}, false},
        ConsentCase{"AStoredChoiceIsNotAskedAgain", "EEA", "1~", false, false, {}, false},
        ConsentCase{"TestModeForgetsTheStoredChoiceAndAsksAgain", "", "1~89.2878", true, true, {"doNotConsentButton"}, false},
        ConsentCase{"TheVendorIdAnywhereInTheStringCounts", "", "2~12878~dv.", false, false, {}, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentTest, ARefusalIsAskedAgainOnlyAtTheConfiguredLevels) {
  UseRegion("EEA");
  game::UMPManager* ump = StartCheck();
  // Needs to succeed, since without a stored refusal no level would ask again.
  ASSERT_TRUE(Tap("doNotConsentButton"));
  Frames(3);
  ASSERT_TRUE(ump->isUserclickedDontConsent());
  game::UMPManager::UpdateLevelFromFirebase(R"({"levels": [1, 3, 10]})");
  ASSERT_TRUE(ump->requestLevels.has_value());
  struct Again {
    int level;
    bool asks;
  };
  // Level 1 is in the list and still does not ask, level 2 is not in it, and 3 and 10 do ask.
  for (Again a : {Again{1, false}, Again{2, false}, Again{3, true}, Again{10, true}}) {
    SCOPED_TRACE(a.level);
    ump->CheckResetAndRequestPopupCMP(a.level);
    Frames(3);
    EXPECT_EQ(FormOpen(), a.asks);
    if (a.asks) {
      // Refusing again closes the form and leaves the refusal in place, so the next level starts
      // from the same state.
      ASSERT_TRUE(Tap("doNotConsentButton"));
      Frames(3);
    }
  }
  // Once consented, the levels no longer ask.
  ump->CheckResetAndRequestPopupCMP(3);
  Frames(3);
  ASSERT_TRUE(Tap("consentButton"));
  Frames(3);
  EXPECT_FALSE(ump->isUserclickedDontConsent());
  // Level 10 did ask while the refusal stood, so its silence now comes from the consent alone.
  ump->CheckResetAndRequestPopupCMP(10);
  Frames(3);
  EXPECT_FALSE(FormOpen());
}

TEST_F(ConsentTest, AMalformedLevelListIsLoggedAndIgnored) {
  game::UMPManager* ump = game::UMPManager::Instance();
  // A good list goes in first, so the checks below can see that the bad ones leave it in place.
  game::UMPManager::UpdateLevelFromFirebase(R"({"levels": [4]})");
  game::UMPManager::UpdateLevelFromFirebase(R"({"levels": ["four"]})");
  game::UMPManager::UpdateLevelFromFirebase("levels 4");
  game::UMPManager::UpdateLevelFromFirebase("");
  ASSERT_TRUE(ump->requestLevels.has_value());
  EXPECT_EQ(ump->requestLevels->levels, std::vector<int>{4});
  // Three bad texts but two log lines: the wrong element type and the broken JSON are logged,
  // while the empty text is passed over silently.
  EXPECT_EQ(log.Count("Cant UMP parse: "), 2);
  EXPECT_TRUE(log.Contains("Cant UMP parse: levels 4  EX:", engine::LogLevel::Error));
  EXPECT_TRUE((game::UMPRequestAtLevel{{2, 4}}.isConstainLevel(4)));
  EXPECT_FALSE(game::UMPRequestAtLevel{}.isConstainLevel(0));
}

TEST_F(ConsentTest, AServiceErrorEndsTheCheckWithAdsAllowedAndNoVendorConsent) {
  // Comes after `SetUp` has registered the screens, so it takes away a presenter that was there.
  platform::ConsentService::SetFormPresenter(nullptr);  // the form cannot be drawn
  UseRegion("EEA");
  StartCheck();
  EXPECT_TRUE(game::UMPManager::isUMPCheckComplete);
  // The one case here where the two differ: ads may be shown, but `Ads` is told there is no
  // consent. In the table above both hold the same value.
  EXPECT_TRUE(game::UMPManager::canShowAd);
  EXPECT_FALSE(game::Ads::Instance()->consent);
  EXPECT_EQ(engine::Time::timeScale(), 1);
  EXPECT_TRUE(log.Contains("no consent form can be drawn here", engine::LogLevel::Error));
}

TEST_F(ConsentTest, TheTrackingPopupNeverShowsOnTheDesktop) {
  engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab("ATTPopup"));
  auto* popup = g->GetComponent<game::ATTPopup>();
  // With the default device `Show` declines, switches its own object off and leaves time running,
  // so the caller has nothing to wait for.
  EXPECT_FALSE(popup->Show());
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
}

TEST_F(ConsentTest, OnADeviceThatAsksTheTrackingPopupPausesUntilContinued) {
  platform::Device phone;
  phone.name = "phone";
  phone.asksTrackingPermission = true;
  // Set before the popup is created, so it meets this device from its first moment. `TearDown`
  // puts the default device back.
  platform::SetDevice(phone);
  engine::GameObject* g = engine::Instantiate(*engine::Resources::LoadPrefab("ATTPopup"));
  auto* popup = g->GetComponent<game::ATTPopup>();
  ASSERT_TRUE(popup->Show());
  EXPECT_TRUE(g->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 0);
  Frames(2);
  ASSERT_TRUE(Tap("attButton"));
  EXPECT_FALSE(g->activeSelf());
  EXPECT_EQ(engine::Time::timeScale(), 1);
  // One tap makes exactly one request for permission.
  EXPECT_EQ(popup->authorizationRequests, 1);
}

}  // namespace
