#pragma once
// The engine's JSON type. Objects keep their members in insertion order, which the saved forms rely on.
#include <nlohmann/json.hpp>

namespace engine {
using Json = nlohmann::ordered_json;
using JsonError = nlohmann::json::exception;
}  // namespace engine
