#pragma once
// "ArtGallery" (build index 90): every enemy, the merge machine and the props laid out on a battlefield,
// for looking at the art. "themeButton" switches the battlefield's theme, "viewButton" the camera view
// (overview, enemies, the animal machine, props, the battle camera's view of the field, the hero machine).
#include "engine/GameObject.h"

namespace content {

inline constexpr int kArtGalleryBuildIndex = 90;
inline constexpr int kArtGalleryViewCount = 6;

void RegisterArtGallery();
// Builds the gallery into the current scene (what the registered scene does).
void BuildArtGallery();

}  // namespace content
