#pragma once
// Resources by path: prefabs registered by code ("Heros/BaseHero"), text assets and data assets read
// from the asset folder (a data asset of type T is config/T.json). Missing resources are reported as
// missing to the caller, never a crash.
#include "engine/Prefab.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
 public:
  static void SetAssetRoot(std::string root);
  static const std::string& AssetRoot();
  // Path of a file under the asset folder.
  static std::string AssetPath(std::string_view relative);

  static void RegisterPrefab(std::string path, std::function<void(GameObject&)> build, bool ui = false);
  // nullptr when nothing is registered under that path.
  static const Prefab* LoadPrefab(std::string_view path);
  static bool HasPrefab(std::string_view path);
  static std::vector<std::string> PrefabPaths();
  static void ClearPrefabs();

  // Text of assets/<path> (tried as given, then with .txt, .json and .csv appended).
  static std::optional<std::string> LoadText(std::string_view path);
  // Paths (as LoadText takes them, extension dropped) of the text assets directly in assets/<folder>,
  // overrides under that folder included, sorted. Empty for a missing folder.
  static std::vector<std::string> ListTexts(std::string_view folder);
  // Text of assets/config/<typeName>.json.
  static std::optional<std::string> LoadDataAssetText(std::string_view typeName);
  // Tests and tools can put text in place of a file.
  static void OverrideText(std::string path, std::optional<std::string> text);
  static void ClearOverrides();

 private:
  static std::map<std::string, Prefab, std::less<>>& Prefabs();
};

}  // namespace engine
