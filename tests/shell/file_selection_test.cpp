// File selection: name completion, the listing's pages, the drive probe, the source and
// target questions, and the erase of temporary files.
#include "shell/file_selection.h"

#include "shell/main_menu.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;
using shell::run;

class FileSelectionTest : public ShellTest {
 protected:
  // Region 3 (input window) rows of a screen, trailing blanks removed.
  static std::vector<std::string> InputWindow(const platform::VirtualScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 14; row <= 23; ++row) rows.push_back(Row(screen, row, 1, 39));
    return rows;
  }
  // Names shown on a listing page (rows that hold a file name).
  static int NamesOnPage(const platform::VirtualScreen& screen) {
    int names = 0;
    for (const std::string& row : InputWindow(screen)) {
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
  const Case cases[] = {{16, {7, 8, 1}}, {7, {7}}, {15, {7, 8}}, {1, {1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.files);
    UseScratchDrives({"A"});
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
    shell::ResetRunState();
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
  const Case cases[] = {{'\r', "A:"}, {'7', "A:"}, {'G', "A:"}, {'c', "C:"}, {'F', "F:"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    keys_.Append(std::string(1, c.key));
    shell::ChooseDrive();
    EXPECT_EQ(run.DefaultDrive, c.drive);
    EXPECT_EQ(Row(15, 1, 39), "by letter (A-F): [A] " + std::string(c.drive));
  }
}

TEST_F(FileSelectionTest, MissingSourceReportsAndListsThenAsksAgain) {
  UseScratchDrives({"A", "B"});
  MakeFile("B/PART.TVR", "LINE 0,0,0,1,1,0\r\n");
  run.DefaultDrive = "B:";
  run.RunCount = 1;
  run.MenuChoice = 'A';
  keys_.Append("NOPE\rB part\rout\r");
  shell::SelectFiles(run.MenuChoice);
  EXPECT_EQ(run.MenuChoice, 'A');
  EXPECT_EQ(run.SourceName, "B:part.TVR");
  EXPECT_EQ(run.TargetName, "B:out.DXF");
  EXPECT_TRUE(run.SourceFile.IsOpen());
  EXPECT_TRUE(run.TargetFile.IsOpen());
  EXPECT_EQ(Row(14, 41, 80), "1. File B:NOPE.TVR not found");
  EXPECT_EQ(shell::errors.ErrorCount, 1);
  const auto left_half = [](std::string text) { return text.append(40 - text.size(), ' '); };
  EXPECT_EQ(Row(8), left_half("Source file: B:part.TVR") + "Target file: B:out.DXF");
  EXPECT_EQ(Row(5), left_half("   1 - DXF File") + "* 1 - DXF File");
  EXPECT_EQ(Row(6), left_half(" * 2 - TVRL File") + "  2 - TVRL File");
  EXPECT_EQ(Screen().At(2, 6).colour, 10);
  EXPECT_EQ(Screen().At(4, 6).colour, 7);
  EXPECT_EQ(Row(1), "           VORNIX 1 (TVRL-to-DXF Translator)");
  EXPECT_EQ(Screen().CurrentRegion(), shell::RegionBounds(2));
  EXPECT_FALSE(fs::exists(scratch_ / "B" / "IO_TEST.DEF"));
  run.TargetFile.Close();
  EXPECT_TRUE(fs::exists(scratch_ / "B" / "out.DXF"));
}

TEST_F(FileSelectionTest, TargetNamingTheSourceIsRefused) {
  UseScratchDrives({"B"});
  MakeFile("B/PART.DXF", "0\r\nEOF\r\n");
  run.DefaultDrive = "B:";
  run.RunCount = 1;
  run.MenuChoice = 'B';
  keys_.Append("PART\rpart.dxf\rPART\r");
  shell::SelectFiles(run.MenuChoice);
  EXPECT_EQ(Row(14, 41, 80), "1. Unable to open B:part.dxf");
  EXPECT_EQ(run.TargetName, "B:PART.TVR");
  run.SourceFile.Close();
  run.TargetFile.Close();
  EXPECT_EQ(fs::file_size(scratch_ / "B" / "PART.DXF"), 8u);  // the source is intact
}

TEST_F(FileSelectionTest, UnmappedDriveFailsTheProbe) {
  UseScratchDrives({"A"});
  run.DefaultDrive = "D:";
  run.RunCount = 1;
  run.MenuChoice = 'A';
  shell::SelectFiles(run.MenuChoice);
  EXPECT_EQ(run.MenuChoice, 'I');
  EXPECT_FALSE(run.SourceFile.IsOpen());
  EXPECT_TRUE(keys_.waits.empty());
}

TEST_F(FileSelectionTest, ProbeLeavesAUsersOwnProbeNamedFile) {
  UseScratchDrives({"A"});
  MakeFile("A/IO_TEST.DEF", "keep me");
  MakeFile("A/P.TVR");
  run.DefaultDrive = "A:";
  run.RunCount = 1;
  run.MenuChoice = 'A';
  keys_.Append("P\rQ\r");
  shell::SelectFiles(run.MenuChoice);
  EXPECT_EQ(run.MenuChoice, 'A');
  EXPECT_EQ(fs::file_size(scratch_ / "A" / "IO_TEST.DEF"), 7u);
}

TEST_F(FileSelectionTest, EraseRemovesOnlyRegisteredTemporaryFiles) {
  UseScratchDrives({"A"});
  run.DefaultDrive = "A:";
  MakeFile("A/TABLE.TMP");
  MakeFile("A/MINE.TMP");  // the user's own file
  MakeFile("A/PTS.ARR");
  MakeFile("TABLE.TMP");  // same name, other drive
  shell::RegisterTemporaryFile("A:TABLE.TMP");
  shell::RegisterTemporaryFile("A:PTS.ARR");
  shell::ListOrEraseFiles('E', "*.TMP");
  EXPECT_FALSE(fs::exists(scratch_ / "A" / "TABLE.TMP"));
  EXPECT_TRUE(fs::exists(scratch_ / "A" / "MINE.TMP"));
  EXPECT_TRUE(fs::exists(scratch_ / "A" / "PTS.ARR"));
  EXPECT_TRUE(fs::exists(scratch_ / "TABLE.TMP"));
  shell::ListOrEraseFiles('E', "*.ARR");
  EXPECT_FALSE(fs::exists(scratch_ / "A" / "PTS.ARR"));
  EXPECT_TRUE(run.temporary_files.empty());
}

}  // namespace
}  // namespace shell_test
