// Text files written through a buffer.
#include "platform/text_writer.h"

#include <string>

#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Writes text through TextWriter and compares the bytes on the drive: lines end in CR LF, text
// longer than the buffer arrives whole, and Create empties an existing file. Output is gathered
// first, so a full device shows only when the buffer spills or at Close, which leaves the writer
// closed even when it fails.
TEST_F(ScratchDrivesTest, TextWriterWritesCrLfLines) {
  const std::string long_text(kTextBufferSize + 10, 'z');
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    writer.WriteLine("  0");
    writer.Put('C');
    writer.NewLine();
    writer.Write(long_text);
    writer.Close();
    EXPECT_FALSE(writer.IsOpen());
  }
  EXPECT_EQ(Contents("B/OUT.TXT"), "  0\r\nC\r\n" + long_text);

  // Creating again empties the file.
  TextWriter writer;
  ASSERT_TRUE(writer.Create("b:out.txt"));
  writer.Write("new");
  writer.Close();
  EXPECT_EQ(Contents("B/OUT.TXT"), "new");
}

TEST_F(ScratchDrivesTest, ClosedTextWriterReports) {
  TextWriter writer;
  EXPECT_FALSE(writer.Create("D:OUT.TXT"));
  EXPECT_EQ(RunTimeErrorCode([&] { writer.Put('x'); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { writer.Write("x"); }), kFileNotOpen);
}

TEST_F(ScratchDrivesTest, FailedWritesAreRunTimeErrors) {
  FailingFileSystem full("/dev/full");  // every write fails with "no space"
  const ScopedFileSystem seam(full);
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    writer.Write("buffered");
    EXPECT_EQ(RunTimeErrorCode([&] { writer.Close(); }), kDiskWriteError);
    EXPECT_FALSE(writer.IsOpen());
  }
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    // One character more than the buffer holds, so the failure must come from Write itself, before
    // Close.
    const std::string spilling(kTextBufferSize + 1, 'z');
    EXPECT_EQ(RunTimeErrorCode([&] { writer.Write(spilling); }), kDiskWriteError);
  }
  {
    TextWriter writer;  // its destructor must swallow the failure
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    // Still buffered when the scope ends, so the destructor makes the failing write; an exception
    // leaving it would end the program.
    writer.Write("lost");
  }
}

}  // namespace
}  // namespace platform
