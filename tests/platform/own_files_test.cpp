// The own files of a translation: placed by their names, erased by pattern and at the end.
#include "platform/own_files.h"

#include <filesystem>
#include <string>

#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// The translation's own files are placed under exactly their names: a name is taken only
// when no entry of exactly that name is there (a user's file or folder keeps it), a file
// made goes where the name was placed without a look at the folder, and the erase at
// the end takes the files made and nothing else, a user's file that differs in letter
// case included.
TEST_F(ScratchDrivesTest, OwnFilesAreMadeAndErasedUnderTheirExactNames) {
  OwnFileTable table;
  ASSERT_EQ(&OwnFiles(), &table);  // the one that names resolve through
  Put("B/USER.BLK", "mine");
  Put("B/door.blk", "mine too");
  fs::create_directory(root_ / "B" / "SUB.BLK");
  EXPECT_FALSE(table.Claim("B:USER.BLK"));
  EXPECT_FALSE(table.Claim("B:SUB.BLK"));
  EXPECT_FALSE(table.Claim("D:DOOR.BLK") && table.Place("D:DOOR.BLK") != nullptr) << "drive D is not ready";
  ASSERT_TRUE(table.Claim("B:DOOR.BLK"));
  ASSERT_TRUE(table.Claim("B:KEPT.BLK"));  // claimed, never made
  ASSERT_NE(table.Place("b:door.blk"), nullptr);
  EXPECT_EQ(*table.Place("b:door.blk"), (root_ / "B" / "DOOR.BLK").string());
  EXPECT_EQ(table.Place("B:USER.BLK"), nullptr);
  // Made at the table's place, beside the user's file of the other case.
  const int fd = Files().Create("B:DOOR.BLK");
  ASSERT_GE(fd, 0);
  CloseDescriptor(fd);
  EXPECT_TRUE(fs::exists(root_ / "B" / "DOOR.BLK"));
  EXPECT_EQ(Contents("B/door.blk"), "mine too");
  table.Register("B:DOOR.BLK");
  Put("B/KEPT.BLK", "a file that appeared later");
  table.EraseMatching("B:*.BLK");
  EXPECT_FALSE(fs::exists(root_ / "B" / "DOOR.BLK"));
  EXPECT_EQ(Contents("B/door.blk"), "mine too");
  EXPECT_EQ(Contents("B/USER.BLK"), "mine");
  EXPECT_EQ(Contents("B/KEPT.BLK"), "a file that appeared later");
  EXPECT_TRUE(fs::is_directory(root_ / "B" / "SUB.BLK"));
  EXPECT_TRUE(table.Empty());
}

// A table is the drive's for its lifetime: the one before it is the drive's again at its
// end, and the files it made and did not erase go with it, the names it only claimed
// and the user's files staying.
TEST_F(ScratchDrivesTest, OwnFilesGoWithTheirTable) {
  EXPECT_EQ(drive_.OwnFiles(), nullptr);
  OwnFileTable outer;
  {
    OwnFileTable inner;
    EXPECT_EQ(drive_.OwnFiles(), &inner);
    ASSERT_TRUE(inner.Claim("B:LEFT.BLK"));
    const int fd = Files().Create("B:LEFT.BLK");
    ASSERT_GE(fd, 0);
    CloseDescriptor(fd);
    inner.Register("B:LEFT.BLK");
    ASSERT_TRUE(inner.Claim("B:CLAIMED.BLK"));
    Put("B/CLAIMED.BLK", "made by someone else meanwhile");
    Put("B/USER.BLK", "mine");
  }
  EXPECT_EQ(drive_.OwnFiles(), &outer);
  EXPECT_FALSE(fs::exists(root_ / "B" / "LEFT.BLK"));
  EXPECT_EQ(Contents("B/CLAIMED.BLK"), "made by someone else meanwhile");
  EXPECT_EQ(Contents("B/USER.BLK"), "mine");
}

}  // namespace
}  // namespace platform
