#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the frame loop.
//
//   Routine Component::IE_Blink() {
//     co_await Wait::Seconds(0.5f);       // game time
//     co_await Wait::NextFrame();
//     co_await Wait::Until([&] { return ready; });
//     co_await IE_Other();                // runs another routine and waits for its end
//   }
//
// GCC 12 can destroy the temporaries of a co_await expression twice. The waits below leave their
// temporaries empty, so they are safe; do not pass other temporaries that own memory (a std::string
// argument, a lambda holding a shared_ptr) inside a co_await expression: name them on a line before.
//   StartRoutine(IE_Blink());
#include <coroutine>
#include <cstdint>
#include <functional>
#include <type_traits>
#include <utility>

namespace engine {

class Component;
struct RoutineRecord;

// Identifies a started routine; reads as finished once it ended or was stopped.
struct RoutineHandle {
  uint32_t slot = 0;
  uint64_t serial = 0;
  bool IsRunning() const;
  explicit operator bool() const { return IsRunning(); }
  bool operator==(const RoutineHandle&) const = default;
};

// Identifies a tween for waits; defined by the tween system.
struct TweenHandle;

class Routine {
 public:
  struct promise_type {
    RoutineRecord* record = nullptr;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    static void* operator new(std::size_t size);
    static void operator delete(void* p, std::size_t size);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // co_await on a routine: start it under the same owner and wait for its end.
  struct Awaiter {
    Handle child;
    RoutineHandle started;
    bool await_ready() const noexcept { return !child; }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
  };
  Awaiter operator co_await() && { return Awaiter{Release(), {}}; }

 private:
  Handle handle_;
};

enum class WaitKind : uint8_t {
  None,          // resume at the next routine pass
  NextFrame,
  Seconds,       // game time
  RealSeconds,
  Until,
  While,
  Tween,
  Routine,
  EndOfFrame,
};

// One wait. Awaitable inside a Routine.
struct WaitFor {
  WaitKind kind = WaitKind::NextFrame;
  double seconds = 0;
  std::function<bool()> condition;
  uint32_t refSlot = 0;
  uint64_t refSerial = 0;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

namespace Wait {
inline WaitFor Make(WaitKind kind, double seconds = 0) {
  WaitFor w;
  w.kind = kind;
  w.seconds = seconds;
  return w;
}
inline WaitFor NextFrame() { return Make(WaitKind::NextFrame); }
inline WaitFor Seconds(double s) { return Make(WaitKind::Seconds, s); }
inline WaitFor RealSeconds(double s) { return Make(WaitKind::RealSeconds, s); }
// GCC 12 may destroy the temporaries of a co_await expression twice, so a lambda written inside the
// co_await must not own anything: capture `this`, references or raw pointers (name owning state on a
// line before). A named std::function or lambda may be passed as it is.
template <typename F>
constexpr void CheckConditionIsSafe() {
  static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                "a condition written inside co_await must capture only this, references or raw pointers");
}
template <typename F>
WaitFor Until(F&& condition) {
  CheckConditionIsSafe<F>();
  WaitFor w = Make(WaitKind::Until);
  w.condition = std::function<bool()>(std::forward<F>(condition));
  return w;
}
template <typename F>
WaitFor While(F&& condition) {
  CheckConditionIsSafe<F>();
  WaitFor w = Make(WaitKind::While);
  w.condition = std::function<bool()>(std::forward<F>(condition));
  return w;
}
inline WaitFor EndOfFrame() { return Make(WaitKind::EndOfFrame); }
inline WaitFor ForRoutine(RoutineHandle r) {
  WaitFor w = Make(WaitKind::Routine);
  w.refSlot = r.slot;
  w.refSerial = r.serial;
  return w;
}
WaitFor ForTween(const TweenHandle& t);
}  // namespace Wait

// The frame loop's side of routines. One scheduler serves the whole engine.
class RoutineScheduler {
 public:
  static RoutineScheduler& Get();

  RoutineHandle Start(Component* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopAllOwnedBy(Component* owner);
  bool IsRunning(RoutineHandle handle) const;

  // Frame steps: resume routines whose wait is over / those waiting for the end of the frame.
  void ResumeReady();
  void ResumeEndOfFrame();
  void Clear();
  size_t RunningCount() const;

  // Lets the tween system answer "has this tween ended" without the scheduler knowing tweens.
  using TweenDoneQuery = bool (*)(uint32_t slot, uint64_t serial);
  static void SetTweenQuery(TweenDoneQuery query);

 private:
  friend struct WaitFor;
  friend struct Routine::Awaiter;
  friend struct Routine::promise_type;
  RoutineScheduler() = default;
  bool IsReady(RoutineRecord& r) const;
  void Resume(RoutineRecord& r);
  void Finish(RoutineRecord& r);
  void Compact();
  RoutineRecord* Resolve(RoutineHandle h) const;
  RoutineRecord* NewRecord();
};

}  // namespace engine
