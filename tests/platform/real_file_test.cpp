// Typed files of reals.
#include "platform/real_file.h"

#include <filesystem>

#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST_F(ScratchDrivesTest, RealFileRecords) {
  RealFile reals;
  ASSERT_TRUE(reals.Create("B:R.ARR"));
  reals.Write(1.5);
  reals.Write(2.5);
  reals.Write(3.5);
  EXPECT_EQ(reals.Size(), 3);  // still gathered, not yet written
  EXPECT_TRUE(reals.AtEnd());
  reals.Seek(1);
  EXPECT_FALSE(reals.AtEnd());
  EXPECT_EQ(reals.Read(), 2.5);
  reals.Seek(0);
  EXPECT_EQ(reals.Read(), 1.5);  // the read block now holds all three records
  reals.Write(-7.25);            // replaces record 1 under that block
  reals.Seek(1);
  EXPECT_EQ(reals.Read(), -7.25);
  EXPECT_EQ(reals.Read(), 3.5);
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Read(); }), kDiskReadError);
  reals.Seek(5);
  reals.Write(9.0);  // past the end: the gap reads as zeros
  EXPECT_EQ(reals.Size(), 6);
  reals.Close();
  EXPECT_EQ(fs::file_size(root_ / "B" / "R.ARR"), 6 * sizeof(double));

  ASSERT_TRUE(reals.Open("b:r.arr"));
  EXPECT_EQ(reals.Size(), 6);
  const double expected[] = {1.5, -7.25, 3.5, 0.0, 0.0, 9.0};
  for (const double value : expected) EXPECT_EQ(reals.Read(), value);
  EXPECT_TRUE(reals.AtEnd());
  reals.Close();

  ASSERT_TRUE(reals.Create("B:R.ARR"));  // creating again empties it
  EXPECT_EQ(reals.Size(), 0);
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Read(); }), kDiskReadError);
}

TEST_F(ScratchDrivesTest, RealFileStreamsAcrossBlocks) {
  constexpr int kCount = 20000;  // more than two blocks each way
  RealFile reals;
  ASSERT_TRUE(reals.Create("B:R.ARR"));
  for (int i = 0; i < kCount; ++i) reals.Write(i * 0.5);
  EXPECT_EQ(reals.Size(), kCount);
  reals.Seek(0);
  int mismatches = 0;
  for (int i = 0; i < kCount; ++i) mismatches += reals.Read() != i * 0.5;
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(reals.AtEnd());
}

TEST_F(ScratchDrivesTest, ClosedOrMissingRealFilesReport) {
  RealFile reals;
  EXPECT_FALSE(reals.Open("B:MISSING.ARR"));
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Write(1.0); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Read(); }), kFileNotOpen);
}

TEST_F(ScratchDrivesTest, RealFileOpensForBothWaysThroughTheSeam) {
  FailingFileSystem full("/dev/full");
  const ScopedFileSystem seam(full);
  RealFile reals;
  EXPECT_FALSE(reals.Create("B:R.ARR"));
}

}  // namespace
}  // namespace platform
