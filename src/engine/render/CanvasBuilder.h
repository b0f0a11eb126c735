#pragma once
// Turns the live canvases into draw commands: every Image, RawImage and Text in hierarchy order, canvases
// by sortingOrder, canvas-group alpha multiplied down the tree, and models placed on the UI (the animals
// inside their cards) as separate mesh draws in between. CPU only; the renderer submits the result. It
// also notes the big opaque panels, so the renderer skips the 3D behind them.
#include "engine/render/Font.h"
#include "engine/render/SpriteBatch.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Canvas;
class Image;
class RawImage;
class Text;
class MeshRenderer;
class RectTransform;

struct UiCommand {
  enum class Kind { Sprites, RawImage, Model };
  Kind kind = Kind::Sprites;
  uint32_t first = 0, count = 0;          // vertices, for Sprites and RawImage
  const std::string* texture = nullptr;   // render texture name, for RawImage
  const MeshRenderer* model = nullptr;    // for Model
  float alpha = 1;                        // group alpha, for Model
  bool flat = false;                      // Sprites that read nothing from the atlas (plain panels)
};

class CanvasBuilder {
 public:
  // Collects every live canvas of the world, sorted, and builds its commands.
  void Build();
  // Builds the given live canvases (in hierarchy order), sorted by sortingOrder.
  void Build(std::vector<Canvas*>& canvases);
  // Builds one canvas tree (tests, tools).
  void BuildCanvas(GameObject* canvasObject);
  void Clear();

  // The pieces, public for tests. `alpha` is the canvas-group alpha above the element.
  void AddImage(const Image& image, const RectTransform& rt, float alpha);
  void AddRawImage(const RawImage& image, const RectTransform& rt, float alpha);
  void AddText(const Text& text, const RectTransform& rt, float alpha);

  const SpriteBatch& batch() const { return batch_; }
  const std::vector<UiCommand>& commands() const { return commands_; }
  // Screen rectangles (x0, y0, x1, y1) wholly covered by opaque plain images (panels): the cameras
  // need not draw there.
  const std::vector<Vec4>& occluders() const { return occluders_; }
  // Whether a raw image shows this render texture.
  bool Shows(const std::string& texture) const;

 private:
  void Walk(GameObject* g, float alpha, bool root);
  void EmitSprites();
  // Starts a run of quads that do (or do not) read the atlas: the two kinds are drawn apart, so the
  // plain panels skip the texture lookup.
  void BeginQuads(bool flat);
  SpriteBatch batch_;
  std::vector<UiCommand> commands_;
  std::vector<Vec4> occluders_;
  std::vector<Canvas*> canvases_;
  std::vector<Canvas*> found_;
  TextLayout layout_;
  uint32_t pendingFirst_ = 0;
  bool pendingFlat_ = false;
};

// Points of a radial fill (normalised rectangle space, centre at 0.5, 0.5), the boundary from the start
// angle to the end of the filled sweep. `origin`: 0 bottom, 1 right, 2 top, 3 left. Returns the count.
int RadialFillPoints(float fillAmount, int origin, bool clockwise, Vec2 out[8]);

// Whether a laid-out text of `size` fits a width x height box without cutting a word.
bool TextFits(const TextLayout& layout, float size, float width, float height);
// The largest size from minSize to size at which the text fits the box (wrapping between words);
// minSize when even that does not fit.
float FitTextSize(const Font& font, std::string_view text, float size, float minSize, float width, float height, TextLayout& scratch);

}  // namespace engine
