#pragma once
// Things drawn on a canvas: images and texts. raycastTarget decides whether the pointer can hit them.
#include "engine/Component.h"
#include "engine/Math.h"

#include <string>

namespace engine {

class Graphic : public Behaviour {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  const Color& GetColor() const { return color; }
  void SetColor(const Color& c) { color = c; }
  void SetAlpha(float a) { color.a = a; }
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  std::string sprite;  // name of a generated sprite ("rounded", "circle", icons); empty: a plain rectangle
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1.0f;
  bool fillClockwise = true;
  int fillOrigin = 0;
  float cornerRadius = 0;  // rounded rectangles, in canvas units
  bool preserveAspect = false;
  // The grey look of things that are not available (empty animal cards).
  bool grey = false;
};

// Shows a render texture (a portrait rig's camera output) on the canvas.
class RawImage : public Graphic {
 public:
  std::string texture;
};

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }
  std::string text;
  float fontSize = 40;
  bool bold = false;
  TextAnchor alignment = TextAnchor::MiddleCenter;
  Color outlineColor = Color::Clear();  // no outline when fully transparent
  // A text too big for its rectangle (too wide to wrap between words, or too many lines) is drawn
  // smaller, down to minFontSize, so it always fits its box.
  bool bestFit = true;
  float minFontSize = 12;
  const std::string& GetText() const { return text; }
  void SetText(std::string t) { text = std::move(t); }
  // The size it was last drawn at (canvas units) and its number of lines: what a player saw.
  float shownFontSize() const { return fit_.size; }
  int shownLines() const { return fit_.lines; }

  // The fitted size, kept while the text and its box stay the same (set by the canvas builder).
  struct Fit {
    std::string text;
    float fontSize = 0, width = -1, height = -1;
    float size = 0;  // canvas units
    int lines = 0;
  };
  mutable Fit fit_;
};

}  // namespace engine
