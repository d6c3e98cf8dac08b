// The drive as an object: what two drives share (nothing), and a use without one.
#include "platform/drive.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/dos_paths.h"
#include "platform/own_files.h"
#include "platform/short_names.h"
#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> ShortNamesOf(const fs::path& folder) {
  std::map<std::string, std::string> names;
  for (const DosEntry& entry : DosEntries(folder.string())) names[entry.host_name] = entry.short_name;
  return names;
}

// Aliases are numbered as a drive first sees the names, and a drive keeps the ones it
// gave: a second drive on the same folder numbers them afresh. A name of a translation's
// own on one drive is unknown to the other, which resolves it on its own root.
TEST_F(ScratchDrivesTest, TwoDrivesShareNoAliasesAndNoOwnFiles) {
  Put("B/VeryLongDrawing1.tvr", "1");
  EXPECT_EQ(ShortNamesOf(root_ / "B")["VeryLongDrawing1.tvr"], "VERYLO~1.TVR");
  Put("B/VeryLongDrawing0.tvr", "0");
  const std::map<std::string, std::string> kept = {{"VeryLongDrawing0.tvr", "VERYLO~2.TVR"},
                                                   {"VeryLongDrawing1.tvr", "VERYLO~1.TVR"}};
  EXPECT_EQ(ShortNamesOf(root_ / "B"), kept);
  OwnFileTable own_files;
  ASSERT_TRUE(own_files.Claim("B:DOOR.BLK"));

  const fs::path other_root = MakeRoot();
  fs::create_directory(other_root / "B");
  {
    Drive other(other_root.string());
    const CurrentDrive current(other);
    const std::map<std::string, std::string> fresh = {{"VeryLongDrawing0.tvr", "VERYLO~1.TVR"},
                                                      {"VeryLongDrawing1.tvr", "VERYLO~2.TVR"}};
    EXPECT_EQ(ShortNamesOf(root_ / "B"), fresh);
    EXPECT_EQ(other.OwnFiles(), nullptr);
    EXPECT_EQ(HostPath("B:DOOR.BLK"), (other_root / "B" / "DOOR.BLK").string());
  }
  fs::remove_all(other_root);
  EXPECT_EQ(ShortNamesOf(root_ / "B"), kept);
  EXPECT_EQ(HostPath("B:DOOR.BLK"), (root_ / "B" / "DOOR.BLK").string());
  EXPECT_EQ(&TheDrive(), &drive_);
}

// The drive layer used without a drive, or the own files asked for outside a
// translation, is a fault of the program: it stops at once, naming what is missing.
TEST(DriveDeathTest, UseWithoutADriveStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(CurrentDrive::AnyCurrent());
  EXPECT_DEATH(TheDrive(), "no drive is current");
  EXPECT_DEATH(HostPath("A:PART.TVR"), "no drive is current");
  Drive drive("");
  const CurrentDrive current(drive);
  EXPECT_DEATH(OwnFiles(), "no translation's own files");
}

}  // namespace
}  // namespace platform
