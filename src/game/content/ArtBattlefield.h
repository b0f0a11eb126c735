#pragma once
// The battle's sea floor in three themes: 0 coral reef, 1 kelp forest, 2 sunken ship. A ground of about
// 34 x 46 units centred on the origin (flat at y = 0 within 12 x 16 of the middle, rising into dunes past
// that), with props round the fight, where the portrait battle camera still sees them, and the middle
// kept clear for the units (and the cage's place at (8, 0, 7)).
#include "engine/GameObject.h"
#include "engine/Math.h"

namespace engine {
class Camera;
class Light;
class RenderSettings;
}  // namespace engine

namespace content {

inline constexpr int kBattlefieldThemeCount = 3;
// The flat play area every theme keeps clear of props: |x| <= half.x, |z| <= half.y.
inline constexpr engine::Vec2 kBattlefieldClearHalf{7.0f, 10.0f};

// The lighting a theme is drawn with; the camera's background is the fog colour so the floor fades out.
struct ThemeLook {
  engine::Color ambient;
  engine::Color fogColor;
  float fogStart = 20;
  float fogEnd = 60;
  engine::Color lightColor;
  float lightIntensity = 0.7f;
};

// A theme outside 0..2 logs a warning and gives theme 0.
ThemeLook ThemeSettings(int theme);
// Copies a theme's look onto the scene's settings, and optionally its camera background and light.
void ApplyThemeSettings(int theme, engine::RenderSettings& settings, engine::Camera* camera = nullptr,
                        engine::Light* light = nullptr);

// Adds "Ground", "Decals" (flat bits on the sand, walked over), "Props" and a few bubbling vents under `root`. A theme outside 0..2 logs a warning
// and builds theme 0.
void BuildBattlefield(engine::GameObject& root, int theme);

}  // namespace content
