/*
 * Turns an asset name into parsed JSON in either of two forms. Both loaders fetch the text through
 * AssetText, then parse it, and turn a parse error into a ResourceError through Fail. Each failure
 * is logged before it is thrown.
 */
#include "game/foundation/ResourceSingleton.h"

#include "engine/Log.h"
#include "engine/Resources.h"

namespace foundation::resource_detail {

std::string AssetFile(const std::string& assetName) { return "config/" + assetName + ".json"; }

void Fail(const std::string& assetName, std::string_view problem) {
  std::string message = AssetFile(assetName) + ": " + std::string(problem);
  engine::Log::Error(message);
  throw ResourceError(message);
}

namespace {
std::string AssetText(const std::string& assetName, const std::string& typeName) {
  std::optional<std::string> text = engine::Resources::LoadDataAssetText(assetName);
  if (!text) {
    std::string message = "ERROR RESOURCE SINGLETON: " + typeName + " not found";
    engine::Log::Error(message);
    throw ResourceError(message);
  }
  return std::move(*text);
}
}  // namespace

engine::Json LoadAssetJson(const std::string& assetName, const std::string& typeName) {
  // Read outside the try: a missing asset raises its own ResourceError, which names the type
  // instead of the file.
  const std::string text = AssetText(assetName, typeName);
  try {
    return engine::Json::parse(text);
  } catch (const engine::JsonError& e) {
    // Fail never returns, so this path needs no return value.
    Fail(assetName, std::string("malformed JSON: ") + e.what());
  }
}

engine::JsonDocument LoadAssetDocument(const std::string& assetName, const std::string& typeName) {
  const std::string text = AssetText(assetName, typeName);
  try {
    return engine::JsonDocument::Parse(text);
  } catch (const engine::JsonSyntaxError& e) {
    Fail(assetName, std::string("malformed JSON: ") + e.what());
  }
}

}  // namespace foundation::resource_detail
