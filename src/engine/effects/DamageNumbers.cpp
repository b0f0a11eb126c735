/*
 * Runs a fixed pool of rising, fading text popups. Live popups fill the slots from 0 to count_ -
 * 1; Spawn takes the next free slot or the oldest live one, and OnUpdate ages them and closes gaps
 * by moving the last one down. pool_ and baseColors_ share slot numbers, so a move must copy both.
 */
#include "engine/effects/DamageNumbers.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <charconv>
#include <cstring>

namespace engine {
namespace {
// Cut at a character boundary so a UTF-8 text is never split inside a character.
size_t FitUtf8(std::string_view text, size_t capacity) {
  if (text.size() <= capacity) return text.size();
  // text[n] is the first byte left out; while it continues a character, the cut moves back. With
  // capacity 23 and a three-byte character starting at byte 22, the result is 22.
  size_t n = capacity;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}
}  // namespace

void DamageNumbers::OnCreate() {
  if (pool_.empty()) MakePool();
}

void DamageNumbers::MakePool() {
  if (capacity < 1) {
    Log::Warningf("DamageNumbers on \"{}\": capacity {} is too small; using 1", name(), capacity);
    capacity = 1;
  }
  pool_.assign(static_cast<size_t>(capacity), DamagePopup{});
  baseColors_.assign(static_cast<size_t>(capacity), Color::White());
  count_ = 0;
}

DamagePopup& DamageNumbers::Take() {
  if (pool_.empty()) MakePool();  // spawned before the object was ever active
  if (count_ < static_cast<int>(pool_.size())) return pool_[static_cast<size_t>(count_++)];
  int oldest = 0;
  for (int i = 1; i < count_; ++i)
    if (pool_[static_cast<size_t>(i)].age > pool_[static_cast<size_t>(oldest)].age) oldest = i;
  return pool_[static_cast<size_t>(oldest)];
}

void DamageNumbers::Spawn(int number, const Color& color, const Vec3& point, float scale) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, number);
  (void)ec;  // an int always fits
  Spawn(std::string_view(digits, static_cast<size_t>(end - digits)), color, point, scale);
}

void DamageNumbers::Spawn(std::string_view text, const Color& color, const Vec3& point, float scale) {
  DamagePopup& p = Take();
  size_t n = FitUtf8(text, DamagePopup::kTextCapacity - 1);
  std::memcpy(p.text, text.data(), n);
  p.text[n] = '\0';
  p.origin = point;
  p.age = 0;
  // Place divides by the lifetime, so it must stay above zero.
  p.lifetime = style.lifetime > 0 ? style.lifetime : 1e-3f;
  p.scale = style.scale * scale;
  // The slot number comes from the popup's address, so p must lie inside pool_. Place reads this
  // colour, so it is stored first.
  baseColors_[static_cast<size_t>(&p - pool_.data())] = color;
  Place(p);
}

// With lifetime 1, fadeStart 0.5 and age 0.75, rise is 0.9375 of the distance and fade is 0.5,
// which halves the alpha. Starting from the base colour each time keeps the fade from compounding.
void DamageNumbers::Place(DamagePopup& p) const {
  float t = math::Clamp01(p.age / p.lifetime);
  // Rises fast, then settles: ease-out.
  float rise = 1 - (1 - t) * (1 - t);
  p.position = p.origin + math::Up * (style.riseDistance * rise);
  float fade = style.fadeStart < 1 ? math::InverseLerp(style.fadeStart, 1, t) : (t >= 1 ? 1.0f : 0.0f);
  Color c = baseColors_[static_cast<size_t>(&p - pool_.data())];
  c.a *= 1 - fade;
  p.color = c;
}

void DamageNumbers::OnUpdate() {
  const float delta = Time::deltaTime();
  for (int i = 0; i < count_;) {
    DamagePopup& p = pool_[static_cast<size_t>(i)];
    p.age += delta;
    if (p.age >= p.lifetime) {
      // Recycle: the last live popup takes this slot.
      int last = count_ - 1;
      pool_[static_cast<size_t>(i)] = pool_[static_cast<size_t>(last)];
      baseColors_[static_cast<size_t>(i)] = baseColors_[static_cast<size_t>(last)];
      --count_;
      // i stays put, because the popup just moved here has not been aged this frame.
      continue;
    }
    Place(p);
    ++i;
  }
}

}  // namespace engine
