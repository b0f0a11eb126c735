#pragma once
// Readers for the authored configuration files: enums may be written by name or number, colours as
// [r, g, b, a] or "#rrggbb". Each throws foundation::ResourceError naming the asset and the field.
#include "engine/JsonDocument.h"
#include "engine/Math.h"
#include "game/data/GameTypes.h"

#include <string>
#include <string_view>

namespace game::config {

// Where a value sits, for error messages: "bodyPicks[3].Body".
struct Where {
  std::string asset;
  std::string path;
  Where At(std::string_view field) const { return {asset, path.empty() ? std::string(field) : path + "." + std::string(field)}; }
  Where At(size_t index) const { return {asset, path + "[" + std::to_string(index) + "]"}; }
};

[[noreturn]] void Fail(const Where& w, std::string_view problem);
const engine::JsonValue& Member(const engine::JsonValue& j, const Where& w, std::string_view field);
const engine::JsonValue* Optional(const engine::JsonValue& j, std::string_view field);
const engine::JsonValue& Array(const engine::JsonValue& j, const Where& w, std::string_view field);
int Int(const engine::JsonValue& j, const Where& w, std::string_view field);
int IntOr(const engine::JsonValue& j, const Where& w, std::string_view field, int fallback);
float Float(const engine::JsonValue& j, const Where& w, std::string_view field);
float FloatOr(const engine::JsonValue& j, const Where& w, std::string_view field, float fallback);
bool Bool(const engine::JsonValue& j, const Where& w, std::string_view field);
bool BoolOr(const engine::JsonValue& j, const Where& w, std::string_view field, bool fallback);
std::string String(const engine::JsonValue& j, const Where& w, std::string_view field);
std::string StringOr(const engine::JsonValue& j, const Where& w, std::string_view field, std::string fallback);
AnimalType Animal(const engine::JsonValue& j, const Where& w, std::string_view field);
AnimalType AnimalValue(const engine::JsonValue& v, const Where& w);
RankType Rank(const engine::JsonValue& j, const Where& w, std::string_view field);
engine::Color ColorOr(const engine::JsonValue& j, const Where& w, std::string_view field, engine::Color fallback);

}  // namespace game::config
