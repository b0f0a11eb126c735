// The leaderboard popup from the home screen's button: the place, the rows around it and the climb.
#include "game/merge/MergeSceneFixture.h"

#include "engine/RectTransform.h"
#include "engine/Resources.h"
#include "engine/ui/Graphic.h"
#include "game/rewards/RankItem.h"
#include "game/rewards/RankPopup.h"

#include <string>
#include <vector>

namespace {

// Drives the leaderboard popup through the real merge scene, from the tap on its button to the end
// of the player's climb. The place is kept in the profile record and the popup works on it as it
// opens, so a test that needs a given start sets Data().CurrentRank before it calls OpenRank. The
// checks then compare the popup's own rows with that record, which the climb lowers. The last test
// swaps the rank table through the static resource overrides and clears them at its end.
class RankTest : public MergeSceneTest {
 protected:
  static game::UserData& Data() { return game::Profile::Instance()->UserData(); }
  // The null check is an EXPECT because gtest's ASSERT macros only work in functions returning
  // void. A missing popup is therefore recorded as a failure and still returned.
  game::RankPopup* OpenRank() {
    LoadMerge();
    Tap("rankButton");
    game::RankPopup* popup = engine::FindObjectOfType<game::RankPopup>();
    EXPECT_NE(popup, nullptr);
    return popup;
  }
  static std::vector<int> Places(const std::vector<engine::Handle<game::RankItem>>& rows) {
    std::vector<int> out;
    for (auto& r : rows) out.push_back(r->Rank);
    return out;
  }
};

TEST_F(RankTest, TheFirstShowDrawsAPlaceAndNumbersTheRowsAroundIt) {
  // A fresh profile holds -1, meaning no place yet. The test is about the first draw, so it stops
  // here if a place is already stored.
  ASSERT_EQ(Data().CurrentRank, -1);
  game::RankPopup* popup = OpenRank();
  const int place = Data().CurrentRank;
  EXPECT_GE(place, 5000);
  EXPECT_LE(place, 9999);
  EXPECT_EQ(popup->myRank->Rank, place);
  EXPECT_EQ(popup->myRank->rankText->text, std::to_string(place));
  ASSERT_GE(popup->topRanks.size(), 20u);
  // The top rows run upwards from the player: at place 7000, topRanks[0] is 6999 and topRanks[19]
  // is 6980.
  for (size_t k = 0; k < popup->topRanks.size(); ++k) EXPECT_EQ(popup->topRanks[k]->Rank, place - 1 - static_cast<int>(k));
  for (size_t k = 0; k < popup->bottomRanks.size(); ++k) EXPECT_EQ(popup->bottomRanks[k]->Rank, place + 1 + static_cast<int>(k));
  // Names and flags come from the rank table.
  for (auto& row : popup->topRanks) {
    EXPECT_NE(std::find(popup->names.begin(), popup->names.end(), row->nameText->text), popup->names.end());
    EXPECT_EQ(row->Flag().rfind("flag_", 0), 0u) << row->nameText->text;
  }
  EXPECT_EQ(popup->names.size(), 120u);
}

TEST_F(RankTest, AClimbFromSevenThousandStepsDownToSixThousandNineHundredAndEighty) {
  Data().CurrentRank = 7000;
  game::RankPopup* popup = OpenRank();
  engine::RectTransform* list = popup->content.Get();
  const float listY = list->anchoredPosition().y;
  std::vector<int> seen;
  // Waits at most 480 frames, eight seconds at 60 frames a second, and stops as soon as the climb
  // is over.
  for (int i = 0; i < 60 * 8 && !popup->ClimbFinished(); ++i) {
    Frames(1);
    // Only changes are recorded, as the number can stay the same for several frames and the strict
    // comparison below would fail on repeats.
    if (seen.empty() || seen.back() != popup->myRank->Rank) seen.push_back(popup->myRank->Rank);
  }
  ASSERT_TRUE(popup->ClimbFinished());
  EXPECT_EQ(Data().CurrentRank, 6980);
  EXPECT_EQ(popup->myRank->rankText->text, "6980");
  EXPECT_GT(seen.size(), 10u) << "the number counts down while the list scrolls";
  for (size_t i = 1; i < seen.size(); ++i) EXPECT_LT(seen[i], seen[i - 1]);
  // The rows above scrolled down by twenty rows; the player's new place is the gap in the list.
  EXPECT_NEAR(listY - list->anchoredPosition().y, 20 * popup->cellDistance, 0.5f);
  // Row 19 held 7000 - 1 - 19 = 6980, the place the player has just taken, so it must be hidden.
  EXPECT_FALSE(popup->topRanks[19]->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(popup->myRank->transform()->localScale().x, 1.0f);
  EXPECT_TRUE(log.Contains("placeRank: 6980"));
}

TEST_F(RankTest, AClimbRunsOncePerPopup) {
  Data().CurrentRank = 3000;
  game::RankPopup* popup = OpenRank();
  engine::Engine::RunFor(6);
  ASSERT_TRUE(popup->ClimbFinished());
  popup->Hide();
  Tap("rankButton");
  engine::Engine::RunFor(6);
  // One climb takes 3000 to 2980; a second one on reopening would give 2960.
  EXPECT_EQ(Data().CurrentRank, 2980);
}

struct StoredPlace {
  const char* name;
  int stored;
  int lo, hi;  // the place after the fill
};

class RankFillTest : public RankTest, public ::testing::WithParamInterface<StoredPlace> {};

TEST_P(RankFillTest, APlaceBelowFiftyIsDrawnAgain) {
  // Equal bounds in a case mean the stored place is kept. 45 and 0 must land in 50 to 99, while 50
  // is the lowest place left alone.
  Data().CurrentRank = GetParam().stored;
  game::RankPopup* popup = OpenRank();
  (void)popup;
  // Read before the climb moves it.
  EXPECT_GE(Data().CurrentRank, GetParam().lo);
  EXPECT_LE(Data().CurrentRank, GetParam().hi);
}

INSTANTIATE_TEST_SUITE_P(Rank, RankFillTest,
                         ::testing::Values(StoredPlace{"FortyFive", 45, 50, 99}, StoredPlace{"Fifty", 50, 50, 50},
                                           StoredPlace{"Zero", 0, 50, 99}, StoredPlace{"Thousands", 4321, 4321, 4321}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankTest, AnUnknownCountryLeavesTheFlagEmptyAndAMissingTableStillFillsTheList) {
  // With a single data row each list row has to be Solo, and ZZ is a country without a flag.
  engine::Resources::OverrideText("rankdata", std::string("name,score,country\r\nSolo,1,ZZ"));
  game::RankPopup* popup = OpenRank();
  for (auto& row : popup->topRanks) {
    EXPECT_EQ(row->nameText->text, "Solo");
    EXPECT_EQ(row->Flag(), "");
    // Zero alpha keeps an image without a flag from showing as a blank box.
    EXPECT_EQ(row->flagImage->color.a, 0.0f);
  }
  popup->Hide();
  // A nullopt override makes the table read as missing, whereas ClearOverrides brings the real one
  // back.
  engine::Resources::OverrideText("rankdata", std::nullopt);
  Restart();
  content::RegisterGameContent();
  popup = OpenRank();
  EXPECT_TRUE(log.Contains("RankPopup: the rank table cannot be read", engine::LogLevel::Error));
  EXPECT_EQ(popup->topRanks.at(0)->nameText->text, "Player");
  engine::Resources::ClearOverrides();
}

}  // namespace
