#pragma once
// Draws the world each frame (step 9) in a windowed run: cameras by depth, each with its culling mask,
// into the screen or a named render texture; lit, fogged meshes with blob shadows; particles, world bars
// and world text as billboards; then every live canvas on top. Needs a current OpenGL 3.3 core or
// OpenGL ES 3.0 context; headless runs never register it and draw nothing.
#include "engine/Engine.h"
#include "engine/Transform.h"
#include "engine/Math.h"
#include "engine/render/CanvasBuilder.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/SpriteBatch.h"

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Light;
class RenderSettings;
class MeshRenderer;
class ParticleEffect;
class TextMesh;
class WorldBar;
class GameObject;
struct Mesh;

struct RenderStats {
  int drawCalls = 0;
  size_t triangles = 0;
  int cameras = 0;
  size_t uiVertices = 0;
};

// How dark a blob shadow is (0 to 1) for a body whose origin stands `y` above the ground and whose
// shadow is `size` wide: it fades with height, and under the ground, gone at its own size deep.
float BlobShadowFade(float y, float size);

class Renderer final : public EngineSystem {
 public:
  Renderer();
  ~Renderer() override;
  // Compiles the shaders and uploads the atlas. False, with `error()` set, when the context lacks
  // something needed.
  bool Init();
  void Shutdown();
  const std::string& error() const { return error_; }
  static Renderer* Current() { return current_; }

  void OnRender() override;
  void OnReset() override;
  int Order() const override { return 100; }

  // Saves the last drawn frame (the default framebuffer before it is shown) as a PNG.
  static bool SaveScreenshot(const std::string& path) { return FrameCapture::SavePng(path); }
  // The last drawn frame as RGBA rows, top row first (capture tools, tests).
  bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
  const RenderStats& stats() const { return stats_; }

 private:
  struct GpuMesh;
  struct RenderTarget;
  struct Frame;

  void Gather();
  void GatherObject(GameObject* g, bool inUi);
  void DrawCamera(const Camera& camera);
  // `frustum`: the camera's planes for culling, or nullptr to draw regardless (the canvas pass).
  void DrawMesh(const MeshRenderer& mr, const void* frustum, float alpha);
  // `flat`: the quads read nothing from the texture (plain and rounded panels), drawn by the cheaper program.
  void DrawSprites(uint32_t first, uint32_t count, unsigned texture, const Mat4& viewProj, bool flat = false);
  void BuildBillboards(const Camera& camera, uint32_t mask);
  void DrawOccluders();
  void DrawUi();
  // Glyphs drawn into the atlas since the last upload (on their first use) go to the GPU.
  void UploadAtlasChanges();
  GpuMesh* Upload(const std::shared_ptr<const Mesh>& mesh);
  RenderTarget* Target(const std::string& name, Vec2 size);
  void EvictMeshes();

  static inline Renderer* current_ = nullptr;
  std::string error_;
  bool ready_ = false;
  bool frameDrawn_ = false;
  std::unique_ptr<Frame> frame_;
  std::unordered_map<const Mesh*, std::unique_ptr<GpuMesh>> meshes_;
  std::unordered_map<std::string, std::unique_ptr<RenderTarget>> targets_;
  CanvasBuilder canvas_;
  SpriteBatch world_;
  RenderStats stats_;
  uint64_t frameIndex_ = 0;
};

}  // namespace engine
