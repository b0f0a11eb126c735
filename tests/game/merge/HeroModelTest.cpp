// Hero and animal models: the base model shows exactly the pick's body, hands and legs.
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/World.h"
#include "engine/World.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/HeroModels.h"
#include "game/data/DataManager.h"
#include "game/merge/HeroBase.h"
#include "game/merge/HeroCreator.h"

using namespace game;
using A = AnimalType;

class HeroModelTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // CreateUIHero and CreateAnimal build from these prefabs, so they must be registered before
    // any test body runs.
    content::RegisterHeroPrefabs();
  }
  // The animals of the live parts of one kind, e.g. {Shark, Shark} for a pair of shark hands.
  static std::vector<A> Shown(engine::GameObject* model, BodyPart part) {
    std::vector<BodyPartComponent*> parts;
    // The true also brings in parts on inactive objects. The activeInHierarchy check then drops
    // them, whether the part's own object or a parent is switched off.
    model->GetComponentsInChildren(parts, true);
    std::vector<A> out;
    for (auto* p : parts)
      if (p->Part == part && p->gameObject()->activeInHierarchy()) out.push_back(p->Animal);
    return out;
  }
};

TEST_F(HeroModelTest, TheBaseHeroShowsThePicksBodyHandsAndLegsOnly) {
  for (const BodyPick& pick : DataManager::Instance()->bodyPicks) {
    // Picks with a dedicated model are not put together from parts and are checked in the next
    // test.
    if (!pick.FromBase()) continue;
    HeroType hero(pick.Type1, pick.Type2, pick.Type3);
    engine::Transform* t = HeroCreator::CreateUIHero(hero);
    SCOPED_TRACE(hero.ToString());
    EXPECT_EQ(Shown(t->gameObject(), BodyPart::Body), std::vector<A>{pick.Body});
    // Two equal entries, one for each hand: a missing hand or another animal's extra one changes
    // the list and fails.
    EXPECT_EQ(Shown(t->gameObject(), BodyPart::Hand), (std::vector<A>{pick.Hand, pick.Hand}));
    EXPECT_EQ(Shown(t->gameObject(), BodyPart::Leg), (std::vector<A>{pick.Leg, pick.Leg}));
    ASSERT_NE(t->gameObject()->GetComponent<Hero>(), nullptr);
    // Equals and not the ID, because each HeroType built from the same triple draws its own
    // number.
    EXPECT_TRUE(t->gameObject()->GetComponent<Hero>()->Type->Equals(hero));
    engine::Destroy(t->gameObject());
  }
}

TEST_F(HeroModelTest, DedicatedModelsAndAnimalsAreBuiltFromTheirPrefabs) {
  // This triple's body pick names a dedicated model, so the prefab of that name is instantiated
  // and carries no HeroBase.
  HeroType special(A::Whale, A::Crab, A::Squid);
  engine::Transform* t = HeroCreator::CreateUIHero(special);
  EXPECT_EQ(t->gameObject()->name(), "3cavoi_muc_cua(Clone)");
  EXPECT_TRUE(log.Contains("3cavoi_muc_cua", engine::LogLevel::Info));
  EXPECT_EQ(t->gameObject()->GetComponent<HeroBase>(), nullptr);

  engine::GameObject* holder = engine::GameObject::Create("holder");
  // Moved away from the origin so that the zero local position below proves the animal sits at its
  // holder and not at the world's origin.
  holder->transform()->SetPosition({5, 0, 0});
  engine::Transform* crab = HeroCreator::CreateAnimal(A::Crab, holder->transform(), false);
  EXPECT_EQ(crab->parent(), holder->transform());
  EXPECT_EQ(crab->localPosition(), engine::Vec3(0, 0, 0));
  std::vector<engine::MeshRenderer*> renderers;
  crab->gameObject()->GetComponentsInChildren(renderers);
  EXPECT_GE(renderers.size(), 3u);
  // Checks both directions: each dedicated name must have a prefab, and at least one body pick
  // must use it, or the model could never be shown.
  for (const std::string& name : content::DedicatedHeroModels()) {
    EXPECT_TRUE(engine::Resources::HasPrefab("HeroUIItems/" + name)) << name;
    bool used = false;
    for (auto& p : DataManager::Instance()->bodyPicks) used |= p.ID == name;
    EXPECT_TRUE(used) << name << " is a model no body pick names";
  }
}
