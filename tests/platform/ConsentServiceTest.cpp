// The desktop consent service: whether a form is needed, what a choice stores, and the Android
// bridge's desktop back end reading it back.
#include "platform/AndroidBridge.h"
#include "platform/LocalConsent.h"
#include "platform/NativePreferences.h"
#include "support/EngineFixture.h"

#include <fstream>

using namespace platform;

namespace {
// Drives a consent service through update and form with a scripted user, and counts the forms
// shown.
class ConsentServiceTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    // The presenter is static and holds references into the finished test, so it must not stay set
    // for the next one.
    ConsentService::SetFormPresenter(nullptr);
    EngineTest::TearDown();
  }
  // Runs an update and the form; `choice` is what the user picks when a form shows.
  std::optional<ConsentError> Run(LocalConsent& consent, ConsentRequestParameters p, std::optional<ConsentChoice> choice) {
    formsShown = 0;
    // Stays installed after Run returns, when the parameters are gone; that is why `choice` is
    // captured by value.
    ConsentService::SetFormPresenter([&, choice](const std::vector<ConsentPurpose>& purposes,
                                                  std::function<void(const ConsentChoice&)> chosen) {
      ++formsShown;
      EXPECT_FALSE(purposes.empty());
      if (choice) chosen(*choice);
    });
    // The outer optional tells whether the callback came at all, the inner one whether it brought
    // an error.
    std::optional<std::optional<ConsentError>> updated, dismissed;
    consent.RequestConsentInfoUpdate(p, [&](std::optional<ConsentError> e) { updated = e; });
    // The answer is delivered on a frame. The form is asked for only after it, since the update
    // settles whether one is required.
    Frames(1);
    EXPECT_TRUE(updated.has_value());
    consent.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { dismissed = e; });
    Frames(1);
    EXPECT_TRUE(dismissed.has_value());
    // A callback that never came is returned as "no error", but the expectation above has then
    // already failed the test.
    return dismissed.value_or(std::nullopt);
  }
  int formsShown = 0;
};
}  // namespace

TEST_F(ConsentServiceTest, TheRegionOrTestModeDecidesWhetherAFormShows) {
  struct Case {
    const char* region;
    DebugGeography geography;
    bool form;
  };
  // The test geography wins over the region both ways: US with EEA shows a form, EEA with NotEEA
  // shows none. Lower-case "uk" counts as a region too.
  for (const Case& c : {Case{"", DebugGeography::Disabled, false}, Case{"US", DebugGeography::Disabled, false},
                        Case{"EEA", DebugGeography::Disabled, true}, Case{"uk", DebugGeography::Disabled, true},
                        Case{"US", DebugGeography::EEA, true}, Case{"EEA", DebugGeography::NotEEA, false}}) {
    SCOPED_TRACE(std::string(c.region) + " " + std::to_string(static_cast<int>(c.geography)));
    LocalConsent consent(c.region);
    // A stored choice outlives the service object. Without the reset, the choice made in the third
    // case would keep the form from showing in the fourth.
    consent.Reset();
    ConsentRequestParameters p;
    p.debug = c.geography != DebugGeography::Disabled;
    p.geography = c.geography;
    EXPECT_FALSE(Run(consent, p, ConsentChoice{{1, 2}, true}).has_value());
    EXPECT_EQ(formsShown, c.form ? 1 : 0);
    // Holds in all six cases: either no form was needed or the form was answered.
    EXPECT_TRUE(consent.CanRequestAds());
  }
}

TEST_F(ConsentServiceTest, AChoiceIsStoredOnceAndAskedAgainOnlyAfterAReset) {
  LocalConsent consent("EEA");
  Run(consent, {}, ConsentChoice{{1, 3, 10}, true});
  EXPECT_EQ(consent.GetConsentStatus(), ConsentStatus::Obtained);
  // The partners follow the "1~" prefix, joined by dots; the refusal below leaves the prefix
  // alone.
  EXPECT_EQ(NativePreferences::GetString("IABTCF_AddtlConsent"), "1~89.1301.2878");
  // One character per purpose, counted from 1: the choice {1, 3, 10} puts a 1 at the first, third
  // and tenth places and 0 elsewhere.
  EXPECT_EQ(NativePreferences::GetString("IABTCF_PurposeConsents"), "10100000010");
  EXPECT_EQ(NativePreferences::GetInt("IABTCF_gdprApplies"), 1);
  // Offers a refusal, which would overwrite the stored consent if the form were shown again.
  Run(consent, {}, ConsentChoice{{}, false});
  EXPECT_EQ(formsShown, 0) << "a stored choice is not asked again";
  consent.Reset();
  EXPECT_FALSE(NativePreferences::GetString("IABTCF_AddtlConsent").has_value());
  Run(consent, {}, ConsentChoice{{}, false});
  EXPECT_EQ(formsShown, 1);
  EXPECT_EQ(NativePreferences::GetString("IABTCF_AddtlConsent"), "1~") << "a refusal names no partner";
  // Reading again after a restart shows that the value came from storage and not from memory.
  Restart();
  EXPECT_EQ(NativePreferences::GetString("IABTCF_AddtlConsent"), "1~") << "kept in the data folder";
}

TEST_F(ConsentServiceTest, WithoutAFormPresenterTheFormEndsWithAnError) {
  LocalConsent consent("EEA");
  ConsentService::SetFormPresenter(nullptr);
  std::optional<std::optional<ConsentError>> dismissed;
  // The update accepts a null callback; the frame after it still has to pass before the form is
  // requested.
  consent.RequestConsentInfoUpdate({}, nullptr);
  Frames(1);
  consent.LoadAndShowConsentFormIfRequired([&](std::optional<ConsentError> e) { dismissed = e; });
  Frames(1);
  ASSERT_TRUE(dismissed.has_value());
  // Here the inner optional is filled: the caller is told that the form failed and is not left
  // waiting.
  EXPECT_TRUE(dismissed->has_value());
}

TEST_F(ConsentServiceTest, TheDesktopBridgeReadsThePreferencesThroughTheAppsPreferenceClass) {
  AndroidBridge::SetBackend(nullptr);
  NativePreferences::SetString("IABTCF_AddtlConsent", "1~2878");
  NativePreferences::SetInt("IABTCF_gdprApplies", 1);
  AndroidJavaObject activity = AndroidBridge::CurrentActivity();
  ASSERT_FALSE(activity.IsNull());
  AndroidJavaClass cls(DesktopAndroidBackend::kPreferenceClass);
  AndroidJavaObject prefs = cls.CallStatic("instance").AsObject();
  ASSERT_FALSE(prefs.IsNull());
  // The last argument is the fallback, returned when the key is absent, as "NO" is for "missing"
  // below.
  EXPECT_EQ(prefs.Call("GetString", activity, "IABTCF_AddtlConsent", "NO").AsString(), "1~2878");
  EXPECT_EQ(prefs.Call("GetString", activity, "missing", "NO").AsString(), "NO");
  EXPECT_EQ(prefs.Call("GetInt", activity, "IABTCF_gdprApplies", 0).AsInt(), 1);
  // The stored text "1~2878" is not converted: a value of another kind gives the fallback, 5, and
  // no exception.
  EXPECT_EQ(prefs.Call("GetInt", activity, "IABTCF_AddtlConsent", 5).AsInt(), 5) << "a string is no int";
}

TEST_F(ConsentServiceTest, ADamagedPreferenceFileIsKeptAsideAndReadsAsEmpty) {
  {
    // The block closes the stream, so the broken text is in the file before the first read.
    std::ofstream out(NativePreferences::File());
    out << "{ not json";
  }
  EXPECT_FALSE(NativePreferences::GetString("IABTCF_AddtlConsent").has_value());
  EXPECT_TRUE(log.Contains("not a JSON object", engine::LogLevel::Error));
  auto aside = NativePreferences::File();
  // Appends to the file name itself, where /= would add a path component, so the copy lies beside
  // the original.
  aside += ".damaged";
  EXPECT_TRUE(std::filesystem::exists(aside));
  // A damaged file does not block later writes.
  EXPECT_TRUE(NativePreferences::SetString("k", "v"));
}
