// Listing the text assets of a folder: files of the asset folder and the overrides tests put in place.
#include "engine/Resources.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved = engine::Resources::AssetRoot();
    root = std::filesystem::temp_directory_path() / ("tidemerge-resources-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "Skills" / "nested");
    for (const char* f : {"Skills/Freeze.json", "Skills/Heal.txt", "Skills/notes.md", "Skills/nested/Deep.json", "Other.json"})
      std::ofstream(root / f) << "{}";
    engine::Resources::SetAssetRoot(root.string());
  }
  void TearDown() override {
    engine::Resources::ClearOverrides();
    engine::Resources::SetAssetRoot(saved);
    std::filesystem::remove_all(root);
  }
  std::string saved;
  std::filesystem::path root;
};

TEST_F(ResourcesTest, AFolderListsItsOwnTextAssetsWithTheirOverrides) {
  using V = std::vector<std::string>;
  EXPECT_EQ(engine::Resources::ListTexts("Skills"), (V{"Skills/Freeze", "Skills/Heal"}));
  // A test's text joins the list; an override of nothing hides a file; a trailing slash is the same folder.
  engine::Resources::OverrideText("Skills/Octopus", "{}");
  engine::Resources::OverrideText("Skills/Freeze", std::nullopt);
  EXPECT_EQ(engine::Resources::ListTexts("Skills/"), (V{"Skills/Heal", "Skills/Octopus"}));
  EXPECT_TRUE(engine::Resources::LoadText("Skills/Octopus").has_value());
  EXPECT_TRUE(engine::Resources::ListTexts("Missing").empty());
  EXPECT_TRUE(engine::Resources::ListTexts("../etc").empty());
}

// A listed path loads the file LoadText picks on its own (no extension, then .txt, .json, .csv), and
// what changed on disk since the listing, or another asset folder, is still read right.
TEST_F(ResourcesTest, AListedTextLoadsTheFileThatLoadTextPicks) {
  std::ofstream(root / "Skills" / "Heal.json") << "json";
  std::ofstream(root / "Skills" / "Heal.txt", std::ios::trunc) << "txt";
  std::ofstream(root / "Skills" / "Freeze", std::ios::trunc) << "bare";
  ASSERT_EQ(engine::Resources::ListTexts("Skills").size(), 2u);
  EXPECT_EQ(engine::Resources::LoadText("Skills/Heal"), "txt");
  EXPECT_EQ(engine::Resources::LoadText("Skills/Freeze"), "bare");

  std::filesystem::remove(root / "Skills" / "Heal.txt");
  EXPECT_EQ(engine::Resources::LoadText("Skills/Heal"), "json") << "a file gone since the listing";

  const std::filesystem::path other = root / "other";
  std::filesystem::create_directories(other / "Skills");
  std::ofstream(other / "Skills" / "Heal.csv") << "csv";
  engine::Resources::SetAssetRoot(other.string());
  EXPECT_EQ(engine::Resources::LoadText("Skills/Heal"), "csv") << "another asset folder";
  EXPECT_EQ(engine::Resources::LoadText("Skills/Freeze"), std::nullopt);
}

}  // namespace
