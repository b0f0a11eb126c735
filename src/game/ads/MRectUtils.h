#pragma once
// Where the medium rectangle (MREC, 300 x 250 density-independent units) goes for a place marked in
// the UI: the mediation service wants its top-left corner in density-independent units from the top
// of the screen. The MREC is always centred across; the marked place's anchored y sets its height.
#include "engine/Math.h"

namespace engine {
class CanvasScaler;
class RectTransform;
}  // namespace engine

namespace game {

class MRectUtils {
 public:
  static constexpr float kWidthDp = 300, kHeightDp = 250;

  // The SDK position of the MREC for `adPlaceRect` under `scaler`, on the current screen.
  static engine::Vec2 UpdateAdsPos(const engine::RectTransform& adPlaceRect, const engine::CanvasScaler& scaler);
  // The same, 125 units higher.
  static engine::Vec2 UpdateAdsPosLoading(const engine::RectTransform& adPlaceRect, const engine::CanvasScaler& scaler);
  // (300, 250) x density, in pixels.
  static engine::Vec2 GetMREctSize(const engine::CanvasScaler& scaler);
  static float GetDPI();
  // The MREC's size in canvas units.
  static engine::Vec2 GetUISizeForMRect(const engine::CanvasScaler& scaler);

  // The arithmetic, on given numbers: the anchored y of the place, the scaler's reference height, the
  // screen in pixels, the top edge of its safe area (pixels from the bottom) and the density.
  static engine::Vec2 AdsPos(float anchoredY, float referenceHeight, engine::Vec2 screen, float safeAreaTop, float density);
};

}  // namespace game
