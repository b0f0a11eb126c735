/*
 * Reads typed fields out of parsed JSON and stops at the first bad one. The plain readers fetch
 * through Member, check the type, and then convert; the Or variants first ask Optional whether the
 * field exists. Callers pass a Where for the object that holds the field, and the field's own name
 * is added to it when an error is reported. Every failure ends in Fail, which logs and throws.
 */
#include "game/data/ConfigJson.h"

#include "engine/Log.h"
#include "game/foundation/ResourceSingleton.h"

#include <cstdlib>
#include <optional>

namespace game::config {

// Since this never returns, readers can end in a call to it without a return value. A missing min
// in the third band reads: config/BattleConfig.json: field "levelPowers[2].min" is missing.
void Fail(const Where& w, std::string_view problem) {
  std::string text = "config/" + w.asset + ".json: field \"" + w.path + "\" " + std::string(problem);
  engine::Log::Error(text);
  throw foundation::ResourceError(text);
}

// A holder that is not an object is reported under its own path, a missing field under the field's
// path. The returned reference points into the document, so it must not outlive it.
const engine::JsonValue& Member(const engine::JsonValue& j, const Where& w, std::string_view field) {
  if (!j.IsObject()) Fail(w, "is not an object");
  const engine::JsonValue* v = j.Find(field);
  if (!v) Fail(w.At(field), "is missing");
  return *v;
}

const engine::JsonValue* Optional(const engine::JsonValue& j, std::string_view field) {
  return j.Find(field);
}

const engine::JsonValue& Array(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (!v.IsArray()) Fail(w.At(field), "is not a list");
  return v;
}

int Int(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (!v.IsInteger()) Fail(w.At(field), "is not a whole number");
  return v.Get<int>();
}
// The fallback covers only an absent field. One that is present with the wrong type still fails,
// so a typing mistake in a file is not hidden by the default. The other Or readers for simple
// values work the same way.
int IntOr(const engine::JsonValue& j, const Where& w, std::string_view field, int fallback) {
  return Optional(j, field) ? Int(j, w, field) : fallback;
}

float Float(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (!v.IsNumber()) Fail(w.At(field), "is not a number");
  return v.Get<float>();
}
float FloatOr(const engine::JsonValue& j, const Where& w, std::string_view field, float fallback) {
  return Optional(j, field) ? Float(j, w, field) : fallback;
}

bool Bool(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (!v.IsBool()) Fail(w.At(field), "is not true or false");
  return v.Get<bool>();
}
bool BoolOr(const engine::JsonValue& j, const Where& w, std::string_view field, bool fallback) {
  return Optional(j, field) ? Bool(j, w, field) : fallback;
}

std::string String(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (!v.IsString()) Fail(w.At(field), "is not text");
  return v.Get<std::string>();
}
std::string StringOr(const engine::JsonValue& j, const Where& w, std::string_view field, std::string fallback) {
  return Optional(j, field) ? String(j, w, field) : fallback;
}

namespace {
// Gives nothing for an unknown name, a number out of range or any other kind of value, and leaves
// the error to the caller, who knows the path.
std::optional<AnimalType> AnimalOf(const engine::JsonValue& v) {
  if (v.IsString()) return ParseAnimal(v.Text());
  if (v.IsInteger()) return AnimalFromInt(v.Get<int>());
  return std::nullopt;
}
constexpr std::string_view kNotAnAnimal = "is not an animal (Crab, Shark, LightingFish, Squid, Whale)";
}  // namespace

// For a value already in hand, such as a list element, so w must be the path of the value itself
// and not of its holder.
AnimalType AnimalValue(const engine::JsonValue& v, const Where& w) {
  if (auto a = AnimalOf(v)) return *a;
  Fail(w, kNotAnAnimal);
}

AnimalType Animal(const engine::JsonValue& j, const Where& w, std::string_view field) {
  // The field's path is spelt out only for the message: a table has hundreds of these.
  if (auto a = AnimalOf(Member(j, w, field))) return *a;
  Fail(w.At(field), kNotAnAnimal);
}

// Names must match exactly, including the capital C in UnCommon. Numbers run from 1 to 5, so 0 is
// refused. An unmatched name or number falls through to the failure at the end.
RankType Rank(const engine::JsonValue& j, const Where& w, std::string_view field) {
  const engine::JsonValue& v = Member(j, w, field);
  if (v.IsString()) {
    for (RankType r : kAllRanks)
      if (v.Text() == ToString(r)) return r;
  } else if (v.IsInteger()) {
    if (auto r = RankFromInt(v.Get<int>())) return *r;
  }
  Fail(w.At(field), "is not a rank (Common, UnCommon, Rare, Epic, Legendary)");
}

// The fallback is used only when the field is absent; a malformed colour fails.
engine::Color ColorOr(const engine::JsonValue& j, const Where& w, std::string_view field, engine::Color fallback) {
  const engine::JsonValue* v = Optional(j, field);
  if (!v) return fallback;
  if (v->IsString()) {
    std::string s = v->Get<std::string>();
    // Seven characters means '#' and six digits. The local copy gives strtoul the terminated text
    // it needs, and the end check rejects text where parsing stopped early, such as "#12xy56".
    if (s.size() == 7 && s[0] == '#') {
      char* end = nullptr;
      unsigned long rgb = std::strtoul(s.c_str() + 1, &end, 16);
      if (*end == '\0') return engine::Color::FromHex(static_cast<unsigned>(rgb));
    }
  } else if (v->IsArray() && (v->Size() == 3 || v->Size() == 4)) {
    // All elements are checked before any is converted. Three numbers give an opaque colour, with
    // alpha 1.
    bool numbers = true;
    for (auto& x : *v) numbers &= x.IsNumber();
    if (numbers) {
      return {(*v)[0].Get<float>(), (*v)[1].Get<float>(), (*v)[2].Get<float>(), v->Size() == 4 ? (*v)[3].Get<float>() : 1.0f};
    }
  }
  Fail(w.At(field), "is not a colour ([r, g, b, a] or \"#rrggbb\")");
}

}  // namespace game::config
