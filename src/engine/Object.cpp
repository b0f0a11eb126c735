/*
 * Gives each live object a slot and a rising serial number, and frees the slot once, on
 * MarkDestroyed or destruction, whichever comes first.
 */
#include "engine/Object.h"

namespace engine {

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
  // Slot 0 stays unused, since Unregister takes 0 as not registered.
  if (slots_.empty()) slots_.emplace_back();
  uint32_t index;
  if (!free_.empty()) {
    index = free_.back();
    free_.pop_back();
  } else {
    index = static_cast<uint32_t>(slots_.size());
    slots_.emplace_back();
  }
  o->slot_ = index;
  o->serial_ = nextSerial_++;
  slots_[index] = {o, o->serial_};
  ++live_;
}

void ObjectRegistry::Unregister(Object* o) {
  if (o->slot_ == 0 || o->slot_ >= slots_.size()) return;
  Slot& s = slots_[o->slot_];
  // A differing serial means the slot now belongs to another object.
  if (s.serial != o->serial_) return;
  s = {};
  free_.push_back(o->slot_);
  --live_;
}

}  // namespace engine
