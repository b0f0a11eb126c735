#pragma once
// "ArtGallery" (build index 90): every enemy, the merge machine and the props laid out on a battlefield,
// for looking at the art. "themeButton" switches the battlefield's theme, "viewButton" the camera view
// (overview, enemies, machine, props, the battle camera's view of the field).
#include "engine/GameObject.h"

namespace content {

inline constexpr int kArtGalleryBuildIndex = 90;
inline constexpr int kArtGalleryViewCount = 5;

void RegisterArtGallery();
// Builds the gallery into the current scene (what the registered scene does).
void BuildArtGallery();

}  // namespace content
