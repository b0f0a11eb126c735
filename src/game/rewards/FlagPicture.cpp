/*
 * Paints flags from a table of designs, using UI images as building blocks. PaintFlag clears the
 * frame, finds the design by its icon, lays the equal stripes first and then the extra shapes on
 * top. The table holds fractions of the flag, which Part turns into real sizes, so one design fits
 * a frame of any size.
 */
#include "game/rewards/FlagPicture.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace game {
namespace {
using engine::Color;
using engine::Vec2;

// The centre is measured from the middle with y pointing up. The blue field of flag_us is 0.45 by
// 0.6 at (-0.275, 0.2), so its left edge is at -0.275 - 0.225 = -0.5 and its top at 0.2 + 0.3 =
// 0.5, flush with the corner.
struct Shape {
  const char* sprite;  // "" a plain rectangle
  uint32_t color;
  // Width and height are fractions of different lengths, so a round disc needs unequal numbers:
  // 0.4 by 0.6 on a 90 by 60 flag gives 36 by 36.
  Vec2 size;    // fractions of the flag
  Vec2 centre;  // fractions from the flag's centre
};

struct FlagDesign {
  const char* icon;
  bool vertical;                 // stripes side by side instead of stacked
  // A wider band is written as the same colour repeated: flag_es has four stripes with the middle
  // two alike, so yellow fills half the height.
  std::vector<uint32_t> stripes;  // equal stripes, top (or left) first
  std::vector<Shape> shapes;      // drawn over the stripes in order
};

// Built on the first call and kept until the program ends, so the pointers that Find returns stay
// valid.
const std::vector<FlagDesign>& Designs() {
  static const std::vector<FlagDesign> designs = {
      {"flag_vn", false, {0xda251d}, {{"star", 0xffde00, {0.5f, 0.75f}, {0, 0}}}},
      {"flag_us", false, {0xb22234, 0xffffff, 0xb22234, 0xffffff, 0xb22234}, {{"", 0x3c3b6e, {0.45f, 0.6f}, {-0.275f, 0.2f}}}},
      {"flag_jp", false, {0xffffff}, {{"circle", 0xbc002d, {0.4f, 0.6f}, {0, 0}}}},
      {"flag_kr", false, {0xffffff}, {{"circle", 0xcd2e3a, {0.36f, 0.54f}, {0, 0.06f}}, {"circle", 0x0047a0, {0.3f, 0.3f}, {0, -0.1f}}}},
      {"flag_br", false, {0x009c3b}, {{"rounded", 0xffdf00, {0.6f, 0.6f}, {0, 0}}, {"circle", 0x002776, {0.34f, 0.5f}, {0, 0}}}},
      {"flag_fr", true, {0x0055a4, 0xffffff, 0xef4135}, {}},
      {"flag_de", false, {0x000000, 0xdd0000, 0xffce00}, {}},
      {"flag_gb", false, {0x012169},
       {{"", 0xffffff, {1, 0.34f}, {0, 0}}, {"", 0xffffff, {0.2f, 1}, {0, 0}}, {"", 0xc8102e, {1, 0.2f}, {0, 0}}, {"", 0xc8102e, {0.12f, 1}, {0, 0}}}},
      {"flag_in", false, {0xff9933, 0xffffff, 0x138808}, {{"circle", 0x000080, {0.16f, 0.24f}, {0, 0}}}},
      {"flag_id", false, {0xce1126, 0xffffff}, {}},
      {"flag_th", false, {0xa51931, 0xf4f5f8, 0x2d2a4a, 0x2d2a4a, 0xf4f5f8, 0xa51931}, {}},
      {"flag_mx", true, {0x006847, 0xffffff, 0xce1126}, {{"circle", 0x8c5a2b, {0.16f, 0.24f}, {0, 0}}}},
      {"flag_es", false, {0xaa151b, 0xf1bf00, 0xf1bf00, 0xaa151b}, {}},
      {"flag_it", true, {0x009246, 0xffffff, 0xce2b37}, {}},
      {"flag_ca", true, {0xd80621, 0xffffff, 0xffffff, 0xd80621}, {{"star", 0xd80621, {0.3f, 0.45f}, {0, 0}}}},
      {"flag_au", false, {0x00008b},
       {{"star", 0xffffff, {0.2f, 0.3f}, {-0.22f, -0.2f}}, {"star", 0xffffff, {0.12f, 0.18f}, {0.25f, 0.22f}},
        {"star", 0xffffff, {0.12f, 0.18f}, {0.3f, -0.25f}}, {"", 0xc8102e, {0.45f, 0.1f}, {-0.275f, 0.25f}}}},
      {"flag_ph", false, {0x0038a8, 0xce1126}, {{"play", 0xffffff, {0.5f, 1.05f}, {-0.3f, 0}}, {"star", 0xfcd116, {0.14f, 0.2f}, {-0.36f, 0}}}},
      {"flag_tr", false, {0xe30a17},
       {{"circle", 0xffffff, {0.36f, 0.54f}, {-0.1f, 0}}, {"circle", 0xe30a17, {0.29f, 0.44f}, {-0.05f, 0}}, {"star", 0xffffff, {0.14f, 0.22f}, {0.15f, 0}}}},
      {"flag_pl", false, {0xffffff, 0xdc143c}, {}},
      {"flag_se", false, {0x006aa7}, {{"", 0xfecc00, {1, 0.2f}, {0, 0}}, {"", 0xfecc00, {0.12f, 1}, {-0.14f, 0}}}},
  };
  return designs;
}

// The match is exact and case-sensitive; an icon not in the table gives null.
const FlagDesign* Find(std::string_view icon) {
  for (const FlagDesign& d : Designs())
    if (icon == d.icon) return &d;
  return nullptr;
}

void Part(engine::Transform* parent, Vec2 flagSize, const char* sprite, uint32_t color, Vec2 size, Vec2 centre) {
  engine::GameObject* g = engine::GameObject::CreateUI("flagPart", parent);
  g->SetLayer(parent->gameObject()->layer());
  // Both products go component by component: on a 90 by 60 flag, a centre of (-0.1, 0) becomes
  // (-9, 0).
  g->rectTransform()->Place({0.5f, 0.5f}, centre * flagSize, size * flagSize);
  auto* img = g->AddComponent<engine::Image>();
  img->color = Color::FromHex(color);
  img->sprite = sprite;
  // Decoration must not catch taps meant for the controls around or behind it.
  img->raycastTarget = false;
}
}  // namespace

bool IsKnownFlag(std::string_view icon) { return Find(icon) != nullptr; }

bool PaintFlag(engine::Image& frame, std::string_view icon) {
  engine::Transform* t = frame.transform();
  for (int i = 0; i < t->childCount(); ++i) engine::Destroy(t->GetChild(i)->gameObject());
  const FlagDesign* d = Find(icon);
  if (!d) return false;
  // The parts are sized from this value at the moment of painting, so the frame needs its final
  // sizeDelta first, and a later resize needs a new call.
  const Vec2 size = frame.gameObject()->rectTransform()->sizeDelta();
  const float n = static_cast<float>(d->stripes.size());
  for (size_t i = 0; i < d->stripes.size(); ++i) {
    // The middle of stripe i as an offset from the flag's centre: three stripes give -1/3, 0 and
    // 1/3. A design without stripes skips the loop, so n = 0 is never divided by.
    const float c = (static_cast<float>(i) + 0.5f) / n - 0.5f;
    if (d->vertical) {
      Part(t, size, "", d->stripes[i], {1 / n, 1}, {c, 0});
    } else {
      // The sign is turned because y points up: stripe 0 has a negative c and must land at the
      // top.
      Part(t, size, "", d->stripes[i], {1, 1 / n}, {0, -c});
    }
  }
  // Table order matters, as later shapes cover earlier ones: flag_tr gets its crescent from a
  // white disc partly hidden by a smaller red one set 0.05 further right.
  for (const Shape& s : d->shapes) Part(t, size, s.sprite, s.color, s.size, s.centre);
  return true;
}

}  // namespace game
