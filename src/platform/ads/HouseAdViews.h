#pragma once
// The house ads on screen, drawn by the game's renderer as UI on canvases above everything else:
// - HouseAdScreen: a full-screen interstitial, rewarded video or app-open ad. An interstitial counts down
//   before its close button "adCloseButton" appears; a rewarded video fills its progress bar over its
//   length and earns its reward only when it reaches the end (closing earlier earns nothing); an app-open
//   ad can be left at once. Counts real time: the game is paused meanwhile.
// - HouseAdStrip: a banner at the screen edge (collapsible ones open enlarged with "bannerCollapseButton")
//   or the MREC at a position given in density-independent units.
// Views are persistent (they survive scene loads) and are destroyed by their service.
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "platform/ads/AdTypes.h"
#include "platform/ads/HouseAdCreative.h"

#include <functional>

namespace engine {
class GameObject;
class Button;
}  // namespace engine

namespace platform {

class HouseAdScreen : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 1000;

  AdKind kind = AdKind::Interstitial;
  float closeAfterSeconds = 5;  // interstitials
  float videoSeconds = 15;      // rewarded videos
  bool watchAtOnce = false;
  std::function<void()> onClicked, onRewardEarned, onClosed;

  engine::Handle<engine::Button> closeButton;
  engine::Handle<engine::GameObject> countdown;
  engine::Handle<engine::Text> countdownText;
  engine::Handle<engine::Image> progressFill;
  engine::Handle<engine::Text> progressText;

  // Builds the view for `kind` as a persistent root object.
  static HouseAdScreen* Build(AdKind kind, const HouseAdCreative& creative);

  float Elapsed() const { return elapsed_; }
  bool RewardEarned() const { return rewardEarned_; }
  bool CanClose() const;
  // Plays the rest at once (a video earns its reward), then closes.
  void WatchToEnd();
  // Closes now, whatever the countdown says: the player's close button, or a test.
  void Close();

  void OnStart() override;
  void OnUpdate() override;

 private:
  void Advance(float seconds);
  float elapsed_ = 0;
  int shownSeconds_ = -1;
  bool rewardEarned_ = false;
  bool closed_ = false;
};

class HouseAdStrip : public engine::Behaviour {
 public:
  static constexpr int kSortingOrder = 900;
  bool collapsible = false;
  bool collapsed = false;
  engine::Handle<engine::GameObject> body;
  engine::Handle<engine::GameObject> collapseButton;
  engine::Handle<engine::GameObject> expanded;
  float stripHeight = 0;
  bool edgeTop = false;
  std::function<void()> onClicked;

  // A banner `heightDp` high across the screen at the top or bottom edge.
  static HouseAdStrip* BuildBanner(const HouseAdCreative& creative, AdPosition edge, int heightDp, bool collapsible,
                                   engine::Color background);
  // The MREC, 300 x 250 dp, its top-left corner at (x, y) dp from the screen's top-left.
  static HouseAdStrip* BuildMrec(const HouseAdCreative& creative);
  void PlaceMrec(float xDp, float yDp);
  void Collapse();
  void SetShown(bool shown);

  // Screen pixels per density-independent unit: a 1080-pixel-wide screen has 2.75.
  static float Density();
};

}  // namespace platform
