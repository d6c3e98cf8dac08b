// File selection: name completion, the listing's pages, the drive probe, the source and
// target questions, and the erase of temporary files.
#include "shell/file_selection.h"

#include <algorithm>
#include <functional>

#include "platform/own_files.h"
#include "shell/main_menu.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// Drives the shell's file questions with scripted keys against scratch folders that stand for
// drives. A test maps the drives, makes its files, sets the run state and appends keystrokes,
// which the call under test then reads in order. Keys must match the questions one for one,
// because an extra question would take a key meant for a later one. Results come from the screens
// in keys_.waits, kept at waits for a key, from the final screen, the run state and the folders.
// Loops that reuse one fixture reset it between cases.
class FileSelectionTest : public ShellTest {
 protected:
  // Region 3 (input window) rows of a screen, trailing blanks removed.
  static std::vector<std::string> InputWindow(const platform::VirtualScreen& screen) {
    // Index 0 is screen row 14, so index 8 is row 22, where a listing page keeps its key prompt.
    std::vector<std::string> rows;
    for (int row = 14; row <= 23; ++row) rows.push_back(Row(screen, row, 1, 39));
    return rows;
  }
  // Names shown on a listing page (rows that hold a file name).
  static int NamesOnPage(const platform::VirtualScreen& screen) {
    int names = 0;
    for (const std::string& row : InputWindow(screen)) {
      // The heading "Directory - A:*.TVR" also holds .TVR; the test for a leading F keeps it out
      // of the count.
      if (row.rfind("F", 0) == 0 && row.find(".TVR") != std::string::npos) ++names;
    }
    return names;
  }
};

TEST_F(FileSelectionTest, CompleteName) {
  struct Case {
    const char* typed;
    const char* drive;
    const char* completed;
  };
  // The drive goes in front when the typed name has none. A dot anywhere in the name, as in
  // "PART." or "..\PART", keeps the extension off, and the twelve letters of LONGFILENAME get none
  // either. With an empty drive nothing is put in front.
  const Case cases[] = {
      {"", "B:", "B:.TVR"},
      {"PART", "B:", "B:PART.TVR"},
      {"C:PART", "B:", "C:PART.TVR"},
      {"PART.", "B:", "B:PART."},
      {"LONGFILENAME", "B:", "B:LONGFILENAME"},
      {"..\\PART", "B:", "B:..\\PART"},
      {"PART", "", "PART.TVR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    EXPECT_EQ(shell::CompleteName(c.typed, ".TVR", c.drive), c.completed);
  }
}

TEST_F(FileSelectionTest, ListingPagesHoldSevenThenEightNames) {
  struct Case {
    int files;
    std::vector<int> pages;
  };
  // On the first page the heading takes one of the eight rows above the prompt, so 16 names split
  // into 7, 8 and 1. The counts 7 and 15 fill their last page exactly and must not bring an empty
  // page after it.
  const Case cases[] = {{16, {7, 8, 1}}, {7, {7}}, {15, {7, 8}}, {1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    UseScratchDrives({"A"});
    // Numbers from 10 up keep two digits, so the names sort as they count: F10 to F16 fill the
    // first page, F17 opens the second and F25 the third.
    for (int i = 0; i < c.files; ++i) MakeFile("A/F" + std::to_string(10 + i) + ".TVR");
    MakeFile("A/OTHER.DXF");
    keys_.waits.clear();
    keys_.Append("A" + std::string(c.pages.size(), ' '));
    shell::ListOrEraseFiles('D', "*.TVR");
    ASSERT_EQ(keys_.waits.size(), c.pages.size() + 1);  // drive question, then each page
    for (std::size_t page = 0; page < c.pages.size(); ++page) {
      const platform::VirtualScreen& shown = keys_.waits[page + 1];
      EXPECT_EQ(NamesOnPage(shown), c.pages[page]);
      EXPECT_EQ(InputWindow(shown)[8], "Press any key to continue. . .");
      EXPECT_EQ(InputWindow(shown)[0], page == 0 ? "Directory - A:*.TVR" : "F" + std::to_string(17 + 8 * (page - 1)) + ".TVR");
    }
    EXPECT_EQ(InputWindow(Screen())[0], "");  // the window is cleared at the end
    FreshRun();
    // The test steps out of the scratch folder before deleting it, since some systems refuse to
    // remove a current directory.
    fs::current_path(old_cwd_);
    fs::remove_all(scratch_);
    scratch_.clear();
  }
}

TEST_F(FileSelectionTest, ListingWithoutMatchesAndOutOfRangeDrive) {
  UseScratchDrives({"A"});
  keys_.Append("Z ");  // Z counts as A
  shell::ListOrEraseFiles('D', "*.DXF");
  ASSERT_EQ(keys_.waits.size(), 2u);
  const std::vector<std::string> asked = InputWindow(keys_.waits[0]);
  EXPECT_EQ(asked[0], "Enter the drive letter");
  EXPECT_EQ(asked[1], "containing the file (A-F): [A]");
  const std::vector<std::string> page = InputWindow(keys_.waits[1]);
  EXPECT_EQ(page[0], "Directory - A:*.DXF");
  EXPECT_EQ(page[1], "No files found.");
  EXPECT_EQ(page[8], "Press any key to continue. . .");
}

TEST_F(FileSelectionTest, ChooseDriveDefaultsToA) {
  struct Case {
    char key;
    const char* drive;
  };
  // Enter, a digit and G, the first letter past the range, fall back to A; a lower-case c counts
  // as C.
  const Case cases[] = {{'\r', "A:"}, {'7', "A:"}, {'G', "A:"}, {'c', "C:"}, {'F', "F:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    keys_.Append(std::string(1, c.key));
    shell::ChooseDrive();
    EXPECT_EQ(shell::Run().DefaultDrive, c.drive);
    EXPECT_EQ(Row(15, 1, 39), "by letter (A-F): [A] " + std::string(c.drive));
  }
}

TEST_F(FileSelectionTest, MissingSourceReportsAndListsThenAsksAgain) {
  UseScratchDrives({"A", "B"});
  MakeFile("B/PART.TVR", "LINE 0,0,0,1,1,0\r\n");
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  // NOPE becomes B:NOPE.TVR and is not found; B and the blank answer the drive question and the
  // listing page that follow, then "part" and "out" name the source and the target.
  keys_.Append("NOPE\rB part\rout\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(shell::Run().MenuChoice, 'A');
  EXPECT_EQ(shell::Run().SourceName, "B:part.TVR");
  EXPECT_EQ(shell::Run().TargetName, "B:out.DXF");
  EXPECT_TRUE(shell::Run().SourceFile.IsOpen());
  EXPECT_TRUE(shell::Run().TargetFile.IsOpen());
  EXPECT_EQ(Row(14, 41, 80), "1. File B:NOPE.TVR not found");
  EXPECT_EQ(shell::Run().errors.ErrorCount, 1);
  // Pads to 40 columns so that the right half starts in column 41: the 23 characters of the source
  // line get 17 blanks. A text longer than 40 would make the unsigned subtraction wrap round.
  const auto left_half = [](std::string text) { return text.append(40 - text.size(), ' '); };
  EXPECT_EQ(Row(8), left_half("Source file: B:part.TVR") + "Target file: B:out.DXF");
  EXPECT_EQ(Row(5), left_half("   1 - DXF File") + "* 1 - DXF File");
  EXPECT_EQ(Row(6), left_half(" * 2 - TVRL File") + "  2 - TVRL File");
  EXPECT_EQ(Screen().At(2, 6).colour, 10);
  EXPECT_EQ(Screen().At(4, 6).colour, 7);
  EXPECT_EQ(Row(1), "           VORNIX 1 (TVRL-to-DXF Translator)");
  EXPECT_EQ(Screen().CurrentRegion(), shell::RegionBounds(2));
  EXPECT_FALSE(fs::exists(scratch_ / "B" / "IO_TEST.DEF"));
  shell::Run().TargetFile.Close();
  EXPECT_TRUE(fs::exists(scratch_ / "B" / "out.DXF"));
}

TEST_F(FileSelectionTest, TargetNamingTheSourceIsRefused) {
  UseScratchDrives({"B"});
  MakeFile("B/PART.DXF", "0\r\nEOF\r\n");
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'B';
  // The first PART opens B:PART.DXF as the source. The target "part.dxf" differs from it in case
  // alone, so it is refused; the last PART becomes B:PART.TVR.
  keys_.Append("PART\rpart.dxf\rPART\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(Row(14, 41, 80), "1. Unable to open B:part.dxf");
  EXPECT_EQ(shell::Run().TargetName, "B:PART.TVR");
  shell::Run().SourceFile.Close();
  shell::Run().TargetFile.Close();
  // The text written above is 1 + 2 + 3 + 2 = 8 bytes; opening it as a target would have cut it to
  // nothing.
  EXPECT_EQ(fs::file_size(scratch_ / "B" / "PART.DXF"), 8u);  // the source is intact
}

TEST_F(FileSelectionTest, UnmappedDriveFailsTheProbe) {
  UseScratchDrives({"A"});
  shell::Run().DefaultDrive = "D:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(shell::Run().MenuChoice, 'I');
  EXPECT_FALSE(shell::Run().SourceFile.IsOpen());
  EXPECT_TRUE(keys_.waits.empty());
}

// The probe never changes, follows or removes an entry that was there before it: a file
// is probed in place and kept, any other entry fails the probe and is left as it was.
TEST_F(FileSelectionTest, ProbeLeavesAnyExistingEntryOfItsName) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& drive)> make;
    char menu_choice;
  };
  const Case cases[] = {
      {"no entry", [](const fs::path&) {}, 'A'},
      {"the user's own file", [](const fs::path& drive) { std::ofstream(drive / "IO_TEST.DEF") << "keep me"; }, 'A'},
      {"file in lower case", [](const fs::path& drive) { std::ofstream(drive / "io_test.def") << "keep me"; }, 'A'},
      {"dangling link",
       [](const fs::path& drive) { fs::create_symlink(drive.parent_path() / "OUTSIDE.DEF", drive / "IO_TEST.DEF"); },
       'I'},
      {"folder", [](const fs::path& drive) { fs::create_directory(drive / "IO_TEST.DEF"); }, 'I'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UseScratchDrives({"A"});
    MakeFile("A/P.TVR");
    c.make(scratch_ / "A");
    const auto entries = [&] {
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(scratch_ / "A")) names.push_back(entry.path().filename());
      std::sort(names.begin(), names.end());
      return names;
    };
    const std::vector<std::string> before = entries();
    shell::Run().DefaultDrive = "A:";
    shell::Run().RunCount = 1;
    shell::Run().MenuChoice = 'A';
    keys_.Append("P\rQ\r");
    shell::SelectFiles(shell::Run().MenuChoice);
    EXPECT_EQ(shell::Run().MenuChoice, c.menu_choice);
    shell::Run().SourceFile.Close();
    shell::Run().TargetFile.Close();
    std::vector<std::string> after = entries();
    // The new target is the one permitted difference; where the probe failed there is none, and
    // nothing is erased.
    std::erase(after, "Q.DXF");
    EXPECT_EQ(after, before);
    // Creating a file through the dangling link would make OUTSIDE.DEF beside the drive's folder.
    EXPECT_FALSE(fs::exists(scratch_ / "OUTSIDE.DEF"));
    // A spelling that is absent, a folder or a dangling link is skipped. "keep me" is 7 bytes, so
    // another size means the probe wrote to the file.
    for (const char* name : {"IO_TEST.DEF", "io_test.def"}) {
      if (fs::is_regular_file(scratch_ / "A" / name)) {
        EXPECT_EQ(fs::file_size(scratch_ / "A" / name), 7u);
      }
    }
    FreshRun();
    shell::ResetErrors();
    fs::current_path(old_cwd_);
    fs::remove_all(scratch_);
    scratch_.clear();
  }
}

// A target without a name of its own, or with a wildcard, is refused as DOS refuses it:
// error 18 and the question again, and no file appears anywhere.
TEST_F(FileSelectionTest, TargetWithoutANameOrWithAWildcardIsRefused) {
  UseScratchDrives({"B", "C"});
  MakeFile("B/PART.TVR");
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  // Pairs what is typed with the name the message must show once drive and extension are filled
  // in: "C:\" becomes "C:\.DXF", while "*.*" has a dot and gains the drive alone.
  const char* const refused[][2] = {
      {"", "B:.DXF"},       {"C:\\", "C:\\.DXF"}, {"C:", "C:.DXF"},     {".DXF", "B:.DXF"},
      {"*", "B:*.DXF"},     {"P?RT", "B:P?RT.DXF"}, {"*.*", "B:*.*"},   {"C:\\SUB\\", "C:\\SUB\\.DXF"},
  };
  keys_.Append("PART\r");
  for (const auto& typed : refused) keys_.Append(std::string(typed[0]) + "\r");
  keys_.Append("OUT\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(shell::Run().TargetName, "B:OUT.DXF");
  EXPECT_EQ(shell::Run().errors.ErrorCount, 8);
  // Message i + 1 stands in row 14 + i, so the eighth is in row 21, still inside the error window,
  // and none has scrolled away.
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(refused[i][0]);
    EXPECT_EQ(Row(14 + i, 41, 80), std::to_string(i + 1) + ". Unable to open " + refused[i][1]);
  }
  shell::Run().SourceFile.Close();
  shell::Run().TargetFile.Close();
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(scratch_)) files.push_back(entry.path().lexically_relative(scratch_));
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{"B", "B/OUT.DXF", "B/PART.TVR", "C"}));
}

// ".." never climbs above a drive's folder: the source is "not found" and the target
// cannot be opened, even where the host has such files.
TEST_F(FileSelectionTest, NamesDoNotClimbAboveTheirDrive) {
  UseScratchDrives({"B", "C"});
  MakeFile("X", "outside every drive");  // the dot of ".." keeps the extension off
  MakeFile("B/PART.TVR");
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  // C:..\X fails and brings the listing, whose drive question and page take A and the blank; PART
  // then opens. Two climbing targets are refused before OUT is accepted.
  keys_.Append("C:..\\X\rA PART\r..\\OUT\rC:SUB\\..\\..\\OUT\rOUT\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(Row(14, 41, 80), "1. File C:..\\X not found");
  EXPECT_EQ(Row(15, 41, 80), "2. Unable to open B:..\\OUT");
  // The 15 characters of C:SUB\..\..\OUT are cut to 14, which loses the final T; the checks below
  // therefore look for both OUT and OU.
  EXPECT_EQ(Row(16, 41, 80), "3. Unable to open C:SUB\\..\\..\\OU");
  EXPECT_EQ(shell::Run().SourceName, "B:PART.TVR");
  EXPECT_EQ(shell::Run().TargetName, "B:OUT.DXF");
  shell::Run().TargetFile.Close();
  EXPECT_FALSE(fs::exists(scratch_ / "OUT"));
  EXPECT_FALSE(fs::exists(scratch_ / "OU"));
  EXPECT_TRUE(fs::exists(scratch_ / "B" / "OUT.DXF"));
}

// Host names in UTF-8 are listed in PC characters and open when typed so; a long name
// is listed by its short alias (with the long name beside it) and opens by the alias; a
// name typed in PC characters is created in UTF-8.
TEST_F(FileSelectionTest, ListedNamesCanBeTypedAndCreatedNamesAreUtf8) {
  UseScratchDrives({"B"});
  MakeFile("B/\xc3\xa9t\xc3\xa9.tvr", "accented");           // été.tvr
  MakeFile("B/VeryLongDrawingName.tvr", "long");
  MakeFile("B/\xe6\x97\xa5\xe6\x9c\xac.tvr", "no glyphs");   // two CJK characters
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  // Byte 82 hex is é in the PC character set and 8E is Ä. The typed T is a capital while the file
  // has a small t, so the match ignores case. The last literal is split because BC would otherwise
  // be read as more digits of the hex escape.
  keys_.Append("NOPE\rB \x82T\x82\r\x8e" "BC\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  const auto shown = std::find_if(keys_.waits.begin(), keys_.waits.end(), [](const platform::VirtualScreen& screen) {
    return InputWindow(screen)[0] == "Directory - B:*.TVR";
  });
  ASSERT_NE(shown, keys_.waits.end());
  const std::vector<std::string> listing = InputWindow(*shown);
  // The alias is the first six letters in capitals, ~1 and the extension. A character without a PC
  // equivalent turns into _ in the alias and ? in the long name. The rows run by PC character
  // code: V, then _, then é.
  EXPECT_EQ(listing[1], "VERYLO~1.TVR  VeryLongDrawingName.tvr");
  EXPECT_EQ(listing[2], "__~1.TVR  ??.tvr");
  EXPECT_EQ(listing[3], "\x82t\x82.tvr");
  EXPECT_EQ(shell::Run().SourceName, "B:\x82T\x82.TVR");
  EXPECT_EQ(shell::Run().SourceFile.ReadLine(), "accented");
  shell::Run().SourceFile.Close();
  shell::Run().TargetFile.Close();
  EXPECT_TRUE(fs::is_regular_file(scratch_ / "B" / "\xc3\x84" "BC.DXF"));  // ÄBC.DXF

  struct Case {
    const char* typed;
    const char* text;
  };
  const Case cases[] = {{"verylo~1", "long"}, {"B:VERYLO~1.tvr", "long"}, {"__~1", "no glyphs"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // The failed NOPE above has left one error, which would spoil the count of zero.
    shell::ResetErrors();
    keys_.Append(std::string(c.typed) + "\rOUT\r");
    shell::SelectFiles(shell::Run().MenuChoice);
    EXPECT_EQ(shell::Run().errors.ErrorCount, 0);
    EXPECT_EQ(shell::Run().SourceFile.ReadLine(), c.text);
    shell::Run().SourceFile.Close();
    shell::Run().TargetFile.Close();
  }
}

// A folder and a file that match the typed name ignoring case: the file opens.
TEST_F(FileSelectionTest, FileIsMeantOverAFolderOfTheSameName) {
  UseScratchDrives({"B"});
  // The folder matches the typed PART.TVR letter for letter and the file only when case is
  // ignored, so taking the exact match first would pick the folder.
  fs::create_directory(scratch_ / "B" / "PART.TVR");
  MakeFile("B/part.tvr", "LINE 0,0,0,1,1,0");
  shell::Run().DefaultDrive = "B:";
  shell::Run().RunCount = 1;
  shell::Run().MenuChoice = 'A';
  keys_.Append("PART\rOUT\r");
  shell::SelectFiles(shell::Run().MenuChoice);
  EXPECT_EQ(shell::Run().errors.ErrorCount, 0);
  EXPECT_EQ(shell::Run().SourceName, "B:PART.TVR");
  EXPECT_EQ(shell::Run().SourceFile.ReadLine(), "LINE 0,0,0,1,1,0");
}

TEST_F(FileSelectionTest, EraseRemovesOnlyRegisteredTemporaryFiles) {
  UseScratchDrives({"A"});
  // The table has to exist before names are registered, and it is still alive at the end to show
  // that it was emptied.
  const platform::OwnFileTable own_files;  // of the translation under way
  shell::Run().DefaultDrive = "A:";
  MakeFile("A/TABLE.TMP");
  MakeFile("A/MINE.TMP");  // the user's own file
  MakeFile("A/PTS.ARR");
  MakeFile("TABLE.TMP");  // same name, other drive
  platform::OwnFiles().Register("A:TABLE.TMP");
  platform::OwnFiles().Register("A:PTS.ARR");
  // Erasing works on the default drive and asks nothing, so no keys are appended. A file goes if
  // it both matches the pattern and is registered: MINE.TMP fails the second condition and PTS.ARR
  // the first.
  shell::ListOrEraseFiles('E', "*.TMP");
  EXPECT_FALSE(fs::exists(scratch_ / "A" / "TABLE.TMP"));
  EXPECT_TRUE(fs::exists(scratch_ / "A" / "MINE.TMP"));
  EXPECT_TRUE(fs::exists(scratch_ / "A" / "PTS.ARR"));
  EXPECT_TRUE(fs::exists(scratch_ / "TABLE.TMP"));
  shell::ListOrEraseFiles('E', "*.ARR");
  EXPECT_FALSE(fs::exists(scratch_ / "A" / "PTS.ARR"));
  EXPECT_TRUE(own_files.Empty());
}

}  // namespace
}  // namespace shell_test
