// Preference reads and toasts through the Android bridge: the desktop path and a fake Java side.
#include "support/EngineFixture.h"

#include "game/foundation/PlayerPrefsNative.h"
#include "game/foundation/ToastUtil.h"
#include "platform/AndroidBridge.h"
#include "platform/NativePreferences.h"

#include <map>

using namespace platform;
using Qarn::Utils::PlayerPrefsNative;

namespace {

// A Java side with an activity, the app's preference class and the toast class; records every call.
class FakeJava : public AndroidBackend {
 public:
  // Points at the fixture's list, because the bridge owns this object. It must be set before the
  // first call, as every override writes through it.
  std::vector<std::string>* calls = nullptr;
  // A key not in here makes a read return the default passed with the call.
  std::map<std::string, JavaValue> prefs;
  bool hasActivity = true;
  bool hasPreferenceClass = true;
  bool throwOnRead = false;

  // The ids are fixed so that the recorded calls can be checked: 1 is the activity, 2 the
  // preference instance, 3 the toast. Without an activity an empty object is returned.
  AndroidJavaObject CurrentActivity() override {
    calls->push_back("activity");
    return hasActivity ? AndroidJavaObject(1, "android.app.Activity") : AndroidJavaObject();
  }
  void FindClass(std::string_view className) override {
    calls->push_back("class " + std::string(className));
    // Only the preference class can be missing; the toast class is always found. The lookup is
    // recorded before the throw.
    if (!hasPreferenceClass && className == PlayerPrefsNative::kClassName)
      throw AndroidJavaException("ClassNotFoundException: " + std::string(className), "at java.lang.Class.forName");
  }
  JavaValue CallStatic(std::string_view className, std::string_view method, const std::vector<JavaValue>& args) override {
    calls->push_back(std::string(className) + "." + std::string(method) + Describe(args));
    if (method == "instance") return AndroidJavaObject(2, std::string(className));
    if (method == "makeText") return AndroidJavaObject(3, "android.widget.Toast");
    return {};
  }
  JavaValue Call(const AndroidJavaObject& target, std::string_view method, const std::vector<JavaValue>& args) override {
    calls->push_back("#" + std::to_string(target.id()) + "." + std::string(method) + Describe(args));
    if (method == "runOnUiThread") {
      // Runs the block at once on the calling thread, so whatever it does is recorded before this
      // call returns and the test has nothing to wait for.
      args.at(0).AsRunnable()();
      return {};
    }
    if (method == "GetString" || method == "GetInt") {
      if (throwOnRead) throw AndroidJavaException("NullPointerException: prefs", "at PlayerPrefsNativeAndroid.GetString");
      // The arguments are the activity, the key and the default, so the key is at 1 and the
      // default at 2.
      auto it = prefs.find(args.at(1).AsString());
      return it != prefs.end() ? it->second : args.at(2);
    }
    return {};
  }

 private:
  // Objects appear as # and their id and strings in quotes, so the text "0" and the number 0 look
  // different in a recorded call.
  static std::string Describe(const std::vector<JavaValue>& args) {
    std::string out = "(";
    for (size_t i = 0; i < args.size(); ++i) {
      if (i) out += ", ";
      const JavaValue& a = args[i];
      if (a.IsObject()) out += "#" + std::to_string(a.AsObject().id());
      else if (a.IsString()) out += "\"" + a.AsString() + "\"";
      else if (a.IsInt()) out += std::to_string(a.AsInt());
      else if (a.IsRunnable()) out += "runnable";
      else out += "null";
    }
    return out + ")";
  }
};

}  // namespace

class NativeAccessTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // No backend selects the desktop path, where each test starts unless it installs the fake.
    AndroidBridge::SetBackend(nullptr);
  }
  void TearDown() override {
    AndroidBridge::SetBackend(nullptr);
    EngineTest::TearDown();
  }
  // Gives the fake to the bridge and returns a reference for adjusting it. The reference holds
  // until the backend is next replaced, so a second call ends the first fake. The list of calls is
  // not emptied.
  FakeJava& InstallFake() {
    auto fake = std::make_unique<FakeJava>();
    fake->calls = &calls;
    FakeJava& ref = *fake;
    AndroidBridge::SetBackend(std::move(fake));
    return ref;
  }
  std::vector<std::string> calls;
};

TEST_F(NativeAccessTest, OnTheDesktopTheDesktopPreferencesAnswerAndMissingKeysGiveTheDefault) {
  EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_gdprApplies", 7), 7);
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", "NO"), "NO");
  EXPECT_TRUE(log.Contains("SharePref IABTCF_AddtlConsent : NO", engine::LogLevel::Info));
  // Writes to the desktop store directly, so the same read that just gave "NO" now finds a value.
  platform::NativePreferences::SetString("IABTCF_AddtlConsent", "1~89.2878");
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", "NO"), "1~89.2878");
}

TEST_F(NativeAccessTest, ReadsThroughThePreferenceClassWithTheActivityAndCachesBoth) {
  FakeJava& java = InstallFake();
  java.prefs.emplace("IABTCF_AddtlConsent", JavaValue("1~2.3"));
  java.prefs.emplace("IABTCF_gdprApplies", JavaValue(1));
  EXPECT_EQ(PlayerPrefsNative::GetString("IABTCF_AddtlConsent", "NO"), "1~2.3");
  EXPECT_TRUE(log.Contains("SharePref IABTCF_AddtlConsent : 1~2.3", engine::LogLevel::Info));
  EXPECT_EQ(PlayerPrefsNative::GetInt("IABTCF_gdprApplies", 0), 1);
  EXPECT_TRUE(log.Contains("SharePref IABTCF_gdprApplies : 1"));
  // The first read looks up the class, its instance and the activity, in that order. The second
  // adds only its own GetInt call, which shows that the instance and the activity were kept.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "class com.pallorix.utility.PlayerPrefsNativeAndroid",
                       "com.pallorix.utility.PlayerPrefsNativeAndroid.instance()",
                       "activity",
                       "#2.GetString(#1, \"IABTCF_AddtlConsent\", \"NO\")",
                       "#2.GetInt(#1, \"IABTCF_gdprApplies\", 0)",
                   }));
}

TEST_F(NativeAccessTest, FailuresGiveTheDefaultWithTheirLogLines) {
  struct Case {
    const char* name;
    std::function<void(FakeJava&)> setUp;
    std::string stringLog;  // what a GetString call logs
    std::string intLog;
  };
  // Java errors are logged as the method name, the message and, on a new line, the Java trace. A
  // missing activity raises no exception and has a log text of its own.
  const std::vector<Case> cases = {
      {"no activity", [](FakeJava& j) { j.hasActivity = false; }, "remainMemory nullllll", "remainMemory nullllll"},
      {"java error on read", [](FakeJava& j) { j.throwOnRead = true; },
       "PlayerPrefsNative GetString is error: NullPointerException: prefs\nat PlayerPrefsNativeAndroid.GetString",
       "PlayerPrefsNative GetInt is error: NullPointerException: prefs\nat PlayerPrefsNativeAndroid.GetString"},
      {"no preference class", [](FakeJava& j) { j.hasPreferenceClass = false; },
       "PlayerPrefsNative GetString is error: ClassNotFoundException: com.pallorix.utility.PlayerPrefsNativeAndroid\nat java.lang.Class.forName",
       "PlayerPrefsNative GetInt is error: ClassNotFoundException"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets a new fake, altered before the first read. What was cached from the previous
    // one must not survive the change: the last case expects the class lookup to fail although the
    // case before it found the class.
    c.setUp(InstallFake());
    log.records.clear();
    EXPECT_EQ(PlayerPrefsNative::GetString("k", "fallback"), "fallback");
    EXPECT_TRUE(log.Contains(c.stringLog)) << (log.records.empty() ? "" : log.records.back().text);
    EXPECT_EQ(PlayerPrefsNative::GetInt("k", 42), 42);
    EXPECT_TRUE(log.Contains(c.intLog));
  }
}

TEST_F(NativeAccessTest, ToastRunsOnTheUiThreadAndShowsAShortToast) {
  InstallFake();
  foundation::ToastUtil::ShowAndroidToastMessage("level_start");
  // The toast class is looked up after runOnUiThread, so that work happens inside the block handed
  // to the UI thread. The 0 passed to makeText is Android's short duration, and show is called on
  // object 3, which makeText returned.
  EXPECT_EQ(calls, (std::vector<std::string>{
                       "activity",
                       "#1.runOnUiThread(runnable)",
                       "class android.widget.Toast",
                       "android.widget.Toast.makeText(#1, \"level_start\", 0)",
                       "#3.show()",
                   }));
}

TEST_F(NativeAccessTest, ToastWithoutAnActivityDoesNothing) {
  FakeJava& java = InstallFake();
  java.hasActivity = false;
  foundation::ToastUtil::ShowAndroidToastMessage("x");
  // Asking for the activity is the only call: with none there, nothing is posted to the UI thread
  // and nothing is logged.
  EXPECT_EQ(calls, (std::vector<std::string>{"activity"}));
  EXPECT_TRUE(log.records.empty());
}
