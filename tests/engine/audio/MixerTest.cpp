#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;

namespace {
class MixerTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    AudioClips::Clear();
    AudioClips::Register("quarter", std::vector<float>(100, 0.25f));
    AudioClips::Register("loud", std::vector<float>(100, 0.8f));
    AudioClips::Register("ramp", {0.1f, 0.2f, 0.3f});
  }
  void TearDown() override {
    AudioBackend::Set(nullptr);
    AudioClips::Clear();
    EngineTest::TearDown();
  }
  // Left channel of `frames` mixed frames.
  std::vector<float> Mix(int frames) {
    std::vector<float> out(static_cast<size_t>(frames) * 2, 99.0f);
    mixer.Mix(out.data(), frames);
    std::vector<float> left;
    for (int i = 0; i < frames; ++i) {
      EXPECT_EQ(out[2 * i], out[2 * i + 1]) << "mono clips play on both sides";
      left.push_back(out[2 * i]);
    }
    return left;
  }
  Mixer mixer;
};

TEST_F(MixerTest, OneShotsOverlapAndSum) {
  mixer.Play("quarter", 1.0f, false);
  mixer.Play("quarter", 0.5f, false);
  std::vector<float> s = Mix(4);
  EXPECT_FLOAT_EQ(s[0], 0.375f);
  EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST_F(MixerTest, MusicAndTenOverlappingOneShotsAreLimitedNotClipped) {
  // A full-scale square wave as the one-shot, a steady tone as the music.
  std::vector<float> square(4000), tone(8000);
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  AudioClips::Register("square", square);
  AudioClips::Register("tone", tone);
  mixer.Play("tone", 1, true);
  for (int i = 0; i < 10; ++i) mixer.Play("square", 1, false);
  std::vector<float> s = Mix(3000);
  float peak = 0;
  int pinned = 0;  // samples stuck at full scale, the mark of hard clipping
  for (float x : s) {
    peak = std::max(peak, std::fabs(x));
    if (std::fabs(x) >= 0.999f) ++pinned;
  }
  EXPECT_LE(peak, Mixer::kCeiling + 1e-6f);
  EXPECT_GT(peak, 0.5f) << "the limiter turns the sum down, not off";
  EXPECT_EQ(pinned, 0);
  // Once the one-shots are over and the gain has come back, the music plays as it is.
  Mix(9003);
  std::vector<float> after = Mix(10);
  const size_t position = (3000 + 9003) % tone.size();  // the music loops
  for (size_t i = 0; i < after.size(); ++i) EXPECT_NEAR(after[i], tone[position + i], 1e-5f);
}

TEST_F(MixerTest, OneShotsEndAndLoopsWrap) {
  int once = mixer.Play("ramp", 1, false);
  std::vector<float> s = Mix(5);
  EXPECT_FLOAT_EQ(s[2], 0.3f);
  EXPECT_FLOAT_EQ(s[3], 0.0f) << "silence after the clip";
  EXPECT_FALSE(mixer.IsPlaying(once));
  int loop = mixer.Play("ramp", 1, true);
  s = Mix(7);
  EXPECT_FLOAT_EQ(s[3], 0.1f);
  EXPECT_FLOAT_EQ(s[6], 0.1f);
  EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST_F(MixerTest, MasterPauseIsSilentAndHoldsThePosition) {
  int v = mixer.Play("ramp", 1, false);
  Mix(1);
  mixer.SetMasterPause(true);
  EXPECT_FLOAT_EQ(Mix(3)[0], 0.0f);
  mixer.SetMasterPause(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.2f) << "goes on from where it was paused";
  mixer.SetPaused(v, true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.0f);
  mixer.SetPaused(v, false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.3f);
}

TEST_F(MixerTest, AStaleVoiceIdNeverTouchesALaterSound) {
  int first = mixer.Play("ramp", 1, false);
  mixer.Stop(first);
  int second = mixer.Play("quarter", 1, false);
  mixer.Stop(first);
  mixer.SetVolume(first, 0);
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
}

TEST_F(MixerTest, UnknownClipsAndBadIdsAreIgnored) {
  EXPECT_EQ(mixer.Play("nothing", 1, false), -1);
  mixer.Stop(-1);
  mixer.Stop(123456);
  EXPECT_FALSE(mixer.IsPlaying(-1));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, WhenAllVoicesAreBusyTheOldestOneShotGivesWayNotTheMusic) {
  int music = mixer.Play("quarter", 1, true);
  int oldest = mixer.Play("loud", 1, false);
  for (int i = 2; i < Mixer::MaxVoices; ++i) mixer.Play("loud", 1, false);
  int extra = mixer.Play("ramp", 1, false);
  EXPECT_NE(extra, -1);
  EXPECT_TRUE(mixer.IsPlaying(music));
  EXPECT_FALSE(mixer.IsPlaying(oldest));
  EXPECT_EQ(mixer.ActiveVoices(), Mixer::MaxVoices);
}

TEST_F(MixerTest, ClipsAreCleanedWhenRegisteredAndFoundUnderTheSoundsFolder) {
  AudioClips::Register("dirty", {2.0f, -3.0f, std::numeric_limits<float>::quiet_NaN(), 0.5f});
  AudioClipPtr clip = AudioClips::Find("Sounds/dirty");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
  EXPECT_FALSE(AudioClips::Has("Sounds/"));
  EXPECT_TRUE(mixer.HasClip("dirty"));
  EXPECT_FALSE(mixer.HasClip("clean"));
}

TEST_F(MixerTest, AMutedSourceKeepsPlayingSilentlyAndIsHeardAgainFromWhereItGot) {
  AudioBackend::Set(&mixer);
  std::vector<float> rising(1000);
  for (size_t i = 0; i < rising.size(); ++i) rising[i] = static_cast<float>(i) / 1000.0f;
  AudioClips::Register("music", rising);
  auto* src = GameObject::Create("music")->AddComponent<AudioSource>();
  src->clip = "music";
  src->loop = true;
  src->Play();
  Mix(100);
  src->mute = true;
  Frames(1);
  EXPECT_FLOAT_EQ(Mix(100)[0], 0.0f);
  EXPECT_TRUE(src->isPlaying());
  src->mute = false;
  Frames(1);
  EXPECT_NEAR(Mix(1)[0], 0.2f, 1e-6f) << "position moved on while muted";
  src->volume = 0.5f;
  Frames(1);
  EXPECT_NEAR(Mix(1)[0], 0.5f * 0.201f, 1e-6f);
}

TEST_F(MixerTest, ASourceNoticesWhenItsClipHasEnded) {
  AudioBackend::Set(&mixer);
  auto* src = GameObject::Create("blip")->AddComponent<AudioSource>();
  src->clip = "ramp";
  src->Play();
  EXPECT_TRUE(src->isPlaying());
  Mix(10);
  Frames(1);
  EXPECT_FALSE(src->isPlaying());
}

TEST_F(MixerTest, TheListenerPausesEverything) {
  AudioBackend::Set(&mixer);
  mixer.Play("quarter", 1, true);
  AudioListener::SetPause(true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.0f);
  AudioListener::SetPause(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
}
}  // namespace
