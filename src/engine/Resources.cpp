/*
 * Keeps prefabs in a map by path and reads text from files under the asset root. LoadText asks the
 * overrides first, then the file remembered by an earlier ListTexts, then each extension in turn.
 * ListTexts merges the files of a folder with the overrides and fills that memory as it goes. The
 * maps are function-local statics, built on first use and kept between calls.
 */
#include "engine/Resources.h"

#include "engine/Paths.h"

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace engine {
namespace {
// Empty means no root was set or worked out yet, which is what makes Root() fall back to Paths.
std::optional<std::string>& RootSlot() {
  static std::optional<std::string> root;
  return root;
}
// Where a program that never sets a root finds its assets (worked out once, on first use).
std::string& Root() {
  std::optional<std::string>& root = RootSlot();
  if (!root) root = Paths::AssetDir().string();
  return *root;
}
// The file each path of a listed folder names (LoadText's first match), so loading what was just listed
// opens it at once instead of trying each extension in turn.
std::map<std::string, std::string, std::less<>>& Listed() {
  static std::map<std::string, std::string, std::less<>> files;
  return files;
}
// The order is the priority when several files share a stem. LoadText and ListTexts both use this
// list, so they agree on the file a path means.
constexpr const char* kTextExtensions[] = {"", ".txt", ".json", ".csv"};
// An entry holding nullopt makes the path read as missing, which differs from having no entry,
// where the files are tried.
std::map<std::string, std::optional<std::string>, std::less<>>& Overrides() {
  static std::map<std::string, std::optional<std::string>, std::less<>> o;
  return o;
}
std::optional<std::string> ReadFile(const std::string& path) {
  std::error_code ec;
  // Directories and missing paths stop here, with the error code taking the place of an exception.
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}
}  // namespace

void Resources::SetAssetRoot(std::string root) {
  RootSlot() = std::move(root);
  // The remembered file names contain the old root, so they must go with it.
  Listed().clear();
}
const std::string& Resources::AssetRoot() { return Root(); }
std::string Resources::AssetPath(std::string_view relative) { return Root() + "/" + std::string(relative); }

std::map<std::string, Prefab, std::less<>>& Resources::Prefabs() {
  static std::map<std::string, Prefab, std::less<>> p;
  return p;
}

void Resources::RegisterPrefab(std::string path, std::function<void(GameObject&)> build, bool ui) {
  // The name is the part after the last slash, "BaseHero" for "Heros/BaseHero", and is cut out
  // before path is moved into the key. Registering a path again replaces its prefab.
  std::string name = path;
  if (auto slash = name.rfind('/'); slash != std::string::npos) name = name.substr(slash + 1);
  Prefabs()[std::move(path)] = Prefab{std::move(name), std::move(build), ui};
}

const Prefab* Resources::LoadPrefab(std::string_view path) {
  auto& p = Prefabs();
  auto it = p.find(path);
  // Map entries don't move, so the pointer stays valid while other prefabs are registered, until
  // ClearPrefabs.
  return it == p.end() ? nullptr : &it->second;
}

bool Resources::HasPrefab(std::string_view path) { return LoadPrefab(path) != nullptr; }

std::vector<std::string> Resources::PrefabPaths() {
  std::vector<std::string> out;
  for (auto& [k, v] : Prefabs()) out.push_back(k);
  return out;
}

void Resources::ClearPrefabs() { Prefabs().clear(); }

std::optional<std::string> Resources::LoadText(std::string_view path) {
  auto& o = Overrides();
  // The key must match as given; no extension is tried on overrides.
  if (auto it = o.find(path); it != o.end()) return it->second;
  // Paths are relative to the asset folder and may not climb out of it.
  if (path.find("..") != std::string_view::npos) return std::nullopt;
  // If the remembered file can no longer be read, the search below still runs.
  if (auto listed = Listed().find(path); listed != Listed().end())
    if (auto text = ReadFile(listed->second)) return text;
  std::string base = AssetPath(path);
  for (const char* ext : kTextExtensions) {
    if (auto text = ReadFile(base + ext)) return text;
  }
  return std::nullopt;
}

std::vector<std::string> Resources::ListTexts(std::string_view folder) {
  std::string prefix = std::string(folder);
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  std::set<std::string> found;
  if (prefix.find("..") == std::string::npos) {
    std::error_code ec;
    // Gathers the names of all regular files, those without a text extension too, because an
    // extensionless file comes first in kTextExtensions.
    std::set<std::string> files;
    const std::string dir = AssetPath(prefix);
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
      if (!it->is_regular_file(ec)) continue;
      files.insert(it->path().filename().string());
      std::string ext = it->path().extension().string();
      if (ext != ".txt" && ext != ".json" && ext != ".csv") continue;
      found.insert(prefix + "/" + it->path().stem().string());
    }
    // Runs after the scan because directory order is unspecified. With a.json and a.txt present,
    // the path is listed once and remembered as a.txt, the earlier extension.
    for (const std::string& path : found) {
      const std::string stem = path.substr(prefix.size() + 1);
      for (const char* ext : kTextExtensions) {
        if (files.count(stem + ext)) {
          Listed().insert_or_assign(path, dir + "/" + stem + ext);
          break;
        }
      }
    }
  }
  prefix += "/";
  for (auto& [path, text] : Overrides()) {
    // Keeps only overrides directly in the folder: the path starts with the prefix and has no
    // further slash.
    if (path.compare(0, prefix.size(), prefix) != 0 || path.find('/', prefix.size()) != std::string::npos) continue;
    std::string name = path;
    // Only a dot past the first character of the file name starts an extension, so the dot in the
    // folder of "v1.2/a" is left alone.
    if (auto dot = name.rfind('.'); dot != std::string::npos && dot > prefix.size()) name.erase(dot);
    if (text)
      found.insert(name);
    else
      found.erase(name);  // an override of nothing hides the file
  }
  return {found.begin(), found.end()};
}

std::optional<std::string> Resources::LoadDataAssetText(std::string_view typeName) {
  // The extension is part of the path, so an override for a data asset needs ".json" in its key.
  return LoadText("config/" + std::string(typeName) + ".json");
}

void Resources::OverrideText(std::string path, std::optional<std::string> text) { Overrides()[std::move(path)] = std::move(text); }
void Resources::ClearOverrides() { Overrides().clear(); }

}  // namespace engine
