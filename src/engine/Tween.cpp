/*
 * Runs time-based animations of transforms, UI and camera values, and of values behind getters and
 * setters. The factory functions fill a pooled TweenRecord and return a handle of slot and serial;
 * the handle's setters look the record up again on every call and do nothing once the tween has
 * ended. Each frame OnTweens passes the records to Advance, which waits out the delay, lets Start
 * read the starting value, lets Apply write the current one and lets Finish run the callbacks.
 * Ending a tween just marks it dead; Sweep frees marked records when no callback is running.
 */
#include "engine/Tween.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Random.h"
#include "engine/RectTransform.h"
#include "engine/Routine.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {
namespace {

enum class TweenKind : uint8_t {
  Position,
  LocalPosition,
  Jump,
  LocalJump,
  Rotation,
  LocalRotation,
  Scale,
  PunchScale,
  ShakePosition,
  ShakeAnchorPos,
  CanvasAlpha,
  GraphicAlpha,
  SizeDelta,
  AnchoredPosition,
  FieldOfView,
  FloatSetter,
  IntSetter,
  Vec3Setter,
  Call,
};

constexpr uint8_t kAxisX = 1, kAxisY = 2, kAxisZ = 4, kAxesXY = 3, kAxesXYZ = 7;
// Tolerance on "the loop has reached its duration", so 30 frames of 1/60 s end a 0.5 s tween.
constexpr float kEndEpsilon = 1e-5f;
// Upper bound on the legs of one shake, whatever its duration and vibrato.
constexpr int kMaxShakeLegs = 1000;

// State of one tween. Records are reused, so a slot names a tween only together with its serial.
// The caller sets `value`; `from` and `to` are worked out from it by Start.
struct TweenRecord {
  uint64_t serial = 0;  // 0 while the slot is free
  TweenKind kind = TweenKind::Call;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  RotateMode rotateMode = RotateMode::Fast;
  uint8_t axes = kAxesXYZ;
  bool hasCurve = false;
  bool relative = false;
  bool unscaled = false;
  // Once set, from and to are fixed, and SetDelay and SetRelative no longer have any effect.
  bool started = false;
  bool backward = false;
  bool dead = false;
  bool snapping = false;
  bool fadeOut = false;
  int loops = 1;
  int loopsDone = 0;
  float duration = 0;
  float delayLeft = 0;
  // Seconds into the current loop, not the whole tween.
  float elapsed = 0;
  uint32_t targetSlot = 0;
  uint64_t targetSerial = 0;  // 0: no target
  // Start and end; rotations keep quaternions (x, y, z, w) or Euler angles here.
  Vec4 from{0}, to{0};
  // What the caller asked for: the end, the punch, or the Euler angles to add.
  Vec4 value{0};
  // Jump: power and hops. Punch: vibrato and elasticity. Shake: legs, randomness, per-axis strength.
  float power = 0;
  int count = 0;
  float elasticity = 0;
  float randomness = 0;
  Vec3 strength{0};
  // The leg that shakeFrom and shakeTo belong to; -1 makes ShakeOffset draw a new first leg.
  int shakeLeg = 0;
  Vec3 shakeDir{0}, shakeFrom{0}, shakeTo{0};
  AnimationCurve curve;
  std::function<void()> onComplete, onUpdate;
  std::function<float()> getFloat;
  std::function<void(float)> setFloat;
  std::function<int()> getInt;
  std::function<void(int)> setInt;
  std::function<Vec3()> getVec3;
  std::function<void(const Vec3&)> setVec3;
};

Vec4 FromQuat(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }

Vec3 RandomDirection(bool planar) {
  if (planar) {
    float a = Random::Range(0.0f, 360.0f) * math::Deg2Rad;
    return {std::cos(a), std::sin(a), 0};
  }
  Vec3 v = Random::insideUnitSphere();
  float len = glm::length(v);
  return len > 1e-4f ? v / len : Vec3(1, 0, 0);
}

// The direction of the next shake leg: back the way the last came, turned by up to `randomness` degrees.
Vec3 NextShakeDirection(const Vec3& previous, float randomness, bool planar) {
  Vec3 back = -previous;
  float angle = Random::Range(-randomness, randomness);
  if (planar) return math::AngleAxis(angle, Vec3(0, 0, 1)) * back;
  // Perpendicular to `back`, so the full angle shows as a turn; about a parallel axis `back` would
  // not move.
  Vec3 axis = glm::cross(back, RandomDirection(false));
  // A random vector nearly parallel to `back` gives no axis; cross with Up instead, or with Right
  // when `back` is itself close to vertical.
  if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, std::fabs(back.y) < 0.9f ? math::Up : math::Right);
  return math::AngleAxis(angle, axis) * back;
}

// Counts a nesting level for as long as it lives, so an exception from user code cannot leave it raised.
struct DepthGuard {
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
  DepthGuard(const DepthGuard&) = delete;
  DepthGuard& operator=(const DepthGuard&) = delete;
  int& depth;
};

// Owns the records and steps them with the engine's frame. order_ lists slots in creation order,
// free_ those that can be handed out; a slot stays in order_ from Create until Sweep. Loops that
// can run user code go by index, not by iterator, because a callback may append tweens meanwhile.
class TweenSystem final : public EngineSystem {
 public:
  // A record is about half a kilobyte: one block to start with, more only when that many run at once.
  static constexpr uint32_t kChunk = 128;
  static constexpr uint32_t kPreallocated = kChunk;

  TweenSystem() {
    order_.reserve(kPreallocated);
    free_.reserve(kPreallocated);
    while (Capacity() < kPreallocated) AddChunk();
  }

  // Raises the flag before registering, so a nested Get() would not register again. The query
  // tells the scheduler that a tween is over once Find no longer returns it: finished, killed, or
  // its target destroyed.
  void EnsureRegistered() {
    if (registered_) return;
    registered_ = true;
    Engine::RegisterSystem(this);
    RoutineScheduler::SetTweenQuery([](uint32_t slot, uint64_t serial) { return Get().Find(slot, serial) == nullptr; });
  }

  static TweenSystem& Get() {
    static TweenSystem* system = new TweenSystem();  // never destroyed: registered with the engine for the run
    system->EnsureRegistered();
    return *system;
  }

  // ---- records ----

  TweenRecord* Find(uint32_t slot, uint64_t serial) {
    // Null when the tween has ended, the slot has passed to a newer tween or the target is gone.
    // Once slot 3 is reused with serial 9, an old handle to slot 3 with serial 4 no longer
    // matches.
    if (serial == 0 || slot >= Capacity()) return nullptr;
    TweenRecord& r = Rec(slot);
    if (r.serial != serial || r.dead) return nullptr;
    if (r.targetSerial != 0 && !ObjectRegistry::Resolve(r.targetSlot, r.targetSerial)) return nullptr;
    return &r;
  }

  // Takes a free slot, and when none is left tries to sweep up dead records before it adds a
  // chunk. A negative, NaN or infinite duration becomes 0, and a tween of length 0 reaches its end
  // in its first step after any delay.
  TweenHandle Create(TweenKind kind, const Object* target, float duration) {
    if (free_.empty() && CanSweep()) Sweep();
    if (free_.empty()) AddChunk();
    uint32_t slot = free_.back();
    free_.pop_back();
    TweenRecord& r = Rec(slot);
    r = TweenRecord{};
    r.serial = nextSerial_++;
    r.kind = kind;
    r.duration = duration > 0 && std::isfinite(duration) ? duration : 0.0f;
    // Shakes and punches shape their own motion over progress and a call moves nothing, so these
    // begin linear instead of with OutQuad; SetEase can still change that.
    if (kind == TweenKind::PunchScale || kind == TweenKind::ShakePosition || kind == TweenKind::ShakeAnchorPos ||
        kind == TweenKind::Call)
      r.ease = Ease::Linear;
    if (target) {
      r.targetSlot = target->slot();
      r.targetSerial = target->serial();
    }
    order_.push_back(slot);
    return {slot, r.serial};
  }

  // Checks neither serial nor dead, so the slot must be below Capacity(). Slot 130 is entry 2 of
  // chunk 1.
  TweenRecord& Rec(uint32_t slot) { return (*chunks_[slot / kChunk])[slot % kChunk]; }

  int ActiveCount() {
    int n = 0;
    for (uint32_t slot : order_) {
      TweenRecord& r = Rec(slot);
      if (Find(slot, r.serial)) ++n;
    }
    return n;
  }

  // Ends every active tween on the target (all of them for nullptr with `all`).
  int EndMatching(const Object* target, bool all, bool complete) {
    uint64_t serial = target ? target->serial() : 0;
    // Serial 0 would otherwise match every tween that has no target.
    if (!all && serial == 0) return 0;
    int n = 0;
    // Tweens made by OnComplete callbacks while this runs are not touched.
    const size_t count = order_.size();
    for (size_t i = 0; i < count; ++i) {
      TweenRecord& r = Rec(order_[i]);
      if (r.dead || (!all && r.targetSerial != serial)) continue;
      // Not marked dead yet, but its target is gone: it is not counted, and the next pass marks
      // it.
      if (!Find(order_[i], r.serial)) continue;
      ++n;
      if (complete) {
        CompleteRecord(r);
      } else {
        r.dead = true;
      }
    }
    return n;
  }

  bool IsTweening(const Object* target) {
    if (!target) return false;
    for (uint32_t slot : order_) {
      TweenRecord& r = Rec(slot);
      if (r.targetSerial == target->serial() && Find(slot, r.serial)) return true;
    }
    return false;
  }

  // Jumps to the value the tween would have after its last loop, skipping any delay, then runs the
  // callbacks. An endless tween goes to the end of the loop it is in.
  void CompleteRecord(TweenRecord& r) {
    if (r.dead) return;
    Object* target = ResolveTarget(r);
    if (r.targetSerial != 0 && !target) {
      r.dead = true;
      return;
    }
    DepthGuard guard(callbackDepth_);  // getters and setters are user code too
    if (!r.started) Start(r, target);
    if (r.loops >= 0 && r.loopType == LoopType::Yoyo) {
      // The direction flips once per loop still to come after the current one.
      const int remaining = r.loops - r.loopsDone;
      // `remaining` includes the current loop, so an even value means an odd number of flips. With
      // two loops and none done, 2 is even: backward turns on and the tween ends at its start
      // value, as two full loops would.
      if (remaining % 2 == 0) r.backward = !r.backward;
    }
    Apply(r, target, 1.0f);
    Finish(r);
  }

  // ---- the frame ----

  void OnTweens(float delta, float unscaledDelta) override {
    {
      // Held for the whole pass, so that a Create made by user code cannot sweep order_ and shift
      // entries under this loop.
      DepthGuard pass(callbackDepth_);
      // Tweens made during the pass land after `count` and get their first step in the next one.
      const size_t count = order_.size();
      for (size_t i = 0; i < count; ++i) {
        TweenRecord& r = Rec(order_[i]);
        if (r.dead) continue;
        Advance(r, r.unscaled ? unscaledDelta : delta);
      }
    }
    if (CanSweep()) Sweep();
  }

  // Ends every tween without running callbacks or writing end values.
  void OnReset() override {
    for (uint32_t slot : order_) Rec(slot).dead = true;
    // From inside a callback the records are freed once it has returned.
    if (CanSweep()) Sweep();
  }

 private:
  uint32_t Capacity() const { return static_cast<uint32_t>(chunks_.size()) * kChunk; }

  void AddChunk() {
    const uint32_t base = Capacity();
    chunks_.push_back(std::make_unique<std::array<TweenRecord, kChunk>>());
    // Lowest slots are handed out first.
    for (uint32_t i = kChunk; i-- > 0;) free_.push_back(base + i);
  }

  // Frees the records of ended tweens. Never runs while a callback may still be executing from a record.
  bool CanSweep() const { return callbackDepth_ == 0; }

  // Compacts order_ in place and keeps creation order: with slots 2 and 5 dead, 2, 4, 5, 7 becomes
  // 4, 7.
  void Sweep() {
    DepthGuard sweeping(callbackDepth_);  // destroying captures may run user code
    size_t kept = 0;
    // The size is read again each round because destroying a capture may create a tween, which
    // appends to order_.
    for (size_t i = 0; i < order_.size(); ++i) {
      const uint32_t slot = order_[i];
      TweenRecord& r = Rec(slot);
      if (r.dead) {
        r = TweenRecord{};
        // Listed as free only after the wipe, so such a tween cannot take the slot while it is
        // being cleared.
        free_.push_back(slot);
      } else {
        order_[kept++] = slot;
      }
    }
    order_.resize(kept);
  }

  Object* ResolveTarget(const TweenRecord& r) const {
    return r.targetSerial != 0 ? ObjectRegistry::Resolve(r.targetSlot, r.targetSerial) : nullptr;
  }

  // Runs the callback straight from its record; the raised depth keeps that record from being
  // wiped meanwhile.
  void Call(const std::function<void()>& f) {
    if (!f) return;
    DepthGuard guard(callbackDepth_);
    f();
  }

  // Steps one tween by a frame. A long frame can end several loops: Apply is then called at the
  // end of each, but onUpdate runs once, after the last.
  void Advance(TweenRecord& r, float dt) {
    Object* target = ResolveTarget(r);
    if (r.targetSerial != 0 && !target) {
      r.dead = true;
      return;
    }
    if (!r.started) {
      if (r.delayLeft > 0) {
        r.delayLeft -= dt;
        if (r.delayLeft > kEndEpsilon) return;
        // The part of the frame beyond the delay counts as play time: with 0.02 s left, a step of
        // 0.05 s starts the tween 0.03 s in.
        dt = std::max(0.0f, -r.delayLeft);
        r.delayLeft = 0;
      }
      Start(r, target);
    }
    r.elapsed += dt;
    for (;;) {
      const bool loopEnds = r.duration <= 0 || r.elapsed >= r.duration - kEndEpsilon;
      if (!loopEnds) {
        Apply(r, target, r.elapsed / r.duration);
        break;
      }
      Apply(r, target, 1.0f);
      ++r.loopsDone;
      if (r.loops >= 0 && r.loopsDone >= r.loops) {
        Finish(r);
        return;
      }
      if (r.loopType == LoopType::Yoyo) r.backward = !r.backward;
      r.shakeLeg = -1;  // a new loop of a shake draws fresh legs
      if (r.duration <= 0) break;  // endless zero-length loops: one a frame
      // Carries the overshoot: 0.62 s into a 0.5 s loop leaves 0.12 s for the next. The max
      // absorbs the tiny negative rest of a loop that ended within the tolerance.
      r.elapsed = std::max(0.0f, r.elapsed - r.duration);
    }
    Call(r.onUpdate);
  }

  // Last update, then completion. `dead` is set before onComplete, so inside that callback the
  // handle is already inactive and a Kill on it does nothing.
  void Finish(TweenRecord& r) {
    Call(r.onUpdate);
    if (r.dead) return;  // killed by its own update callback
    r.dead = true;
    Call(r.onComplete);
  }

  // Reads the starting value when the tween first plays, not when it is created, so a delayed
  // tween begins from wherever its target is by then. What is read for a kind must match what
  // Apply writes for it.
  void Start(TweenRecord& r, Object* target) {
    r.started = true;
    // The kind says what the target is; each case casts only to that.
    auto t = [target] { return static_cast<Transform*>(target); };
    auto rt = [target] { return static_cast<RectTransform*>(target); };
    switch (r.kind) {
      case TweenKind::Position:
      case TweenKind::Jump: r.from = Vec4(t()->position(), 0); break;
      case TweenKind::LocalPosition:
      case TweenKind::LocalJump: r.from = Vec4(t()->localPosition(), 0); break;
      case TweenKind::Scale:
      case TweenKind::PunchScale: r.from = Vec4(t()->localScale(), 0); break;
      case TweenKind::ShakePosition: r.from = Vec4(t()->localPosition(), 0); break;
      case TweenKind::ShakeAnchorPos: r.from = Vec4(rt()->anchoredPosition(), 0, 0); break;
      case TweenKind::Rotation:
      // Returns early: from and to may be quaternions here, and the sum and axis mask below would
      // make no sense on them.
      case TweenKind::LocalRotation: StartRotation(r, t()); return;
      case TweenKind::CanvasAlpha: r.from.x = static_cast<CanvasGroup*>(target)->alpha; break;
      case TweenKind::GraphicAlpha: r.from.x = static_cast<Graphic*>(target)->color.a; break;
      case TweenKind::SizeDelta: r.from = Vec4(rt()->sizeDelta(), 0, 0); break;
      case TweenKind::AnchoredPosition: r.from = Vec4(rt()->anchoredPosition(), 0, 0); break;
      case TweenKind::FieldOfView: r.from.x = static_cast<Camera*>(target)->fieldOfView; break;
      case TweenKind::FloatSetter: r.from.x = r.getFloat ? r.getFloat() : 0.0f; break;
      case TweenKind::IntSetter: r.from.x = static_cast<float>(r.getInt ? r.getInt() : 0); break;
      case TweenKind::Vec3Setter: r.from = Vec4(r.getVec3 ? r.getVec3() : Vec3(0), 0); break;
      case TweenKind::Call: break;
    }
    // From 5 with value 3, a relative tween goes to 8 and an absolute one to 3.
    r.to = r.relative ? r.from + r.value : r.value;
    // Axes a tween does not drive keep their start in `to`, so a full-vector lerp leaves them alone.
    for (int i = 0; i < 3; ++i)
      if (!(r.axes & (1u << i))) r.to[i] = r.from[i];
    if (r.kind == TweenKind::ShakePosition || r.kind == TweenKind::ShakeAnchorPos) r.shakeLeg = -1;
  }

  // Chooses what from and to hold for each mode, and Apply must read them the same way. Fast
  // blends two quaternions, so whole turns are lost; FastBeyond360 blends Euler angles, so 0 to
  // 720 makes two turns; LocalAxisAdd keeps the start rotation and, in `to`, the angles to add.
  void StartRotation(TweenRecord& r, Transform* t) {
    const bool local = r.kind == TweenKind::LocalRotation;
    const Quat q = local ? t->localRotation() : t->rotation();
    const Vec3 euler = math::ToEuler(q);
    const Vec3 add(r.value);
    switch (r.rotateMode) {
      case RotateMode::Fast:
        r.from = FromQuat(q);
        r.to = FromQuat(math::Euler(r.relative ? euler + add : add));
        break;
      case RotateMode::FastBeyond360:
        r.from = Vec4(euler, 0);
        r.to = Vec4(r.relative ? euler + add : add, 0);
        break;
      case RotateMode::LocalAxisAdd:
        r.from = FromQuat(q);
        r.to = Vec4(add, 0);
        break;
    }
  }

  float Eased(const TweenRecord& r, float t) const {
    t = math::Clamp01(t);
    // A shake has no way back: every loop of it plays forwards, with fresh draws.
    const bool shake = r.kind == TweenKind::ShakePosition || r.kind == TweenKind::ShakeAnchorPos;
    // Turns the time round before easing, not the eased result, so the way back retraces the way
    // out: backward at 0.25 gives the value that forward had at 0.75.
    if (r.backward && !shake) t = 1.0f - t;
    return r.hasCurve ? r.curve.Evaluate(t) : Evaluate(r.ease, t);
  }

  // Offset of a shake at progress p: legs are drawn one at a time as the shake reaches them.
  Vec3 ShakeOffset(TweenRecord& r, float p) {
    const int legs = r.count;
    if (p <= 0 || p >= 1) return Vec3(0);
    // With 5 legs, p = 0.5 gives 2.5: leg 2, half way along it. The min guards against the product
    // rounding up to `legs` when p is just below 1.
    const int leg = std::min(static_cast<int>(p * static_cast<float>(legs)), legs - 1);
    // Also taken when progress moves back, as a curve may do: earlier turning points are not kept,
    // so the legs are drawn anew.
    if (r.shakeLeg < 0 || leg < r.shakeLeg) {
      r.shakeLeg = 0;
      r.shakeFrom = Vec3(0);
      r.shakeTo = ShakePoint(r, 1);
    }
    // Draws skipped legs too, since each turning point is made from the direction before it. The
    // last leg leads back to zero, so the shake ends at rest.
    while (r.shakeLeg < leg) {
      ++r.shakeLeg;
      r.shakeFrom = r.shakeTo;
      r.shakeTo = r.shakeLeg + 1 < legs ? ShakePoint(r, r.shakeLeg + 1) : Vec3(0);
    }
    const float f = p * static_cast<float>(legs) - static_cast<float>(leg);
    return r.shakeFrom + (r.shakeTo - r.shakeFrom) * f;
  }

  // The k-th turning point of a shake (1 .. legs - 1).
  Vec3 ShakePoint(TweenRecord& r, int k) {
    const bool planar = r.kind == TweenKind::ShakeAnchorPos;
    // Replaces shakeDir, so k must go up by one from call to call; k = 1 starts afresh with a
    // random direction.
    r.shakeDir = k == 1 ? RandomDirection(planar) : NextShakeDirection(r.shakeDir, r.randomness, planar);
    // With fadeOut and 5 legs the strength factor falls through 0.8, 0.6, 0.4 and 0.2 for k = 1 to
    // 4.
    const float fade = r.fadeOut ? 1.0f - static_cast<float>(k) / static_cast<float>(r.count) : 1.0f;
    return r.shakeDir * r.strength * fade;
  }

  // Height above the straight path at eased progress e: one parabola per hop, where 4f(1 - f) is 1
  // at the middle. With 2 hops and power 3, e = 0.25 is the top of the first hop, height 3, and e
  // = 0.5 is a landing, height 0.
  static float JumpOffset(const TweenRecord& r, float e) {
    if (e <= 0 || e >= 1 || r.count <= 0) return 0;
    const float hops = e * static_cast<float>(r.count);
    const float f = hops - std::floor(hops);
    return r.power * 4.0f * f * (1.0f - f);
  }

  static Vec3 Snap(const TweenRecord& r, Vec3 v) {
    if (!r.snapping) return v;
    return {std::nearbyint(v.x), std::nearbyint(v.y), std::nearbyint(v.z)};
  }

  // Writes only the driven axes over the current value.
  static Vec3 Merge(const TweenRecord& r, const Vec3& current, const Vec3& v) {
    // With a partial mask, a MoveX and a MoveY can run on one transform together, each leaving the
    // other's axis as it finds it.
    if (r.axes == kAxesXYZ) return v;
    return {r.axes & kAxisX ? v.x : current.x, r.axes & kAxisY ? v.y : current.y, r.axes & kAxisZ ? v.z : current.z};
  }

  // Writes the value for time fraction t through the setter that fits the kind. `v` has a meaning
  // only where from and to hold plain values; Fast and LocalAxisAdd rotations, punches and shakes
  // work from e instead.
  void Apply(TweenRecord& r, Object* target, float t) {
    const float e = Eased(r, t);
    const Vec4 v = r.from + (r.to - r.from) * e;
    auto tr = [target] { return static_cast<Transform*>(target); };
    auto rt = [target] { return static_cast<RectTransform*>(target); };
    switch (r.kind) {
      case TweenKind::Position:
        tr()->SetPosition(r.axes == kAxesXYZ ? Vec3(v) : Merge(r, tr()->position(), Vec3(v)));
        break;
      case TweenKind::LocalPosition: tr()->SetLocalPosition(Merge(r, tr()->localPosition(), Vec3(v))); break;
      case TweenKind::Jump: tr()->SetPosition(Vec3(v) + Vec3(0, JumpOffset(r, e), 0)); break;
      case TweenKind::LocalJump: tr()->SetLocalPosition(Vec3(v) + Vec3(0, JumpOffset(r, e), 0)); break;
      case TweenKind::Rotation:
      case TweenKind::LocalRotation: {
        Quat q;
        switch (r.rotateMode) {
          case RotateMode::Fast: q = glm::slerp(ToQuat(r.from), ToQuat(r.to), e); break;
          case RotateMode::FastBeyond360: q = math::Euler(Vec3(v)); break;
          // Multiplied on the right, so the added angles turn about the start rotation's own axes;
          // scaling the angles by e keeps whole turns.
          case RotateMode::LocalAxisAdd: q = ToQuat(r.from) * math::Euler(Vec3(r.to) * e); break;
        }
        if (r.kind == TweenKind::Rotation) {
          tr()->SetRotation(q);
        } else {
          tr()->SetLocalRotation(q);
        }
        break;
      }
      case TweenKind::Scale: tr()->SetLocalScale(Merge(r, tr()->localScale(), Vec3(v))); break;
      case TweenKind::PunchScale: {
        // The sine makes `count` half swings under an envelope that falls to 0, and negative
        // swings are scaled by elasticity. With count 4 and elasticity 0.5, e = 0.125 gives 0.875
        // and e = 0.375 gives -0.3125.
        float s = std::sin(math::Pi * static_cast<float>(r.count) * e);
        if (s < 0) s *= r.elasticity;
        const float envelope = e >= 1 ? 0.0f : (1.0f - e) * s;
        // Built on `from`, not on the current scale, so the offsets do not add up from frame to
        // frame.
        tr()->SetLocalScale(Vec3(r.from) + Vec3(r.value) * envelope);
        break;
      }
      case TweenKind::ShakePosition: tr()->SetLocalPosition(Snap(r, Vec3(r.from) + ShakeOffset(r, e))); break;
      case TweenKind::ShakeAnchorPos: rt()->SetAnchoredPosition(Vec2(Snap(r, Vec3(r.from) + ShakeOffset(r, e)))); break;
      case TweenKind::CanvasAlpha: static_cast<CanvasGroup*>(target)->alpha = v.x; break;
      case TweenKind::GraphicAlpha: static_cast<Graphic*>(target)->color.a = v.x; break;
      case TweenKind::SizeDelta: rt()->SetSizeDelta(Vec2(Merge(r, Vec3(rt()->sizeDelta(), 0), Vec3(v)))); break;
      case TweenKind::AnchoredPosition:
        rt()->SetAnchoredPosition(Vec2(Merge(r, Vec3(rt()->anchoredPosition(), 0), Vec3(v))));
        break;
      case TweenKind::FieldOfView: static_cast<Camera*>(target)->fieldOfView = v.x; break;
      case TweenKind::FloatSetter:
        if (r.setFloat) r.setFloat(v.x);
        break;
      case TweenKind::IntSetter:
        if (r.setInt) r.setInt(math::RoundToInt(v.x));
        break;
      case TweenKind::Vec3Setter:
        if (r.setVec3) r.setVec3(Vec3(v));
        break;
      case TweenKind::Call: break;
    }
  }

  // Each chunk has its own allocation, so adding one never moves a record, and references held
  // across user callbacks stay valid.
  std::vector<std::unique_ptr<std::array<TweenRecord, kChunk>>> chunks_;
  std::vector<uint32_t> free_;
  std::vector<uint32_t> order_;  // live and not yet swept records, in creation order
  // Starts at 1 because 0 marks a free slot; OnReset leaves it alone, so handles from before a
  // reset match no later tween.
  uint64_t nextSerial_ = 1;
  // Above 0 while the tween pass, a callback or a sweep runs: records must not be freed then.
  int callbackDepth_ = 0;
  bool registered_ = false;
};

TweenSystem& Sys() { return TweenSystem::Get(); }

TweenRecord* Resolve(const TweenHandle& h) { return Sys().Find(h.slot, h.serial); }

TweenHandle Missing(const char* what) {
  Log::Errorf("Tween::{}: no target (null or destroyed); no tween started", what);
  return {};
}

bool Usable(const Object* target) { return target && !target->IsDestroyed(); }

// Common path of the tweens that animate an object; a null or destroyed target is logged and no
// record is made. `value` must sit in the components named by `axes`, since Start overwrites the
// others in `to`.
TweenHandle Make(const char* what, TweenKind kind, Object* target, float duration, const Vec4& value,
                 uint8_t axes = kAxesXYZ) {
  if (!Usable(target)) return Missing(what);
  TweenHandle h = Sys().Create(kind, target, duration);
  TweenRecord& r = Sys().Rec(h.slot);
  r.value = value;
  r.axes = axes;
  return h;
}

TweenHandle MakeShake(const char* what, TweenKind kind, Object* target, float duration, const Vec3& strength,
                      int vibrato, float randomness, bool snapping, bool fadeOut) {
  TweenHandle h = Make(what, kind, target, duration, Vec4(0));
  if (TweenRecord* r = Resolve(h)) {
    // Vibrato counts legs per second: 10 over 0.5 s gives 5. There are at least 2, so that a
    // turning point lies between leaving rest and coming back.
    const int legs = static_cast<int>(std::lround(static_cast<double>(std::max(vibrato, 0)) * r->duration));
    r->count = std::clamp(legs, 2, kMaxShakeLegs);
    r->strength = strength;
    r->randomness = std::clamp(randomness, 0.0f, 180.0f);
    r->snapping = snapping;
    r->fadeOut = fadeOut;
  }
  return h;
}

}  // namespace

// ---- handle ----

bool TweenHandle::IsActive() const { return Resolve(*this) != nullptr; }

// Without `complete` the target stays where it is and no callback runs.
void TweenHandle::Kill(bool complete) const {
  TweenRecord* r = Resolve(*this);
  if (!r) return;
  if (complete) {
    Sys().CompleteRecord(*r);
  } else {
    r->dead = true;
  }
}

void TweenHandle::Complete() const { Kill(true); }

TweenHandle TweenHandle::SetEase(Ease ease) const {
  if (TweenRecord* r = Resolve(*this)) {
    r->ease = ease;
    // The last SetEase wins; an earlier curve stays in the record unused.
    r->hasCurve = false;
  }
  return *this;
}

TweenHandle TweenHandle::SetEase(const AnimationCurve& curve) const {
  if (TweenRecord* r = Resolve(*this)) {
    r->curve = curve;
    r->hasCurve = true;
  }
  return *this;
}

TweenHandle TweenHandle::SetDelay(float seconds) const {
  TweenRecord* r = Resolve(*this);
  if (r && !r->started) r->delayLeft = seconds > 0 && std::isfinite(seconds) ? seconds : 0.0f;
  return *this;
}

TweenHandle TweenHandle::SetLoops(int loops, LoopType type) const {
  if (TweenRecord* r = Resolve(*this)) {
    // Any negative count means endless and is stored as -1; 0 is raised to 1.
    r->loops = loops < 0 ? -1 : std::max(loops, 1);
    r->loopType = type;
  }
  return *this;
}

TweenHandle TweenHandle::SetRelative(bool relative) const {
  TweenRecord* r = Resolve(*this);
  if (r && !r->started) r->relative = relative;
  return *this;
}

TweenHandle TweenHandle::SetUpdate(bool ignoreTimeScale) const {
  if (TweenRecord* r = Resolve(*this)) r->unscaled = ignoreTimeScale;
  return *this;
}

TweenHandle TweenHandle::SetTarget(Object* target) const {
  TweenRecord* r = Resolve(*this);
  if (!r) return *this;
  // The other kinds cast their target to a fixed type in Start and Apply, so a different object
  // must not take its place.
  const bool ownTarget = r->kind != TweenKind::FloatSetter && r->kind != TweenKind::IntSetter &&
                         r->kind != TweenKind::Vec3Setter && r->kind != TweenKind::Call;
  if (ownTarget) {
    Log::Error("TweenHandle::SetTarget: this tween already has a target; kept it");
  } else if (Usable(target)) {
    // Ties the tween to the object: it stops when the object is destroyed, and Tween::Kill on that
    // object finds it.
    r->targetSlot = target->slot();
    r->targetSerial = target->serial();
  } else {
    Log::Error("TweenHandle::SetTarget: no target (null or destroyed); the tween keeps running untied");
  }
  return *this;
}

TweenHandle TweenHandle::OnComplete(std::function<void()> callback) const {
  if (TweenRecord* r = Resolve(*this)) r->onComplete = std::move(callback);
  return *this;
}

TweenHandle TweenHandle::OnUpdate(std::function<void()> callback) const {
  if (TweenRecord* r = Resolve(*this)) r->onUpdate = std::move(callback);
  return *this;
}

// ---- tweens ----

TweenHandle Tween::Move(Transform* t, const Vec3& to, float d) { return Make("Move", TweenKind::Position, t, d, Vec4(to, 0)); }
TweenHandle Tween::MoveX(Transform* t, float to, float d) {
  return Make("MoveX", TweenKind::Position, t, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::MoveY(Transform* t, float to, float d) {
  return Make("MoveY", TweenKind::Position, t, d, Vec4(0, to, 0, 0), kAxisY);
}
TweenHandle Tween::MoveZ(Transform* t, float to, float d) {
  return Make("MoveZ", TweenKind::Position, t, d, Vec4(0, 0, to, 0), kAxisZ);
}
TweenHandle Tween::LocalMove(Transform* t, const Vec3& to, float d) {
  return Make("LocalMove", TweenKind::LocalPosition, t, d, Vec4(to, 0));
}
TweenHandle Tween::LocalMoveX(Transform* t, float to, float d) {
  return Make("LocalMoveX", TweenKind::LocalPosition, t, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::LocalMoveY(Transform* t, float to, float d) {
  return Make("LocalMoveY", TweenKind::LocalPosition, t, d, Vec4(0, to, 0, 0), kAxisY);
}
TweenHandle Tween::LocalMoveZ(Transform* t, float to, float d) {
  return Make("LocalMoveZ", TweenKind::LocalPosition, t, d, Vec4(0, 0, to, 0), kAxisZ);
}

TweenHandle Tween::Jump(Transform* t, const Vec3& to, float jumpPower, int numJumps, float d) {
  TweenHandle h = Make("Jump", TweenKind::Jump, t, d, Vec4(to, 0));
  if (TweenRecord* r = Resolve(h)) {
    r->power = jumpPower;
    r->count = std::max(numJumps, 1);
  }
  return h;
}
TweenHandle Tween::LocalJump(Transform* t, const Vec3& to, float jumpPower, int numJumps, float d) {
  TweenHandle h = Make("LocalJump", TweenKind::LocalJump, t, d, Vec4(to, 0));
  if (TweenRecord* r = Resolve(h)) {
    r->power = jumpPower;
    r->count = std::max(numJumps, 1);
  }
  return h;
}

TweenHandle Tween::Rotate(Transform* t, const Vec3& euler, float d, RotateMode mode) {
  TweenHandle h = Make("Rotate", TweenKind::Rotation, t, d, Vec4(euler, 0));
  if (TweenRecord* r = Resolve(h)) r->rotateMode = mode;
  return h;
}
TweenHandle Tween::LocalRotate(Transform* t, const Vec3& euler, float d, RotateMode mode) {
  TweenHandle h = Make("LocalRotate", TweenKind::LocalRotation, t, d, Vec4(euler, 0));
  if (TweenRecord* r = Resolve(h)) r->rotateMode = mode;
  return h;
}

TweenHandle Tween::Scale(Transform* t, const Vec3& to, float d) { return Make("Scale", TweenKind::Scale, t, d, Vec4(to, 0)); }
TweenHandle Tween::Scale(Transform* t, float uniform, float d) {
  return Make("Scale", TweenKind::Scale, t, d, Vec4(uniform, uniform, uniform, 0));
}
TweenHandle Tween::ScaleX(Transform* t, float to, float d) {
  return Make("ScaleX", TweenKind::Scale, t, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::ScaleY(Transform* t, float to, float d) {
  return Make("ScaleY", TweenKind::Scale, t, d, Vec4(0, to, 0, 0), kAxisY);
}
TweenHandle Tween::ScaleZ(Transform* t, float to, float d) {
  return Make("ScaleZ", TweenKind::Scale, t, d, Vec4(0, 0, to, 0), kAxisZ);
}

TweenHandle Tween::PunchScale(Transform* t, const Vec3& punch, float d, int vibrato, float elasticity) {
  TweenHandle h = Make("PunchScale", TweenKind::PunchScale, t, d, Vec4(punch, 0));
  if (TweenRecord* r = Resolve(h)) {
    r->count = std::max(vibrato, 1);
    r->elasticity = math::Clamp01(elasticity);
  }
  return h;
}

TweenHandle Tween::ShakePosition(Transform* t, float d, float strength, int vibrato, float randomness, bool snapping,
                                 bool fadeOut) {
  return MakeShake("ShakePosition", TweenKind::ShakePosition, t, d, Vec3(strength), vibrato, randomness, snapping,
                   fadeOut);
}
TweenHandle Tween::ShakePosition(Transform* t, float d, const Vec3& strength, int vibrato, float randomness,
                                 bool snapping, bool fadeOut) {
  return MakeShake("ShakePosition", TweenKind::ShakePosition, t, d, strength, vibrato, randomness, snapping, fadeOut);
}
TweenHandle Tween::ShakeAnchorPos(RectTransform* t, float d, float strength, int vibrato, float randomness,
                                  bool snapping, bool fadeOut) {
  // The z strength is 0 because an anchored position has just x and y.
  return MakeShake("ShakeAnchorPos", TweenKind::ShakeAnchorPos, t, d, Vec3(strength, strength, 0), vibrato,
                   randomness, snapping, fadeOut);
}

TweenHandle Tween::Fade(CanvasGroup* g, float to, float d) {
  return Make("Fade", TweenKind::CanvasAlpha, g, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::Fade(Graphic* g, float to, float d) {
  return Make("Fade", TweenKind::GraphicAlpha, g, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::Size(RectTransform* t, const Vec2& to, float d) {
  return Make("Size", TweenKind::SizeDelta, t, d, Vec4(to, 0, 0), kAxesXY);
}
TweenHandle Tween::AnchorPos(RectTransform* t, const Vec2& to, float d) {
  return Make("AnchorPos", TweenKind::AnchoredPosition, t, d, Vec4(to, 0, 0), kAxesXY);
}
TweenHandle Tween::AnchorPosX(RectTransform* t, float to, float d) {
  return Make("AnchorPosX", TweenKind::AnchoredPosition, t, d, Vec4(to, 0, 0, 0), kAxisX);
}
TweenHandle Tween::AnchorPosY(RectTransform* t, float to, float d) {
  return Make("AnchorPosY", TweenKind::AnchoredPosition, t, d, Vec4(0, to, 0, 0), kAxisY);
}
TweenHandle Tween::FieldOfView(Camera* c, float to, float d) {
  return Make("FieldOfView", TweenKind::FieldOfView, c, d, Vec4(to, 0, 0, 0), kAxisX);
}

// The getter is called by Start, not here, and an empty one starts the tween from 0. There is no
// target, so destroying an object the functions capture does not stop the tween unless SetTarget
// names that object.
TweenHandle Tween::To(std::function<float()> getter, std::function<void(float)> setter, float end, float d) {
  TweenHandle h = Sys().Create(TweenKind::FloatSetter, nullptr, d);
  TweenRecord& r = Sys().Rec(h.slot);
  r.getFloat = std::move(getter);
  r.setFloat = std::move(setter);
  r.value.x = end;
  r.axes = kAxisX;
  return h;
}

TweenHandle Tween::To(std::function<int()> getter, std::function<void(int)> setter, int end, float d) {
  TweenHandle h = Sys().Create(TweenKind::IntSetter, nullptr, d);
  TweenRecord& r = Sys().Rec(h.slot);
  r.getInt = std::move(getter);
  r.setInt = std::move(setter);
  r.value.x = static_cast<float>(end);
  r.axes = kAxisX;
  return h;
}

TweenHandle Tween::To(std::function<Vec3()> getter, std::function<void(const Vec3&)> setter, const Vec3& end, float d) {
  TweenHandle h = Sys().Create(TweenKind::Vec3Setter, nullptr, d);
  TweenRecord& r = Sys().Rec(h.slot);
  r.getVec3 = std::move(getter);
  r.setVec3 = std::move(setter);
  r.value = Vec4(end, 0);
  return h;
}

// The wait is the tween's duration and the callback its onComplete, so even 0 seconds runs it in a
// later pass, not here. Completing the handle early runs it at once; a plain kill drops it.
TweenHandle Tween::DelayedCall(float seconds, std::function<void()> callback, bool ignoreTimeScale) {
  TweenHandle h = Sys().Create(TweenKind::Call, nullptr, seconds);
  TweenRecord& r = Sys().Rec(h.slot);
  r.onComplete = std::move(callback);
  r.unscaled = ignoreTimeScale;
  return h;
}

// A null target matches nothing and gives 0; ending everything takes KillAll.
int Tween::Kill(const Object* target, bool complete) { return Sys().EndMatching(target, false, complete); }
int Tween::Complete(const Object* target) { return Sys().EndMatching(target, false, true); }
bool Tween::IsTweening(const Object* target) { return Sys().IsTweening(target); }
void Tween::KillAll(bool complete) { Sys().EndMatching(nullptr, true, complete); }
int Tween::ActiveCount() { return Sys().ActiveCount(); }

// Keeps slot and serial, not the record, so the wait may outlive the tween; the query then reports
// it as over.
WaitFor Wait::ForTween(const TweenHandle& t) {
  Sys();  // makes sure the scheduler can ask about tweens
  WaitFor w = Wait::Make(WaitKind::Tween);
  w.refSlot = t.slot;
  w.refSerial = t.serial;
  return w;
}

}  // namespace engine
