/*
 * Answers where an active object sits on the screen and what text it shows. The name forms look
 * the object up in the World and pass the result on, and the object forms answer false for null.
 * The out parameters are written only on success.
 */
#include "engine/ui/SceneQuery.h"

#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/World.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {
namespace {
bool FindText(const GameObject* g, std::string& out) {
  if (g->IsDestroyed() || !g->activeInHierarchy()) return false;
  // The object's own text wins over its children's, and an empty string still counts as found.
  if (auto* t = g->GetComponent<Text>(); t && t->IsLive()) {
    out = t->text;
    return true;
  }
  if (auto* t = g->GetComponent<TextMesh>(); t && t->IsLive()) {
    out = t->text;
    return true;
  }
  for (Transform* c : g->transform()->children()) {
    if (FindText(c->gameObject(), out)) return true;
  }
  return false;
}
}  // namespace

bool SceneQuery::ScreenPointOf(std::string_view name, Vec2& out) { return ScreenPointOf(World::Get().FindByName(name), out); }

bool SceneQuery::ScreenPointOf(const GameObject* g, Vec2& out) {
  if (!g || g->IsDestroyed() || !g->activeInHierarchy()) return false;
  Vec3 world = g->transform()->position();
  if (RectTransform* rt = g->rectTransform()) {
    Canvas* canvas = Canvas::RootOf(rt);
    if (canvas) canvas->Refresh();  // the screen may have changed size since the last frame
    Rect r = rt->rect();
    // World units are screen pixels here, so the rectangle's world centre is the answer without a
    // camera.
    if (!canvas || canvas->isScreenSpace()) {
      out = rt->WorldRect().center();
      return true;
    }
    world = rt->TransformPoint({r.center().x, r.center().y, 0});
  }
  Camera* cam = Camera::main();
  if (!cam) return false;
  Vec3 p = cam->WorldToScreenPoint(world);
  // A point at or behind the camera would still project to plausible pixels, so depth decides.
  if (p.z <= 0) return false;
  out = {p.x, p.y};
  return true;
}

bool SceneQuery::TextShownBy(std::string_view name, std::string& out) { return TextShownBy(World::Get().FindByName(name), out); }

bool SceneQuery::TextShownBy(const GameObject* g, std::string& out) { return g && FindText(g, out); }

}  // namespace engine
