/*
 * Checks how a highlight and a timed flash write emission into the materials of a whole model, and
 * that each renderer gets its own values back. SetUp builds a chain of three objects, and the
 * tests switch the effect on the root, run frames and compare all renderers with ExpectGlow or
 * ExpectOwnEmission. The steady highlight and the flash share the same material fields, so several
 * tests overlap them.
 */
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/effects/HighlightEffect.h"
#include "engine/render/MeshRenderer.h"
#include "engine/World.h"

using namespace engine;

namespace {

// A model: the effect on the root, renderers on the root, a child and a grandchild.
class HighlightEffectTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    GameObject* root = GameObject::Create("model");
    // The effect is added before the renderers and children exist, so it cannot rely on a list
    // gathered at this moment.
    effect = root->AddComponent<HighlightEffect>();
    renderers.push_back(root->AddComponent<MeshRenderer>());
    GameObject* body = GameObject::Create("body", root->transform());
    renderers.push_back(body->AddComponent<MeshRenderer>());
    GameObject* fin = GameObject::Create("fin", body->transform());
    renderers.push_back(fin->AddComponent<MeshRenderer>());
    // A non-zero emission of its own tells giving the old value back apart from merely setting
    // zero.
    renderers[1]->material.emission = 0.2f;
    renderers[1]->material.emissionColor = Color(0, 0, 1);
  }
  void ExpectGlow(float intensity, const Color& color) {
    for (MeshRenderer* r : renderers) {
      EXPECT_NEAR(r->material.emission, intensity, 1e-5f) << r->name();
      EXPECT_EQ(r->material.emissionColor, color) << r->name();
    }
  }
  void ExpectOwnEmission() {
    EXPECT_EQ(renderers[0]->material.emission, 0.0f);
    EXPECT_EQ(renderers[1]->material.emission, 0.2f);
    EXPECT_EQ(renderers[1]->material.emissionColor, Color(0, 0, 1));
    EXPECT_EQ(renderers[2]->material.emission, 0.0f);
  }
  HighlightEffect* effect = nullptr;
  // In order root, body, fin; the tests index into it.
  std::vector<MeshRenderer*> renderers;
};

TEST_F(HighlightEffectTest, HighlightTurnsEmissionOnAndOffAgain) {
  effect->highlightColor = Color(1, 0.5f, 0);
  effect->highlightIntensity = 0.8f;
  effect->SetHighlighted(true);
  ExpectGlow(0.8f, Color(1, 0.5f, 0));
  Frames(10);
  ExpectGlow(0.8f, Color(1, 0.5f, 0));
  effect->SetHighlighted(false);
  ExpectOwnEmission();
  EXPECT_EQ(effect->CurrentIntensity(), 0.0f);
}

TEST_F(HighlightEffectTest, FlashStartsBrightFadesOutAndGivesBackTheOwnEmission) {
  effect->Flash(Color::White(), 0.5f, 1.0f);
  ExpectGlow(1.0f, Color::White());
  EXPECT_TRUE(effect->IsFlashing());
  Frames(15);  // half the fade-out
  EXPECT_NEAR(renderers[0]->material.emission, 0.5f, 0.05f);
  float mid = renderers[0]->material.emission;
  Frames(5);
  EXPECT_LT(renderers[0]->material.emission, mid);
  // 15 + 5 + 11 = 31 frames, just past the 30 that 0.5 s takes.
  Frames(11);
  EXPECT_FALSE(effect->IsFlashing());
  ExpectOwnEmission();
}

// The hero's appearance: highlight off, a white flash of 0.5 s, then the highlight on for good.
TEST_F(HighlightEffectTest, FlashThenSteadyHighlightAndTheStrongerShows) {
  effect->highlightIntensity = 0.4f;
  effect->SetHighlighted(false);
  effect->Flash(Color::White(), 0.5f, 1.0f);
  Frames(30);
  effect->SetHighlighted(true);
  Frames(5);
  ExpectGlow(0.4f, Color::White());
  // A flash weaker than the steady glow is not seen; the steady glow stays after it.
  effect->Flash(Color(1, 0, 0), 0.2f, 0.3f);
  ExpectGlow(0.4f, Color::White());
  // Replaces the weak flash while it is still running. The stronger source sets both intensity and
  // colour: 2.0 in red, not a sum of 2.4 or a mix with white.
  effect->Flash(Color(1, 0, 0), 0.2f, 2.0f);
  ExpectGlow(2.0f, Color(1, 0, 0));
  Frames(20);
  ExpectGlow(0.4f, Color::White());
}

TEST_F(HighlightEffectTest, DisablingGivesBackTheOwnEmissionAndEnablingRestoresTheHighlight) {
  effect->SetHighlighted(true);
  effect->Flash();
  // Disabling ends the flash for good but keeps the highlight request, which is why only the
  // steady glow returns on enabling.
  effect->SetEnabled(false);
  ExpectOwnEmission();
  EXPECT_FALSE(effect->IsFlashing());
  effect->SetEnabled(true);
  ExpectGlow(effect->highlightIntensity, effect->highlightColor);
}

TEST_F(HighlightEffectTest, ARendererDestroyedWhileLitIsSkipped) {
  effect->SetHighlighted(true);
  Destroy(renderers[2]->gameObject());
  Frames(2);
  effect->SetHighlighted(false);
  // ExpectOwnEmission would read renderers[2], whose object is destroyed, so the body alone is
  // checked.
  EXPECT_EQ(renderers[1]->material.emission, 0.2f);
}

}  // namespace
