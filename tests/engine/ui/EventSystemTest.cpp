// Pointers reach the topmost control under them; clicks need a press and a release on the same usable button.
#include "engine/ui/UiFixture.h"

#include "engine/World.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEvents.h"

#include <string>
#include <vector>

using namespace engine;
using uitest::UiTest;

namespace {
// Records what it hears, by kind.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IDragHandler {
 public:
  std::vector<std::string> heard;
  Vec2 dragged{0, 0};
  void OnPointerDown(const PointerEventData&) override { heard.push_back("down"); }
  void OnPointerUp(const PointerEventData&) override { heard.push_back("up"); }
  void OnDrag(const PointerEventData& d) override {
    heard.push_back("drag");
    dragged += d.delta;
  }
};

class EventSystemTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    canvas = MakeCanvas();
  }
  static std::string TopAt(Vec2 p) {
    GameObject* g = EventSystem::RaycastTopmost(p);
    return g ? g->name() : "";
  }
  GameObject* canvas = nullptr;
};
}  // namespace

TEST_F(EventSystemTest, TheTopmostTargetWinsAcrossSiblingsChildrenAndCanvases) {
  GameObject* back = MakeBox("back", canvas, {300, 300}, {400, 400});
  MakeBox("child", back, {200, 200}, {100, 100});  // in the middle of `back`, drawn above it as its child
  MakeBox("front", canvas, {450, 300}, {200, 200});
  GameObject* high = MakeCanvas("HighCanvas", 5);
  MakeBox("popup", high, {500, 1000}, {200, 200});
  GameObject* later = MakeCanvas("LaterCanvas", 0);
  MakeBox("late", later, {800, 1500}, {200, 200});
  MakeBox("lateBase", canvas, {800, 1500}, {300, 300});  // same order, earlier canvas: below `late`
  struct Case {
    Vec2 at;
    const char* top;
  } cases[] = {
      {{150, 150}, "back"},   {{300, 300}, "child"}, {{450, 300}, "front"}, {{500, 300}, "front"},
      {{500, 1000}, "popup"}, {{800, 1500}, "late"}, {{920, 1630}, "lateBase"}, {{1000, 100}, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(TopAt(c.at), c.top) << c.at.x << "," << c.at.y;

  std::vector<GameObject*> all;
  EventSystem::RaycastAll({400, 300}, all);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->name(), "front");
  EXPECT_EQ(all[1]->name(), "back");

  // Raising the earlier canvas above the later one swaps them.
  canvas->GetComponent<Canvas>()->sortingOrder = 1;
  EXPECT_EQ(TopAt({800, 1500}), "lateBase");
}

TEST_F(EventSystemTest, GroupsAndTargetFlagsDecideWhatThePointerSees) {
  GameObject* back = MakeBox("back", canvas, {500, 500}, {400, 400});
  GameObject* veil = MakeBox("veil", canvas, {500, 500}, {400, 400});
  EXPECT_EQ(TopAt({500, 500}), "veil");

  veil->GetComponent<Image>()->color.a = 0;  // invisible, still in the way
  EXPECT_EQ(TopAt({500, 500}), "veil");
  veil->GetComponent<Image>()->raycastTarget = false;
  EXPECT_EQ(TopAt({500, 500}), "back");
  veil->GetComponent<Image>()->raycastTarget = true;
  GameObject* labelled = GameObject::CreateUI("labelled", canvas->transform());
  labelled->rectTransform()->Place({0, 0}, {900, 900}, {100, 100});
  labelled->AddComponent<Text>();  // not a target itself, but the image beside it is
  labelled->AddComponent<Image>();
  EXPECT_EQ(TopAt({900, 900}), "labelled");

  auto* group = veil->AddComponent<CanvasGroup>();
  group->alpha = 0;
  EXPECT_EQ(TopAt({500, 500}), "veil");
  group->blocksRaycasts = false;
  EXPECT_EQ(TopAt({500, 500}), "back");
  group->SetEnabled(false);  // a disabled group has no say
  EXPECT_EQ(TopAt({500, 500}), "veil");
  group->SetEnabled(true);

  // A group above everything with blocksRaycasts off lets the pointer through the whole canvas,
  // unless a group below ignores its parents.
  auto* top = canvas->AddComponent<CanvasGroup>();
  top->blocksRaycasts = false;
  EXPECT_EQ(TopAt({500, 500}), "");
  auto* own = back->AddComponent<CanvasGroup>();
  own->ignoreParentGroups = true;
  EXPECT_EQ(TopAt({500, 500}), "back");

  veil->SetActive(false);
  back->SetActive(false);
  EXPECT_EQ(TopAt({500, 500}), "");
  EXPECT_FALSE(EventSystem::IsPointerOverUI({500, 500}));
}

TEST_F(EventSystemTest, AClickNeedsADownAndAnUpOnTheSameButton) {
  int a = 0, b = 0;
  MakeButton("a", canvas, {200, 200}, {200, 200}, a);
  MakeButton("b", canvas, {700, 200}, {200, 200}, b);

  Tap({200, 200});
  EXPECT_EQ(a, 1);

  // Down on a, up on b: nothing.
  Input::PushPointerDown({200, 200});
  Frames(1);
  Input::PushPointerMove({700, 200});
  Input::PushPointerUp({700, 200});
  Frames(2);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);

  // Down on a, wander off and come back: a click.
  Input::PushPointerDown({200, 200});
  Frames(1);
  Input::PushPointerMove({700, 200});
  Frames(1);
  Input::PushPointerUp({210, 190});
  Frames(1);
  EXPECT_EQ(a, 2);

  // Down on empty space, up on a: nothing.
  Input::PushPointerDown({600, 1000});
  Frames(1);
  Input::PushPointerUp({200, 200});
  Frames(1);
  EXPECT_EQ(a, 2);

  // A canceled pointer never clicks.
  Input::PushPointerDown({200, 200});
  Frames(1);
  Input::PushPointerCancel({200, 200});
  Frames(1);
  EXPECT_EQ(a, 2);
}

TEST_F(EventSystemTest, AButtonThatCannotBeUsedSwallowsThePressWithoutClicking) {
  int under = 0, over = 0;
  MakeButton("under", canvas, {500, 500}, {400, 400}, under);
  Button* top = MakeButton("over", canvas, {500, 500}, {200, 200}, over);

  struct Case {
    const char* what;
    bool interactable, groupInteractable;
  } cases[] = {{"button off", false, true}, {"group off", true, false}};
  auto* group = top->gameObject()->AddComponent<CanvasGroup>();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    top->interactable = c.interactable;
    group->interactable = c.groupInteractable;
    Tap({500, 500});
    EXPECT_EQ(over, 0);
    EXPECT_EQ(under, 0);
    EXPECT_TRUE(EventSystem::IsPointerOverUI({500, 500}));
  }

  // Made usable between press and release: still no click; the next tap clicks.
  top->interactable = false;
  group->interactable = true;
  Input::PushPointerDown({500, 500});
  Frames(1);
  top->interactable = true;
  Input::PushPointerUp({500, 500});
  Frames(1);
  EXPECT_EQ(over, 0);
  Tap({500, 500});
  EXPECT_EQ(over, 1);

  // A disabled button component is not a button at all: the press goes to the one behind it.
  top->SetEnabled(false);
  top->GetComponent<Image>()->raycastTarget = false;
  Tap({500, 500});
  EXPECT_EQ(under, 1);
}

TEST_F(EventSystemTest, HandlersUpTheParentsHearDownDragAndUp) {
  GameObject* view = MakeBox("view", canvas, {540, 960}, {800, 800});
  auto* rec = view->AddComponent<Recorder>();
  GameObject* item = MakeBox("item", view, {200, 200}, {100, 100});  // a plain child: events bubble to `view`
  Vec2 at = item->rectTransform()->WorldRect().center();

  Input::PushPointerDown(at);
  Frames(1);
  EXPECT_EQ(EventSystem::PressedObject(0), item);
  Input::PushPointerMove(at + Vec2(30, 0));
  Frames(1);
  Frames(1);  // stationary: no drag
  Input::PushPointerMove(at + Vec2(30, -50));
  Frames(1);
  // Released far outside the view: the up still goes to it.
  Input::PushPointerUp({5, 5});
  Frames(1);
  EXPECT_EQ(rec->heard, (std::vector<std::string>{"down", "drag", "drag", "up"}));
  EXPECT_EQ(rec->dragged, Vec2(30, -50));
  EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsAtOnce) {
  int a = 0, b = 0;
  MakeButton("a", canvas, {200, 200}, {200, 200}, a);
  MakeButton("b", canvas, {700, 200}, {200, 200}, b);
  Input::PushPointerDown({200, 200}, 1);
  Input::PushPointerDown({700, 200}, 2);
  Frames(1);
  Input::PushPointerUp({200, 200}, 1);
  Frames(1);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  Input::PushPointerUp({700, 200}, 2);
  Frames(1);
  EXPECT_EQ(b, 1);
}

TEST_F(EventSystemTest, ThePressOverUiIsReportedForItsFrameOnly) {
  MakeBox("panel", canvas, {540, 960}, {200, 200});
  Input::PushPointerDown({100, 100});
  Frames(1);
  EXPECT_FALSE(EventSystem::PointerWentDownOverUI());
  Input::PushPointerUp({100, 100});
  Frames(1);
  Input::PushPointerDown({540, 960});
  Frames(1);
  EXPECT_TRUE(EventSystem::PointerWentDownOverUI());
  Frames(1);  // still held
  EXPECT_FALSE(EventSystem::PointerWentDownOverUI());
  EXPECT_TRUE(EventSystem::IsPointerOverUI({540, 960}));
}

TEST_F(EventSystemTest, WorldSpaceCanvasesAreNotHit) {
  canvas->GetComponent<Canvas>()->renderMode = CanvasRenderMode::WorldSpace;
  MakeBox("bar", canvas, {540, 960}, {200, 200});
  EXPECT_FALSE(EventSystem::IsPointerOverUI({540, 960}));
}

TEST_F(EventSystemTest, HandlersMayDestroyWhatThePointerHolds) {
  int clicks = 0;
  Button* b = MakeButton("closer", canvas, {200, 200}, {200, 200}, clicks);
  GameObject* g = b->gameObject();
  b->onClick.Add([g] { Destroy(g); });
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(World::Get().FindByName("closer"), nullptr);

  // The view is destroyed while the pointer is down on it: drag and up go nowhere, and nothing breaks.
  GameObject* view = MakeBox("view", canvas, {700, 700}, {200, 200});
  view->AddComponent<Recorder>();
  Input::PushPointerDown({700, 700});
  Frames(1);
  Destroy(view);
  Frames(1);
  Input::PushPointerMove({720, 700});
  Frames(1);
  Input::PushPointerUp({720, 700});
  Frames(1);
  EXPECT_EQ(EventSystem::PressedObject(0), nullptr);
}

TEST_F(EventSystemTest, PointersKeepWorkingAfterTheEngineRestarts) {
  Engine::Shutdown();
  EngineOptions o;
  o.seeded = true;
  Engine::Init(o);
  int clicks = 0;
  GameObject* c = MakeCanvas();
  MakeButton("again", c, {200, 200}, {200, 200}, clicks);
  Tap({200, 200});
  EXPECT_EQ(clicks, 1);
}
