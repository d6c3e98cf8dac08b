// Regions, positioned text and the key reader on the in-memory screen.
#include "shell/screen_regions.h"

#include "shell_fixture.h"

namespace shell_test {
namespace {

using shell::SelectWindow;
using shell::WriteAt;

class ScreenRegionsTest : public ShellTest {};

TEST_F(ScreenRegionsTest, WriteAtCutsAt79AndLeavesCursorAfterText) {
  SelectWindow(1);
  WriteAt(std::string(80, 'x'), 12, 1, 3, 15);
  EXPECT_EQ(Row(3), std::string(79, 'x'));
  EXPECT_EQ(Screen().At(79, 3).colour, 12);
  EXPECT_EQ(Screen().CursorColumn(), 80);
  EXPECT_EQ(Screen().CursorRow(), 3);
  EXPECT_EQ(Screen().Colour(), 15);
}

TEST_F(ScreenRegionsTest, WriteAtClearsToTheRegionEdgeOnly) {
  SelectWindow(4);
  WriteAt("right", 10, 1, 2, 15);  // screen columns 41.., row 15
  SelectWindow(3);
  WriteAt(std::string(39, 'o').substr(0, 38), 12, 1, 2, 15);
  WriteAt("new", 12, 1, 2, 7);
  EXPECT_EQ(Row(15, 1, 39), "new");
  EXPECT_EQ(Row(15, 41, 80), "right");
  shell::Write("+");
  EXPECT_EQ(Screen().At(4, 15).ch, '+');
  EXPECT_EQ(Screen().At(4, 15).colour, 7);
}

TEST_F(ScreenRegionsTest, SelectWindowOutOfRangeMeansRegionOne) {
  struct Case {
    int number;
    platform::Region expected;
  };
  const Case cases[] = {
      {0, {1, 1, 80, 24}},  {6, {1, 1, 80, 24}},   {-3, {1, 1, 80, 24}}, {1, {1, 1, 80, 24}},
      {2, {1, 1, 80, 13}},  {3, {1, 14, 39, 23}},  {4, {41, 14, 80, 24}}, {5, {1, 24, 39, 24}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    WriteAt("x", 7, 5, 1, 7);
    SelectWindow(c.number);
    EXPECT_EQ(Screen().CurrentRegion(), c.expected);
    EXPECT_EQ(Screen().CursorColumn(), 1);
    EXPECT_EQ(Screen().CursorRow(), 1);
  }
}

TEST_F(ScreenRegionsTest, WritingWrapsAndScrollsAtTheRegionEdge) {
  SelectWindow(3);
  WriteAt("top", 7, 1, 1, 7);
  WriteAt(std::string(39, 'a'), 7, 1, 10, 7);  // last column of the last row: scrolls
  EXPECT_EQ(Row(14, 1, 39), "");                // "top" scrolled out of row 1
  EXPECT_EQ(Row(22, 1, 39), std::string(39, 'a'));
  EXPECT_EQ(Row(23, 1, 39), "");
  EXPECT_EQ(Screen().CursorRow(), 10);
  EXPECT_EQ(Screen().CursorColumn(), 1);
}

TEST_F(ScreenRegionsTest, ReadKeyUpperChangesOnlyLowerCaseLetters) {
  keys_.Append(std::string("az1[\0H", 6));
  EXPECT_EQ(shell::ReadKeyUpper(), 'A');
  EXPECT_EQ(shell::ReadKeyUpper(), 'Z');
  EXPECT_EQ(shell::ReadKeyUpper(), '1');
  EXPECT_EQ(shell::ReadKeyUpper(), '[');
  EXPECT_EQ(shell::ReadKeyUpper(), '\0');
  EXPECT_EQ(shell::ReadKeyUpper(), 'H');
}

// Down at a one-key question is a zero and then 'P'; the question takes the zero, and the
// name typed next must not begin with the 'P'.
TEST_F(ScreenRegionsTest, KeyOfTwoHalvesAtAQuestionLeavesNothingInTheNextName) {
  SelectWindow(3);
  WriteAt("by letter (A-F): ", 12, 1, 2, 15);
  keys_.Append(std::string("\0PPART\0K\r", 9));
  EXPECT_EQ(shell::ReadKeyUpper(), '\0');
  SelectWindow(2);
  WriteAt("Source file name: ", 12, 1, 8, 15);
  EXPECT_EQ(shell::ReadLine(40), "PART");
  EXPECT_EQ(Row(8), "Source file name: PART");
}

TEST_F(ScreenRegionsTest, LongNameTypedNearTheRightEdgeStaysOnItsRow) {
  SelectWindow(2);
  WriteAt("Target file name: ", 12, 41, 8, 15);
  WriteAt("[.DXF] ", 15, 59, 8, 15);
  keys_.Append("ABCDEFGHIJKLMNOPQRSTUVWXYZ\r");
  EXPECT_EQ(shell::ReadLine(40), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  EXPECT_EQ(Row(8, 41), "Target file name: [.DXF] MNOPQRSTUVWXYZ");
  EXPECT_EQ(Row(9), "");
  WriteAt("Target file: ", 12, 41, 8, 15);
  WriteAt("ABCDEFGHIJKLMN", 15, 54, 8, 15);
  EXPECT_EQ(Row(8, 41), "Target file: ABCDEFGHIJKLMN");
  EXPECT_EQ(Row(9), "") << "the panel is clean after the name";
}

// A count shown again over its last digits must leave the screen exactly as the whole
// sequence of operations leaves it: cells, colours, cursor, colour and region.
TEST_F(ScreenRegionsTest, CountsShowAsTheWholeSequenceShowsThem) {
  RecordingKeys other_keys;
  platform::Console other(other_keys);
  shell::RunState other_run(other);
  const auto whole_sequence = [](std::string_view label, int count) {
    SelectWindow(shell::kInputWindow);
    WriteAt(label, shell::kLightCyan, 1, 3, shell::kLightGreen);
    std::string text = std::to_string(count);
    if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
    shell::WriteLine(text);
  };
  const auto same_screens = [&](const platform::VirtualScreen& a, const platform::VirtualScreen& b) {
    for (int row = 1; row <= platform::kScreenRows; ++row) {
      for (int column = 1; column <= platform::kScreenColumns; ++column) {
        if (!(a.At(column, row) == b.At(column, row))) return false;
      }
    }
    return a.CursorColumn() == b.CursorColumn() && a.CursorRow() == b.CursorRow() && a.Colour() == b.Colour() &&
           a.CurrentRegion() == b.CurrentRegion();
  };
  // Counts that grow, a pause of other output, counts that grow past five digits, a count
  // that starts again (shorter than the last), and another label.
  struct Step {
    std::string_view label;
    int count;
    bool other_output_first;
  };
  std::vector<Step> steps;
  for (int n = 1; n <= 40; ++n) steps.push_back({"Entity count: ", n, n == 20});
  for (int n = 99990; n <= 100010; ++n) steps.push_back({"Entity count: ", n, false});
  steps.push_back({"Entity count: ", 3, false});
  steps.push_back({"Entity count: ", 4, false});
  steps.push_back({"Block count: ", 5, false});
  steps.push_back({"Block count: ", 6, false});
  for (const Step& step : steps) {
    SCOPED_TRACE(step.count);
    for (shell::RunState* run : {&other_run, &*run_}) {
      const shell::CurrentRun current(*run);
      if (step.other_output_first) {
        SelectWindow(shell::kErrorWindow);
        WriteAt("message", shell::kLightRed, 1, 1, shell::kWhite);
      }
      if (run == &other_run) {
        whole_sequence(step.label, step.count);
      } else {
        shell::ShowCount(step.label, step.count);
      }
    }
    ASSERT_TRUE(same_screens(console_.Screen(), other.Screen()));
  }
  EXPECT_EQ(Row(16, 1, 39), "Block count:     6");
}

// A screen that nobody watches (a batch run's) gets a label's first count, which selects
// the input window and places the cursor as always, and not the counts that follow: they
// leave the screen as it was. Other output in between brings the next count in full.
TEST_F(ScreenRegionsTest, AScreenWithoutProgressGetsOnlyTheFirstCount) {
  console_.SetShowsProgress(false);
  shell::ShowCount("Entity count: ", 1);
  EXPECT_EQ(Row(16, 1, 39), "Entity count:     1");
  const std::uint64_t generation = console_.Generation();
  for (int n = 2; n <= 1000; ++n) shell::ShowCount("Entity count: ", n);
  EXPECT_EQ(console_.Generation(), generation);
  EXPECT_EQ(Row(16, 1, 39), "Entity count:     1");
  EXPECT_EQ(console_.Screen().CurrentRegion(), (platform::Region{1, 14, 39, 23}));
  EXPECT_EQ(console_.Screen().CursorRow(), 4);
  SelectWindow(shell::kErrorWindow);
  WriteAt("message", shell::kLightRed, 1, 1, shell::kWhite);
  shell::ShowCount("Entity count: ", 1001);
  EXPECT_EQ(Row(16, 1, 39), "Entity count:  1001");
  shell::ShowCount("Block count: ", 7);
  EXPECT_EQ(Row(16, 1, 39), "Block count:     7");
}

TEST_F(ScreenRegionsTest, IncrementAndDecrement) {
  int n = 5;
  shell::Increment(n);
  shell::Increment(n);
  shell::Decrement(n);
  EXPECT_EQ(n, 6);
}

}  // namespace
}  // namespace shell_test
