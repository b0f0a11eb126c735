/*
 * Converts between the UI's reference units, screen pixels and the density-independent units in
 * which the ad is placed, reading the screen size and density afresh on each call.
 */
#include "game/ads/MRectUtils.h"

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "platform/ads/AdServices.h"

namespace game {

// Anchored y grows upwards from the screen's centre and the result grows downwards, hence the
// subtraction. On a 1080 x 1920 screen with reference height 1920, density 3 and a full safe area,
// anchored y 0 gives the pixel corner (90, 585), so (30, 195). The reference height and density
// must not be zero.
engine::Vec2 MRectUtils::AdsPos(float anchoredY, float referenceHeight, engine::Vec2 screen, float safeAreaTop, float density) {
  engine::Vec2 anchor{screen.x / 2, screen.y / 2 - anchoredY * screen.y / referenceHeight};
  engine::Vec2 corner = anchor - engine::Vec2{kWidthDp / 2 * density, kHeightDp / 2 * density};
  // Measures y from the top of the safe area: with 90 pixels cut off above, 585 becomes 495.
  corner.y -= screen.y - safeAreaTop;
  return corner / density;
}

engine::Vec2 MRectUtils::UpdateAdsPos(const engine::RectTransform& adPlaceRect, const engine::CanvasScaler& scaler) {
  engine::Vec2 screen = engine::Camera::ScreenSize();
  // The desktop has no notch or status bar: the safe area is the whole screen.
  return AdsPos(adPlaceRect.anchoredPosition().y, scaler.referenceResolution.y, screen, screen.y, GetDPI());
}

engine::Vec2 MRectUtils::UpdateAdsPosLoading(const engine::RectTransform& adPlaceRect, const engine::CanvasScaler& scaler) {
  return UpdateAdsPos(adPlaceRect, scaler) - engine::Vec2{0, 125};
}

engine::Vec2 MRectUtils::GetMREctSize(const engine::CanvasScaler&) {
  float d = GetDPI();
  return {kWidthDp * d, kHeightDp * d};
}

float MRectUtils::GetDPI() { return platform::AdServices::Mediation().ScreenDensity(); }

engine::Vec2 MRectUtils::GetUISizeForMRect(const engine::CanvasScaler& scaler) {
  const engine::Vec2 ref = scaler.referenceResolution;
  engine::Log::Info(fmt::format("Scaler referenceResolution: ({:.1f}, {:.1f})", ref.x, ref.y));
  const engine::Vec2 screen = engine::Camera::ScreenSize();
  const float d = GetDPI();
  return {kWidthDp / ((screen.x / screen.y) / (ref.x / ref.y)) * d, kHeightDp * d / (screen.y / ref.y)};
}

}  // namespace game
