/*
 * Fills one shared atlas with the sprites and then both fonts, once, when Get is first called.
 */
#include "engine/render/UiResources.h"

#include "engine/Log.h"

namespace engine {

UiResources& UiResources::Get() {
  static UiResources r;
  return r;
}

UiResources::UiResources() : atlas_(2048, 1024) {
  // A full atlas is only logged; the fonts are still loaded.
  if (!Sprites::Generate(atlas_, sprites_)) Log::Error("ui: the sprite atlas is full");
  regular_.Load(RegularFontPath, atlas_);
  bold_.Load(BoldFontPath, atlas_);
}

const AtlasRegion* UiResources::Sprite(std::string_view name) const {
  auto it = sprites_.find(name);
  return it == sprites_.end() ? nullptr : &it->second;
}

}  // namespace engine
