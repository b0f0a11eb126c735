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

}  // namespace
