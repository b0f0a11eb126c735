#pragma once
// Tweens: values driven from a start to an end over time, advanced at step 7 of every frame.
//
//   TweenHandle t = Tween::Move(transform, to, 0.5f)
//                       .SetEase(Ease::OutBack).SetDelay(0.2f).SetLoops(2, LoopType::Yoyo)
//                       .OnComplete([] { ... });
//   co_await Wait::ForTween(t);
//   Tween::Kill(transform);          // stop every tween on that object
//
// Rules:
// - A tween belongs to no component; it runs until it ends, is killed, or its target is destroyed (then
//   it is killed silently, without OnComplete).
// - The start value is read when the tween starts, after its delay. A tween made before step 7 of a frame
//   first moves in that frame, by that frame's delta; one made during the tween pass (in a callback)
//   first moves in the next frame. Tweens advance in creation order.
// - Scaled tweens advance by the scaled delta (nothing while the time scale is 0); SetUpdate(true)
//   makes one advance by the real delta.
// - Loops: 1 by default, -1 (any negative) forever, 0 counts as 1. Restart jumps back to the start for each
//   loop; Yoyo plays every other loop backwards, so 2 yoyo loops end where they began.
// - SetRelative: the end is start + the given value (Euler angles added for rotations).
// - OnUpdate runs after every step that moved the value; OnComplete runs once, at the very end. Complete()
//   jumps to the final value (the start again after an even number of yoyo loops; the end of the current
//   loop for endless tweens), runs OnUpdate and OnComplete, and ends the tween. Kill() ends it where it is.
// - Default ease: OutQuad; punches, shakes and delayed calls default to Linear.
// - Setters called after a tween has started change nothing about delay, relative end or loops
//   already played; ease, callbacks and update mode still apply.
// - Records come from a preallocated pool; advancing a tween allocates nothing.
#include "engine/AnimationCurve.h"
#include "engine/Ease.h"
#include "engine/Math.h"

#include <cstdint>
#include <functional>

namespace engine {

class Object;
class Transform;
class RectTransform;
class CanvasGroup;
class Graphic;
class Camera;

enum class LoopType : uint8_t { Restart, Yoyo };

enum class RotateMode : uint8_t {
  Fast,           // the shortest way to the end rotation (at most 180 degrees)
  FastBeyond360,  // the Euler angles themselves are interpolated, so 720 means two full turns
  LocalAxisAdd,   // the given Euler angles are added about the object's own axes
};

// Names a tween. Reads as inactive once the tween ended, was killed or lost its target. Every setter
// returns the handle, so calls chain; on an inactive handle they do nothing.
struct TweenHandle {
  uint32_t slot = 0;
  uint64_t serial = 0;

  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  void Kill(bool complete = false) const;
  void Complete() const;

  TweenHandle SetEase(Ease ease) const;
  TweenHandle SetEase(const AnimationCurve& curve) const;
  TweenHandle SetDelay(float seconds) const;
  TweenHandle SetLoops(int loops, LoopType type = LoopType::Restart) const;
  TweenHandle SetRelative(bool relative = true) const;
  // true: advance by real time, unaffected by the time scale.
  TweenHandle SetUpdate(bool ignoreTimeScale) const;
  // Ties a tween that has no target of its own (To, DelayedCall) to an object: Kill/Complete by that
  // object reach it, and it dies with the object. Tweens that already have a target keep theirs.
  TweenHandle SetTarget(Object* target) const;
  TweenHandle OnComplete(std::function<void()> callback) const;
  TweenHandle OnUpdate(std::function<void()> callback) const;

  bool operator==(const TweenHandle&) const = default;
};

class Tween {
 public:
  // World position; the X/Y/Z forms move one axis and leave the others to whatever else moves them.
  static TweenHandle Move(Transform* target, const Vec3& to, float duration);
  static TweenHandle MoveX(Transform* target, float to, float duration);
  static TweenHandle MoveY(Transform* target, float to, float duration);
  static TweenHandle MoveZ(Transform* target, float to, float duration);
  static TweenHandle LocalMove(Transform* target, const Vec3& to, float duration);
  static TweenHandle LocalMoveX(Transform* target, float to, float duration);
  static TweenHandle LocalMoveY(Transform* target, float to, float duration);
  static TweenHandle LocalMoveZ(Transform* target, float to, float duration);
  // Moves to `to` while hopping `numJumps` times, each hop rising `jumpPower` above the straight path.
  static TweenHandle Jump(Transform* target, const Vec3& to, float jumpPower, int numJumps, float duration);
  static TweenHandle LocalJump(Transform* target, const Vec3& to, float jumpPower, int numJumps, float duration);

  static TweenHandle Rotate(Transform* target, const Vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  static TweenHandle LocalRotate(Transform* target, const Vec3& eulerDegrees, float duration,
                                 RotateMode mode = RotateMode::Fast);

  // Local scale.
  static TweenHandle Scale(Transform* target, const Vec3& to, float duration);
  static TweenHandle Scale(Transform* target, float uniform, float duration);
  static TweenHandle ScaleX(Transform* target, float to, float duration);
  static TweenHandle ScaleY(Transform* target, float to, float duration);
  static TweenHandle ScaleZ(Transform* target, float to, float duration);
  // Springs the scale towards start + punch and back, `vibrato` swings in all, ending on the start.
  // Elasticity 0 only swings towards the punch; 1 swings as far back past the start.
  static TweenHandle PunchScale(Transform* target, const Vec3& punch, float duration, int vibrato = 10,
                                float elasticity = 1.0f);
  // Shakes the local position round its start: about vibrato shakes a second (at least 2 legs), each
  // leg heading roughly back the way the last came, turned by up to `randomness` degrees; `fadeOut`
  // shrinks the legs to nothing; `snapping` rounds the position to whole units. Ends on the start.
  // Every loop of a shake plays forwards (a yoyo shake repeats like a restarting one).
  static TweenHandle ShakePosition(Transform* target, float duration, float strength = 1.0f, int vibrato = 10,
                                   float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  static TweenHandle ShakePosition(Transform* target, float duration, const Vec3& strength, int vibrato = 10,
                                   float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
  // The same in the plane of a UI rectangle, on its anchored position (canvas units).
  static TweenHandle ShakeAnchorPos(RectTransform* target, float duration, float strength = 100.0f, int vibrato = 10,
                                    float randomness = 90.0f, bool snapping = false, bool fadeOut = true);

  static TweenHandle Fade(CanvasGroup* target, float to, float duration);
  // The alpha of an image's or a text's colour.
  static TweenHandle Fade(Graphic* target, float to, float duration);
  static TweenHandle Size(RectTransform* target, const Vec2& to, float duration);
  static TweenHandle AnchorPos(RectTransform* target, const Vec2& to, float duration);
  static TweenHandle AnchorPosX(RectTransform* target, float to, float duration);
  static TweenHandle AnchorPosY(RectTransform* target, float to, float duration);
  static TweenHandle FieldOfView(Camera* target, float to, float duration);

  // Any value through a getter (read once, at the start) and a setter (called every step). Integer
  // tweens round to the nearest integer, halves to the even neighbour.
  static TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
  static TweenHandle To(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
  static TweenHandle To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end,
                        float duration);

  // Runs `callback` once after `seconds`; by default in real time, so it runs while the game is paused.
  static TweenHandle DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale = true);

  // Every active tween whose target is `target` (that exact object); returns how many were ended.
  static int Kill(const Object* target, bool complete = false);
  static int Complete(const Object* target);
  static bool IsTweening(const Object* target);
  static void KillAll(bool complete = false);
  static int ActiveCount();
};

}  // namespace engine
