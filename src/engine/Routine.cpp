/*
 * Runs coroutines as routines owned by components. Start gives a coroutine a record and runs its
 * first step at once; each co_await then stores a wait in that record, and the frame passes resume
 * the routine when the wait is over. Handles name a record by slot and serial, so an old handle
 * simply reads as ended. Finished records stay in the active list until Compact returns their
 * slots, which lets routines start and stop others during a pass.
 */
#include "engine/Routine.h"

#include "engine/Component.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <cstdlib>
#include <exception>
#include <vector>

namespace engine {

// One record per started routine, reused after it ends. The coroutine finds its record through its
// promise, and the record holds the coroutine's handle.
struct RoutineRecord {
  Routine::Handle handle;
  Component* owner = nullptr;
  // Compared with the owner's serial before its count is lowered, so a different component at the
  // same address isn't touched.
  uint64_t ownerSerial = 0;
  uint64_t serial = 0;
  uint32_t slot = 0;
  WaitFor wait;
  double waitUntil = 0;
  int64_t waitFrame = 0;  // frame in which the wait was issued
  bool running = false;
  bool stopRequested = false;
  // Starts true so that a record not yet used never resolves.
  bool finished = true;
};

namespace {
struct SchedulerState {
  // A default RoutineHandle has slot 0 and so never names a routine.
  std::vector<RoutineRecord*> records{nullptr};  // slot 0 unused
  std::vector<uint32_t> freeSlots;
  std::vector<RoutineRecord*> active;  // start order
  uint64_t nextSerial = 1;
  size_t finishedInActive = 0;
  RoutineScheduler::TweenDoneQuery tweenQuery = nullptr;
  // The innermost routine being resumed; while it is set, Compact does nothing.
  RoutineRecord* current = nullptr;
};
SchedulerState& S() {
  static SchedulerState* s = new SchedulerState();  // never destroyed: coroutine frames may outlive statics
  return *s;
}

// Coroutine frames come from size-class free lists, so starting routines in steady state allocates nothing.
struct FramePool {
  static constexpr size_t kGranule = 64;
  static constexpr size_t kClasses = 64;  // up to 4 KiB
  std::vector<void*> free[kClasses];
  size_t made[kClasses] = {};  // frames of each class in existence: what its free list must be able to hold
};
FramePool& Pool() {
  static FramePool* p = new FramePool();
  return *p;
}
}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  // Rounds up to units of 64 bytes: a 100-byte frame gets class 2, 128 bytes. Class 63, 4032
  // bytes, is the largest pooled one; bigger frames go straight to malloc.
  size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
  if (cls >= FramePool::kClasses) return std::malloc(size);
  auto& list = Pool().free[cls];
  if (!list.empty()) {
    void* p = list.back();
    list.pop_back();
    return p;
  }
  // A new frame: its free list is grown now (by doubling), so handing frames back never allocates.
  if (++Pool().made[cls] > list.capacity()) list.reserve(Pool().made[cls] * 2);
  return std::malloc(cls * FramePool::kGranule);
}

void Routine::promise_type::operator delete(void* p, std::size_t size) {
  // Must give the same class as operator new, or a frame would land in the list of another size.
  size_t cls = (size + FramePool::kGranule - 1) / FramePool::kGranule;
  if (cls >= FramePool::kClasses) {
    std::free(p);
    return;
  }
  Pool().free[cls].push_back(p);
}

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing gives access to the exception's type. Since nothing leaves this function, the
    // coroutine goes on to its final suspend and Resume finishes it; a routine waiting for it
    // continues as after a normal end.
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("routine stopped by an error: {}", e.what());
  } catch (...) {
    Log::Error("routine stopped by an unknown error");
  }
}

bool RoutineHandle::IsRunning() const { return RoutineScheduler::Get().IsRunning(*this); }


void WaitFor::await_suspend(Routine::Handle h) {
  RoutineRecord* r = h.promise().record;
  if (!r) return;
  // The wait is moved out of the coroutine into the record, so the kind is read from the record
  // from here on. Times count from this moment: Seconds(0.5) issued at time 2.0 ends at 2.5.
  r->wait = std::move(*this);
  r->waitFrame = Time::frameCount();
  if (r->wait.kind == WaitKind::Seconds) r->waitUntil = Time::time() + r->wait.seconds;
  if (r->wait.kind == WaitKind::RealSeconds) r->waitUntil = Time::realtimeSinceStartup() + r->wait.seconds;
}

// Runs the child's first step inside the parent's own step. Returning false lets the parent carry
// on at once, which happens when the child couldn't start or has already ended. The child has a
// record of its own, so stopping the parent doesn't stop it.
bool Routine::Awaiter::await_suspend(Handle parent) {
  RoutineRecord* pr = parent.promise().record;
  if (!pr || !pr->owner) {
    child.destroy();
    return false;
  }
  started = RoutineScheduler::Get().Start(pr->owner, Routine(child));
  // Start has taken over the frame, so this copy of the handle is dropped.
  child = {};
  if (!RoutineScheduler::Get().IsRunning(started)) return false;  // ended in its first step
  pr->wait = Wait::ForRoutine(started);
  pr->waitFrame = Time::frameCount();
  return true;
}

RoutineScheduler& RoutineScheduler::Get() {
  static RoutineScheduler s;
  return s;
}

void RoutineScheduler::SetTweenQuery(TweenDoneQuery q) { S().tweenQuery = q; }

RoutineRecord* RoutineScheduler::NewRecord() {
  SchedulerState& s = S();
  if (s.freeSlots.empty()) {
    // Records come in blocks, and the lists that hold them are grown with them, so more routines
    // running at once than ever before allocates only once per block.
    constexpr uint32_t kBlock = 64;
    const uint32_t first = static_cast<uint32_t>(s.records.size());
    RoutineRecord* block = new RoutineRecord[kBlock];  // never freed, like the records before
    s.records.reserve(first + kBlock);
    for (uint32_t k = 0; k < kBlock; ++k) s.records.push_back(block + k);
    s.freeSlots.reserve(s.records.size());
    // A slot is freed only when its record leaves the active list, so that list never outgrows the
    // records and adding to it doesn't reallocate.
    s.active.reserve(s.records.size());
    for (uint32_t k = kBlock; k-- > 0;) s.freeSlots.push_back(first + k);  // the lowest slot is taken first
  }
  const uint32_t slot = s.freeSlots.back();
  s.freeSlots.pop_back();
  RoutineRecord* r = s.records[slot];
  r->slot = slot;
  // Serials aren't reused, which is how a handle from the slot's earlier use is told apart.
  r->serial = s.nextSerial++;
  r->finished = false;
  r->running = false;
  r->stopRequested = false;
  r->wait = Wait::Make(WaitKind::None);
  return r;
}

RoutineRecord* RoutineScheduler::Resolve(RoutineHandle h) const {
  SchedulerState& s = S();
  if (h.slot == 0 || h.slot >= s.records.size()) return nullptr;
  RoutineRecord* r = s.records[h.slot];
  if (r->serial != h.serial || r->finished) return nullptr;
  return r;
}

bool RoutineScheduler::IsRunning(RoutineHandle h) const { return Resolve(h) != nullptr; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
  // From here this function owns the frame and must destroy it if the start is refused.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  if (!owner || !owner->IsLive()) {
    Log::Errorf("cannot start a routine on '{}': the component is not active",
                owner ? owner->name() : std::string("null"));
    h.destroy();
    return {};
  }
  RoutineRecord* r = NewRecord();
  r->handle = h;
  r->owner = owner;
  r->ownerSerial = owner->serial();
  // Must be set before Resume, because the first co_await looks for its record here.
  h.promise().record = r;
  owner->routineCount_++;
  S().active.push_back(r);
  RoutineHandle handle{r->slot, r->serial};
  Resume(*r);
  return handle;
}

// Runs one step, up to the next suspension or the end. Steps nest when a routine starts another,
// so the previous current routine is put back afterwards.
void RoutineScheduler::Resume(RoutineRecord& r) {
  SchedulerState& s = S();
  RoutineRecord* previous = s.current;
  s.current = &r;
  r.running = true;
  // Cleared before the step because the step itself writes the next wait.
  r.wait = Wait::Make(WaitKind::None);
  r.handle.resume();
  r.running = false;
  s.current = previous;
  if (r.stopRequested || r.handle.done()) Finish(r);
}

void RoutineScheduler::Finish(RoutineRecord& r) {
  if (r.finished) return;
  // Set before the frame is destroyed, so a local's destructor that stops this routine again finds
  // it already ended.
  r.finished = true;
  if (r.handle) {
    r.handle.promise().record = nullptr;
    r.handle.destroy();
    r.handle = {};
  }
  if (r.owner && r.owner->serial() == r.ownerSerial) r.owner->routineCount_--;
  r.owner = nullptr;
  // Releases what the condition captured now, not when the record is reused.
  r.wait.condition = nullptr;
  S().finishedInActive++;
}

void RoutineScheduler::Stop(RoutineHandle h) {
  RoutineRecord* r = Resolve(h);
  if (!r) return;
  if (r->running) {
    r->stopRequested = true;  // destroyed once it suspends; no further code of it runs
    return;
  }
  Finish(*r);
}

void RoutineScheduler::StopAllOwnedBy(Component* owner) {
  // The count spares a search through the active list for owners without routines.
  if (!owner || owner->routineCount_ <= 0) return;
  for (RoutineRecord* r : S().active) {
    if (r->finished || r->owner != owner) continue;
    if (r->running) {
      r->stopRequested = true;
    } else {
      Finish(*r);
    }
  }
}

bool RoutineScheduler::IsReady(RoutineRecord& r) const {
  const int64_t frame = Time::frameCount();
  switch (r.wait.kind) {
    case WaitKind::None: return true;
    // The frame comparison keeps a wait from ending in the frame that issued it, so even
    // Seconds(0) lasts until a later frame.
    case WaitKind::NextFrame: return frame > r.waitFrame;
    case WaitKind::Seconds: return frame > r.waitFrame && Time::time() >= r.waitUntil - 1e-9;
    case WaitKind::RealSeconds: return frame > r.waitFrame && Time::realtimeSinceStartup() >= r.waitUntil - 1e-9;
    case WaitKind::Until: return frame > r.waitFrame && (!r.wait.condition || r.wait.condition());
    case WaitKind::While: return frame > r.waitFrame && (!r.wait.condition || !r.wait.condition());
    case WaitKind::Tween: {
      auto q = S().tweenQuery;
      // Without a tween system the wait counts as over.
      return !q || q(r.wait.refSlot, r.wait.refSerial);
    }
    // An awaited child stands after its parent in the active list, so when it ends during a pass
    // the parent resumes in the next one.
    case WaitKind::Routine: return !IsRunning({r.wait.refSlot, r.wait.refSerial});
    case WaitKind::EndOfFrame: return false;  // handled by ResumeEndOfFrame
  }
  return true;
}

void RoutineScheduler::ResumeReady() {
  SchedulerState& s = S();
  // The count is fixed first: routines started during this pass have had their first step in Start
  // and wait for the next pass. Indexing is used because the list can grow meanwhile.
  const size_t count = s.active.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord* r = s.active[i];
    if (r->finished || r->running) continue;
    if (IsReady(*r)) Resume(*r);
  }
  Compact();
}

void RoutineScheduler::ResumeEndOfFrame() {
  SchedulerState& s = S();
  const size_t count = s.active.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineRecord* r = s.active[i];
    // Each routine is visited once, so one that waits for the end of the frame again isn't resumed
    // twice in the same pass.
    if (r->finished || r->running || r->wait.kind != WaitKind::EndOfFrame) continue;
    Resume(*r);
  }
  Compact();
}

void RoutineScheduler::Compact() {
  SchedulerState& s = S();
  // With a routine running, a pass further up the call stack may still be indexing the list, so
  // cleanup is left for later.
  if (s.finishedInActive == 0 || s.current) return;
  size_t out = 0;
  for (RoutineRecord* r : s.active) {
    if (r->finished) {
      s.freeSlots.push_back(r->slot);
    } else {
      // Survivors move forward in start order: with B finished, [A, B, C] becomes [A, C].
      s.active[out++] = r;
    }
  }
  s.active.resize(out);
  s.finishedInActive = 0;
}

void RoutineScheduler::Clear() {
  SchedulerState& s = S();
  for (RoutineRecord* r : s.active) {
    if (!r->finished) {
      // With no owner, Finish skips the serial check and the count, which would read the
      // component.
      r->owner = nullptr;  // owners may already be gone
      Finish(*r);
    }
  }
  Compact();
}

size_t RoutineScheduler::RunningCount() const {
  size_t n = 0;
  for (RoutineRecord* r : S().active)
    if (!r->finished) ++n;
  return n;
}

}  // namespace engine
