#pragma once
// A configuration asset loaded on first use and kept: assets/config/<Name>.json, where Name is the
// class name (or T::AssetName() when T declares one). T reads its members in Load and builds its
// lookup tables in OnInit. A missing or bad asset raises ResourceError and stores nothing, so the next
// access tries again. T reads either the read-only document, Load(const engine::JsonValue&), which
// is several times quicker to parse, or the engine's Json, Load(const engine::Json&) override.
//
//   class BattleConfig : public ResourceSingleton<BattleConfig> {
//     void Load(const engine::JsonValue& json) { speed = config::Float(json, root, "speed"); }
//     void OnInit() override {}
//   };
#include "engine/Json.h"
#include "engine/JsonDocument.h"
#include "game/foundation/D.h"
#include "game/foundation/TypeName.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace foundation {

class ResourceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

template <typename T>
concept HasAssetName = requires {
  { T::AssetName() } -> std::convertible_to<std::string_view>;
};

template <typename T>
concept ReadsJsonValue = requires(T& t, const engine::JsonValue& v) { t.Load(v); };

namespace resource_detail {
// The asset's parsed JSON, or ResourceError (also logged) when it is missing or malformed.
engine::Json LoadAssetJson(const std::string& assetName, const std::string& typeName);
engine::JsonDocument LoadAssetDocument(const std::string& assetName, const std::string& typeName);
// "config/<assetName>.json"
std::string AssetFile(const std::string& assetName);
// Logs and throws "<file>: <problem>".
[[noreturn]] void Fail(const std::string& assetName, std::string_view problem);
}  // namespace resource_detail

template <typename T>
class ResourceSingleton : public D {
 public:
  static T* Instance() {
    if (!instance) {
      const std::string asset = ResourceName();
      auto loaded = std::make_unique<T>();
      if constexpr (ReadsJsonValue<T>) {
        const engine::JsonDocument doc = resource_detail::LoadAssetDocument(asset, TypeName<T>());
        try {
          loaded->Load(doc.Root());
        } catch (const engine::JsonAccessError& e) {
          resource_detail::Fail(asset, e.what());
        }
      } else {
        engine::Json json = resource_detail::LoadAssetJson(asset, TypeName<T>());
        try {
          loaded->Load(json);
        } catch (const engine::JsonError& e) {
          resource_detail::Fail(asset, e.what());
        }
      }
      // Stored before OnInit so that OnInit may reach Instance(); taken back if OnInit fails.
      instance = std::move(loaded);
      try {
        instance->OnInit();
      } catch (...) {
        instance.reset();
        throw;
      }
    }
    return instance.get();
  }
  static bool IsLoaded() { return instance != nullptr; }
  // Forgets the loaded asset; the next access loads it again (tests, tools that edit the file).
  static void ResetInstance() { instance.reset(); }

  // The asset's name: T::AssetName() when T declares one, else the class name.
  static std::string ResourceName() {
    if constexpr (HasAssetName<T>) {
      return std::string(T::AssetName());
    } else {
      return TypeName<T>();
    }
  }

  // Reads the asset's members; throws (through Fail or the helpers below) naming the field. Unused
  // by a class that reads the read-only document instead.
  virtual void Load(const engine::Json&) {}

 protected:
  [[noreturn]] static void Fail(std::string_view field, std::string_view problem) {
    resource_detail::Fail(ResourceName(), "field \"" + std::string(field) + "\" " + std::string(problem));
  }
  // The member `field` of `json`, which must exist; bad types are reported by the caller's get<>().
  static const engine::Json& Member(const engine::Json& json, std::string_view field) {
    if (!json.is_object()) Fail(field, "needs an object around it");
    auto it = json.find(field);
    if (it == json.end()) Fail(field, "is missing");
    return *it;
  }
  static double Number(const engine::Json& json, std::string_view field) {
    const engine::Json& v = Member(json, field);
    if (!v.is_number()) Fail(field, "is not a number");
    return v.get<double>();
  }
  static int Integer(const engine::Json& json, std::string_view field) {
    const engine::Json& v = Member(json, field);
    if (!v.is_number_integer()) Fail(field, "is not an integer");
    return v.get<int>();
  }
  static std::string String(const engine::Json& json, std::string_view field) {
    const engine::Json& v = Member(json, field);
    if (!v.is_string()) Fail(field, "is not a string");
    return v.get<std::string>();
  }

 private:
  static inline std::unique_ptr<T> instance;
};

}  // namespace foundation
