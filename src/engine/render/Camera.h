#pragma once
// A camera as data for the renderer; also answers screen and world conversions used by picking.
#include "engine/Component.h"
#include "engine/Math.h"

#include <vector>

namespace engine {

struct Ray {
  Vec3 origin{0, 0, 0};
  Vec3 direction{0, 0, 1};
  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

enum class CameraClear { SolidColor, Depth, Nothing };

class Camera : public Behaviour {
 public:
  Camera();
  ~Camera() override;
  bool orthographic = false;
  float fieldOfView = 60.0f;  // vertical, degrees
  float orthographicSize = 5.0f;
  float nearClip = 0.3f;
  float farClip = 1000.0f;
  uint32_t cullingMask = 0xffffffffu;
  float depth = 0;  // lower draws first
  CameraClear clearFlags = CameraClear::SolidColor;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1};
  // Normalised viewport rectangle (x, y, w, h).
  Vec4 viewport{0, 0, 1, 1};
  // Name of a render texture to draw into instead of the screen (portrait rigs); empty for the screen.
  std::string targetTexture;
  // Pixel size of that render texture.
  Vec2 targetTextureSize{256, 256};

  float GetFieldOfView() const { return fieldOfView; }
  void SetFieldOfView(float v) { fieldOfView = v; }

  // The camera tagged main: the first live camera, in scene order, whose object is tagged "MainCamera".
  // Looks only at the cameras that exist, not at the whole scene.
  static Camera* main();
  // Screen size in pixels, shared by every camera drawing to the screen.
  static Vec2 ScreenSize();
  static void SetScreenSize(Vec2 size);
  // Where the game's screen sits in the window's drawable (pixels, bottom-left), and the drawable's
  // whole size: a window wider than the game's shape shows the game in a column with bars beside it.
  static Vec2 ScreenOrigin() { return screenOrigin_; }
  static Vec2 DisplaySize() { return displaySize_; }
  static void SetScreenRect(Vec2 origin, Vec2 size, Vec2 display);

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix(float aspect) const;
  float Aspect() const;
  // Screen point in pixels (origin bottom-left) to a world ray.
  Ray ScreenPointToRay(const Vec2& screen) const;
  // World point to screen pixels; z is the distance in front of the camera (negative behind it).
  Vec3 WorldToScreenPoint(const Vec3& world) const;

 private:
  static std::vector<Camera*>& All();
  static inline Vec2 screenSize_{1080, 1920};
  static inline Vec2 screenOrigin_{0, 0};
  static inline Vec2 displaySize_{1080, 1920};
};

}  // namespace engine
