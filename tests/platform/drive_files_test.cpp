// Drive letters, DOS names and wildcards, and the buffered text and real files.
#include "platform/drive_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/run_time_error.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// A scratch drive root holding drives A, B and c (lower case only); D to F are missing. The
// current directory is the root itself, so a name without a drive lands there.
class DriveFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the six X characters in place, so the template has to be a writable array
    // and not a pointer to a literal.
    char scratch[] = "/tmp/drive_files_XXXXXX";
    ASSERT_NE(::mkdtemp(scratch), nullptr);
    root_ = scratch;
    // Remembered before the directory changes below, so that TearDown can leave the scratch tree
    // before it deletes it.
    old_cwd_ = fs::current_path();
    fs::create_directory(root_ / "A");
    fs::create_directory(root_ / "B");
    fs::create_directory(root_ / "c");
    SetDriveRoot(root_.string());
    // Makes names without a drive resolve below the scratch root. HostPath gives those back as
    // relative paths, such as "PART.TVR", which only mean the right file while this directory is
    // current.
    fs::current_path(root_);
  }
  void TearDown() override {
    SetFileSystem(nullptr);
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
  }
  // Creates or empties a file below the scratch root and fills it. The stream is a temporary, so
  // it is closed and its bytes are on disk when the call returns. Binary mode keeps CR, LF and
  // character 26 as given. The folder must exist already, since a failed open goes unreported.
  void Put(const fs::path& relative, std::string_view bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  // Reads a whole file byte for byte. A file that can't be opened also gives an empty string, so a
  // comparison with "" doesn't prove by itself that the file exists.
  std::string Contents(const fs::path& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Everything a reader yields up to its end mark.
  static std::string ReadAll(TextReader& reader) {
    std::string text;
    // Get hands the end of the input back as an ordinary character value, so the loop compares
    // characters and needs no separate test for the end.
    for (unsigned char c = reader.Get(); c != kEndOfFileMark; c = reader.Get()) text += static_cast<char>(c);
    return text;
  }
  fs::path root_;
  fs::path old_cwd_;
};

// Runs the action and turns a RunTimeError into its code, so that a test can compare it in one
// expression. An action that throws nothing gives 0; an exception of another type passes through
// and fails the test.
template <typename Action>
int RunTimeErrorCode(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.code;
  }
  return 0;
}

TEST_F(DriveFilesTest, HostPathMapsDrivesAndMatchesCase) {
  fs::create_directory(root_ / "B" / "SUB");
  Put("B/SUB/Part.Tvr", "x");
  // Two names that differ only in case need a host file system that tells them apart. They set up
  // the "B:ab" and "B:Ab" rows: the first finds its exact name, while the second matches both and
  // gets "AB", because 'A' (0x41) sorts before 'a' (0x61).
  Put("B/ab", "x");
  Put("B/AB", "x");
  const std::string r = root_.string();
  struct Case {
    const char* dos_name;
    std::optional<std::string> host_path;
  };
  // Each part of a name is matched against the disk by itself. For "b:sub\part.TVR" the drive
  // gives B, "sub" finds SUB and "part.TVR" finds Part.Tvr. A last part that matches nothing stays
  // as typed, which is what lets a new file be created. A name without a drive gives a relative
  // path, and a colon anywhere but after a single drive letter gives no path at all.
  const Case cases[] = {
      {"B:NEW.TVR", r + "/B/NEW.TVR"},
      {"b:new.tvr", r + "/B/new.tvr"},  // a new file keeps the case it was typed in
      {"b:sub\\part.TVR", r + "/B/SUB/Part.Tvr"},
      {"B:/SUB//PART.TVR", r + "/B/SUB/Part.Tvr"},
      {"B:\\SUB\\PART.TVR", r + "/B/SUB/Part.Tvr"},
      {"B:ab", r + "/B/ab"},  // an exact name wins over a case match
      {"B:Ab", r + "/B/AB"},  // of several case matches, the first in byte order
      {"B:", r + "/B"},
      {"B:\\", r + "/B"},
      {"C:X", r + "/c/X"},  // only the lower-case directory exists
      {"c:X", r + "/c/X"},
      {"D:X", std::nullopt},  // no directory: not ready
      {"G:X", std::nullopt},
      {"1:X", std::nullopt},
      {"PART.TVR", "PART.TVR"},
      {"b\\sub\\part.tvr", "B/SUB/Part.Tvr"},
      {"\\PART.TVR", "PART.TVR"},
      {"..\\PART", std::nullopt},  // above the current directory
      {"", "."},
      {"B:A:X", std::nullopt},
      {"PART:X", std::nullopt},
      {":X", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(HostPath(c.dos_name), c.host_path);
  }
}

TEST_F(DriveFilesTest, DriveThatIsNotReadyFailsEveryOperation) {
  FileSystem& files = Files();
  // D is a drive letter without a directory here, and G has none either. Both must fail in the
  // ordinary way, with -1, false or an empty list, and without an exception.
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

TEST_F(DriveFilesTest, OpenEraseAndCreateIgnoreCase) {
  Put("B/Part.Tvr", "old text");
  FileSystem& files = Files();
  const int fd = files.OpenRead("B:PART.TVR");
  ASSERT_GE(fd, 0);
  // A descriptor from the file system belongs to the caller, who must close it. TextReader and the
  // other classes are not involved here.
  CloseDescriptor(fd);

  const int created = files.Create("b:part.tvr");  // empties the existing file
  ASSERT_GE(created, 0);
  CloseDescriptor(created);
  EXPECT_EQ(Contents("B/Part.Tvr"), "");
  // The listing shows one entry under its old spelling: Create reused the existing file and did
  // not add a second one named "part.tvr".
  EXPECT_EQ(files.Find("B:*.*"), std::vector<std::string>{"Part.Tvr"});

  EXPECT_TRUE(files.Erase("B:PART.tvr"));
  EXPECT_FALSE(fs::exists(root_ / "B" / "Part.Tvr"));
  // The name is gone after the first Erase, so the second must report failure instead of passing
  // silently.
  EXPECT_FALSE(files.Erase("B:PART.TVR"));
}

TEST_F(DriveFilesTest, OnlyRegularFilesOpen) {
  fs::create_directory(root_ / "B" / "DIR.TVR");
  // The FIFO gets no writer and no reader in this test, so any open that waits for the other end
  // would hang the whole run.
  ASSERT_EQ(::mkfifo((root_ / "B" / "PIPE.TVR").c_str(), 0666), 0);
  FileSystem& files = Files();
  // A FIFO without a writer would block an ordinary open; these must return at once.
  for (const char* name : {"B:DIR.TVR", "B:PIPE.TVR", "B:MISSING.TVR"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.OpenRead(name), -1);
    EXPECT_EQ(files.OpenReadWrite(name), -1);
    EXPECT_FALSE(files.Erase(name));
  }
  // MISSING.TVR is left out of this list because Create would rightly make it. "B:" names the
  // drive's own folder, which can't be created as a file.
  for (const char* name : {"B:DIR.TVR", "B:PIPE.TVR", "B:"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(files.Create(name), -1);
  }
  // The refused calls must also leave the entries as they were: neither Erase nor Create may have
  // removed or replaced them.
  EXPECT_TRUE(fs::is_directory(root_ / "B" / "DIR.TVR"));
  EXPECT_TRUE(fs::is_fifo(root_ / "B" / "PIPE.TVR"));
}

// ".." is resolved inside the name, so no name reaches above the drive's directory (or
// the current directory for a name without a drive).
TEST_F(DriveFilesTest, DotDotStaysInsideTheDrive) {
  fs::create_directories(root_ / "B" / "SUB" / "DEEP");
  Put("B/PART.TVR", "x");
  // This file really exists one level above drive B. When "B:..\OUT.TVR" fails to open further
  // down, the reason is therefore the refused path and not an absent file.
  Put("OUT.TVR", "outside drive B");
  // A folder beside the drive root, which a name without a drive must not reach either.
  const fs::path beside = root_.parent_path() / (root_.filename().string() + "_beside");
  fs::create_directory(beside);
  const std::string r = root_.string();
  struct Case {
    const char* dos_name;
    std::optional<std::string> host_path;
  };
  // The depth below the starting folder decides. "B:SUB\DEEP\..\..\PART.TVR" goes 1, 2, 1, 0 and
  // lands in B, while "B:SUB\..\..\OUT.TVR" goes 1, 0 and then below 0, which gives no path. Names
  // without a drive follow the same rule from the current directory.
  const Case cases[] = {
      {"B:SUB\\..\\PART.TVR", r + "/B/PART.TVR"},
      {"B:SUB\\DEEP\\..\\..\\PART.TVR", r + "/B/PART.TVR"},
      {"B:.\\SUB\\.\\..\\PART.TVR", r + "/B/PART.TVR"},
      {"B:SUB\\..", r + "/B"},
      {"B:..\\OUT.TVR", std::nullopt},
      {"B:\\..\\OUT.TVR", std::nullopt},
      {"B:SUB\\..\\..\\OUT.TVR", std::nullopt},
      {"C:..\\..\\X", std::nullopt},
      {"B:..", std::nullopt},
      {"SUB\\..\\OUT.TVR", "OUT.TVR"},
      {"B\\..\\..\\X", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(HostPath(c.dos_name), c.host_path);
  }
  FileSystem& files = Files();
  EXPECT_EQ(files.OpenRead("B:..\\OUT.TVR"), -1);
  EXPECT_EQ(files.Create("B:..\\NEW.DXF"), -1);
  // With "..\" honoured, this name would reach the neighbouring folder, which exists and is
  // writable. The check that it stays empty shows that nothing was created there.
  EXPECT_EQ(files.Create("..\\" + beside.filename().string() + "\\NEW.DXF"), -1);
  EXPECT_FALSE(fs::exists(root_ / "NEW.DXF"));
  EXPECT_TRUE(fs::is_empty(beside));
  fs::remove_all(beside);
  EXPECT_TRUE(files.Find("B:..\\*.*").empty());
}

// A folder and a file that match one name ignoring case: the file is meant wherever a
// file is opened, created or erased; a folder where the name goes on below it.
TEST_F(DriveFilesTest, FileWinsOverFolderOfTheSameName) {
  // Sets up two pairs that differ only in case, with the folder in upper case for PART.TVR and in
  // lower case for sub. The order of the names therefore can't be what decides between file and
  // folder.
  fs::create_directory(root_ / "B" / "PART.TVR");
  Put("B/part.tvr", "the drawing");
  fs::create_directory(root_ / "B" / "sub");
  Put("B/SUB", "a file named like the folder");
  Put("B/sub/IN.TVR", "inner");
  const std::string r = root_.string();
  struct Case {
    const char* dos_name;
    NameKind kind;
    std::string host_path;
  };
  // The kind asked for outranks an exact spelling: "B:PART.TVR" is the folder's exact name, yet as
  // a file it gives part.tvr. In "B:SUB\IN.TVR" the first part has more name after it, so it must
  // be the folder sub although a file is called exactly SUB.
  const Case cases[] = {
      {"B:PART.TVR", NameKind::kFile, r + "/B/part.tvr"},  // the exact name is the folder
      {"B:Part.Tvr", NameKind::kFile, r + "/B/part.tvr"},
      {"B:PART.TVR", NameKind::kDirectory, r + "/B/PART.TVR"},
      {"B:SUB\\IN.TVR", NameKind::kFile, r + "/B/sub/IN.TVR"},
      {"B:SUB", NameKind::kFile, r + "/B/SUB"},
      {"B:sub", NameKind::kFile, r + "/B/SUB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    EXPECT_EQ(HostPath(c.dos_name, c.kind), c.host_path);
  }
  TextReader reader;
  // The same choice has to hold through the calls built on HostPath: reading, listing, creating
  // and erasing all use the ambiguous names from here on.
  ASSERT_TRUE(reader.Open("B:PART.TVR"));
  EXPECT_EQ(reader.ReadLine(), "the drawing");
  EXPECT_EQ(Files().Find("B:SUB\\*.*"), std::vector<std::string>{"IN.TVR"});
  TextWriter writer;
  ASSERT_TRUE(writer.Create("B:PART.TVR"));
  writer.Close();
  EXPECT_EQ(Contents("B/part.tvr"), "");
  EXPECT_TRUE(Files().Erase("B:PART.TVR"));
  // Erase took the file and left the folder, whose name was the exact match.
  EXPECT_TRUE(fs::is_directory(root_ / "B" / "PART.TVR"));
}

// The probe's operations: an entry that was there is neither followed, changed nor
// removed, whatever its kind.
TEST_F(DriveFilesTest, CreateNewLeavesEveryExistingEntryAlone) {
  // Target of the dangling link. It doesn't exist at first, so if a call followed the link and
  // created its target, the file would appear here and the check in the loop would catch it.
  const fs::path outside = root_ / "TARGET.OUT";
  struct Case {
    const char* name;
    std::function<void()> make;  // makes an entry named like the probe (or nothing)
    bool exists;
    bool opens_in_place;
    const char* kept_file;  // a file whose contents must stay "keep"
  };
  // The two flags differ where an entry exists but must not be opened for writing: links and
  // folders. A dangling link counts as existing because the entry itself is looked at, not what it
  // points to. A name in another case counts as the same entry.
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
    // Every case starts from an empty drive B, so that no entry of the case before can affect the
    // result or the count.
    fs::remove_all(root_ / "B");
    fs::create_directory(root_ / "B");
    c.make();
    // Number of entries before the calls, for example 2 for the link and its target. The loop ends
    // by comparing against it, so a leftover new file or a lost entry shows up.
    const auto before = std::distance(fs::directory_iterator(root_ / "B"), fs::directory_iterator());
    EXPECT_EQ(files.Exists("B:IO_TEST.DEF"), c.exists);
    const int created = files.CreateNew("B:IO_TEST.DEF");
    EXPECT_EQ(created >= 0, !c.exists);
    if (created >= 0) {
      CloseDescriptor(created);
      // Removes the file just made. This returns the count to its starting value and leaves the
      // "nothing" case without an entry, so OpenWriteInPlace below must fail there and not create
      // one.
      EXPECT_TRUE(files.Erase("B:IO_TEST.DEF"));
    }
    const int in_place = files.OpenWriteInPlace("B:IO_TEST.DEF");
    EXPECT_EQ(in_place >= 0, c.opens_in_place);
    if (in_place >= 0) CloseDescriptor(in_place);
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_EQ(std::distance(fs::directory_iterator(root_ / "B"), fs::directory_iterator()), before);
    if (c.kept_file != nullptr) {
      EXPECT_EQ(Contents(c.kept_file), "keep");
    }
  }
  EXPECT_FALSE(files.Exists("D:IO_TEST.DEF"));
  EXPECT_EQ(files.CreateNew("D:IO_TEST.DEF"), -1);
}

// Names on the disk are UTF-8, names on the screen PC characters: both directions meet.
TEST_F(DriveFilesTest, NonAsciiNamesAreUtf8OnDiskAndPcCharactersInDos) {
  Put("B/\xc3\xa9t\xc3\xa9.tvr", "accented");  // été.tvr
  FileSystem& files = Files();
  // The two UTF-8 bytes of each accented letter become one PC character, 0x82, in the listed name.
  EXPECT_EQ(files.Find("B:*.TVR"), std::vector<std::string>{"\x82t\x82.tvr"});
  TextReader reader;
  // Only the plain letter T and the extension differ in case from the name on disk; the accented
  // letters are given in the same case.
  ASSERT_TRUE(reader.Open("B:\x82T\x82.TVR"));
  EXPECT_EQ(reader.ReadLine(), "accented");

  TextWriter writer;
  // The literal is split because B and C are hexadecimal digits and would otherwise be read as
  // part of the \x8e escape.
  ASSERT_TRUE(writer.Create("B:\x8e" "BC\x94.DXF"));  // ÄBCö.DXF typed on the PC
  writer.Close();
  // Checks the other direction: 0x8e and 0x94 must arrive on disk as the two-byte UTF-8 forms of
  // the same letters, with the typed case kept.
  EXPECT_TRUE(fs::is_regular_file(root_ / "B" / "\xc3\x84" "BC\xc3\xb6.DXF"));
  EXPECT_EQ(files.Find("B:*.DXF"), std::vector<std::string>{"\x8e" "BC\x94.DXF"});
  EXPECT_TRUE(files.Erase("b:\x8e" "bc\x94.dxf"));
}

// Long host names are found and opened by their DOS short alias.
TEST_F(DriveFilesTest, LongNamesOpenByTheirShortAlias) {
  // Both names shorten to VERYLO, so the number tells them apart: "...Name" sorts before
  // "...Other" and gets ~1, the other ~2.
  Put("B/VeryLongDrawingName.tvr", "long");
  Put("B/VeryLongDrawingOther.tvr", "other");
  Put("B/PART.TVR", "x");
  Put("B/\xe6\x97\xa5\xe6\x9c\xac.tvr", "no glyphs");  // two CJK characters
  Put("B/Caf\xe9.dxf", "not UTF-8");
  FileSystem& files = Files();
  // An alias is the first six usable characters in upper case, a tilde and a number, then the
  // extension. Each character without a PC form becomes an underscore, which gives "__~1.TVR" for
  // the two CJK characters. PART.TVR already fits and keeps its name. The underscore sorts last
  // here, after the capital letters.
  EXPECT_EQ(files.Find("B:*.TVR"), (std::vector<std::string>{"PART.TVR", "VERYLO~1.TVR", "VERYLO~2.TVR", "__~1.TVR"}));
  EXPECT_EQ(files.Find("B:VERY*.*"), (std::vector<std::string>{"VERYLO~1.TVR", "VERYLO~2.TVR"}));
  EXPECT_TRUE(files.Find("B:VeryLongD*.*").empty());  // wildcards see short names only
  const std::vector<FoundFile> listed = files.FindWithLongNames("B:*.*");
  // Stops the test on a wrong count, since the lines below index into the list.
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].name, "CAF_~1.DXF");
  // The long name is for display: a byte or character that has no PC form shows as a question
  // mark. It stays empty for a name that needed no alias, as with PART.TVR.
  EXPECT_EQ(listed[0].long_name, "Caf?.dxf");
  EXPECT_EQ(listed[1].name, "PART.TVR");
  EXPECT_EQ(listed[1].long_name, "");
  EXPECT_EQ(listed[2].long_name, "VeryLongDrawingName.tvr");
  EXPECT_EQ(listed[4].long_name, "??.tvr");
  struct Case {
    const char* dos_name;
    const char* text;
  };
  // Both the alias and the full long name lead to the same file, in either case of letters. The
  // byte that isn't UTF-8 can be reached through its alias, although its long name is shown with a
  // question mark.
  const Case cases[] = {
      {"B:VERYLO~1.TVR", "long"}, {"b:verylo~2.tvr", "other"},        {"B:__~1.TVR", "no glyphs"},
      {"B:CAF_~1.DXF", "not UTF-8"}, {"B:VeryLongDrawingName.tvr", "long"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dos_name);
    TextReader reader;
    ASSERT_TRUE(reader.Open(c.dos_name));
    EXPECT_EQ(reader.ReadLine(), c.text);
  }
  EXPECT_TRUE(files.SameFile("B:VERYLO~1.TVR", "B:VeryLongDrawingName.tvr"));
  // No third file shortens to VERYLO, so an alias with an unused number must not fall back to one
  // of the other two.
  EXPECT_EQ(files.OpenRead("B:VERYLO~3.TVR"), -1);
}

TEST(DriveFilesNames, MatchesPatternFollowsEightDotThreeRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  // Name and extension are matched separately, split at the last dot: PART.TVR.BAK has the
  // extension BAK. A question mark at the end of a part may match nothing, so PART?.TVR takes
  // PART.TVR and PART1.TVR but not PART12.TVR. In the middle it needs a character, so P?RT.TVR
  // refuses PRT.TVR. A pattern without a dot wants an empty extension, which PART and "PART." both
  // have.
  const Case cases[] = {
      {"PART.TVR", "*.TVR", true},       {"part.tvr", "*.TVR", true},
      {"PART.TVR.BAK", "*.TVR", false},  {"PART.TVR.BAK", "*.BAK", true},
      {"PART", "*", true},               {"PART.TVR", "*", false},
      {"PART.TVR", "*.*", true},         {"PART", "*.*", true},
      {"PART.TVR", "PART?.TVR", true},   {"PART1.TVR", "PART?.TVR", true},
      {"PART12.TVR", "PART?.TVR", false}, {"PAR.TVR", "PART?.TVR", false},
      {"PART.TV", "PART.T??", true},     {"PART.TVRX", "PART.T??", false},
      {"PXRT.TVR", "P?RT.TVR", true},    {"PRT.TVR", "P?RT.TVR", false},
      {"PARTS.TVR", "PA*", false},       {"PARTS", "PA*", true},
      {"TABLE.TMP", "*.TMP", true},      {"TABLE.TMP", "*.ARR", false},
      {"PART.", "*", true},              {"PART.TVR", "PART.TVR", true},
      {"PART.TVR", "PARTX.TVR", false},  {"PARTX.TVR", "PART.TVR", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches);
  }
}

TEST_F(DriveFilesTest, FindListsNormalFilesSortedIgnoringCase) {
  Put("B/PART.TVR", "x");
  Put("B/part2.tvr", "x");
  Put("B/Other.tvr", "x");
  Put("B/.HIDDEN.TVR", "x");
  Put("B/PART.DXF", "x");
  Put("B/PART.TVR.BAK", "x");
  // From here on come entries that match *.TVR by name, so only their kind can decide. The folder,
  // the FIFO and the dangling link must be left out, while the link to PART.TVR counts as the
  // regular file it leads to.
  fs::create_directory(root_ / "B" / "DIR.TVR");
  ASSERT_EQ(::mkfifo((root_ / "B" / "PIPE.TVR").c_str(), 0666), 0);
  fs::create_symlink("PART.TVR", root_ / "B" / "LINK.TVR");
  fs::create_symlink("MISSING", root_ / "B" / "DANGLING.TVR");
  fs::create_directory(root_ / "B" / "Sub");
  Put("B/Sub/INNER.TVR", "x");
  Put("TOP.TVR", "x");

  FileSystem& files = Files();
  // Case is ignored in the order, so Other.tvr stands between LINK and PART. PART.TVR comes before
  // part2.tvr because '.' sorts before '2'. The dot file doesn't appear although its extension
  // fits.
  EXPECT_EQ(files.Find("B:*.TVR"), (std::vector<std::string>{"LINK.TVR", "Other.tvr", "PART.TVR", "part2.tvr"}));
  // PART.TVR.BAK is missing because the part before its last dot, "PART.TVR", is longer than PART?
  // allows.
  EXPECT_EQ(files.Find("b:PART?.*"), (std::vector<std::string>{"PART.DXF", "PART.TVR", "part2.tvr"}));
  EXPECT_EQ(files.Find("B:SUB\\*.*"), std::vector<std::string>{"INNER.TVR"});
  // Without a drive the current directory is searched, and that level only: the files in B don't
  // appear.
  EXPECT_EQ(files.Find("*.TVR"), std::vector<std::string>{"TOP.TVR"});
  EXPECT_TRUE(files.Find("A:*.*").empty());
  EXPECT_TRUE(files.Find("B:NOSUCH\\*.*").empty());
}

TEST_F(DriveFilesTest, SameFile) {
  Put("B/PART.TVR", "x");
  Put("B/OTHER.TVR", "x");
  // Gives one file two names on two drives. Comparing paths would call them different, so this
  // shows that the identity of the file itself is compared.
  fs::create_hard_link(root_ / "B" / "PART.TVR", root_ / "A" / "COPY.TVR");
  FileSystem& files = Files();
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "b:part.tvr"));
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "B\\PART.TVR"));
  EXPECT_TRUE(files.SameFile("B:PART.TVR", "A:COPY.TVR"));
  EXPECT_FALSE(files.SameFile("B:PART.TVR", "B:OTHER.TVR"));
  // A file that doesn't exist is not the same as anything, not even under the same name. Callers
  // can't use the answer to compare two names that are yet to be created.
  EXPECT_FALSE(files.SameFile("B:MISSING.TVR", "B:MISSING.TVR"));
  EXPECT_FALSE(files.SameFile("D:PART.TVR", "B:PART.TVR"));
}

TEST(DriveFilesNames, SafeFileNameKeepsNamesOnTheirDrive) {
  struct Case {
    std::string_view from_data;
    std::string safe;
  };
  // Separators, colons and control characters become underscores, one for one, and so does a dot
  // at the start; other dots stay. "..\..\ETC" thus turns into "_._.._ETC". Bytes from the upper
  // half pass unchanged. An empty name becomes "_", so the result is never empty here. The row
  // with control characters gives its length, 7, because the view would otherwise stop at the NUL.
  const Case cases[] = {
      {"WHEEL", "WHEEL"},
      {"..\\..\\ETC", "_._.._ETC"},
      {"../x", "_._x"},
      {"C:BOLT", "C_BOLT"},
      {".HIDDEN", "_HIDDEN"},
      {"A.B", "A.B"},
      {std::string_view("T\tA\nB\x7f\0", 7), "T_A_B__"},
      {"\xe9t\xe9", "\xe9t\xe9"},
      {"", "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safe);
    EXPECT_EQ(SafeFileName(c.from_data), c.safe);
  }
}

TEST(DriveFilesNames, DeviceNamesAreTheOnesDosOpensAsDevices) {
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$", "COM1", "COM9", "LPT1", "LPT9"}) {
    EXPECT_TRUE(IsDosDeviceName(device)) << device;
  }
  for (std::string_view name : {"COM0", "LPT0", "COM10", "COM", "CONS", "CO", "", "con", "LPTX"}) {
    EXPECT_FALSE(IsDosDeviceName(name)) << name;
  }
}

// The translation's own files are placed under exactly their names: a name is taken only
// when no entry of exactly that name is there (a user's file or folder keeps it), a file
// made goes where the name was placed without a look at the folder, and the erase at
// the end takes the files made and nothing else, a user's file that differs in letter
// case included.
TEST_F(DriveFilesTest, OwnFilesAreMadeAndErasedUnderTheirExactNames) {
  OwnFileTable& table = OwnFiles();  // the one that names resolve through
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

TEST_F(DriveFilesTest, TextReaderNormalisesLineBreaks) {
  // One byte short of a buffer, so that in the last two cases the CR is the final byte of the
  // first block and the reader must look into the next block to learn whether an LF belongs to it.
  const std::string block(kTextBufferSize - 1, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // Each CR LF, lone LF or lone CR counts as one break and is given as CR LF. In the mixed case
  // "\n\r" is two breaks and "\r\r\n" is also two, a lone CR and then a pair. Character 26 ends
  // the text, and what follows it is not given.
  const Case cases[] = {
      {"CR LF", "A\r\nB\r\n", "A\r\nB\r\n"},
      {"LF", "A\nB\n", "A\r\nB\r\n"},
      {"CR", "A\rB\r", "A\r\nB\r\n"},
      {"mixed", "A\r\nB\nC\rD\n\rE\r\r\nF", "A\r\nB\r\nC\r\nD\r\n\r\nE\r\n\r\nF"},
      {"no final break", "A\r\nB", "A\r\nB"},
      {"character 26", "AB\x1a\r\nCD", "AB"},
      {"character 26 at the end", "A\r\n\x1a", "A\r\n"},
      {"empty", "", ""},
      {"CR LF across blocks", block + "\r\nY", block + "\r\nY"},
      {"CR at the end of a block", block + "\rY", block + "\r\nY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("B/IN.TXT", c.bytes);
    TextReader reader;
    ASSERT_TRUE(reader.Open("B:IN.TXT"));
    EXPECT_EQ(ReadAll(reader), c.text);
    // The end is lasting: Get and Peek go on giving the mark however often they are called.
    EXPECT_EQ(reader.Get(), kEndOfFileMark);
    EXPECT_EQ(reader.Peek(), kEndOfFileMark);
    EXPECT_TRUE(reader.AtEnd());
    // The same bytes held in memory read the same, before and after a rewind.
    std::string bytes;
    // The limit equals the file's size, so a file that just fits must be accepted. The bytes come
    // back raw, with their breaks and character 26 untouched.
    ASSERT_TRUE(ReadFileBytes("B:IN.TXT", bytes, c.bytes.size()));
    EXPECT_EQ(bytes, c.bytes);
    reader.OpenBytes(bytes);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(ReadAll(reader), c.text);
    EXPECT_TRUE(reader.AtEnd());
    reader.Rewind();
    EXPECT_EQ(ReadAll(reader), c.text);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
  }
  std::string bytes = "left over";
  // The file left by the last case has kTextBufferSize + 1 bytes, against a limit of 6 from the
  // first case. The refusal must also clear the old contents of the string, so that no caller goes
  // on with stale data.
  EXPECT_FALSE(ReadFileBytes("B:IN.TXT", bytes, cases[0].bytes.size()));  // the last case is larger
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadFileBytes("B:NONE.TXT", bytes, 100));
}

TEST_F(DriveFilesTest, TextReaderLines) {
  Put("B/IN.TXT", "FIRST LINE\nsecond\r\nthird\rfourth");
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  // The length limits only what is returned. The rest of the line, " LINE", and its break are
  // passed over, so the next character is the 's' of the second line.
  EXPECT_EQ(reader.ReadLine(5), "FIRST");
  EXPECT_FALSE(reader.AtLineEnd());
  EXPECT_EQ(reader.Get(), 's');
  // Drops what is left of a line already begun, "econd" and its CR LF, and stops at the start of
  // the next.
  reader.SkipLine();
  EXPECT_EQ(reader.Peek(), 't');
  EXPECT_EQ(reader.ReadLine(), "third");
  EXPECT_EQ(reader.ReadLine(), "fourth");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.AtLineEnd());
  // At the end there is no line to skip. The call must do no harm, and ReadLine then gives an
  // empty line instead of raising an error.
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.Peek(), kEndOfFileMark);

  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(), "FIRST LINE");
  EXPECT_EQ(reader.Get(), 's');

  // A break read half-way (CR given, LF pending) is cleared by Rewind too.
  reader.Rewind();
  // Reads the ten characters of "FIRST LINE". The file has a single LF there, so the next Get
  // gives the CR of the pair and the LF is still owed.
  for (int i = 0; i < 10; ++i) reader.Get();
  EXPECT_EQ(reader.Get(), kCarriageReturn);
  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(), "FIRST LINE");
}

// The block-wise line reader against the character path it stands for: lines of every
// break form, lines cut short, breaks and end marks on both sides of a block boundary.
TEST_F(DriveFilesTest, ReadLineIntoMatchesTheCharacterPath) {
  std::string bytes;
  std::uint32_t seed = 12345;
  // A simple generator with a fixed seed, so that a failure can be repeated. The comma expression
  // first steps the seed, with 32-bit wraparound, and then returns 15 of its upper bits.
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
  // More than three buffers of text give lines and breaks many chances to fall across a block
  // boundary. About one line in forty has 300 characters; the rest have 0 to 19, so empty lines
  // and lines longer than the 12-byte target both occur.
  while (bytes.size() < 3 * kTextBufferSize) {
    bytes.append(next() % 40 == 0 ? 300 : next() % 20, static_cast<char>('a' + next() % 26));
    bytes += breaks[next() % 5];
  }
  // Puts the end mark seven bytes after the first block boundary. The word behind it must never be
  // returned by either reader.
  const std::string with_mark = bytes.substr(0, kTextBufferSize + 7) + "\x1a" + "tail";
  for (const std::string& contents : {bytes, with_mark, std::string(kTextBufferSize - 1, 'x') + "\r\nY",
                                      std::string(kTextBufferSize - 1, 'x') + "\r", std::string("no break")}) {
    Put("B/IN.TXT", contents);
    TextReader fast;
    TextReader slow;
    ASSERT_TRUE(fast.Open("B:IN.TXT"));
    ASSERT_TRUE(slow.Open("B:IN.TXT"));
    int lines = 0;
    // The bound on the line count ends the loop if the slow reader stops advancing.
    while (!slow.AtEnd() && lines < 100000) {
      SCOPED_TRACE(lines);
      std::string expected;
      // The expected line keeps the first 12 characters and reads past the others, just as
      // ReadLineInto is to do with its 12-byte target.
      while (!slow.AtLineEnd()) {
        const unsigned char c = slow.Get();
        if (expected.size() < 12) expected += static_cast<char>(c);
      }
      // Get always gives a break as CR and LF, so two calls pass it whatever form it has in the
      // file. A last line without a break stops at the end mark and needs neither call.
      if (slow.Peek() == kCarriageReturn) {
        slow.Get();
        slow.Get();
      }
      char line[12];
      const std::size_t kept = fast.ReadLineInto(line, sizeof line);
      // The buffer gets no terminator that the test could rely on, so the returned count sets the
      // length. Stopping at the first difference keeps one slip from failing on every later line.
      ASSERT_EQ(std::string(line, kept), expected);
      ASSERT_EQ(fast.Peek(), slow.Peek());
      ++lines;
    }
    EXPECT_TRUE(fast.AtEnd());
    // At the end nothing is stored, so a null target of size 0 is allowed.
    EXPECT_EQ(fast.ReadLineInto(nullptr, 0), 0u);
  }
  // A line break half read (its LF still to come) goes the character path.
  Put("B/IN.TXT", "AB\r\nCD\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  reader.Get();
  reader.Get();
  EXPECT_EQ(reader.Get(), kCarriageReturn);
  char line[8];
  // The LF still owed from the break is given as an ordinary character of this line, so the result
  // is "\nCD" and not an empty line.
  EXPECT_EQ(std::string(line, reader.ReadLineInto(line, sizeof line)), "\nCD");
}

TEST_F(DriveFilesTest, TextReaderRewindAfterEndMark) {
  // The literal is split after the mark because C and D would otherwise be taken as digits of the
  // escape.
  Put("B/IN.TXT", "AB\x1a" "CD");
  TextReader reader;
  ASSERT_TRUE(reader.Open("b:in.txt"));
  EXPECT_EQ(ReadAll(reader), "AB");
  // The end mark must not stick: after Rewind the text before it can be read again, and it stops
  // the reading at the same place.
  reader.Rewind();
  EXPECT_EQ(ReadAll(reader), "AB");
}

TEST_F(DriveFilesTest, ClosedOrMissingFilesReport) {
  TextReader reader;
  // A failed Open or Create only returns false. The error comes with the first use, as
  // kFileNotOpen, so a caller who ignores the result still can't read or write unnoticed.
  EXPECT_FALSE(reader.Open("B:MISSING.TXT"));
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Get(); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Peek(); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Rewind(); }), kFileNotOpen);

  TextWriter writer;
  EXPECT_FALSE(writer.Create("D:OUT.TXT"));
  EXPECT_EQ(RunTimeErrorCode([&] { writer.Put('x'); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { writer.Write("x"); }), kFileNotOpen);

  RealFile reals;
  EXPECT_FALSE(reals.Open("B:MISSING.ARR"));
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Write(1.0); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Read(); }), kFileNotOpen);
}

TEST_F(DriveFilesTest, TextWriterWritesCrLfLines) {
  // Ten characters more than the buffer holds, so part of the text has to be written out before
  // Close and the remainder by Close. The comparison below shows that the pieces join without
  // loss.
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

// The host file system with one call that hands out a descriptor that fails on use.
class FailingFileSystem : public FileSystem {
 public:
  // Keeps the pointer and not the text, so the device name must outlive the object. The names
  // passed to the calls are ignored; every open leads to this one path.
  explicit FailingFileSystem(const char* device) : device_(device) {}
  int Create(std::string_view) override { return ::open(device_, O_WRONLY | O_CLOEXEC); }
  int OpenRead(std::string_view) override { return ::open(device_, O_RDONLY | O_CLOEXEC); }
  // Always refuses, which is how the test below sees that RealFile opens its file through this
  // call.
  int OpenReadWrite(std::string_view) override { return -1; }

 private:
  const char* device_;
};

TEST_F(DriveFilesTest, FailedReadsAndWritesAreRunTimeErrors) {
  FailingFileSystem full("/dev/full");  // every write fails with "no space"
  SetFileSystem(&full);
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    // Fits in the buffer, so nothing reaches the device yet and no error can show. It comes with
    // Close, which must raise it and still leave the writer closed.
    writer.Write("buffered");
    EXPECT_EQ(RunTimeErrorCode([&] { writer.Close(); }), kDiskWriteError);
    EXPECT_FALSE(writer.IsOpen());
  }
  {
    TextWriter writer;
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    // One character more than the buffer holds forces a write inside Write itself, so the error
    // shows there and not only at Close.
    const std::string spilling(kTextBufferSize + 1, 'z');
    EXPECT_EQ(RunTimeErrorCode([&] { writer.Write(spilling); }), kDiskWriteError);
  }
  {
    TextWriter writer;  // its destructor must swallow the failure
    ASSERT_TRUE(writer.Create("B:OUT.TXT"));
    writer.Write("lost");
  }
  RealFile reals;
  EXPECT_FALSE(reals.Create("B:R.ARR"));  // opened for both ways through the seam

  // Linux lets a directory be opened for reading but refuses read() on it. Open therefore succeeds
  // and the first Get reports the error.
  FailingFileSystem directory(root_.c_str());  // a read of a directory fails
  SetFileSystem(&directory);
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Get(); }), kDiskReadError);

  // Back to the host file system before the same reader is used again: a failed read must not keep
  // it from opening and reading another file.
  SetFileSystem(nullptr);
  Put("B/IN.TXT", "x");
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  EXPECT_EQ(reader.Get(), 'x');
}

TEST_F(DriveFilesTest, RealFileRecords) {
  RealFile reals;
  ASSERT_TRUE(reals.Create("B:R.ARR"));
  reals.Write(1.5);
  reals.Write(2.5);
  reals.Write(3.5);
  EXPECT_EQ(reals.Size(), 3);  // still gathered, not yet written
  EXPECT_TRUE(reals.AtEnd());
  // Moving back after writes means the gathered records must be visible to Read, although the file
  // hasn't been closed.
  reals.Seek(1);
  EXPECT_FALSE(reals.AtEnd());
  EXPECT_EQ(reals.Read(), 2.5);
  reals.Seek(0);
  EXPECT_EQ(reals.Read(), 1.5);  // the read block now holds all three records
  // Reading record 0 moved the position to 1, so this write lands on the 2.5. The block already
  // read still holds the old value, and the Read after Seek(1) must not return it.
  reals.Write(-7.25);            // replaces record 1 under that block
  reals.Seek(1);
  EXPECT_EQ(reals.Read(), -7.25);
  EXPECT_EQ(reals.Read(), 3.5);
  // The position is now 3 in a file of 3 records, so there is nothing to read. Unlike TextReader,
  // which gives an end mark, RealFile raises an error.
  EXPECT_EQ(RunTimeErrorCode([&] { reals.Read(); }), kDiskReadError);
  // The file has records 0 to 2. Writing record 5 leaves 3 and 4 as the gap and makes the size 6.
  reals.Seek(5);
  reals.Write(9.0);  // past the end: the gap reads as zeros
  EXPECT_EQ(reals.Size(), 6);
  reals.Close();
  // The file is nothing but the raw values, 8 bytes each where a double has that size, without a
  // header.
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

TEST_F(DriveFilesTest, RealFileStreamsAcrossBlocks) {
  constexpr int kCount = 20000;  // more than two blocks each way
  RealFile reals;
  ASSERT_TRUE(reals.Create("B:R.ARR"));
  // Multiples of 0.5 in this range are exact as doubles, so the comparison below can ask for
  // equality.
  for (int i = 0; i < kCount; ++i) reals.Write(i * 0.5);
  EXPECT_EQ(reals.Size(), kCount);
  reals.Seek(0);
  // Counts the differences and checks once at the end, so that a fault gives one message instead
  // of thousands.
  int mismatches = 0;
  for (int i = 0; i < kCount; ++i) mismatches += reals.Read() != i * 0.5;
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(reals.AtEnd());
}

TEST_F(DriveFilesTest, SetFileSystemRoutesEveryCall) {
  // Overrides Create alone and inherits the rest from the host file system. A failing Create can
  // therefore only come from the replacement.
  struct RefusingCreate : FileSystem {
    int Create(std::string_view) override { return -1; }
  } refusing;
  SetFileSystem(&refusing);
  EXPECT_EQ(&Files(), &refusing);
  TextWriter writer;
  EXPECT_FALSE(writer.Create("B:OUT.TXT"));
  SetFileSystem(nullptr);
  // The same writer works as soon as the host file system is back, so it asks for the current one
  // at each Create and doesn't hold on to the first.
  EXPECT_TRUE(writer.Create("B:OUT.TXT"));
}

}  // namespace
}  // namespace platform
