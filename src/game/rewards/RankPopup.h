#pragma once
// The leaderboard popup: the player's place among invented players, and a climb: score tokens burst
// out and fly to the player's row, the list scrolls down past the rows above, and the place counts down
// one row at a time, 20 places better in all. The place is cosmetic and saved with the next save.
#include "engine/Object.h"
#include "engine/Routine.h"
#include "game/rewards/Popup.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class RectTransform;
}

namespace game {

class RankItem;

class RankPopup : public Popup {
 public:
  static constexpr float ScaleMYItem = 1.3f;
  static constexpr int climbPlaces = 20;

  engine::Handle<RankItem> myRank;
  engine::Handle<engine::RectTransform> currentInListRank;
  std::vector<engine::Handle<RankItem>> otherRanks;  // the rows above the player, top of the list first
  engine::Handle<engine::RectTransform> content;
  std::vector<engine::Handle<RankItem>> topRanks;     // otherRanks reversed: 0 is the row just above
  std::vector<engine::Handle<RankItem>> bottomRanks;  // the rows below, nearest first
  float verticalLayoutSpacing = 0;                    // the list's spacing between rows
  std::vector<std::string> names;
  std::vector<std::string> countries;
  engine::Handle<engine::RectTransform> scorceItemTemplate;
  engine::Handle<engine::RectTransform> spawnScorePoint;
  engine::Handle<engine::RectTransform> scoreCollectPoint;
  float cellDistance = 0;
  float contentY = 0;
  int count = 0;
  // The scene's binding: the climb starts once the popup has shown, the first time only.
  bool climbOnShow = true;

  void OnShowComplete() override;
  void ShowRank();
  void OnUpdateRank();
  void UpOneRank(int rank);
  // The climb has run to its end.
  bool ClimbFinished() const { return climbFinished; }
  bool Climbing() const { return climbing; }

 protected:
  void Init() override;

 private:
  engine::Routine IE_ShowRank(int increment);
  engine::Routine IE_Tokens(int number, std::function<void()> onToken);
  void PulseMyRank();
  bool climbing = false;
  bool climbFinished = false;
  int tokenCount = 0;
};

}  // namespace game
