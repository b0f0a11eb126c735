// KordoUtils, GameUtil and ground picking.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Localization.h"
#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/Tween.h"
#include "engine/World.h"
#include "game/foundation/GameUtil.h"
#include "game/foundation/HitGroundUtl.h"
#include "game/foundation/KordoUtils.h"

#include <array>
#include <set>

using namespace engine;
using namespace foundation;

namespace {
// Tests the shared helpers by building small scenes and reading back what each helper returns or
// changes: random picks, nearest search, rank texts, movement limits, transforms, layers, ground
// picking, UI touches and the landing tween. Marker is an empty component that gives the nearest
// search something with a position. Tests that change text resources or localization rely on the
// fixture's TearDown to undo it, since both are reached through static calls and could carry over
// into the next test.
struct Marker : Behaviour {};
// The values match the plain numbers 1 to 5, so the rank lookup can be tried with an enum as well
// as with an int.
enum class RankType { Common = 1, UnCommon = 2, Rare = 3, Epic = 4, Legendary = 5 };
}  // namespace

class KordoUtilsTest : public testsupport::EngineTest {
 protected:
  void TearDown() override {
    Resources::ClearOverrides();
    Localization::Reset();
    EngineTest::TearDown();
  }
  // Makes an object without a parent, so the position given is its world position.
  static GameObject* At(const char* name, Vec3 p) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(p);
    return g;
  }
};

TEST_F(KordoUtilsTest, GetRandomOfOneItemAlwaysGivesIt) {
  const std::vector<int> one = {42};
  const std::array<int, 1> oneArray = {7};
  // Repeated because an index past the end would show up only on some draws.
  for (int i = 0; i < 200; ++i) {
    EXPECT_EQ(KordoUtils::GetRandom(one), 42);
    EXPECT_EQ(KordoUtils::GetRandom(oneArray), 7);
  }
}

TEST_F(KordoUtilsTest, GetRandomReachesEveryItem) {
  const std::vector<std::string> list = {"a", "b", "c", "d", "e"};
  const std::array<int, 4> array = {0, 1, 2, 3};
  std::set<std::string> seenList;
  std::set<int> seenArray;
  // With even picks, the chance that 500 draws miss a given one of the five items is 0.8^500,
  // below 1e-48, so the test does not fail by bad luck.
  for (int i = 0; i < 500; ++i) {
    seenList.insert(KordoUtils::GetRandom(list));
    seenArray.insert(KordoUtils::GetRandom(array));
  }
  EXPECT_EQ(seenList.size(), list.size());
  EXPECT_EQ(seenArray.size(), array.size());
}

TEST_F(KordoUtilsTest, GetRandomOfAnEmptyListLogsAndGivesADefault) {
  EXPECT_EQ(KordoUtils::GetRandom(std::vector<int>{}), 0);
  EXPECT_TRUE(log.Contains("GetRandom", LogLevel::Error));
}

TEST_F(KordoUtilsTest, FindNearestCases) {
  Marker* west = At("west", {-2, 0, 0})->AddComponent<Marker>();
  Marker* east = At("east", {2, 0, 0})->AddComponent<Marker>();
  Marker* far = At("far", {0, 0, 9})->AddComponent<Marker>();
  // Never put in a list; as the starting result it tells "left alone" (still sentinel) from "set
  // to none" (null).
  Marker* sentinel = At("sentinel", {50, 0, 0})->AddComponent<Marker>();
  using Filter = std::function<bool(Marker* const&)>;
  struct Case {
    const char* name;
    std::vector<Marker*> list;
    Filter filter;
    Marker* expected;
  };
  // West and east are both 2 away from the origin and far is 9 away, so the first two cases turn
  // on list order alone. An empty filter accepts every item. A filter that refuses everything
  // leaves the result as it was, while an empty list clears it.
  const std::vector<Case> cases = {
      {"tie keeps the earlier item", {west, east, far}, {}, west},
      {"tie in the other order", {east, west, far}, {}, east},
      {"filter skips the nearest", {west, east, far}, [&](Marker* const& m) { return m != west; }, east},
      {"nothing accepted keeps the old result", {west, east}, [](Marker* const&) { return false; }, sentinel},
      {"empty list gives none", {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Marker* result = sentinel;
    KordoUtils::FindNearest(c.list, Vec3(0, 0, 0), result, c.filter);
    EXPECT_EQ(result, c.expected);
  }
  Marker* result = sentinel;
  // The item type is spelled out because nullptr gives the compiler nothing to deduce it from.
  KordoUtils::FindNearest<Marker*>(nullptr, Vec3(0), result);
  EXPECT_EQ(result, nullptr) << "an absent list gives none";
}

TEST_F(KordoUtilsTest, FindNearestOverHandlesSkipsDestroyedItems) {
  Handle<Marker> near = At("near", {1, 0, 0})->AddComponent<Marker>();
  Handle<Marker> farther = At("farther", {3, 0, 0})->AddComponent<Marker>();
  // The destroyed item is at distance 1 and the live one at 3, so near would win if its dead
  // handle were not skipped.
  Destroy(near->gameObject());
  const std::vector<Handle<Marker>> list = {near, farther};
  Handle<Marker> result;
  KordoUtils::FindNearest(list, Vec3(0), result);
  EXPECT_TRUE(result == farther);
}

TEST_F(KordoUtilsTest, GetLocalizationRankReadsTheTermsAndIsEmptyOutsideTheRanks) {
  // The odd spellings prove that the texts come from this override. It is put in place before the
  // reset, so that terms loaded earlier do not answer the lookups.
  Resources::OverrideText("localization/en.json",
                          std::string(R"({"common":"Kommon","uncommon":"Unkommon","rare":"Rar","epic":"Epik","legendary":"Legend"})"));
  Localization::Reset();
  // Ranks 1 to 5 have a term; 0, 6 and -1 lie just outside at either end and give an empty text.
  const std::vector<std::pair<int, std::string>> cases = {{1, "Kommon"}, {2, "Unkommon"}, {3, "Rar"}, {4, "Epik"},
                                                          {5, "Legend"}, {0, ""},         {6, ""},    {-1, ""}};
  for (const auto& [rank, text] : cases) EXPECT_EQ(GameUtil::GetLocalizationRank(rank), text) << "rank " << rank;
  EXPECT_EQ(GameUtil::GetLocalizationRank(RankType::Legendary), "Legend");
}

TEST_F(KordoUtilsTest, RoundDirectionInCirlceCases) {
  struct Case {
    const char* name;
    Vec3 position;
    Vec3 input;
    Vec3 expected;
  };
  // The circle has radius 5 around the origin. In the first case the flat distance is 3, though
  // with the height it would be about 5.8, so only x and z may count. At (6, 0, 0) outwards is +x:
  // input (1, 0, 1) loses its x part and leaves (0, 0, 1), while (-1, 0, 1) leads back in and is
  // kept. The last input points straight outwards, so nothing remains.
  const std::vector<Case> cases = {
      {"inside the circle: unchanged", {3, 5, 0}, {1, 0, 0}, {1, 0, 0}},
      {"outside heading outwards: only the part along the circle", {6, 0, 0}, {1, 0, 1}, {0, 0, 1}},
      {"outside heading inwards: kept", {6, 0, 0}, {-1, 0, 1}, {-1, 0, 1}},
      {"outside, height ignored", {0, 3, -6}, {0, 0, -2}, {0, 0, 0}},
  };
  GameObject* mover = GameObject::Create("mover");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    mover->transform()->SetPosition(c.position);
    const Vec3 out = KordoUtils::RoundDirectionInCirlce(mover->transform(), c.input, 5, Vec3(0, 0, 0));
    EXPECT_NEAR(glm::distance(out, c.expected), 0.0f, 1e-5f) << out.x << "," << out.y << "," << out.z;
  }
}

TEST_F(KordoUtilsTest, SetSameTransformCopiesScaleAndWorldPlacement) {
  GameObject* parent = At("parent", {10, 0, 0});
  parent->transform()->SetLocalScale(Vec3(2));
  GameObject* target = GameObject::Create("target", parent->transform());
  // Under a parent at x = 10 with scale 2 this is world position (12, 4, 6), which t must take
  // over although it has no parent. The scale is copied as the local value, not multiplied by the
  // parent's 2.
  target->transform()->SetLocalPosition({1, 2, 3});
  target->transform()->SetLocalScale({0.5f, 1, 1});
  target->transform()->SetEulerAngles({0, 90, 0});
  GameObject* t = GameObject::Create("t");
  KordoUtils::SetSameTransform(t->transform(), target->transform());
  EXPECT_EQ(t->transform()->localScale(), Vec3(0.5f, 1, 1));
  EXPECT_NEAR(glm::distance(t->transform()->position(), target->transform()->position()), 0, 1e-4f);
  // For unit quaternions a dot product of 1 means the same rotation.
  EXPECT_NEAR(glm::dot(t->transform()->rotation(), target->transform()->rotation()), 1, 1e-4f);
}

TEST_F(KordoUtilsTest, SetLayerReachesInactiveDescendants) {
  GameObject* root = GameObject::Create("root");
  GameObject* hidden = GameObject::Create("hidden", root->transform());
  // A walk that skips inactive objects would miss both this one and the child below it.
  hidden->SetActive(false);
  GameObject* deep = GameObject::Create("deep", hidden->transform());
  GameUtil::SetLayer(root, 5);
  EXPECT_EQ(root->layer(), 5);
  EXPECT_EQ(deep->layer(), 5);
  KordoUtils::SetLayerAllChildren(root, 9);
  EXPECT_EQ(hidden->layer(), 9);
}

TEST_F(KordoUtilsTest, TryAddComponentReusesTheExistingOne) {
  GameObject* g = GameObject::Create("g");
  Marker* first = KordoUtils::TryAddComponent<Marker>(g);
  EXPECT_EQ(KordoUtils::TryAddComponent<Marker>(g), first);
}

TEST_F(KordoUtilsTest, HitGroundWithMainCamera) {
  // Starts away from zero, to show that a miss overwrites the result with zero.
  Vec3 hit{9, 9, 9};
  EXPECT_FALSE(HitGroundUtl::HitGroundWithMainCamera({540, 960}, hit)) << "no main camera";
  EXPECT_EQ(hit, Vec3(0));

  GameObject* cam = At("camera", {0, 10, 0});
  // The tag is what makes this the main camera; the call above failed for lack of one.
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>();
  // Looking straight down is parallel to the usual up axis, so +z is given as up instead. From (0,
  // 10, 0) the ray through the screen centre meets the ground at the origin.
  cam->transform()->SetRotation(math::LookRotation({0, -1, 0}, {0, 0, 1}));
  const Vec2 centre = Camera::ScreenSize() * 0.5f;
  ASSERT_TRUE(HitGroundUtl::HitGroundWithMainCamera(centre, hit));
  EXPECT_NEAR(glm::distance(hit, Vec3(0)), 0, 1e-3f);

  // Turned upwards, the ray's line meets the ground only behind the camera, which must count as a
  // miss.
  cam->transform()->SetRotation(math::LookRotation({0, 1, 0}, {0, 0, 1}));
  EXPECT_FALSE(HitGroundUtl::HitGroundWithMainCamera(centre, hit)) << "the ground behind the camera";
  EXPECT_EQ(hit, Vec3(0));
}

TEST_F(KordoUtilsTest, IsTouchOnUIOnlyOnThePressFrameOverAControl) {
  GameObject* canvas = GameObject::CreateUI("canvas");
  canvas->AddComponent<Canvas>();
  GameObject* button = GameObject::CreateUI("button", canvas->transform());
  button->rectTransform()->Place({0, 0}, {100, 100}, {200, 200}, {0, 0});
  button->AddComponent<Image>();
  Frames(1);

  Input::PushPointerDown({150, 150});
  Frames(1);
  EXPECT_TRUE(KordoUtils::IsTouchOnUI());
  // A second frame with the pointer still down turns the press into a hold.
  Frames(1);
  EXPECT_FALSE(KordoUtils::IsTouchOnUI()) << "held, not pressed";
  // Released first, so that the next pointer down is a new press.
  Input::PushPointerUp({150, 150});
  Frames(1);

  Input::PushPointerDown({900, 1500});
  Frames(1);
  EXPECT_FALSE(KordoUtils::IsTouchOnUI()) << "pressed outside every control";
}

TEST_F(KordoUtilsTest, LandAnimationSquashesTheHeightAndComesBack) {
  GameObject* hero = GameObject::Create("hero");
  hero->transform()->SetLocalScale({1.5f, 2, 1.5f});
  TweenHandle squash = GameUtil::LandAnimation(hero->transform());
  ASSERT_TRUE(squash);
  // The height goes from 2 down to 1.6, which is 80 percent: 1.8 after 9 frames and 1.6 after 18.
  // The width stays at 1.5.
  Frames(9);  // halfway down: the Flash ease is at 0.5 there
  EXPECT_NEAR(hero->transform()->localScale().y, 1.8f, 1e-3f);
  Frames(9);
  EXPECT_NEAR(hero->transform()->localScale().y, 1.6f, 1e-3f);
  EXPECT_FLOAT_EQ(hero->transform()->localScale().x, 1.5f);
  // Enough frames to finish the way back; the handle then tests false because the tween has ended.
  Frames(20);
  EXPECT_FALSE(squash);
  EXPECT_NEAR(hero->transform()->localScale().y, 2.0f, 1e-5f);
}
