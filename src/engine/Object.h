#pragma once
// Base of every scene object and component, and the weak handles that refer to them.
//
// Every live Object has a slot in one process-wide registry. A Handle keeps the slot index and the
// object's serial (unique for the whole run); it resolves to nullptr as soon as the object is destroyed,
// even before its memory is freed at the end of the frame.
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  uint32_t slot() const { return slot_; }
  uint64_t serial() const { return serial_; }
  // True from the moment Destroy is called on this object (or its owner).
  bool IsDestroyed() const { return destroyed_; }

 protected:
  std::string name_;

 private:
  friend class World;
  friend class ObjectRegistry;
  void MarkDestroyed();

  uint32_t slot_ = 0;
  uint64_t serial_ = 0;
  bool destroyed_ = false;
};

class ObjectRegistry {
 public:
  // Inline: handles resolve on every hot path, so this is a bounds check and one compare. An empty slot
  // (slot 0 among them) holds a serial no object is given, so an empty handle needs no test of its own.
  static Object* Resolve(uint32_t slot, uint64_t serial) {
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    return s.serial == serial ? s.object : nullptr;
  }
  static bool IsAlive(uint32_t slot, uint64_t serial) { return slot < slots_.size() && slots_[slot].serial == serial; }
  static size_t LiveCount() { return live_; }

 private:
  friend class Object;
  static constexpr uint64_t kEmptySerial = ~uint64_t{0};  // serials count up from 1 and never get here
  struct Slot {
    Object* object = nullptr;
    uint64_t serial = kEmptySerial;
  };
  static void Register(Object* object);
  static void Unregister(Object* object);

  // Slot 0 is never handed out, so a default handle is always missing.
  static inline std::vector<Slot> slots_;
  static inline std::vector<uint32_t> free_;
  static inline uint64_t nextSerial_ = 1;
  static inline size_t live_ = 0;
};

// A weak reference. Cheap to copy; never keeps its target alive. Reading it needs only a declaration
// of T, so headers can hold and read handles to types they merely forward-declare.
template <typename T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(T* target) {  // NOLINT: implicit, like a pointer
    const Object* o = target;
    if (o && !o->IsDestroyed()) {
      ptr_ = target;
      slot_ = o->slot();
      serial_ = o->serial();
    }
  }
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Handle(const Handle<U>& other) : Handle(static_cast<T*>(other.Get())) {}

  T* Get() const { return ObjectRegistry::IsAlive(slot_, serial_) ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool IsMissing() const { return Get() == nullptr; }
  void Reset() {
    ptr_ = nullptr;
    slot_ = 0;
    serial_ = 0;
  }

  // Two handles are equal when they were made from the same object, alive or not.
  bool operator==(const Handle& o) const { return serial_ == o.serial_; }
  bool operator==(const T* p) const { return Get() == p; }
  uint64_t serial() const { return serial_; }

 private:
  T* ptr_ = nullptr;
  uint32_t slot_ = 0;
  uint64_t serial_ = 0;
};

}  // namespace engine
