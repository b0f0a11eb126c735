#pragma once
// GLSL of the renderer, written once for OpenGL 3.3 core and OpenGL ES 3.0: the version line is put in
// front when compiling.
namespace engine::shaders {

// Lit, fogged meshes: per-vertex light (cheap on software rasterisers), material colour x vertex colour,
// emission for highlight flashes, grey for the empty-card look.
extern const char* const MeshVertex;
extern const char* const MeshFragment;
// Canvas and billboards: atlas sprites, rounded rectangles, distance-field glyphs with outlines.
extern const char* const SpriteVertex;
extern const char* const SpriteFragment;
// Depth only: marks the screen under opaque panels as already covered.
extern const char* const DepthVertex;
extern const char* const DepthFragment;

}  // namespace engine::shaders
