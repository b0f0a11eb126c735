#pragma once
// Whether the read-only document read a text as the engine's Json read it: the same kinds, the same
// numbers bit for bit, the same texts, the same members (a repeated one with its last value).
// Shared by the document's tests and its fuzz target.
#include "engine/Json.h"
#include "engine/JsonDocument.h"

#include <cstring>
#include <set>
#include <string>
#include <string_view>

namespace testsupport {

inline std::string JsonDifference(const engine::Json& a, const engine::JsonValue& b, const std::string& at = "root") {
  using K = engine::JsonValue::Kind;
  const auto differ = [&](const std::string& what) { return at + ": " + what; };
  switch (a.type()) {
    case engine::Json::value_t::null: return b.IsNull() ? "" : differ("not null");
    case engine::Json::value_t::boolean:
      return b.IsBool() && b.Get<bool>() == a.get<bool>() ? "" : differ("not the same true or false");
    case engine::Json::value_t::number_integer:
      return b.kind() == K::Integer && b.Get<std::int64_t>() == a.get<std::int64_t>() ? "" : differ("not the same whole number");
    case engine::Json::value_t::number_unsigned:
      return b.kind() == K::Unsigned && b.Get<std::uint64_t>() == a.get<std::uint64_t>() ? "" : differ("not the same whole number");
    case engine::Json::value_t::number_float: {
      if (b.kind() != K::Float) return differ("not a floating-point number");
      const double x = a.get<double>(), y = b.Get<double>();
      return std::memcmp(&x, &y, sizeof x) == 0 ? "" : differ("not the same bits");
    }
    case engine::Json::value_t::string: return b.IsString() && b.Text() == a.get_ref<const std::string&>() ? "" : differ("not the same text");
    case engine::Json::value_t::array: {
      if (!b.IsArray() || b.Size() != a.size()) return differ("not a list of the same length");
      for (std::size_t i = 0; i < a.size(); ++i)
        if (std::string d = JsonDifference(a[i], b[i], at + "[" + std::to_string(i) + "]"); !d.empty()) return d;
      return "";
    }
    case engine::Json::value_t::object: {
      if (!b.IsObject()) return differ("not an object");
      std::set<std::string_view> names;
      for (auto it = b.begin(); it != b.end(); ++it) names.insert(it.Key());
      if (names.size() != a.size()) return differ("not the same members");
      for (auto& [key, value] : a.items()) {
        const engine::JsonValue* v = b.Find(key);
        if (!v) return differ("no member " + key);
        if (std::string d = JsonDifference(value, *v, at + "." + key); !d.empty()) return d;
      }
      return "";
    }
    default: return differ("a kind the document does not read");
  }
}

// "" when the document reads `text` as the engine's Json reads it, or both refuse it; else what differs.
inline std::string ReadDifference(const std::string& text) {
  engine::Json expected;
  bool refused = false;
  try {
    expected = engine::Json::parse(text);
  } catch (const engine::JsonError&) {
    refused = true;
  }
  try {
    const engine::JsonDocument doc = engine::JsonDocument::Parse(text);
    if (refused) return "the document reads a text the engine's Json refuses";
    return JsonDifference(expected, doc.Root());
  } catch (const engine::JsonSyntaxError& e) {
    return refused ? "" : std::string("the document refuses a text the engine's Json reads: ") + e.what();
  }
}

}  // namespace testsupport
