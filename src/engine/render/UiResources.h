#pragma once
// The atlas with the generated sprites and the two UI fonts (regular and bold), built on first use (a
// glyph's picture when it is first shown).
// CPU only: the renderer uploads the atlas; layout and tests use it without a GPU.
#include "engine/render/Atlas.h"
#include "engine/render/Font.h"

#include <map>
#include <string>
#include <string_view>

namespace engine {

class UiResources {
 public:
  static UiResources& Get();
  static constexpr const char* RegularFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  static constexpr const char* BoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

  const Atlas& atlas() const { return atlas_; }
  Atlas& atlas() { return atlas_; }  // the renderer takes the rows that changed
  // nullptr for an unknown name.
  const AtlasRegion* Sprite(std::string_view name) const;
  const AtlasRegion& White() const { return *Sprite("white"); }
  const Font& font(bool bold) const { return bold && bold_.loaded() ? bold_ : regular_; }

 private:
  UiResources();
  Atlas atlas_;
  std::map<std::string, AtlasRegion, std::less<>> sprites_;
  Font regular_, bold_;
};

}  // namespace engine
