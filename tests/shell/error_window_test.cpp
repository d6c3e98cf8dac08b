// The error window: numbering, widths, splitting, scrolling and suspension.
#include "shell/error_window.h"

#include "shell_fixture.h"

namespace shell_test {
namespace {


// Window row 1 is screen row 14 and window column 1 is screen column 41, the offsets behind the
// direct Screen() checks below.
class ErrorWindowTest : public ShellTest {
 protected:
  // Row of the error window (1..11), its 40 columns, trailing blanks removed.
  std::string WindowRow(int row) const { return Row(13 + row, 41, 80); }
};

TEST_F(ErrorWindowTest, FirstMessageIsNumberedOnOneRow) {
  shell::ReportError(17, "A:PART.TVR", " ");
  EXPECT_EQ(WindowRow(1), "1. File A:PART.TVR not found");
  EXPECT_EQ(Screen().At(41, 14).colour, 15);  // the number in white
  EXPECT_EQ(Screen().At(43, 14).colour, 15);
  EXPECT_EQ(Screen().At(44, 14).colour, 10);  // the text in light green from column 4
  EXPECT_EQ(shell::Run().errors.ErrorCount, 1);
  // ErrorLine is the row the next message will start on, not the last one written.
  EXPECT_EQ(shell::Run().errors.ErrorLine, 2);
  EXPECT_EQ(Screen().CurrentRegion(), shell::RegionBounds(4));
}

TEST_F(ErrorWindowTest, MessageTable) {
  struct Case {
    int code;
    const char* first;
    const char* second;
    const char* text;
  };
  // The codes differ in which arguments they use and where: code 7 starts with the first one, code
  // 31 ignores both. Blanks inside an argument are kept, as codes 5 and 19 show.
  const Case cases[] = {
      {1, "P", " ", "Array (P) has dimension errors"},
      {2, "PTS", "POLYGON", "Array (PTS) not found for POLYGON"},
      {5, "LN      ", " ", "Invalid command entry (LN      ) read"},
      {7, "XY", " ", "XY array name incorrect"},
      {19, "", " ", "Unable to access default drive "},
      {22, "8", "62", "Group code 8 expected, 62 read"},
      {26, "colour", "x", "Invalid colour code read (x)"},
      {31, " ", " ", "Seqend without a beginning entity"},
      {34, "SECTION", "EOF", "SECTION expected, EOF read"},
      {38, "D1", " ", "Unable to open dimension file (D1)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(shell::ErrorMessage(c.code, c.first, c.second), c.text);
  }
  const std::string long_name(100, 'n');
  const std::string message = shell::ErrorMessage(2, long_name, "POLYGON");
  // The message is cut at 79 characters: 7 for "Array (" and 72 of the name, so the rest of the
  // wording is lost.
  EXPECT_EQ(message, "Array (" + std::string(72, 'n'));
}

TEST_F(ErrorWindowTest, LongMessagesSplitAtTheLastBlankWithinTheWidth) {
  // Widths 36, 35 and 34 for one-, two- and three-digit numbers.
  struct Case {
    std::int16_t count_before;
    const char* number;
    std::size_t width;
  };
  // Number and text together fill 39 of the 40 columns: 3 + 36, 4 + 35 and 5 + 34. A count of 999
  // becomes 1000, which is shown as 100.
  const Case cases[] = {{0, "1. ", 36}, {9, "10. ", 35}, {999, "100. ", 34}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    shell::ResetErrors();
    shell::SelectWindow(4);
    shell::ClearWindow();
    shell::Run().errors.ErrorCount = c.count_before;
    // Without a blank to split at, the text is cut exactly at the width, and 60 characters always
    // need two rows.
    const std::string unbroken(60, 'w');
    shell::ShowErrorText(unbroken);
    // Later pieces line up under the text, not under the number.
    const std::string indent(std::string(c.number).size(), ' ');
    EXPECT_EQ(WindowRow(1), c.number + unbroken.substr(0, c.width));
    EXPECT_EQ(WindowRow(2), indent + unbroken.substr(c.width));
    EXPECT_EQ(shell::Run().errors.ErrorLine, 3);
  }

  shell::ResetErrors();
  shell::SelectWindow(4);
  shell::ClearWindow();
  // 59 characters of words; the blank at text position 36 ends the first piece.
  const std::string words = "abcde abcde abcde abcde abcde abcde abcde abcde abcde abcde";
  shell::ShowErrorText(words);
  // Read by columns because WindowRow would trim the very blank this line checks. Columns 44 to 79
  // are the 36 text columns after "1. ".
  EXPECT_EQ(Screen().Text(14, 44, 79), words.substr(0, 36));  // blank kept at its end
  EXPECT_EQ(WindowRow(2), "   " + words.substr(36));
}

TEST_F(ErrorWindowTest, NumberKeepsItsFirstThreeDigits) {
  shell::Run().errors.ErrorCount = 999;
  shell::ShowErrorText("x");
  // Only the display is shortened; the count itself goes on to 1000.
  EXPECT_EQ(WindowRow(1), "100. x");
  EXPECT_EQ(shell::Run().errors.ErrorCount, 1000);
}

TEST_F(ErrorWindowTest, CountStopsAtItsLargestValue) {
  shell::Run().errors.ErrorCount = 32767;
  shell::ShowErrorText("x");
  // One more would overflow the 16-bit count, so it stays put and later messages repeat the same
  // number, shown as 327.
  EXPECT_EQ(shell::Run().errors.ErrorCount, 32767);
  shell::ShowErrorText("y");
  EXPECT_EQ(WindowRow(2), "327. y");
}

TEST_F(ErrorWindowTest, FullWindowScrollsBetweenPiecesAndAfterTheMessage) {
  // Ten one-row messages fill rows 1 to 10 and leave row 11 free, so nothing has scrolled yet.
  for (int i = 1; i <= 10; ++i) shell::ShowErrorText("m" + std::to_string(i));
  EXPECT_EQ(shell::Run().errors.ErrorLine, 11);
  EXPECT_EQ(WindowRow(1), "1. m1");
  // The first 35 characters go on row 11 and scroll to row 10; the other 15 go on row 11, and the
  // closing scroll leaves the pieces on rows 9 and 10 with row 11 blank.
  shell::ShowErrorText(std::string(50, 'z'));  // two rows, starting on row 11
  EXPECT_EQ(shell::Run().errors.ErrorLine, 11);
  EXPECT_EQ(WindowRow(1), "3. m3");  // two scrolls: m1 and m2 have left the window
  EXPECT_EQ(WindowRow(9), "11. " + std::string(35, 'z'));
  EXPECT_EQ(WindowRow(10), "    " + std::string(15, 'z'));
  EXPECT_EQ(WindowRow(11), "");
  shell::ShowErrorText("next");
  EXPECT_EQ(WindowRow(10), "12. next");
}

TEST_F(ErrorWindowTest, NothingChangesWhileSuspended) {
  shell::SelectWindow(3);
  shell::WriteAt("busy", 7, 1, 1, 7);
  // A count of -1 is what suspends the window; the report must neither write, select window 4, nor
  // count up to 0, which would end the suspension.
  shell::Run().errors.ErrorCount = -1;
  shell::Run().errors.ErrorLine = 5;
  // Compared after the report to show that the screen was not touched at all, even outside the
  // error window.
  const std::uint64_t generation = Screen().Generation();
  shell::ReportError(5, "XYZ", " ");
  EXPECT_EQ(Screen().Generation(), generation);
  EXPECT_EQ(Screen().CurrentRegion(), shell::RegionBounds(3));
  EXPECT_EQ(shell::Run().errors.ErrorCount, -1);
  EXPECT_EQ(shell::Run().errors.ErrorLine, 5);
}

}  // namespace
}  // namespace shell_test
