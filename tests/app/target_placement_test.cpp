// Scratch drives: a run removes those that killed runs left, and nothing else: not one in
// use, not a folder or file that only has the name, not a marker of other text.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app/target_placement.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& path, const std::string& content) { std::ofstream(path, std::ios::binary) << content; }

TEST(ScratchDrive, OnlyMarkedScratchDrivesThatNoRunHoldsAreRemoved) {
  char pattern[] = "/tmp/vornix_scratch_XXXXXX";
  const fs::path root = mkdtemp(pattern);
  const fs::path folder = root / "out";
  fs::create_directories(folder);
  const std::string marker(app::kScratchMarkerText);

  app::ScratchDrive in_use;
  int error = 0;
  ASSERT_TRUE(in_use.Make(folder, error)) << error;
  WriteFile(in_use.Path() / "OUT.DXF", "half");

  const auto make = [&](const std::string& name, const std::string& text) {
    fs::create_directories(folder / name);
    if (!text.empty()) WriteFile(folder / name / ".vornix-scratch", text);
    WriteFile(folder / name / "OUT.TVR", "half");
  };
  make(".vornix-left01", marker);           // a killed run's
  make(".vornix-left02", marker);
  make(".vornix-nomark", "");               // no marker
  make(".vornix-other1", "my notes\n");     // a marker of other text
  make(".vornix-toolong1", marker);         // not the scratch name
  make("vornix-left03", marker);
  WriteFile(folder / ".vornix-afile1", marker);
  make("elsewhere", marker);
  fs::create_directory_symlink(folder / "elsewhere", folder / ".vornix-link01");

  EXPECT_EQ(app::RemoveLeftoverScratch(folder), 2);
  std::set<std::string> left;
  for (const auto& entry : fs::directory_iterator(folder)) left.insert(entry.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{in_use.Path().filename().string(), ".vornix-nomark", ".vornix-other1", ".vornix-toolong1",
                                         "vornix-left03", ".vornix-afile1", "elsewhere", ".vornix-link01"}));
  EXPECT_TRUE(fs::exists(folder / "elsewhere" / "OUT.TVR"));

  // Once its run lets it go, a scratch drive is gone with everything in it.
  const fs::path used = in_use.Path();
  in_use.Remove();
  EXPECT_FALSE(fs::exists(used));
  fs::remove_all(root);
}

}  // namespace
