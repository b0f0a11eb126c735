/*
 * These tests drive a Mixer by hand, with no audio device: the fixture registers short clips by
 * name, a test starts voices, and Mix pulls frames whose sample values show which position of
 * which clip was heard. Playback moves on only when Mix is called, so positions can be worked out
 * by counting frames. The AudioSource and AudioListener tests first make the mixer the backend,
 * then run engine frames so that field changes reach it before the next Mix. The last group turns
 * on background synthesis and holds a recipe at a gate, which makes the order of worker and test
 * thread predictable.
 */
#include "engine/audio/AudioClips.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/GameObject.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

using namespace engine;

namespace {
class MixerTest : public testsupport::EngineTest {
 protected:
  // The clip table is reached through static calls and outlives a fixture, so it is emptied before
  // the known clips go in.
  void SetUp() override {
    EngineTest::SetUp();
    AudioClips::Clear();
    AudioClips::Register("quarter", std::vector<float>(100, 0.25f));
    AudioClips::Register("loud", std::vector<float>(100, 0.8f));
    AudioClips::Register("ramp", {0.1f, 0.2f, 0.3f});
  }
  // The mixer is a member and dies after this runs, so the backend must let go of its pointer
  // here. Synthesis is switched off before the clips are cleared, and the base class goes last.
  void TearDown() override {
    AudioBackend::Set(nullptr);
    AudioClips::SetBackgroundSynthesis(false);
    AudioClips::Clear();
    EngineTest::TearDown();
  }
  // Left channel of `frames` mixed frames.
  std::vector<float> Mix(int frames) {
    // Two interleaved floats per frame. The 99 filler makes a sample the mixer failed to write
    // stand out, where a zero would pass for silence.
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
  // 0.25 * 1 + 0.25 * 0.5 = 0.375, a plain sum of both voices.
  EXPECT_FLOAT_EQ(s[0], 0.375f);
  EXPECT_EQ(mixer.ActiveVoices(), 2);
}

TEST_F(MixerTest, MusicAndTenOverlappingOneShotsAreLimitedNotClipped) {
  // A full-scale square wave as the one-shot, a steady tone as the music.
  std::vector<float> square(4000), tone(8000);
  // Integer division gives 50 samples of -1, then 50 of +1, and so on.
  for (size_t i = 0; i < square.size(); ++i) square[i] = (i / 50) % 2 ? 1.0f : -1.0f;
  for (size_t i = 0; i < tone.size(); ++i) tone[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
  AudioClips::Register("square", square);
  AudioClips::Register("tone", tone);
  mixer.Play("tone", 1, true);
  // The ten squares start together and stay in phase, so they add up to 10 in size before
  // limiting, with up to 0.5 of music on top.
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
  // 12003 % 8000 = 4003, so the ten samples compared are 4003 to 4012 and do not cross the loop
  // point. The squares ended at frame 4000, which leaves about 8000 frames for the gain to
  // recover.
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
  // A three-sample loop is back at its first sample at index 3 and again at index 6.
  EXPECT_FLOAT_EQ(s[3], 0.1f);
  EXPECT_FLOAT_EQ(s[6], 0.1f);
  EXPECT_TRUE(mixer.IsPlaying(loop));
}

TEST_F(MixerTest, MasterPauseIsSilentAndHoldsThePosition) {
  int v = mixer.Play("ramp", 1, false);
  Mix(1);
  mixer.SetMasterPause(true);
  // Three frames are as long as the whole clip: had the position moved during the pause, nothing
  // would be left to hear afterwards.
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
  // This voice may take the place the first one left. The old id must not match it, or the calls
  // below would end it or silence it.
  int second = mixer.Play("quarter", 1, false);
  mixer.Stop(first);
  mixer.SetVolume(first, 0);
  EXPECT_TRUE(mixer.IsPlaying(second));
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
}

TEST_F(MixerTest, UnknownClipsAndBadIdsAreIgnored) {
  // The -1 from a failed Play can be handed back to the other calls without harm, as the lines
  // below check.
  EXPECT_EQ(mixer.Play("nothing", 1, false), -1);
  mixer.Stop(-1);
  mixer.Stop(123456);
  EXPECT_FALSE(mixer.IsPlaying(-1));
  EXPECT_EQ(mixer.ActiveVoices(), 0);
}

TEST_F(MixerTest, WhenAllVoicesAreBusyTheOldestOneShotGivesWayNotTheMusic) {
  int music = mixer.Play("quarter", 1, true);
  int oldest = mixer.Play("loud", 1, false);
  // Starts at 2 because the music and the oldest one-shot already hold two voices. The music is
  // older still, so choosing by age alone would drop it.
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
  // Values are clamped to -1..1 and NaN becomes 0, while 0.5 is kept as it is.
  EXPECT_EQ(clip->samples, (std::vector<float>{1.0f, -1.0f, 0.0f, 0.5f}));
  EXPECT_FALSE(AudioClips::Has("Sounds/"));
  EXPECT_TRUE(mixer.HasClip("dirty"));
  EXPECT_FALSE(mixer.HasClip("clean"));
}

TEST_F(MixerTest, AMutedSourceKeepsPlayingSilentlyAndIsHeardAgainFromWhereItGot) {
  AudioBackend::Set(&mixer);
  std::vector<float> rising(1000);
  // Each sample is its own index / 1000, so a heard value tells the position.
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
  // 100 frames heard and 100 muted put the position at 200, hence 0.2. The next frame reads sample
  // 201 at half volume.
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
  // Started on the mixer directly, so the pause is shown to reach voices that no AudioSource owns.
  mixer.Play("quarter", 1, true);
  AudioListener::SetPause(true);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.0f);
  AudioListener::SetPause(false);
  EXPECT_FLOAT_EQ(Mix(1)[0], 0.25f);
}
}  // namespace

// A recipe that holds until the test opens its gate (at most a few seconds, so a failing test cannot hang
// the worker), counting its runs.
struct HeldRecipe {
  std::promise<void> gate;
  // Initialised from the gate, so it must stay declared after it. A shared_future can be copied
  // into the recipe.
  std::shared_future<void> opened = gate.get_future().share();
  std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
  AudioRecipe Recipe(std::vector<float> samples) {
    // Captures copies and not this, because the worker may still be running the recipe when the
    // test's local HeldRecipe is gone.
    return [opened = opened, runs = runs, samples] {
      // Counted before the wait, so a test can see that the worker has started while it is still
      // held.
      ++*runs;
      // The result is ignored: the samples are returned whether the gate opened or the time ran
      // out.
      opened.wait_for(std::chrono::seconds(5));
      return samples;
    };
  }
  // Call at most once; a second set_value on the same promise throws.
  void Open() { gate.set_value(); }
};

// Polls for about five seconds, then asks once more so that a clip finished during the last sleep
// still counts.
bool WaitUntilMade(const char* name) {
  for (int i = 0; i < 500 && !AudioClips::IsSynthesised(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return AudioClips::IsSynthesised(name);
}

TEST_F(MixerTest, WithBackgroundSynthesisASoundStartsAtOnceAndIsHeardFromItsStartWhenMade) {
  HeldRecipe held;
  AudioClips::RegisterRecipe("music", held.Recipe({0.5f, 0.25f, 0.125f}));
  AudioClips::SetBackgroundSynthesis(true);
  const int voice = mixer.Play("music", 1.0f, true);
  ASSERT_GE(voice, 0) << "playing never waits for the clip";
  EXPECT_TRUE(mixer.IsPlaying(voice));
  EXPECT_EQ(Mix(2), (std::vector<float>{0, 0})) << "silent until the clip is made";
  // Waiting uses up none of the clip, which is why it is later heard from its first sample.
  EXPECT_EQ(mixer.Position(voice), 0);
  held.Open();
  ASSERT_TRUE(WaitUntilMade("music"));
  EXPECT_EQ(Mix(4), (std::vector<float>{0.5f, 0.25f, 0.125f, 0.5f})) << "from its first sample, looping";
  EXPECT_EQ(held.runs->load(), 1);
}

TEST_F(MixerTest, FindWaitsForTheClipTheWorkerIsMakingAndARecipeNotStartedRunsOnlyOnce) {
  HeldRecipe first;
  AudioClips::RegisterRecipe("first", first.Recipe({0.5f}));
  AudioClips::SetBackgroundSynthesis(true);
  // The worker must be held inside the first recipe before the second is registered, or it could
  // take the second one itself.
  for (int i = 0; i < 500 && first.runs->load() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(first.runs->load(), 1) << "the worker took the first recipe";
  int secondRuns = 0;
  AudioClips::RegisterRecipe("second", [&secondRuns] {
    ++secondRuns;
    return std::vector<float>{0.25f};
  });
  // Queued behind the held one: made here, now.
  AudioClipPtr second = AudioClips::Find("second");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->samples, std::vector<float>{0.25f});
  // Find blocks this thread, so another one has to open the gate. The short sleep makes it likely
  // that Find is already waiting by then.
  std::thread opener([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    first.Open();
  });
  AudioClipPtr made = AudioClips::Find("first");
  // Joined before the ASSERT, which returns on failure: destroying a thread that is still joinable
  // ends the program.
  opener.join();
  ASSERT_NE(made, nullptr) << "Find waits for the worker";
  EXPECT_EQ(made->samples, std::vector<float>{0.5f});
  AudioClips::SetBackgroundSynthesis(false);
  EXPECT_EQ(first.runs->load(), 1);
  EXPECT_EQ(secondRuns, 1) << "the worker skips a clip made meanwhile";
}

TEST_F(MixerTest, AClipMadeBeforeAClearIsDroppedAndAWaitingSoundPlaysTheOneRegisteredSince) {
  HeldRecipe held;
  AudioClips::RegisterRecipe("voice", held.Recipe({0.5f}));
  AudioClips::SetBackgroundSynthesis(true);
  const int voice = mixer.Play("voice", 1.0f, false);
  ASSERT_GE(voice, 0);
  // The voice is still waiting at this point. It has to pick up the new clip of that name, and the
  // 0.5 from the old recipe must not replace the 0.25.
  AudioClips::Clear();
  AudioClips::Register("voice", {0.25f});
  held.Open();
  AudioClips::SetBackgroundSynthesis(false);  // the worker is done with the old recipe
  EXPECT_EQ(AudioClips::Find("voice")->samples, std::vector<float>{0.25f});
  // One sample without looping: heard once, then silence, and the voice is over.
  EXPECT_EQ(Mix(2), (std::vector<float>{0.25f, 0}));
  EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST_F(MixerTest, AWaitingSoundWhoseClipGoesAwayEnds) {
  HeldRecipe held;
  AudioClips::RegisterRecipe("voice", held.Recipe({0.5f}));
  AudioClips::SetBackgroundSynthesis(true);
  // Looping, so the voice cannot end by running out of samples; only the loss of its clip can end
  // it.
  const int voice = mixer.Play("voice", 1.0f, true);
  AudioClips::Clear();
  held.Open();
  Mix(1);
  EXPECT_FALSE(mixer.IsPlaying(voice));
}
