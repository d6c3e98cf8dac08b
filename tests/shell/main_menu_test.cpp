// The menu as drawn and whole runs of the menu loop with stand-in translators.
#include "shell/main_menu.h"

#include "platform/own_files.h"

#include "shell/run_loop.h"
#include "shell_fixture.h"

namespace shell_test {
namespace {

namespace fs = std::filesystem;

// Runs the whole menu loop on scripted keys, with small functions in place of the two translators;
// the first of the pair serves choice A. They pass the tests a count of translations and the drive
// in use at the last one through two globals. A script that runs to the exit has to cover the note
// before the first translation, the file names, the completion screen and a final E, since a wait
// past its end throws. The completion screen is therefore the last wait but one, before the menu
// that takes the E.
int translations = 0;
std::string drive_of_last_translation;  // the run's default drive as the translation saw it
void CountingTranslator() {
  ++translations;
  drive_of_last_translation = shell::Run().DefaultDrive;
  shell::Run().SourceFile.Close();
  shell::Run().TargetFile.Close();
}
void ReportingTranslator() {
  shell::ReportError(5, "XYZ     ", " ");
  CountingTranslator();
}

// Makes a temporary file and a partial target, then the program is ended under it.
void InterruptedTranslator() {
  const platform::OwnFileTable own_files;  // those of the translation, gone with it
  // The default drive is still empty in this test, so the name registered is plain TABLE.TMP, the
  // file written next in the working folder.
  platform::OwnFiles().Register(shell::Run().DefaultDrive + "TABLE.TMP");
  std::ofstream("TABLE.TMP") << "  0";
  // The target is still open when the throw below leaves this function; the test checks that it
  // ends up closed.
  shell::Run().TargetFile.WriteLine("  0");
  throw platform::ProgramInterrupted{143};
}

class MainMenuTest : public ShellTest {
 protected:
  // The count is a global and outlives the test object, so it starts from zero here.
  MainMenuTest() { translations = 0; }
  int Run(const shell::Translators& translators = {&CountingTranslator, &CountingTranslator}) {
    return shell::RunVornix(console_, translators);
  }
  // Screens at key waits that showed the first-run note.
  int NotesShown() const {
    int shown = 0;
    for (const platform::VirtualScreen& s : keys_.waits) shown += Row(s, 4) == "  PLEASE NOTE:";
    return shown;
  }
};

TEST_F(MainMenuTest, MenuAsDrawn) {
  keys_.Append("E");
  Run();
  ASSERT_FALSE(keys_.waits.empty());
  const platform::VirtualScreen& menu = keys_.waits[0];
  struct Line {
    int row;
    const char* text;
  };
  const Line lines[] = {
      {4, "                        _"},
      {5, "       VORNIX \\vor-niks\\   n 1: a process of transforming CAD data from one"},
      {6, "         format into another.  2: an inexplicable or mysterious transmuting"},
      {7, "         of CAD data."},
      {10, "       VORNIX 1 offers:"},
      {12, "         A - TVRL to DXF translation."},
      {13, "         B - DXF to TVRL translation."},
      {15, "         E - Exit to DOS."},
      {17, "       Your choice:"},
      {24, shell::kNoticeText},
      {25, ""},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.row);
    EXPECT_EQ(Row(menu, line.row), line.text);
  }
  struct Colour {
    int column, row, colour;
  };
  const Colour colours[] = {{8, 5, 15},  {15, 5, 13}, {25, 4, 13}, {28, 5, 11}, {30, 5, 15},
                            {33, 5, 7},  {32, 6, 15}, {10, 6, 7},  {8, 10, 15}, {10, 12, 7},
                            {14, 12, 12}, {8, 17, 12}, {1, 24, 15}};
  for (const Colour& c : colours) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    EXPECT_EQ(menu.At(c.column, c.row).colour, c.colour);
  }
  // The prompt ends in column 19, after 7 blanks and 12 characters, and one blank follows before
  // the cursor.
  EXPECT_EQ(menu.ScreenCursorColumn(), 21);
  EXPECT_EQ(menu.ScreenCursorRow(), 17);
}

TEST_F(MainMenuTest, OtherKeysChangeNothingAndExitClearsTheScreen) {
  keys_.Append("xq\r1e");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(keys_.waits.size(), 5u);
  // The four unknown keys must each bring back an identical screen; the fifth wait takes the e
  // that exits.
  for (std::size_t i = 1; i < keys_.waits.size(); ++i) {
    EXPECT_EQ(keys_.waits[i].Dump(), keys_.waits[0].Dump());
  }
  for (int row = 1; row <= 25; ++row) EXPECT_EQ(Row(row), "") << row;
}

TEST_F(MainMenuTest, TranslationRunsAndCompletes) {
  UseScratchDrives({"A"});
  MakeFile("P.DXF");
  keys_.Append("b P\rQ\r");  // lower-case b, the note's key, the two names
  keys_.Append(" E");        // completion screen, then exit
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(translations, 1);
  const platform::VirtualScreen& done = keys_.waits[keys_.waits.size() - 2];
  EXPECT_EQ(Row(done, 14, 1, 39), "Conversion complete.");
  EXPECT_EQ(Row(done, 18, 1, 39), "Press any key to continue. . .");
  EXPECT_EQ(Row(done, 14, 41, 80), "No errors encountered.");
  EXPECT_EQ(done.At(41, 14).colour, 13);
  EXPECT_EQ(Row(done, 1), "           VORNIX 1 (DXF-to-TVRL Translator)");
  EXPECT_EQ(Row(done, 13), std::string("INPUT WINDOW:") + std::string(27, ' ') + "ERROR WINDOW:");
  EXPECT_TRUE(fs::exists(scratch_ / "Q.TVR"));
}

TEST_F(MainMenuTest, NoteIsShownOnceAndErrorsSuppressTheAllClear) {
  UseScratchDrives({"A"});
  MakeFile("P.TVR");
  keys_.Append("A P\rQ\r ");       // first translation, with the note
  // There is no key here for a second note: were it shown, it would swallow the X and shift all
  // that follows. X.TVR is not found, A and the blank serve the listing, then P and Q name the
  // files.
  keys_.Append("AX\rA P\rQ\r E");  // mistyped source: error 17 and the listing of drive A
  EXPECT_EQ(Run({&ReportingTranslator, &CountingTranslator}), 0);
  EXPECT_EQ(translations, 2);
  EXPECT_EQ(NotesShown(), 1);
  const platform::VirtualScreen& done = keys_.waits[keys_.waits.size() - 2];
  // Both translations report an error, yet numbering starts at 1 again, so the first one's
  // messages were cleared before the second.
  EXPECT_EQ(Row(done, 14, 41, 80), "1. File X.TVR not found");
  EXPECT_EQ(Row(done, 15, 41, 80), "2. Invalid command entry (XYZ     )");
  EXPECT_EQ(Row(done, 16, 41, 80), "   read");
  EXPECT_EQ(Row(done, 14, 1, 39), "Conversion complete.");
}

// A file system whose probe file cannot be created anywhere but on drive B.
class ProbeFailsExceptOnB : public platform::FileSystem {
 public:
  // Both ways of creating a file are refused, so the probe fails whichever it uses.
  int Create(std::string_view dos_name) override {
    return Refused(dos_name) ? -1 : platform::FileSystem::Create(dos_name);
  }
  int CreateNew(std::string_view dos_name) override {
    return Refused(dos_name) ? -1 : platform::FileSystem::CreateNew(dos_name);
  }

 private:
  static bool Refused(std::string_view dos_name) {
    // Searching back from position 0 tests the beginning alone: "B:IO_TEST.DEF" passes, while
    // "A:IO_TEST.DEF" and the bare name are refused. Names without IO_TEST.DEF are let through, so
    // the source and target still open.
    return dos_name.find("IO_TEST.DEF") != std::string_view::npos && dos_name.rfind("B:", 0) != 0;
  }
};

TEST_F(MainMenuTest, DriveErrorAsksForAnotherDrive) {
  UseScratchDrives({"A", "B"});
  MakeFile("B/P.TVR");
  ProbeFailsExceptOnB files;
  // Declared after files, so it is destroyed first, while the object it was given still exists.
  const platform::ScopedFileSystem seam(files);
  keys_.Append("A ");  // menu, note
  keys_.Append("Q");   // drive question: Q means A, whose probe fails too
  keys_.Append("B");   // drive B works
  keys_.Append("P\rQ\r E");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(translations, 1);
  EXPECT_EQ(NotesShown(), 1);
  EXPECT_EQ(drive_of_last_translation, "B:");
  // Wait 0 is the menu and wait 1 the note, so wait 2 is the drive question. The first message
  // ends without a letter because the default drive is still empty; the second names A:, which Q
  // stood for.
  const platform::VirtualScreen& asked = keys_.waits[2];
  EXPECT_EQ(Row(asked, 14, 41, 80), "1. Unable to access default drive");
  EXPECT_EQ(Row(asked, 14, 1, 39), "Designate a new default disk drive");
  EXPECT_EQ(Row(asked, 15, 1, 39), "by letter (A-F): [A]");
  const platform::VirtualScreen& done = keys_.waits[keys_.waits.size() - 2];
  EXPECT_EQ(Row(done, 15, 41, 80), "2. Unable to access default drive A:");
  EXPECT_EQ(Row(done, 14, 1, 39), "Conversion complete.");
  EXPECT_EQ(Row(done, 16, 41, 80), "");  // no "No errors encountered."
  EXPECT_EQ(Row(done, 8, 1, 40), "Source file: B:P.TVR");
  EXPECT_EQ(Row(done, 8, 41, 80), "Target file: B:Q.DXF");
  EXPECT_TRUE(fs::exists(scratch_ / "B" / "Q.DXF"));
}

TEST_F(MainMenuTest, TranslationEndedEarlyLeavesNoTemporaryFileAndClosesTheTarget) {
  UseScratchDrives({"A"});
  MakeFile("P.TVR");
  MakeFile("MINE.TMP");
  keys_.Append("A P\rQ\r");
  EXPECT_THROW(Run({&InterruptedTranslator, &CountingTranslator}), platform::ProgramInterrupted);
  EXPECT_FALSE(fs::exists(scratch_ / "TABLE.TMP"));
  EXPECT_TRUE(fs::exists(scratch_ / "MINE.TMP")) << "the user's own file";
  EXPECT_FALSE(shell::Run().TargetFile.IsOpen());
  std::ifstream target(scratch_ / "Q.DXF");
  std::string first;
  std::getline(target, first);
  // getline removes the line feed and leaves the carriage return, so this shows both the line
  // ending and that the partial target reached the disk.
  EXPECT_EQ(first, "  0\r");
}

TEST_F(MainMenuTest, PleaseNoteScreen) {
  UseScratchDrives({"A"});
  keys_.Append("A");
  EXPECT_THROW(Run(), platform::RunTimeError);  // the script ends at the note
  // The screen is kept even for the wait that finds no key left, so the last one is the note.
  const platform::VirtualScreen& note = keys_.waits.back();
  EXPECT_EQ(Row(note, 1), std::string(35, ' ') + "VORNIX 1");
  EXPECT_EQ(Row(note, 2), std::string(36, ' ') + "v. 1.2a");
  EXPECT_EQ(note.At(40, 2).colour, 12);
  EXPECT_EQ(Row(note, 6), "     VORNIX 1 provides a thorough method of translating CAD data between");
  EXPECT_EQ(Row(note, 21), "  AutoCAD Release 9 respectively.");
  EXPECT_EQ(Row(note, 24), " Press any key to continue . . .");
  for (int row = 6; row <= 21; ++row) EXPECT_EQ(note.At(80, row).ch, ' ') << row;
}

}  // namespace
}  // namespace shell_test
