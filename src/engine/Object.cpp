#include "engine/Object.h"

#include <vector>

namespace engine {
namespace {
struct Slot {
  Object* object = nullptr;
  uint64_t serial = 0;
};
struct Registry {
  std::vector<Slot> slots{Slot{}};  // slot 0 is never used, so a default handle is always missing
  std::vector<uint32_t> free;
  uint64_t nextSerial = 1;
  size_t live = 0;
};
Registry& Reg() {
  static Registry r;
  return r;
}
}  // namespace

Object::Object() { ObjectRegistry::Register(this); }
Object::~Object() {
  if (!destroyed_) ObjectRegistry::Unregister(this);
}

void Object::MarkDestroyed() {
  if (destroyed_) return;
  destroyed_ = true;
  ObjectRegistry::Unregister(this);
}

void ObjectRegistry::Register(Object* o) {
  Registry& r = Reg();
  uint32_t index;
  if (!r.free.empty()) {
    index = r.free.back();
    r.free.pop_back();
  } else {
    index = static_cast<uint32_t>(r.slots.size());
    r.slots.push_back({});
  }
  o->slot_ = index;
  o->serial_ = r.nextSerial++;
  r.slots[index] = {o, o->serial_};
  ++r.live;
}

void ObjectRegistry::Unregister(Object* o) {
  Registry& r = Reg();
  if (o->slot_ == 0 || o->slot_ >= r.slots.size()) return;
  Slot& s = r.slots[o->slot_];
  if (s.serial != o->serial_) return;
  s = {};
  r.free.push_back(o->slot_);
  --r.live;
}

Object* ObjectRegistry::Resolve(uint32_t slot, uint64_t serial) {
  Registry& r = Reg();
  if (slot >= r.slots.size()) return nullptr;
  const Slot& s = r.slots[slot];
  return s.serial == serial ? s.object : nullptr;
}

size_t ObjectRegistry::LiveCount() { return Reg().live; }

}  // namespace engine
