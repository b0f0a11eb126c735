/*
 * Draws one frame of the world with OpenGL: meshes, then billboards, then the canvas on top.
 * OnRender walks the scene into the lists of Frame, lets the canvas build its batch on the CPU,
 * draws each camera and ends with the UI commands. Meshes and render textures live on the GPU in
 * two caches, filled when first needed. World sprites and UI sprites share one streaming vertex
 * buffer and one atlas texture, so each batch is uploaded just before it is drawn. Init must
 * succeed before anything is drawn, and the GL context must be current throughout.
 */
#include "engine/render/Renderer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Transform.h"
#include "engine/World.h"
#include "engine/effects/DamageNumbers.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Png.h"
#include "engine/render/Shaders.h"
#include "engine/render/TextMesh.h"
#include "engine/render/UiResources.h"
#include "engine/render/WorldBar.h"
#include "engine/ui/Canvas.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {

// GPU copy of one mesh, keyed by the mesh's address in `meshes_`. The weak pointer does not keep
// the mesh alive; it only tells whether that address still belongs to it. `centre` and `radius`
// are in the mesh's own space, before the object's transform. The destructor calls GL, so entries
// must go while the context is current.
struct Renderer::GpuMesh {
  std::weak_ptr<const Mesh> source;
  uint32_t version = 0;
  GLuint vao = 0, vbo = 0, ibo = 0;
  GLsizei indexCount = 0;
  Vec3 centre{0};
  float radius = 0;
  uint64_t lastUsed = 0;
  ~GpuMesh() {
    if (ibo) glDeleteBuffers(1, &ibo);
    if (vbo) glDeleteBuffers(1, &vbo);
    if (vao) glDeleteVertexArrays(1, &vao);
  }
};

// Owns a framebuffer with its colour texture and depth buffer. The size is the clamped one, which
// Target() compares to decide whether it can be reused.
struct Renderer::RenderTarget {
  GLuint fbo = 0, color = 0, depth = 0;
  int width = 0, height = 0;
  ~RenderTarget() {
    if (fbo) glDeleteFramebuffers(1, &fbo);
    if (color) glDeleteTextures(1, &color);
    if (depth) glDeleteRenderbuffers(1, &depth);
  }
};

float BlobShadowFade(float y, float size) {
  float above = math::Clamp01(1.0f - std::max(y, 0.0f) / 8.0f);
  float below = math::Clamp01(1.0f + std::min(y, 0.0f) / std::max(size, 0.01f));
  return above * below;
}

namespace {
// Uniform locations belong to the program they were asked from. A name the linker dropped gives
// -1, which glUniform calls ignore.
struct MeshProgram {
  GLuint id = 0;
  GLint model, viewProj, normalMatrix, color, lightDir, lightColor, ambient, cameraPos, fog, fogColor, emission, grey, unlit;
};
struct SpriteProgram {
  GLuint id = 0;
  GLint viewProj, texture;
};
struct DepthProgram {
  GLuint id = 0;
  GLint viewProj;
};

// Compiles header and body as one source. The header goes first because `#version` must come
// before any other code. Returns 0 and fills `error` with the driver's log on failure, leaving no
// shader behind.
GLuint Compile(GLenum type, const char* header, const char* body, std::string& error) {
  GLuint s = glCreateShader(type);
  const char* parts[2] = {header, body};
  glShaderSource(s, 2, parts, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    error = std::string("shader compile failed: ") + log;
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// Returns a program the caller must delete, or 0 with `error` set. Both stages get the same
// header, so their version and defines agree.
GLuint Link(const char* header, const char* vs, const char* fs, std::string& error) {
  GLuint v = Compile(GL_VERTEX_SHADER, header, vs, error);
  if (!v) return 0;
  GLuint f = Compile(GL_FRAGMENT_SHADER, header, fs, error);
  if (!f) {
    glDeleteShader(v);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glLinkProgram(p);
  // Deleting an attached shader only marks it; GL frees it together with the program, so the
  // program is the one thing left to own.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    error = std::string("shader link failed: ") + log;
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

// The six planes of a view-projection matrix, for sphere culling.
struct Frustum {
  // Each plane holds a normal in xyz and an offset in w, with the normal pointing into the view.
  Vec4 planes[6];
  explicit Frustum(const Mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. A point is inside
    // when -w <= x <= w, and the same for y and z, which makes each plane the w row plus or minus
    // another row.
    Mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
    // With unit normals, dot plus w is a distance in world units and can be compared with a
    // radius.
    for (Vec4& p : planes) p /= glm::length(Vec3(p));
  }
  // A sphere is rejected only when it lies wholly behind one plane. Near a corner of the view this
  // may keep a sphere that is not visible, which costs a draw but never drops a visible one.
  bool Sees(const Vec3& c, float r) const {
    for (const Vec4& p : planes)
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    return true;
  }
};

Vec3 ToVec3(const Color& c) { return {c.r, c.g, c.b}; }
}  // namespace

// Per-frame gathered state; vectors keep their capacity between frames.
struct Renderer::Frame {
  // GL names and the buffer capacity last from Init to Shutdown, while the object pointers are
  // gathered anew each frame and must not be used after it.
  MeshProgram mesh;
  SpriteProgram sprite;
  SpriteProgram flatSprite;
  DepthProgram depth;
  GLuint occluderVao = 0, occluderVbo = 0;
  std::vector<Vec3> occluderVertices;
  GLuint atlas = 0;
  GLuint spriteVao = 0, spriteVbo = 0;
  // In bytes, and always the size last given to `spriteVbo`.
  size_t spriteCapacity = 0;
  std::vector<GameObject*> roots;
  std::vector<Camera*> cameras;
  std::vector<MeshRenderer*> renderers;
  // Refilled for each camera, since both the layer mask and the sort order depend on it.
  std::vector<MeshRenderer*> transparent;
  std::vector<ParticleEffect*> particles;
  std::vector<TextMesh*> texts;
  std::vector<WorldBar*> bars;
  std::vector<DamageNumbers*> numbers;
  std::vector<Canvas*> canvases;
  const Light* light = nullptr;
  const RenderSettings* settings = nullptr;
  // Points from the scene towards the light.
  Vec3 lightDir{0.3f, 0.8f, -0.5f};
  Vec3 lightColor{1, 1, 1};
  Vec3 ambient{0.45f, 0.5f, 0.6f};
  // Start distance, end distance, then 1 when fog is on or 0 when off.
  Vec4 fog{0, 1, 0, 0};
  Vec3 fogColor{0.6f, 0.75f, 0.9f};
  TextLayout layout;
  Vec2 screen{1, 1};
  Vec2 display{1, 1};  // the whole drawable, bars included
};

Renderer::Renderer() : frame_(std::make_unique<Frame>()) {}
Renderer::~Renderer() { Shutdown(); }

// Builds programs, buffers and the atlas texture. Needs a current GL context. A second call after
// success does nothing; on failure it returns false with the reason in `error_` and `ready_` stays
// false, so OnRender draws nothing.
bool Renderer::Init() {
  if (ready_) return true;
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  bool es = version && std::strstr(version, "OpenGL ES") != nullptr;
  // One shader source serves both desktop GL and GL ES. ES has no default float precision in
  // fragment shaders, so its header must state one.
  const char* header = es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\n";
  Frame& f = *frame_;
  f.mesh.id = Link(header, shaders::MeshVertex, shaders::MeshFragment, error_);
  if (!f.mesh.id) return false;
  f.sprite.id = Link(header, shaders::SpriteVertex, shaders::SpriteFragment, error_);
  if (!f.sprite.id) return false;
  // The same sprite sources compiled with an extra define give the flat variant, which DrawSprites
  // picks for commands marked flat.
  const std::string flatHeader = std::string(header) + "#define FLAT_SPRITES\n";
  f.flatSprite.id = Link(flatHeader.c_str(), shaders::SpriteVertex, shaders::SpriteFragment, error_);
  if (!f.flatSprite.id) return false;
  f.depth.id = Link(header, shaders::DepthVertex, shaders::DepthFragment, error_);
  if (!f.depth.id) return false;
  auto u = [](GLuint p, const char* n) { return glGetUniformLocation(p, n); };
  MeshProgram& m = f.mesh;
  m.model = u(m.id, "uModel");
  m.viewProj = u(m.id, "uViewProj");
  m.normalMatrix = u(m.id, "uNormalMatrix");
  m.color = u(m.id, "uColor");
  m.lightDir = u(m.id, "uLightDir");
  m.lightColor = u(m.id, "uLightColor");
  m.ambient = u(m.id, "uAmbient");
  m.cameraPos = u(m.id, "uCameraPos");
  m.fog = u(m.id, "uFog");
  m.fogColor = u(m.id, "uFogColor");
  m.emission = u(m.id, "uEmission");
  m.grey = u(m.id, "uGrey");
  m.unlit = u(m.id, "uUnlit");
  f.sprite.viewProj = u(f.sprite.id, "uViewProj");
  f.sprite.texture = u(f.sprite.id, "uTexture");
  f.depth.viewProj = u(f.depth.id, "uViewProj");
  f.flatSprite.viewProj = u(f.flatSprite.id, "uViewProj");
  // DrawSprites skips the sampler for the flat program, so no location is looked up.
  f.flatSprite.texture = -1;
  glGenVertexArrays(1, &f.occluderVao);
  glGenBuffers(1, &f.occluderVbo);
  glBindVertexArray(f.occluderVao);
  glBindBuffer(GL_ARRAY_BUFFER, f.occluderVbo);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vec3), nullptr);
  glBindVertexArray(0);

  Atlas& atlas = UiResources::Get().atlas();
  int ignoredTop = 0, ignoredBottom = 0;
  // Taking the changed rows here clears the record, so the first UploadAtlasChanges does not send
  // them a second time.
  atlas.TakeChangedRows(ignoredTop, ignoredBottom);  // the whole picture goes up now
  glGenTextures(1, &f.atlas);
  glBindTexture(GL_TEXTURE_2D, f.atlas);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, atlas.pixels().data());
  // No mipmaps are made, and GL's default minifying filter needs them; without this line the
  // texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenVertexArrays(1, &f.spriteVao);
  glGenBuffers(1, &f.spriteVbo);
  glBindVertexArray(f.spriteVao);
  glBindBuffer(GL_ARRAY_BUFFER, f.spriteVbo);
  const GLsizei stride = sizeof(engine::SpriteVertex);
  // The vertex array remembers these offsets and the buffer bound above. Indices 0 to 5 must match
  // the attribute locations in the sprite shaders, and the layout must follow SpriteVertex.
  auto attrib = [&](GLuint index, GLint size, size_t offset) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
  };
  attrib(0, 3, offsetof(engine::SpriteVertex, position));
  attrib(1, 2, offsetof(engine::SpriteVertex, uv));
  attrib(2, 4, offsetof(engine::SpriteVertex, color));
  attrib(3, 4, offsetof(engine::SpriteVertex, shape));
  attrib(4, 4, offsetof(engine::SpriteVertex, params));
  attrib(5, 4, offsetof(engine::SpriteVertex, outline));
  glBindVertexArray(0);
  GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    error_ = "OpenGL error " + std::to_string(err) + " while setting up the renderer";
    return false;
  }
  ready_ = true;
  current_ = this;
  // The reader captures `this`, so it must be taken away before the renderer dies; Shutdown does
  // that.
  FrameCapture::SetReader([this](std::vector<uint8_t>& rgba, int& w, int& h) { return ReadPixels(rgba, w, h); });
  return true;
}

// Also run by the destructor, so it must stand being called twice: `ready_` turns the second call
// into a no-op.
void Renderer::Shutdown() {
  // Only the renderer that is current removes the reader; an older one shutting down leaves a
  // newer one's in place.
  if (current_ == this) {
    current_ = nullptr;
    FrameCapture::SetReader(nullptr);
  }
  if (!ready_) return;
  // The cached entries delete their GL objects in their destructors.
  meshes_.clear();
  targets_.clear();
  Frame& f = *frame_;
  glDeleteProgram(f.mesh.id);
  glDeleteProgram(f.sprite.id);
  glDeleteProgram(f.depth.id);
  glDeleteProgram(f.flatSprite.id);
  glDeleteBuffers(1, &f.occluderVbo);
  glDeleteVertexArrays(1, &f.occluderVao);
  glDeleteTextures(1, &f.atlas);
  glDeleteBuffers(1, &f.spriteVbo);
  glDeleteVertexArrays(1, &f.spriteVao);
  *frame_ = Frame{};
  ready_ = false;
}

// Drops what belonged to the old scene but keeps programs, atlas and shared buffers, so no new
// Init is needed. ReadPixels refuses until another frame has been drawn.
void Renderer::OnReset() {
  if (!ready_) return;
  meshes_.clear();
  targets_.clear();
  frameDrawn_ = false;
}

// Returns the GPU copy of a mesh, sending the data only when the mesh is new or its `version` has
// moved on. Code that edits a mesh already drawn must therefore change its version, or the old
// triangles stay on screen. The pointer belongs to the cache and holds until the entry is evicted
// or cleared.
Renderer::GpuMesh* Renderer::Upload(const std::shared_ptr<const Mesh>& mesh) {
  auto& slot = meshes_[mesh.get()];
  // Same address and still alive means the same mesh; a freed one whose address came back is replaced.
  if (slot && !slot->source.expired() && slot->version == mesh->version && slot->vao) {
    slot->lastUsed = frameIndex_;
    return slot.get();
  }
  if (!slot) slot = std::make_unique<GpuMesh>();
  GpuMesh& g = *slot;
  g.source = mesh;
  g.version = mesh->version;
  g.lastUsed = frameIndex_;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->vertices().size() * sizeof(Vertex)), mesh->vertices().data(), GL_STATIC_DRAW);
  // The index buffer binding is stored in the vertex array, so this must happen while `g.vao` is
  // bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices().size() * sizeof(uint32_t)), mesh->indices().data(), GL_STATIC_DRAW);
  const GLsizei stride = sizeof(Vertex);
  // Locations 0, 1 and 2 must match the position, normal and colour inputs of the mesh shader.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Vertex, color)));
  glBindVertexArray(0);
  g.indexCount = static_cast<GLsizei>(mesh->indices().size());
  // Bounding sphere around the box centre.
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vertex& v : mesh->vertices()) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  g.centre = mesh->vertices().empty() ? Vec3(0) : (lo + hi) * 0.5f;
  g.radius = 0;
  // The radius is the farthest vertex from the centre, not half the box diagonal, which gives a
  // tighter sphere for round shapes. An empty mesh keeps centre and radius 0.
  for (const Vertex& v : mesh->vertices()) g.radius = std::max(g.radius, glm::length(v.position - g.centre));
  return &g;
}

// Looks only on every 120th frame and drops entries idle for more than 600. A mesh last used on
// frame 100 stays at frame 600 (500 idle) and goes at frame 720 (620 idle).
void Renderer::EvictMeshes() {
  // Meshes unused for a few seconds (or freed) give their buffers back.
  if (frameIndex_ % 120 != 0) return;
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (it->second->source.expired() || frameIndex_ - it->second->lastUsed > 600)
      it = meshes_.erase(it);
    else
      ++it;
  }
}

// Finds or makes the render texture of that name. Sizes are clamped to 1..4096 per side, so
// 5000x300 becomes 4096x300. Another size replaces the old target, and two cameras using one name
// with different sizes would rebuild it on every draw.
Renderer::RenderTarget* Renderer::Target(const std::string& name, Vec2 size) {
  int w = std::clamp(static_cast<int>(size.x), 1, 4096), h = std::clamp(static_cast<int>(size.y), 1, 4096);
  auto& slot = targets_[name];
  if (slot && slot->width == w && slot->height == h) return slot.get();
  slot = std::make_unique<RenderTarget>();
  RenderTarget& t = *slot;
  t.width = w;
  t.height = h;
  glGenTextures(1, &t.color);
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &t.depth);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    Log::Errorf("render: render texture \"{}\" ({}x{}) is not usable", name, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The name stays in the map with an empty slot, so readers of `targets_` must check the
    // pointer. The next call tries again.
    slot.reset();
    return nullptr;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return slot.get();
}

// Sorts the live components of an object and its children into the frame's lists, parents before
// children. A dead or inactive object hides its whole subtree.
void Renderer::GatherObject(GameObject* g, bool inUi) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return;
  Frame& f = *frame_;
  // Once a RectTransform is met, everything below counts as UI, even children without one. There
  // only canvases are collected, so a mesh under a canvas is not drawn by the cameras as well.
  bool ui = inUi || g->rectTransform() != nullptr;
  for (const auto& owned : g->components()) {
    Component* c = owned.get();
    if (c->IsDestroyed() || !c->IsLive()) continue;
    if (ui) {
      // The canvas pass draws everything under a canvas.
      if (auto* canvas = dynamic_cast<Canvas*>(c)) f.canvases.push_back(canvas);
      continue;
    }
    if (auto* mr = dynamic_cast<MeshRenderer*>(c)) {
      // Asking for the indices makes a lazily built mesh produce its triangles, so this is where a
      // built model first costs its full price.
      if (mr->mesh && !mr->mesh->indices().empty()) f.renderers.push_back(mr);
    } else if (auto* cam = dynamic_cast<Camera*>(c)) {
      f.cameras.push_back(cam);
    } else if (auto* p = dynamic_cast<ParticleEffect*>(c)) {
      if (!p->particles().empty()) f.particles.push_back(p);
    } else if (auto* bar = dynamic_cast<WorldBar*>(c)) {
      f.bars.push_back(bar);
    } else if (auto* dn = dynamic_cast<DamageNumbers*>(c)) {
      if (dn->ActiveCount() > 0) f.numbers.push_back(dn);
    } else if (auto* tm = dynamic_cast<TextMesh*>(c)) {
      if (!tm->text.empty()) f.texts.push_back(tm);
    } else if (auto* light = dynamic_cast<Light*>(c)) {
      // The first directional light in scene order wins; other lights are ignored. The same rule
      // holds for the render settings below.
      if (!f.light && light->type == LightType::Directional) f.light = light;
    } else if (auto* rs = dynamic_cast<RenderSettings*>(c)) {
      if (!f.settings) f.settings = rs;
    }
  }
  for (Transform* child : g->transform()->children()) GatherObject(child->gameObject(), ui);
}

// Rebuilds the frame's lists and scene-wide light and fog values. The lists are cleared without
// giving back memory, and the two pointers are reset so nothing from the last frame survives.
void Renderer::Gather() {
  Frame& f = *frame_;
  f.roots.clear();
  f.cameras.clear();
  f.renderers.clear();
  f.particles.clear();
  f.texts.clear();
  f.bars.clear();
  f.numbers.clear();
  f.canvases.clear();
  f.light = nullptr;
  f.settings = nullptr;
  World::Get().CollectRoots(f.roots);
  for (GameObject* root : f.roots) GatherObject(root, false);
  if (f.light) {
    // The shader wants the direction to the light, hence the minus: a light shining straight down
    // (0,-1,0) gives (0,1,0).
    f.lightDir = -glm::normalize(f.light->transform()->forward());
    f.lightColor = ToVec3(f.light->color) * f.light->intensity;
  } else {
    f.lightDir = glm::normalize(Vec3(0.3f, 0.8f, -0.5f));
    f.lightColor = Vec3(0.8f);
  }
  RenderSettings defaults;
  const RenderSettings& rs = f.settings ? *f.settings : defaults;
  f.ambient = ToVec3(rs.ambient);
  f.fog = {rs.fogStart, rs.fogEnd, rs.fog ? 1.0f : 0.0f, 0};
  f.fogColor = ToVec3(rs.fogColor);
  // Render textures first, then the screen, each by depth; an insertion sort keeps equal depths in
  // scene order without the temporary buffer a stable sort would allocate.
  auto before = [](const Camera* a, const Camera* b) {
    bool ta = !a->targetTexture.empty(), tb = !b->targetTexture.empty();
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  for (size_t i = 1; i < f.cameras.size(); ++i)
    for (size_t j = i; j > 0 && before(f.cameras[j], f.cameras[j - 1]); --j) std::swap(f.cameras[j], f.cameras[j - 1]);
}

// Draws one mesh, leaving the shared state to the caller: the mesh program must be in use with
// view-projection, light and fog set. `frustum` points to a Frustum, or is null to skip culling as
// the UI does. `alpha` multiplies the material's own, so 0.8 at 0.5 is drawn at 0.4.
void Renderer::DrawMesh(const MeshRenderer& mr, const void* frustum, float alpha) {
  Frame& f = *frame_;
  // Comes before the culling test because the bounding sphere is measured during upload. It also
  // marks the mesh as used, so one that is merely out of view keeps its buffers.
  GpuMesh* g = Upload(mr.mesh);
  if (!g || g->indexCount == 0) return;
  const Mat4& model = mr.transform()->localToWorldMatrix();
  if (frustum) {
    Vec3 s = mr.transform()->lossyScale();
    // The largest scale on any axis keeps the sphere big enough: radius 0.5 under scale (1, 2, 1)
    // is tested as 1.0.
    float scale = std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    if (!static_cast<const Frustum*>(frustum)->Sees(Vec3(model * Vec4(g->centre, 1)), g->radius * scale)) return;
  }
  const Material& m = mr.material;
  // The inverse transpose keeps normals at right angles to the surface when the scale differs
  // between axes; the model matrix alone would tilt them.
  glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
  glUniformMatrix4fv(f.mesh.model, 1, GL_FALSE, &model[0][0]);
  glUniformMatrix3fv(f.mesh.normalMatrix, 1, GL_FALSE, &normal[0][0]);
  glUniform4f(f.mesh.color, m.color.r, m.color.g, m.color.b, m.color.a * alpha);
  glUniform4f(f.mesh.emission, m.emissionColor.r * m.emission, m.emissionColor.g * m.emission, m.emissionColor.b * m.emission, 0);
  glUniform1f(f.mesh.grey, m.grey ? 1.0f : 0.0f);
  glUniform1f(f.mesh.unlit, m.unlit ? 1.0f : 0.0f);
  glBindVertexArray(g->vao);
  glDrawElements(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr);
  ++stats_.drawCalls;
  stats_.triangles += static_cast<size_t>(g->indexCount / 3);
}

// Draws `count` vertices, not quads, from `first` in the shared sprite buffer. The batch must be
// uploaded already, and blending, depth and culling are left as the caller set them.
void Renderer::DrawSprites(uint32_t first, uint32_t count, unsigned texture, const Mat4& viewProj, bool flat) {
  if (count == 0) return;
  Frame& f = *frame_;
  const SpriteProgram& program = flat ? f.flatSprite : f.sprite;
  glUseProgram(program.id);
  glUniformMatrix4fv(program.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  if (!flat) glUniform1i(program.texture, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture);
  glBindVertexArray(f.spriteVao);
  glDrawArrays(GL_TRIANGLES, static_cast<GLint>(first), static_cast<GLsizei>(count));
  ++stats_.drawCalls;
  stats_.triangles += count / 3;
}

namespace {
// Uploads a whole batch into the shared streaming buffer.
void UploadBatch(GLuint vbo, size_t& capacity, const SpriteBatch& batch) {
  glBindBuffer(GL_ARRAY_BUFFER, vbo);
  size_t bytes = batch.vertices.size() * sizeof(SpriteVertex);
  if (bytes > capacity) {
    capacity = std::max(bytes, capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);
  } else {
    // Asking for fresh storage lets the driver keep the old data for draws still in flight,
    // instead of waiting for them. One frame fills this buffer several times: once per camera with
    // sprites and once for the UI.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity), nullptr, GL_STREAM_DRAW);  // orphan
  }
  if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), batch.vertices.data());
}
}  // namespace

// Fills `world_` with the quads one camera sees: shadows, particles, bars, text, then numbers.
// They go out in a single draw without depth writes, so this order is also the painting order and
// later kinds cover earlier ones where they overlap.
void Renderer::BuildBillboards(const Camera& camera, uint32_t mask) {
  Frame& f = *frame_;
  world_.Clear();
  const UiResources& res = UiResources::Get();
  const AtlasRegion& soft = *res.Sprite("soft");
  const AtlasRegion& white = res.White();
  Quat rot = camera.transform()->rotation();
  // Billboards face the camera: build them from its screen axes (its own +X is screen right).
  Vec3 right = rot * Vec3(1, 0, 0), up = rot * Vec3(0, 1, 0);
  // Layers are wrapped to 0..31, so the shift stays within the mask's width.
  auto inMask = [&](const Component* c) { return (mask >> (c->gameObject()->layer() & 31)) & 1u; };
  auto billboard = [&](const Vec3& centre, float w, float h, const Vec4& uv, const QuadStyle& style, Vec3 r, Vec3 u) {
    Vec3 hr = r * (w * 0.5f), hu = u * (h * 0.5f);
    // Corners run bottom left, top left, top right, bottom right along the given axes.
    const Vec3 c[4] = {centre - hr - hu, centre - hr + hu, centre + hr + hu, centre + hr - hu};
    world_.Quad(c, uv, style);
  };
  // Blob shadows: a soft dark disc on the ground under each renderer that casts one.
  for (const MeshRenderer* mr : f.renderers) {
    if (!mr->castShadow || !inMask(mr) || mr->shadowRadius <= 0) continue;
    Vec3 p = mr->transform()->position();
    Vec3 s = mr->transform()->lossyScale();
    float height = std::max(p.y, 0.0f);
    float size = mr->shadowRadius * std::max(std::fabs(s.x), std::fabs(s.z));
    float fade = BlobShadowFade(p.y, size);
    if (fade <= 0) continue;
    // Higher objects get a wider, fainter shadow: at y=2 with size 0.5 the radius is 0.5 * 1.16 =
    // 0.58 and the alpha 0.45 * 0.75 = 0.34.
    float radius = size * (1.0f + height * 0.08f);
    QuadStyle style;
    style.color = {0.02f, 0.04f, 0.08f, 0.45f * fade};
    // Lies flat in the XZ plane, slightly above y=0 so it does not share its depth with ground at
    // that height.
    billboard({p.x, 0.02f, p.z}, radius * 2, radius * 2, soft.uv, style, {1, 0, 0}, {0, 0, 1});
  }
  for (const ParticleEffect* pe : f.particles) {
    if (!inMask(pe)) continue;
    const ParticleSettings& s = pe->settings;
    for (const Particle& p : pe->particles()) {
      // Share of life used up. Age 0.4 of 0.8 gives 0.5, so a size of 0.3 shrinks to 0.255. A
      // lifetime of 0 counts as finished and shows the end colour.
      float t = p.lifetime > 0 ? math::Clamp01(p.age / p.lifetime) : 1.0f;
      QuadStyle style;
      style.color = Lerp(s.startColor, s.endColor, t);
      float size = s.size * (1.0f - 0.3f * t);
      billboard(p.position, size, size, soft.uv, style, right, up);
    }
  }
  for (const WorldBar* bar : f.bars) {
    if (!inMask(bar)) continue;
    Vec3 centre = bar->transform()->position() + bar->offset;
    Vec3 r = bar->billboard ? right : bar->transform()->right();
    Vec3 u = bar->billboard ? up : bar->transform()->up();
    float w = bar->size.x, h = bar->size.y;
    // The back sticks out by 18% of the bar's height on all four sides.
    float border = h * 0.18f;
    QuadStyle back;
    back.color = bar->backColor;
    billboard(centre, w + border * 2, h + border * 2, white.uv, back, r, u);
    float fill = math::Clamp01(bar->fillRate);
    if (fill > 0) {
      QuadStyle front;
      front.color = bar->frontColor;
      Vec3 left = centre - r * (w * 0.5f);
      // Nudge towards the camera so the front never fights the back for depth.
      Vec3 towards = glm::normalize(camera.transform()->position() - centre) * 0.01f;
      // The quad is placed by its centre, so moving half the filled width from the left end keeps
      // that end fixed. With width 1 and fill 0.25 the centre is 0.125 from the left.
      billboard(left + r * (w * fill * 0.5f) + towards, w * fill, h, white.uv, front, r, u);
    }
  }
  // Camera-facing text centred on a point; `capHeight` in world units.
  auto worldText = [&](std::string_view text, const Vec3& origin, float capHeight, const Color& color, Vec3 r, Vec3 u) {
    const Font& font = res.font(true);
    if (!font.loaded() || text.empty()) return;
    // DejaVu's capitals are about 0.73 em.
    font.Layout(text, capHeight / 0.73f, 0, f.layout);
    float total = f.layout.height();
    QuadStyle style;
    style.color = color;
    style.mode = SpriteMode::Glyph;
    style.outline = {0, 0, 0, color.a * 0.8f};
    for (const PlacedGlyph& pg : f.layout.glyphs) {
      if (!pg.glyph->hasPicture) continue;
      float lineW = f.layout.lineWidths[static_cast<size_t>(pg.line)];
      float x = pg.x - lineW * 0.5f + pg.width * 0.5f;
      float y = total * 0.5f - pg.y - pg.height * 0.5f;
      billboard(origin + r * x + u * y, pg.width, pg.height, pg.glyph->region.uv, style, r, u);
    }
  };
  for (const TextMesh* tm : f.texts) {
    if (!inMask(tm)) continue;
    Vec3 r = tm->billboard ? right : tm->transform()->right();
    Vec3 u = tm->billboard ? up : tm->transform()->up();
    // The object's scale sizes the text too, so a label can be tweened away.
    const float size = tm->fontSize * std::fabs(tm->transform()->lossyScale().y);
    if (size <= 1e-4f) continue;
    worldText(tm->text, tm->transform()->position(), size, tm->color, r, u);
  }
  // Damage and heal numbers: half a unit tall at scale 1.
  for (const DamageNumbers* dn : f.numbers) {
    if (!inMask(dn)) continue;
    for (const DamagePopup& p : dn->Popups()) worldText(p.Text(), p.position, 0.5f * p.scale, p.color, right, up);
  }
}

// Draws the gathered scene through one camera, to its texture or its part of the screen. Order
// matters: clear, occluders, opaque meshes, transparent meshes, billboards. It sets all the GL
// state it relies on, since the camera before or the UI of the last frame left other values.
void Renderer::DrawCamera(const Camera& camera) {
  Frame& f = *frame_;
  Vec2 screen = f.screen;
  float aspect = camera.Aspect();
  if (!camera.targetTexture.empty()) {
    RenderTarget* t = Target(camera.targetTexture, camera.targetTextureSize);
    if (!t) return;
    glBindFramebuffer(GL_FRAMEBUFFER, t->fbo);
    glViewport(0, 0, t->width, t->height);
    glDisable(GL_SCISSOR_TEST);
  } else {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The viewport is given in fractions: x, y, width, height. On a 1000x800 screen (0.5, 0, 0.5,
    // 1) covers x from 500, 500 wide and 800 high, then moves by the screen's origin in the
    // window.
    int x = static_cast<int>(screen.x * camera.viewport.x), y = static_cast<int>(screen.y * camera.viewport.y);
    int w = static_cast<int>(screen.x * camera.viewport.z), h = static_cast<int>(screen.y * camera.viewport.w);
    if (w <= 0 || h <= 0) return;
    const Vec2 origin = Camera::ScreenOrigin();
    x += static_cast<int>(origin.x);
    y += static_cast<int>(origin.y);
    glViewport(x, y, w, h);
    // glClear ignores the viewport but obeys the scissor, so without it a small camera would wipe
    // the whole screen.
    glScissor(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
  }
  ++stats_.cameras;
  // glClear leaves depth untouched while depth writes are off.
  glDepthMask(GL_TRUE);
  if (camera.clearFlags == CameraClear::SolidColor) {
    const Color& c = camera.backgroundColor;
    // A texture keeps the background's alpha, so it can be shown with see-through parts on the
    // canvas; the screen is always opaque.
    glClearColor(c.r, c.g, c.b, camera.targetTexture.empty() ? 1.0f : c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  } else if (camera.clearFlags == CameraClear::Depth) {
    glClear(GL_DEPTH_BUFFER_BIT);
  }
  // After the clear, which would erase the occluders. Their rectangles are in pixels of the whole
  // screen, so they only fit a camera that fills it.
  if (camera.targetTexture.empty() && camera.viewport == Vec4(0, 0, 1, 1)) DrawOccluders();
  Mat4 viewProj = camera.ProjectionMatrix(aspect) * camera.ViewMatrix();
  Vec3 camPos = camera.transform()->position();
  uint32_t mask = camera.cullingMask;
  const Frustum frustum(viewProj);

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  // The camera's view mirrors X, so outward faces wound counter-clockwise appear clockwise.
  glFrontFace(GL_CW);
  glDisable(GL_BLEND);
  glUseProgram(f.mesh.id);
  glUniformMatrix4fv(f.mesh.viewProj, 1, GL_FALSE, &viewProj[0][0]);
  glUniform3fv(f.mesh.lightDir, 1, &f.lightDir[0]);
  glUniform3fv(f.mesh.lightColor, 1, &f.lightColor[0]);
  glUniform3fv(f.mesh.ambient, 1, &f.ambient[0]);
  glUniform3fv(f.mesh.cameraPos, 1, &camPos[0]);
  glUniform4fv(f.mesh.fog, 1, &f.fog[0]);
  glUniform3fv(f.mesh.fogColor, 1, &f.fogColor[0]);
  f.transparent.clear();
  for (const MeshRenderer* mr : f.renderers) {
    if (!((mask >> (mr->gameObject()->layer() & 31)) & 1u)) continue;
    // A material a hair below full alpha counts as transparent even without the flag, because the
    // opaque pass runs with blending off.
    if (mr->material.transparent || mr->material.color.a < 0.999f) {
      f.transparent.push_back(const_cast<MeshRenderer*>(mr));
      continue;
    }
    DrawMesh(*mr, &frustum, 1);
  }
  glEnable(GL_BLEND);
  // Alpha uses a source factor of one, so a render texture gathers proper coverage: 0.5 drawn over
  // 0 leaves 0.5, where the colour's factor would leave 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (!f.transparent.empty()) {
    // Farthest first, by the objects' positions, because blending depends on order.
    std::sort(f.transparent.begin(), f.transparent.end(), [&](const MeshRenderer* a, const MeshRenderer* b) {
      return glm::distance(a->transform()->position(), camPos) > glm::distance(b->transform()->position(), camPos);
    });
    // Transparent meshes are still hidden by opaque ones but write no depth, so they cannot cut
    // holes into each other.
    glDepthMask(GL_FALSE);
    for (const MeshRenderer* mr : f.transparent) DrawMesh(*mr, &frustum, 1);
  }
  BuildBillboards(camera, mask);
  if (world_.size() > 0) {
    // Fixed-axis bars, labels and the ground shadows may show either side to the camera.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    UploadBatch(f.spriteVbo, f.spriteCapacity, world_);
    // After the text has been laid out and before anything samples the atlas, so rows changed
    // since the last upload are there in time.
    UploadAtlasChanges();
    DrawSprites(0, static_cast<uint32_t>(world_.size()), f.atlas, viewProj);
  }
  glDepthMask(GL_TRUE);
  // Left on, the scissor would clip whatever is drawn next to this camera's rectangle.
  glDisable(GL_SCISSOR_TEST);
}

// Sends only the rows changed since the last call. `bottom` is one past the last: top 10 and
// bottom 14 send 4 rows of full width.
void Renderer::UploadAtlasChanges() {
  Atlas& atlas = UiResources::Get().atlas();
  int top = 0, bottom = 0;
  if (!atlas.TakeChangedRows(top, bottom)) return;
  glBindTexture(GL_TEXTURE_2D, frame_->atlas);
  const size_t rowBytes = static_cast<size_t>(atlas.width()) * 4;
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, atlas.width(), bottom - top, GL_RGBA, GL_UNSIGNED_BYTE,
                  atlas.pixels().data() + static_cast<size_t>(top) * rowBytes);
}

// The screen under the canvas's opaque panels gets the nearest depth, so the camera's meshes, shadows
// and particles there fail the depth test before they are shaded: software rasterisers pay for every
// pixel drawn, and the panels would cover them anyway.
void Renderer::DrawOccluders() {
  Frame& f = *frame_;
  const std::vector<Vec4>& rects = canvas_.occluders();
  if (rects.empty()) return;
  f.occluderVertices.clear();
  for (const Vec4& r : rects) {
    const float x0 = r.x, y0 = r.y, x1 = r.z, y1 = r.w;
    // Two triangles per rectangle. This projection turns z over, so z=1 lands on the near plane,
    // and later fragments behind it fail the less-or-equal test.
    f.occluderVertices.insert(f.occluderVertices.end(), {{x0, y0, 1}, {x0, y1, 1}, {x1, y1, 1}, {x0, y0, 1}, {x1, y1, 1}, {x1, y0, 1}});
  }
  Mat4 ortho = glm::ortho(0.0f, f.screen.x, 0.0f, f.screen.y, -1.0f, 1.0f);
  glUseProgram(f.depth.id);
  glUniformMatrix4fv(f.depth.viewProj, 1, GL_FALSE, &ortho[0][0]);
  glBindVertexArray(f.occluderVao);
  glBindBuffer(GL_ARRAY_BUFFER, f.occluderVbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(f.occluderVertices.size() * sizeof(Vec3)), f.occluderVertices.data(), GL_STREAM_DRAW);
  // Only depth is written, so nothing shows. The mask must be put back below, or all later drawing
  // would be invisible.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // GL writes depth only while the test is enabled, so it stays on with a comparison that always
  // passes.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_ALWAYS);
  glDepthMask(GL_TRUE);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(f.occluderVertices.size()));
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  ++stats_.drawCalls;
}

// Replays the canvas's commands in order. Sprites use no depth test, so a later command covers an
// earlier one. All of them index into one batch, uploaded once before the loop.
void Renderer::DrawUi() {
  Frame& f = *frame_;
  const SpriteBatch& batch = canvas_.batch();
  stats_.uiVertices = batch.size();
  if (canvas_.commands().empty()) return;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  const Vec2 origin = Camera::ScreenOrigin();
  glViewport(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y), static_cast<GLsizei>(f.screen.x), static_cast<GLsizei>(f.screen.y));
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Mat4 ortho = glm::ortho(0.0f, f.screen.x, 0.0f, f.screen.y, -1.0f, 1.0f);
  // Models on the canvas: pixels on x and y, a deep z range, the viewer on -Z looking along +Z.
  Mat4 modelProj = glm::ortho(0.0f, f.screen.x, 0.0f, f.screen.y, -4000.0f, 4000.0f) * glm::scale(Mat4(1.0f), Vec3(1, 1, -1));
  UploadBatch(f.spriteVbo, f.spriteCapacity, batch);
  UploadAtlasChanges();
  bool depthCleared = false;
  // A run of models (a hero's parts, card after card) shares one set-up of the mesh program.
  bool inModels = false;
  // Puts back the flat-drawing state before sprites follow. It does nothing outside a run, so each
  // sprite command can call it.
  auto endModels = [&inModels] {
    if (!inModels) return;
    glFrontFace(GL_CCW);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    inModels = false;
  };
  for (const UiCommand& cmd : canvas_.commands()) {
    switch (cmd.kind) {
      case UiCommand::Kind::Sprites:
        endModels();
        DrawSprites(cmd.first, cmd.count, f.atlas, ortho, cmd.flat);
        break;
      case UiCommand::Kind::RawImage: {
        endModels();
        auto it = targets_.find(*cmd.texture);
        // A texture no camera has drawn, or one that could not be made, is skipped.
        if (it != targets_.end() && it->second) DrawSprites(cmd.first, cmd.count, it->second->color, ortho);
        break;
      }
      case UiCommand::Kind::Model: {
        // Done once, before the first model: depth left by the cameras and occluders would hide
        // it. Models after that share the buffer and sort against each other, even across runs.
        if (!depthCleared) {
          glDepthMask(GL_TRUE);
          glClear(GL_DEPTH_BUFFER_BIT);
          depthCleared = true;
        }
        if (!inModels) {
          inModels = true;
          glEnable(GL_DEPTH_TEST);
          glEnable(GL_CULL_FACE);
          glFrontFace(GL_CW);  // the z flip mirrors the winding, as the cameras' X flip does
          glUseProgram(f.mesh.id);
          glUniformMatrix4fv(f.mesh.viewProj, 1, GL_FALSE, &modelProj[0][0]);
          // Models on the canvas get a fixed light and no fog, so they look the same whatever
          // scene is behind them.
          Vec3 uiLight = glm::normalize(Vec3(0.35f, 0.75f, -0.55f));
          glUniform3fv(f.mesh.lightDir, 1, &uiLight[0]);
          Vec3 white(0.75f), amb(0.5f);
          glUniform3fv(f.mesh.lightColor, 1, &white[0]);
          glUniform3fv(f.mesh.ambient, 1, &amb[0]);
          Vec4 noFog(0, 1, 0, 0);
          glUniform4fv(f.mesh.fog, 1, &noFog[0]);
        }
        DrawMesh(*cmd.model, nullptr, cmd.alpha);
        break;
      }
    }
  }
  endModels();
}

// Draws the whole frame. The index goes up first, so meshes used now carry this frame's number
// when EvictMeshes runs at the end.
void Renderer::OnRender() {
  if (!ready_) return;
  ++frameIndex_;
  stats_ = {};
  Frame& f = *frame_;
  f.screen = glm::max(Camera::ScreenSize(), Vec2(1, 1));
  // The drawable is never smaller than the screen, so the clears below reach at least the game's
  // area.
  f.display = glm::max(Camera::DisplaySize(), f.screen);
  Gather();
  // The canvas first (CPU only): it tells which render textures are shown and where panels cover the
  // screen.
  canvas_.Build(f.canvases);
  bool screenCleared = false;
  for (const Camera* cam : f.cameras) {
    // A render texture nobody shows this frame is not drawn.
    if (!cam->targetTexture.empty() && !canvas_.Shows(cam->targetTexture)) continue;
    // Texture cameras are sorted first, so this clear happens once, right before the first screen
    // camera, even if that camera clears only depth or nothing.
    if (cam->targetTexture.empty() && !screenCleared) {
      // Whatever no camera covers stays a plain dark colour.
      // The bars beside a game narrower than its window too: clear the whole drawable.
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, static_cast<GLsizei>(f.display.x), static_cast<GLsizei>(f.display.y));
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glClearColor(0.05f, 0.07f, 0.1f, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      screenCleared = true;
    }
    DrawCamera(*cam);
  }
  // With no screen camera the UI still needs a clean background, or the last frame would show
  // through.
  if (!screenCleared) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, static_cast<GLsizei>(f.display.x), static_cast<GLsizei>(f.display.y));
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0.05f, 0.07f, 0.1f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  DrawUi();
  glBindVertexArray(0);
  EvictMeshes();
  frameDrawn_ = true;
}

// Reads the drawn frame as RGBA, top row first, the order WritePng takes. Resizes `rgba` to fit;
// returns false, touching nothing, before the first frame. Covers the game's screen only, without
// the bars beside it.
bool Renderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
  if (!ready_ || !frameDrawn_) return false;
  width = static_cast<int>(frame_->screen.x);
  height = static_cast<int>(frame_->screen.y);
  rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  const Vec2 origin = Camera::ScreenOrigin();
  glReadPixels(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y), width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL rows run bottom to top.
  size_t row = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> tmp(row);
  // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change places,
  // and row 2 stays.
  for (int y = 0; y < height / 2; ++y) {
    uint8_t* a = rgba.data() + static_cast<size_t>(y) * row;
    uint8_t* b = rgba.data() + static_cast<size_t>(height - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
  // Blending may leave other alpha values in the framebuffer; a saved picture would then be
  // see-through in places.
  for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

}  // namespace engine
