// The Android bridge on the desktop, and switching back ends.
#include "platform/AndroidBridge.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {
// Answers with values the desktop back end does not give, so a test can tell which of the two is
// in use.
struct CountingBackend : AndroidBackend {
  // Points to the test's own counter, because the bridge takes ownership of the back end.
  int* statics = nullptr;
  AndroidJavaObject CurrentActivity() override { return AndroidJavaObject(5, "Activity"); }
  void FindClass(std::string_view) override {}
  JavaValue CallStatic(std::string_view, std::string_view, const std::vector<JavaValue>& args) override {
    ++*statics;
    return args.empty() ? JavaValue() : args[0];
  }
  JavaValue Call(const AndroidJavaObject&, std::string_view, const std::vector<JavaValue>&) override { return {}; }
};
}  // namespace

TEST(AndroidBridgeTest, DesktopStandsInForTheActivityAndThePreferenceClassAndAnswersNullToTheRest) {
  // The back end is shared by the whole process, so the test picks the desktop one instead of
  // relying on what ran before.
  AndroidBridge::SetBackend(nullptr);
  EXPECT_FALSE(AndroidBridge::CurrentActivity().IsNull());
  AndroidJavaClass prefs("com.pallorix.utility.PlayerPrefsNativeAndroid");
  EXPECT_FALSE(prefs.CallStatic("instance").AsObject().IsNull());
  EXPECT_TRUE(prefs.CallStatic("other").IsNull());
  // The same method name gives null here: the answer depends on the class as well.
  EXPECT_TRUE(AndroidJavaClass("java.lang.System").CallStatic("instance").IsNull());
  EXPECT_TRUE(AndroidJavaObject().Call("show").IsNull());
  bool ran = false;
  // The runnable has finished when Call returns, so capturing a local by reference works.
  AndroidBridge::CurrentActivity().Call("runOnUiThread", JavaRunnable([&] { ran = true; }));
  EXPECT_TRUE(ran) << "the desktop's UI thread is the caller's";
}

TEST(AndroidBridgeTest, SetBackendSwitchesAndCountsGenerationsAndNullRestoresTheDesktop) {
  int statics = 0;
  auto backend = std::make_unique<CountingBackend>();
  backend->statics = &statics;
  const uint64_t before = AndroidBridge::BackendGeneration();
  AndroidBridge::SetBackend(std::move(backend));
  EXPECT_EQ(AndroidBridge::BackendGeneration(), before + 1);
  EXPECT_EQ(AndroidBridge::CurrentActivity().id(), 5u);
  EXPECT_EQ(AndroidJavaClass("X").CallStatic("echo", 12).AsInt(), 12);
  EXPECT_EQ(statics, 1);
  // Drops the counting back end before `statics`, which it points to, goes out of scope.
  AndroidBridge::SetBackend(nullptr);
  EXPECT_NE(AndroidBridge::CurrentActivity().id(), 5u);
}

TEST(AndroidBridgeTest, ReadingAValueAsAnotherKindThrowsAJavaError) {
  EXPECT_THROW(JavaValue("text").AsInt(), AndroidJavaException);
  EXPECT_THROW(JavaValue(3).AsString(), AndroidJavaException);
  EXPECT_THROW(JavaValue().AsString(), AndroidJavaException);
  // Null may be read as an object, though reading it as a string throws.
  EXPECT_TRUE(JavaValue().AsObject().IsNull());
  EXPECT_EQ(JavaValue(true).AsBool(), true);
}
