#pragma once
// Looking at the tutorial as a player does: which hand shows, what it points at, and a tap there.
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/ui/SceneQuery.h"
#include "game/flow/Tutorial.h"
#include "game/flow/TutorialHand.h"
#include "support/RaisedEvents.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tutorialtest {

// The hands' layers on the home screen and in the battle.
inline constexpr const char* kMergeHand = "tutorialMergeHand";
inline constexpr const char* kPlayHand = "tutorialPlayHand";
inline constexpr const char* kHeroHand = "tutorialHeroHand";
inline constexpr const char* kBattleHand = "tutorialBattleHand";

// The hand of a layer ("tutorialMergeHand", "tutorialPlayHand", "tutorialHeroHand", "tutorialBattleHand").
inline game::TutorialHand* Hand(const std::string& layer) {
  engine::GameObject* g = engine::GameObject::Find(layer);
  if (!g) return nullptr;
  engine::Transform* root = g->transform()->Find("hand");
  return root ? root->gameObject()->GetComponent<game::TutorialHand>() : nullptr;
}

// What a visible hand points at (its name), or "" when no hand of that layer shows.
inline std::string PointedAt(const std::string& layer) {
  game::TutorialHand* hand = Hand(layer);
  if (!hand || !hand->IsVisible()) return "";
  return hand->Target()->gameObject()->name();
}

// Folds a collapsible banner that opened enlarged over the bottom of the screen, as a player does.
inline void FoldBanner() {
  engine::Vec2 p;
  if (!engine::SceneQuery::ScreenPointOf("bannerCollapseButton", p)) return;
  engine::Input::QueueTap(p);
  engine::Engine::RunFrames(3);
}

// Taps the centre of what the hand points at, as a finger would (folding an enlarged banner first), and
// lets the tap land.
inline void TapWhereTheHandPoints(const std::string& layer, int frames = 3) {
  FoldBanner();
  game::TutorialHand* hand = Hand(layer);
  ASSERT_TRUE(hand && hand->IsVisible()) << "no hand shows on " << layer;
  engine::Vec2 p;
  ASSERT_TRUE(engine::SceneQuery::ScreenPointOf(hand->Target()->gameObject(), p));
  engine::Input::QueueTap(p);
  engine::Engine::RunFrames(frames);
}

// The tutorial events raised so far, in order.
inline std::vector<std::string> TutorialEvents() {
  std::vector<std::string> out;
  for (const std::string& name : testsupport::RaisedNames())
    if (name.rfind("tutorial_", 0) == 0) out.push_back(name);
  return out;
}

}  // namespace tutorialtest
