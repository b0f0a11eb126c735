// Where the network module is looked for: an installed copy finds it under its own prefix, a build
// folder beside its programs, and anything else (a test binary) at the place it was built.
#include "platform/HttpClient.h"
#include "platform/HttpExchange.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(HttpModuleTest, AnInstalledProgramLooksUnderItsOwnPrefixFirst) {
  auto files = platform::HttpModuleCandidates("/opt/tm/bin/tidemerge");
  ASSERT_EQ(files.size(), 3u);
  const std::filesystem::path installed = files[0].lexically_normal();
  EXPECT_EQ(installed.filename(), platform::kHttpModuleFile);
  EXPECT_EQ(installed.parent_path().filename(), "tidemerge");
  EXPECT_EQ(installed.string().rfind("/opt/tm/lib", 0), 0u) << installed;
  EXPECT_EQ(files[1], std::filesystem::path("/opt/tm/bin") / platform::kHttpModuleFile);
}

TEST(HttpModuleTest, WithoutAProgramPathOnlyTheBuiltModuleIsLeftAndItExists) {
  auto files = platform::HttpModuleCandidates({});
  ASSERT_EQ(files.size(), 1u);
  EXPECT_TRUE(std::filesystem::exists(files[0])) << files[0];
}

}  // namespace
