// Slider values: clamping, refused values, notification, the fill it shows, and setting it by pointer.
#include "engine/ui/UiFixture.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Slider.h"

#include <cmath>
#include <limits>
#include <vector>

using namespace engine;
using uitest::UiTest;

namespace {
// Drives a slider through its setters, its public fields and the pointer, and checks the value,
// the change notifications and the width of the fill. SetUp builds the track and records every
// reported value in a list, so a test can compare the notifications with the calls that caused
// them. The default screen shows the canvas at scale 1, so pointer positions can be read directly
// as positions on the track.
class SliderTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    GameObject* canvas = MakeCanvas();
    // A 400x40 track from x 340 to 740 at y 960; fill and handle under a fill area that stretches over it.
    GameObject* g = MakeBox("slider", canvas, {540, 960}, {400, 40});
    slider = g->AddComponent<Slider>();
    GameObject* area = GameObject::CreateUI("fillArea", g->transform());
    area->rectTransform()->Stretch();
    GameObject* fill = GameObject::CreateUI("fill", area->transform());
    fill->rectTransform()->Stretch();
    fill->AddComponent<Image>();
    slider->fillRect = fill->rectTransform();
    slider->onValueChanged.Add([this](float v) { seen.push_back(v); });
  }
  float FillWidth() const { return slider->fillRect->WorldRect().width; }
  Slider* slider = nullptr;
  std::vector<float> seen;
};
}  // namespace

TEST_F(SliderTest, ValuesAreClampedAndOnlyChangesAreReported) {
  slider->minValue = 10;
  slider->maxValue = 20;
  struct Case {
    float set, want;
  } cases[] = {{15, 15}, {15, 15}, {25, 20}, {-3, 10}, {12.5f, 12.5f}};
  for (const Case& c : cases) {
    slider->SetValue(c.set);
    EXPECT_FLOAT_EQ(slider->value, c.want);
  }
  // Five calls give four notifications, because the second 15 changes nothing.
  EXPECT_EQ(seen, (std::vector<float>{15, 20, 10, 12.5f}));
  // (12.5 - 10) / (20 - 10) = 0.25, and a quarter of the 400-wide track is 100.
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.25f);
  EXPECT_NEAR(FillWidth(), 100, 1e-3f);

  // NaN compares false with both limits, so clamping by comparison alone would not catch it. The
  // slider keeps 12.5 and logs a warning.
  slider->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_FLOAT_EQ(slider->value, 12.5f);
  EXPECT_TRUE(log.Contains("slider", LogLevel::Warning));

  slider->SetValueWithoutNotify(18);
  EXPECT_EQ(seen.size(), 4u);
  slider->wholeNumbers = true;
  slider->SetValue(13.6f);
  EXPECT_FLOAT_EQ(slider->value, 14);

  // A range written backwards still clamps instead of misbehaving.
  slider->wholeNumbers = false;
  slider->minValue = 5;
  slider->maxValue = 1;
  slider->SetValue(9);
  // With the limits crossed, the result settles on minValue, which counts as the empty end of the
  // track.
  EXPECT_FLOAT_EQ(slider->value, 5);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 0);
}

TEST_F(SliderTest, TheFillFollowsAValueSetDirectly) {
  // Writing the field bypasses SetValue; the fill catches up on the next frame, at 0.75 * 400 =
  // 300.
  slider->value = 0.75f;
  Frames(1);
  EXPECT_NEAR(FillWidth(), 300, 1e-3f);
  slider->direction = SliderDirection::RightToLeft;
  // No frame runs after the change of direction, so the visuals are refreshed by hand. The fill
  // now grows from the right end: 740 - 300 = 440.
  slider->UpdateVisuals();
  Rect r = slider->fillRect->WorldRect();
  EXPECT_NEAR(r.x, 440, 1e-3f);
  EXPECT_NEAR(r.width, 300, 1e-3f);
}

TEST_F(SliderTest, PressingAndDraggingSetTheValueWhileInteractable) {
  Input::PushPointerDown({440, 960});
  Frames(1);
  // (440 - 340) / 400 = 0.25.
  EXPECT_NEAR(slider->value, 0.25f, 1e-4f);
  Input::PushPointerMove({1000, 960});  // past the end: clamped
  Frames(1);
  EXPECT_FLOAT_EQ(slider->value, 1);
  Input::PushPointerMove({640, 2000});  // off the bar vertically: only the position along it counts
  Frames(1);
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  Input::PushPointerUp({640, 960});
  Frames(1);

  auto* group = slider->gameObject()->AddComponent<CanvasGroup>();
  group->interactable = false;
  // An accepted tap at the left end would give 0, so a value still at 0.75 shows that the group
  // blocked it. The slider's own flag is tested the same way below.
  Tap({340, 960});
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  group->interactable = true;
  slider->interactable = false;
  Tap({340, 960});
  EXPECT_NEAR(slider->value, 0.75f, 1e-4f);
  slider->interactable = true;
  Tap({340, 960});
  EXPECT_NEAR(slider->value, 0, 1e-4f);
}
