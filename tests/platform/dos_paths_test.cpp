// DOS names resolved to host paths: drive letters, letter case, "..", short aliases.
#include "platform/dos_paths.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST_F(ScratchDrivesTest, HostPathMapsDrivesAndMatchesCase) {
  fs::create_directory(root_ / "B" / "SUB");
  Put("B/SUB/Part.Tvr", "x");
  Put("B/ab", "x");
  Put("B/AB", "x");
  const std::string r = root_.string();
  struct Case {
    const char* dos_name;
    std::optional<std::string> host_path;
  };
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

// ".." is resolved inside the name, so no name reaches above the drive's directory (or
// the current directory for a name without a drive).
TEST_F(ScratchDrivesTest, DotDotStaysInsideTheDrive) {
  fs::create_directories(root_ / "B" / "SUB" / "DEEP");
  Put("B/PART.TVR", "x");
  Put("OUT.TVR", "outside drive B");
  // A folder beside the drive root, which a name without a drive must not reach either.
  const fs::path beside = root_.parent_path() / (root_.filename().string() + "_beside");
  fs::create_directory(beside);
  const std::string r = root_.string();
  struct Case {
    const char* dos_name;
    std::optional<std::string> host_path;
  };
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
  EXPECT_EQ(files.Create("..\\" + beside.filename().string() + "\\NEW.DXF"), -1);
  EXPECT_FALSE(fs::exists(root_ / "NEW.DXF"));
  EXPECT_TRUE(fs::is_empty(beside));
  fs::remove_all(beside);
  EXPECT_TRUE(files.Find("B:..\\*.*").empty());
}

// A folder and a file that match one name ignoring case: the file is meant wherever a
// file is opened, created or erased; a folder where the name goes on below it.
TEST_F(ScratchDrivesTest, FileWinsOverFolderOfTheSameName) {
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
  ASSERT_TRUE(reader.Open("B:PART.TVR"));
  EXPECT_EQ(reader.ReadLine(), "the drawing");
  EXPECT_EQ(Files().Find("B:SUB\\*.*"), std::vector<std::string>{"IN.TVR"});
  TextWriter writer;
  ASSERT_TRUE(writer.Create("B:PART.TVR"));
  writer.Close();
  EXPECT_EQ(Contents("B/part.tvr"), "");
  EXPECT_TRUE(Files().Erase("B:PART.TVR"));
  EXPECT_TRUE(fs::is_directory(root_ / "B" / "PART.TVR"));
}

// Names on the disk are UTF-8, names on the screen PC characters: both directions meet.
TEST_F(ScratchDrivesTest, NonAsciiNamesAreUtf8OnDiskAndPcCharactersInDos) {
  Put("B/\xc3\xa9t\xc3\xa9.tvr", "accented");  // été.tvr
  FileSystem& files = Files();
  EXPECT_EQ(files.Find("B:*.TVR"), std::vector<std::string>{"\x82t\x82.tvr"});
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:\x82T\x82.TVR"));
  EXPECT_EQ(reader.ReadLine(), "accented");

  TextWriter writer;
  ASSERT_TRUE(writer.Create("B:\x8e" "BC\x94.DXF"));  // ÄBCö.DXF typed on the PC
  writer.Close();
  EXPECT_TRUE(fs::is_regular_file(root_ / "B" / "\xc3\x84" "BC\xc3\xb6.DXF"));
  EXPECT_EQ(files.Find("B:*.DXF"), std::vector<std::string>{"\x8e" "BC\x94.DXF"});
  EXPECT_TRUE(files.Erase("b:\x8e" "bc\x94.dxf"));
}

// Long host names are found and opened by their DOS short alias.
TEST_F(ScratchDrivesTest, LongNamesOpenByTheirShortAlias) {
  Put("B/VeryLongDrawingName.tvr", "long");
  Put("B/VeryLongDrawingOther.tvr", "other");
  Put("B/PART.TVR", "x");
  Put("B/\xe6\x97\xa5\xe6\x9c\xac.tvr", "no glyphs");  // two CJK characters
  Put("B/Caf\xe9.dxf", "not UTF-8");
  FileSystem& files = Files();
  EXPECT_EQ(files.Find("B:*.TVR"), (std::vector<std::string>{"PART.TVR", "VERYLO~1.TVR", "VERYLO~2.TVR", "__~1.TVR"}));
  EXPECT_EQ(files.Find("B:VERY*.*"), (std::vector<std::string>{"VERYLO~1.TVR", "VERYLO~2.TVR"}));
  EXPECT_TRUE(files.Find("B:VeryLongD*.*").empty());  // wildcards see short names only
  const std::vector<FoundFile> listed = files.FindWithLongNames("B:*.*");
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0].name, "CAF_~1.DXF");
  EXPECT_EQ(listed[0].long_name, "Caf?.dxf");
  EXPECT_EQ(listed[1].name, "PART.TVR");
  EXPECT_EQ(listed[1].long_name, "");
  EXPECT_EQ(listed[2].long_name, "VeryLongDrawingName.tvr");
  EXPECT_EQ(listed[4].long_name, "??.tvr");
  struct Case {
    const char* dos_name;
    const char* text;
  };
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
  EXPECT_EQ(files.OpenRead("B:VERYLO~3.TVR"), -1);
}

}  // namespace
}  // namespace platform
