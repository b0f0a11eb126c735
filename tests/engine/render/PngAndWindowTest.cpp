/*
 * Checks three separate things: PNG files written to disk, the messages and coordinate conversions
 * around a window, and the shape a window and the game inside it take. The PNG tests use the
 * engine fixture because one of them looks for an error in its log. The rest pass plain values to
 * functions and compare the answers, so they open no window and need no display.
 */
#include "engine/render/Png.h"
#include "engine/window/Window.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace engine;

namespace {
class PngTest : public testsupport::EngineTest {};

TEST_F(PngTest, WritesAPngFileAndMakesItsFolder) {
  auto dir = std::filesystem::temp_directory_path() / "tidemerge-png-test";
  // A folder left by an earlier run would hide a failure to create it.
  std::filesystem::remove_all(dir);
  std::string path = (dir / "sub" / "shot.png").string();
  // Four RGBA pixels in a row: red, green, blue and white, 16 bytes for a 2 by 2 picture.
  const uint8_t px[2 * 2 * 4] = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
  ASSERT_TRUE(WritePng(path, 2, 2, px));
  std::ifstream in(path, std::ios::binary);
  char sig[8] = {};
  in.read(sig, 8);
  // A PNG signature starts with a byte that is not a letter, so the name is read from the second
  // byte on. If the file is missing, sig stays zeroed and the comparison fails.
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
  std::filesystem::remove_all(dir);
}

TEST_F(PngTest, AnUnwritablePathIsReportedWithItsName) {
  const uint8_t px[4] = {0, 0, 0, 255};
  // Linux refuses new folders under /proc even to root, so this fails whoever runs the test.
  EXPECT_FALSE(WritePng("/proc/tidemerge-cannot/shot.png", 1, 1, px));
  EXPECT_TRUE(log.Contains("/proc/tidemerge-cannot/shot.png", LogLevel::Error));
  EXPECT_FALSE(WritePng("/tmp/empty.png", 0, 0, px));
}

struct DisplayCase {
  DisplayState state;
  std::string expected;  // empty: a window should open
};
class NoDisplay : public ::testing::TestWithParam<DisplayCase> {};
TEST_P(NoDisplay, SaysWhyNoWindowCanOpen) { EXPECT_EQ(NoDisplayReason(GetParam().state), GetParam().expected); }
// With both display names empty the third string makes no difference to the message. With a name
// set, an empty third string means nothing is wrong, and a filled one is quoted after the variable
// that was set.
INSTANTIATE_TEST_SUITE_P(
    States, NoDisplay,
    ::testing::Values(DisplayCase{{"", "", ""}, "no display found (DISPLAY is not set)"},
                      DisplayCase{{"", "", "No available video device"}, "no display found (DISPLAY is not set)"},
                      DisplayCase{{":99", "", ""}, ""}, DisplayCase{{"", "wayland-0", ""}, ""},
                      DisplayCase{{":99", "", "x11 not available"}, "cannot open the display (DISPLAY=:99): x11 not available"},
                      DisplayCase{{"", "wayland-0", "boom"}, "cannot open the display (WAYLAND_DISPLAY=wayland-0): boom"}));

TEST(WindowToScreen, FlipsYAndScalesToTheDrawable) {
  // A 540x960 window drawn at twice the pixels on a high-DPI screen.
  Vec2 p = WindowToScreen({10, 0}, {540, 960}, {1080, 1920});
  // Window y runs down and screen y runs up: x is 10 * 2 = 20, and y is (960 - 0) * 2 = 1920.
  EXPECT_FLOAT_EQ(p.x, 20);
  EXPECT_FLOAT_EQ(p.y, 1920);
  p = WindowToScreen({540, 960}, {540, 960}, {1080, 1920});
  EXPECT_FLOAT_EQ(p.x, 1080);
  EXPECT_FLOAT_EQ(p.y, 0);
  p = WindowToScreen({100, 100}, {540, 960}, {540, 960});
  EXPECT_FLOAT_EQ(p.y, 860);
}
}  // namespace

TEST(WindowShape, AWiderWindowShowsTheGameInACentredColumnAndATallerOneFillsIt) {
  engine::GameRect wide = engine::GameRectIn({1280, 720});
  EXPECT_FLOAT_EQ(wide.size.y, 720);
  EXPECT_FLOAT_EQ(wide.size.x, 405);
  // 720 * 9 / 16 = 405 wide leaves 875 over, half of which is 437.5; the column starts on a whole
  // pixel.
  EXPECT_FLOAT_EQ(wide.origin.x, 437);
  engine::GameRect tablet = engine::GameRectIn({768, 1024});
  EXPECT_FLOAT_EQ(tablet.size.x, 576);
  EXPECT_FLOAT_EQ(tablet.origin.x, 96);
  engine::GameRect phone = engine::GameRectIn({540, 960});
  EXPECT_EQ(phone.origin, engine::Vec2(0, 0));
  EXPECT_EQ(phone.size, engine::Vec2(540, 960));
  engine::GameRect tall = engine::GameRectIn({540, 1170});
  EXPECT_EQ(tall.size, engine::Vec2(540, 1170));
}

TEST(WindowShape, TheFirstWindowIsNineBySixteenWithinTheUsableHeight) {
  engine::WindowGeometry laptop = engine::FitWindow({0, 32, 1366, 696}, 9.0f / 16.0f, 540, 960);
  EXPECT_EQ(laptop.height, 696);
  // 696 * 9 / 16 = 391.5, rounded up to 392.
  EXPECT_EQ(laptop.width, 392);
  EXPECT_EQ(laptop.y, 32);
  EXPECT_EQ(laptop.x, (1366 - 392) / 2);
  engine::WindowGeometry big = engine::FitWindow({0, 0, 2560, 1400}, 9.0f / 16.0f, 540, 960);
  // The usable height of 1400 has room for the preferred 960, so the window is not enlarged to
  // fill it.
  EXPECT_EQ(big.width, 540);
  EXPECT_EQ(big.height, 960);
  // A remembered window comes back only where it can still be seen whole enough.
  EXPECT_TRUE(engine::OnDisplay({100, 50, 540, 960}, {0, 0, 1920, 1050}));
  EXPECT_FALSE(engine::OnDisplay({3000, 50, 540, 960}, {0, 0, 1920, 1050})) << "on a display that is gone";
  EXPECT_FALSE(engine::OnDisplay({0, 0, 540, 960}, {0, 32, 1366, 696})) << "taller than this display";
}
