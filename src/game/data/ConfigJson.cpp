#include "game/data/ConfigJson.h"

#include "engine/Log.h"
#include "game/foundation/ResourceSingleton.h"

#include <cstdlib>

namespace game::config {

void Fail(const Where& w, std::string_view problem) {
  std::string text = "config/" + w.asset + ".json: field \"" + w.path + "\" " + std::string(problem);
  engine::Log::Error(text);
  throw foundation::ResourceError(text);
}

const engine::Json& Member(const engine::Json& j, const Where& w, std::string_view field) {
  if (!j.is_object()) Fail(w, "is not an object");
  auto it = j.find(field);
  if (it == j.end()) Fail(w.At(field), "is missing");
  return *it;
}

const engine::Json* Optional(const engine::Json& j, std::string_view field) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(field);
  return it == j.end() ? nullptr : &*it;
}

const engine::Json& Array(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (!v.is_array()) Fail(w.At(field), "is not a list");
  return v;
}

int Int(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (!v.is_number_integer()) Fail(w.At(field), "is not a whole number");
  return v.get<int>();
}
int IntOr(const engine::Json& j, const Where& w, std::string_view field, int fallback) {
  return Optional(j, field) ? Int(j, w, field) : fallback;
}

float Float(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (!v.is_number()) Fail(w.At(field), "is not a number");
  return v.get<float>();
}
float FloatOr(const engine::Json& j, const Where& w, std::string_view field, float fallback) {
  return Optional(j, field) ? Float(j, w, field) : fallback;
}

bool Bool(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (!v.is_boolean()) Fail(w.At(field), "is not true or false");
  return v.get<bool>();
}
bool BoolOr(const engine::Json& j, const Where& w, std::string_view field, bool fallback) {
  return Optional(j, field) ? Bool(j, w, field) : fallback;
}

std::string String(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (!v.is_string()) Fail(w.At(field), "is not text");
  return v.get<std::string>();
}
std::string StringOr(const engine::Json& j, const Where& w, std::string_view field, std::string fallback) {
  return Optional(j, field) ? String(j, w, field) : fallback;
}

AnimalType AnimalValue(const engine::Json& v, const Where& w) {
  if (v.is_string()) {
    if (auto a = ParseAnimal(v.get<std::string>())) return *a;
  } else if (v.is_number_integer()) {
    if (auto a = AnimalFromInt(v.get<int>())) return *a;
  }
  Fail(w, "is not an animal (Crab, Shark, LightingFish, Squid, Whale)");
}

AnimalType Animal(const engine::Json& j, const Where& w, std::string_view field) {
  return AnimalValue(Member(j, w, field), w.At(field));
}

RankType Rank(const engine::Json& j, const Where& w, std::string_view field) {
  const engine::Json& v = Member(j, w, field);
  if (v.is_string()) {
    for (RankType r : kAllRanks)
      if (v.get<std::string>() == ToString(r)) return r;
  } else if (v.is_number_integer()) {
    if (auto r = RankFromInt(v.get<int>())) return *r;
  }
  Fail(w.At(field), "is not a rank (Common, UnCommon, Rare, Epic, Legendary)");
}

engine::Color ColorOr(const engine::Json& j, const Where& w, std::string_view field, engine::Color fallback) {
  const engine::Json* v = Optional(j, field);
  if (!v) return fallback;
  if (v->is_string()) {
    std::string s = v->get<std::string>();
    if (s.size() == 7 && s[0] == '#') {
      char* end = nullptr;
      unsigned long rgb = std::strtoul(s.c_str() + 1, &end, 16);
      if (*end == '\0') return engine::Color::FromHex(static_cast<unsigned>(rgb));
    }
  } else if (v->is_array() && (v->size() == 3 || v->size() == 4)) {
    bool numbers = true;
    for (auto& x : *v) numbers &= x.is_number();
    if (numbers) {
      return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(), v->size() == 4 ? (*v)[3].get<float>() : 1.0f};
    }
  }
  Fail(w.At(field), "is not a colour ([r, g, b, a] or \"#rrggbb\")");
}

}  // namespace game::config
