// The system-call seam: opens, creates, erases and searches on the host, and a test's
// file system in its place.
#include "platform/file_system.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/text_writer.h"
#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A drive that is not ready fails through ordinary return values: -1 where a descriptor is
// expected, false from Erase and an empty list from Find, so callers need no separate check for
// the drive.
TEST_F(ScratchDrivesTest, DriveThatIsNotReadyFailsEveryOperation) {
  FileSystem& files = Files();
  for (const char* drive : {"D:", "G:"}) {
    SCOPED_TRACE(drive);
    const std::string name = std::string(drive) + "IO_TEST.DEF";
    EXPECT_EQ(files.Create(name), -1);
    EXPECT_EQ(files.OpenRead(name), -1);
    EXPECT_EQ(files.OpenReadWrite(name), -1);
    EXPECT_FALSE(files.Erase(name));
    EXPECT_TRUE(files.Find(std::string(drive) + "*.*").empty());
  }
}

TEST_F(ScratchDrivesTest, OpenEraseAndCreateIgnoreCase) {
  Put("B/Part.Tvr", "old text");
  FileSystem& files = Files();
  const int fd = files.OpenRead("B:PART.TVR");
  ASSERT_GE(fd, 0);
  CloseDescriptor(fd);

  const int created = files.Create("b:part.tvr");  // empties the existing file
  ASSERT_GE(created, 0);
  CloseDescriptor(created);
  // Create resolved "b:part.tvr" to the existing Part.Tvr, which keeps its spelling. On a
  // case-sensitive host a second file could have appeared beside it, so the exact one-name list
  // from Find matters as much as the empty contents.
  EXPECT_EQ(Contents("B/Part.Tvr"), "");
  EXPECT_EQ(files.Find("B:*.*"), std::vector<std::string>{"Part.Tvr"});

  EXPECT_TRUE(files.Erase("B:PART.tvr"));
  EXPECT_FALSE(fs::exists(root_ / "B" / "Part.Tvr"));
  EXPECT_FALSE(files.Erase("B:PART.TVR"));
}

TEST_F(ScratchDrivesTest, OnlyRegularFilesOpen) {
  fs::create_directory(root_ / "B" / "DIR.TVR");
  ASSERT_EQ(::mkfifo((root_ / "B" / "PIPE.TVR").c_str(), 0666), 0);
  FileSystem& files = Files();
  // A FIFO without a writer would block an ordinary open; these must return at once.
  for (const char* name : {"B:DIR.TVR", "B:PIPE.TVR", "B:MISSING.TVR"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.OpenRead(name), -1);
    EXPECT_EQ(files.OpenReadWrite(name), -1);
    EXPECT_FALSE(files.Erase(name));
  }
  // MISSING.TVR is absent here because Create may make a missing file; "B:" takes its place as a
  // drive without a file name.
  for (const char* name : {"B:DIR.TVR", "B:PIPE.TVR", "B:"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.Create(name), -1);
  }
  EXPECT_TRUE(fs::is_directory(root_ / "B" / "DIR.TVR"));
  EXPECT_TRUE(fs::is_fifo(root_ / "B" / "PIPE.TVR"));
}

// The probe's operations: an entry that was there is neither followed, changed nor
// removed, whatever its kind.
TEST_F(ScratchDrivesTest, CreateNewLeavesEveryExistingEntryAlone) {
  // Target of the dangling link, kept outside B. If it ever exists, a call has created a file
  // through the link.
  const fs::path outside = root_ / "TARGET.OUT";
  struct Case {
    const char* name;
    std::function<void()> make;  // makes an entry named like the probe (or nothing)
    bool exists;
    // Differs from exists for links and folders: even a link to a regular file counts as present,
    // yet must not be opened in place.
    bool opens_in_place;
    const char* kept_file;  // a file whose contents must stay "keep"
  };
  const Case cases[] = {
      {"nothing", [] {}, false, false, nullptr},
      {"file", [&] { Put("B/IO_TEST.DEF", "keep"); }, true, true, "B/IO_TEST.DEF"},
      {"file in other case", [&] { Put("B/io_test.def", "keep"); }, true, true, "B/io_test.def"},
      {"dangling link", [&] { fs::create_symlink(outside, root_ / "B" / "IO_TEST.DEF"); }, true, false, nullptr},
      {"link to a file",
       [&] {
         Put("B/REAL.DEF", "keep");
         fs::create_symlink("REAL.DEF", root_ / "B" / "IO_TEST.DEF");
       },
       true, false, "B/REAL.DEF"},
      {"folder", [&] { fs::create_directory(root_ / "B" / "IO_TEST.DEF"); }, true, false, nullptr},
  };
  FileSystem& files = Files();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // B is rebuilt for each case, so an entry left by the previous one cannot decide the result.
    fs::remove_all(root_ / "B");
    fs::create_directory(root_ / "B");
    c.make();
    // Counted after make, so the setup's own entries are included: 0 for "nothing", 2 for "link to
    // a file". The same count at the end shows that nothing was added or removed.
    const auto before = std::distance(fs::directory_iterator(root_ / "B"), fs::directory_iterator());
    EXPECT_EQ(files.Exists("B:IO_TEST.DEF"), c.exists);
    const int created = files.CreateNew("B:IO_TEST.DEF");
    EXPECT_EQ(created >= 0, !c.exists);
    if (created >= 0) {
      CloseDescriptor(created);
      // Erasing the new file restores the count and leaves the name free, so the "nothing" case
      // also shows that OpenWriteInPlace does not create a missing file.
      EXPECT_TRUE(files.Erase("B:IO_TEST.DEF"));
    }
    const int in_place = files.OpenWriteInPlace("B:IO_TEST.DEF");
    EXPECT_EQ(in_place >= 0, c.opens_in_place);
    if (in_place >= 0) CloseDescriptor(in_place);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "B"), fs::directory_iterator()), before);
    // Checked after the in-place open and close, which must not truncate the file as Create does.
    if (c.kept_file != nullptr) {
      EXPECT_EQ(Contents(c.kept_file), "keep");
    }
  }
  EXPECT_FALSE(files.Exists("D:IO_TEST.DEF"));
  EXPECT_EQ(files.CreateNew("D:IO_TEST.DEF"), -1);
}

TEST_F(ScratchDrivesTest, FindListsNormalFilesSortedIgnoringCase) {
  Put("B/PART.TVR", "x");
  Put("B/part2.tvr", "x");
  Put("B/Other.tvr", "x");
  Put("B/.HIDDEN.TVR", "x");
  Put("B/PART.DXF", "x");
  Put("B/PART.TVR.BAK", "x");
  fs::create_directory(root_ / "B" / "DIR.TVR");
  ASSERT_EQ(::mkfifo((root_ / "B" / "PIPE.TVR").c_str(), 0666), 0);
  fs::create_symlink("PART.TVR", root_ / "B" / "LINK.TVR");
  fs::create_symlink("MISSING", root_ / "B" / "DANGLING.TVR");
  fs::create_directory(root_ / "B" / "Sub");
  Put("B/Sub/INNER.TVR", "x");
  Put("TOP.TVR", "x");

  FileSystem& files = Files();
  // LINK.TVR is listed because it leads to a regular file. The dangling link, folder, FIFO and dot
  // file are left out, and PART.TVR.BAK does not end in the wanted extension.
  EXPECT_EQ(files.Find("B:*.TVR"), (std::vector<std::string>{"LINK.TVR", "Other.tvr", "PART.TVR", "part2.tvr"}));
  // The ? may also match no character, so PART?.* finds PART.TVR as well as part2.tvr.
  // PART.TVR.BAK stays out although the extension is a wildcard.
  EXPECT_EQ(files.Find("b:PART?.*"), (std::vector<std::string>{"PART.DXF", "PART.TVR", "part2.tvr"}));
  // The folder is matched without regard to case, and the result is the bare name without its
  // path. A pattern without drive or folder, as in the next check, searches the root itself.
  EXPECT_EQ(files.Find("B:SUB\\*.*"), std::vector<std::string>{"INNER.TVR"});
  EXPECT_EQ(files.Find("*.TVR"), std::vector<std::string>{"TOP.TVR"});
  EXPECT_TRUE(files.Find("A:*.*").empty());
  EXPECT_TRUE(files.Find("B:NOSUCH\\*.*").empty());
}

TEST_F(ScratchDrivesTest, SameFile) {
  Put("B/PART.TVR", "x");
  Put("B/OTHER.TVR", "x");
  // A hard link gives one file two unrelated names, so comparing resolved paths would not be
  // enough for SameFile.
  fs::create_hard_link(root_ / "B" / "PART.TVR", root_ / "A" / "COPY.TVR");
  FileSystem& files = Files();
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "b:part.tvr"));
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "B\\PART.TVR"));
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "A:COPY.TVR"));
  EXPECT_FALSE(files.SameFile("B:PART.TVR", "B:OTHER.TVR"));
  // Equal names are not sufficient: both must lead to an existing file, so a missing one is not
  // even the same as itself.
  EXPECT_FALSE(files.SameFile("B:MISSING.TVR", "B:MISSING.TVR"));
  EXPECT_FALSE(files.SameFile("D:PART.TVR", "B:PART.TVR"));
}

// A test's file system takes every call of the drive for as long as it is in place, a
// drive made with one from the start too; the host's takes them again after it.
TEST_F(ScratchDrivesTest, ScopedFileSystemRoutesEveryCall) {
  struct RefusingCreate : FileSystem {
    int Create(std::string_view) override { return -1; }
  } refusing;
  // Made before the seam and used under three arrangements, so the writer must look up the current
  // file system at each Create rather than keep one from its construction.
  TextWriter writer;
  {
    const ScopedFileSystem seam(refusing);
    EXPECT_EQ(&Files(), &refusing);
    EXPECT_FALSE(writer.Create("B:OUT.TXT"));
  }
  EXPECT_EQ(&Files(), &drive_.Files());
  EXPECT_NE(&Files(), &refusing);
  EXPECT_TRUE(writer.Create("B:OUT.TXT"));
  writer.Close();
  // Here the file system comes with the drive, without a ScopedFileSystem. The same name was
  // created successfully just before, so the refusal can only come from the replaced Create.
  Drive refusing_drive(root_.string(), &refusing);
  const CurrentDrive current(refusing_drive);
  EXPECT_FALSE(writer.Create("B:OUT.TXT"));
}

}  // namespace
}  // namespace platform
