// Tests of the in-memory screen: wrapping, scrolling and clearing at the region's edges.
#include "platform/virtual_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace platform {
namespace {

// Drives a VirtualScreen through writes, cursor moves, clears and scrolls, then reads its cells
// back. Cursor positions count from the current region's top left corner, while At, Text and
// RowText take columns and rows of the whole screen, so a test can look at cells just outside the
// region. Tests of regional operations start from a screen full of dots: a surviving dot shows a
// cell that was left alone. The last test covers the separate mapping between PC bytes and
// Unicode.
constexpr Region kErrorWindow{41, 14, 80, 24};

// A screen whose cells hold a marker, so that a test sees what an operation left alone
// outside the region. The last cell stays blank: writing it would scroll the screen.
VirtualScreen MarkedScreen() {
  VirtualScreen screen;
  screen.SetColour(3);
  for (int row = 1; row <= kScreenRows; ++row) {
    screen.GotoXY(1, row);
    screen.Write(std::string(row < kScreenRows ? kScreenColumns : kScreenColumns - 1, '.'));
  }
  return screen;
}

TEST(VirtualScreenTest, StartsBlankInColourSevenOnTheWholeScreen) {
  const VirtualScreen screen;
  EXPECT_EQ(screen.CurrentRegion(), Region{});
  EXPECT_EQ(screen.Colour(), 7);
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ASSERT_EQ(screen.At(column, row), (Cell{' ', 7})) << column << "," << row;
    }
  }
}

TEST(VirtualScreenTest, WritingTheLastColumnMovesTheCursorAtOnce) {
  VirtualScreen screen = MarkedScreen();
  screen.SetRegion(kErrorWindow);
  screen.SetColour(10);
  // The region is 40 columns wide (41 to 80), so 39 letters leave the cursor on its last column,
  // still on row 1. The next character fills that column and wraps at once, without waiting for
  // another write.
  screen.Write(std::string(39, 'a'));
  EXPECT_EQ(screen.CursorColumn(), 40);
  EXPECT_EQ(screen.CursorRow(), 1);

  screen.Put('X');
  EXPECT_EQ(screen.At(80, 14), (Cell{'X', 10}));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);

  screen.Write("bc");
  // Region row 2 is screen row 15. The dot at 40 lies left of the region, b and c fill 41 and 42,
  // and the dot at 43 has not been written yet.
  EXPECT_EQ(screen.Text(15, 40, 43), ".bc.");
  EXPECT_EQ(screen.At(40, 14).ch, '.') << "column 40 lies outside the region";
}

TEST(VirtualScreenTest, WrappingPastTheLastRowScrollsOnlyTheRegion) {
  VirtualScreen screen = MarkedScreen();
  screen.SetRegion({2, 2, 5, 4});
  screen.SetColour(12);
  // The region has 4 columns and 3 rows, so these 11 letters fill ABCD, EFGH and IJK on screen
  // rows 2 to 4 and leave one cell free.
  screen.Write("ABCDEFGHIJK");
  EXPECT_EQ(screen.Text(4, 1, 6), ".IJK..");
  screen.Put('L');  // the region's last cell: scrolls at once

  EXPECT_EQ(screen.Text(1, 1, 6), "......");
  // ABCD has left the region and the other two rows moved up by one. The dots in columns 1 and 6
  // did not move with them.
  EXPECT_EQ(screen.Text(2, 1, 6), ".EFGH.");
  EXPECT_EQ(screen.Text(3, 1, 6), ".IJKL.");
  EXPECT_EQ(screen.Text(4, 1, 6), ".    .");
  EXPECT_EQ(screen.Text(5, 1, 6), "......");
  EXPECT_EQ(screen.At(2, 4).colour, 12) << "the new row is blanked in the current colour";
  EXPECT_EQ(screen.CursorColumn(), 1);
  // The wrap would lead to region row 4; the scroll keeps the cursor on row 3, the last one.
  EXPECT_EQ(screen.CursorRow(), 3);
}

TEST(VirtualScreenTest, NewLineMovesDownAndScrollsOnTheLastRow) {
  VirtualScreen screen = MarkedScreen();
  // Only two rows high, so the first NewLine just moves down and the second has to scroll.
  screen.SetRegion({1, 23, 39, 24});
  screen.Write("one");
  screen.NewLine();
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 2);
  screen.Write("two");
  screen.NewLine();
  EXPECT_EQ(screen.CursorRow(), 2);
  // The scroll pushed "one" out and moved the whole region row up, with the dots that "two" had
  // not overwritten.
  EXPECT_EQ(screen.Text(23, 1, 5), "two..");
  EXPECT_EQ(screen.Text(24, 1, 5), "     ");
  EXPECT_EQ(screen.Text(24, 39, 40), " .");
  EXPECT_EQ(screen.Text(22, 1, 3), "...");
}

TEST(VirtualScreenTest, ClearToEndOfLineStopsAtTheRegionEdgeAndKeepsTheCursor) {
  VirtualScreen screen = MarkedScreen();
  screen.SetRegion({1, 14, 39, 23});
  // Column 5 of region row 2 is screen row 15, so the clear covers columns 5 to 39, which is 35
  // cells.
  screen.GotoXY(5, 2);
  screen.SetColour(12);
  screen.ClearToEndOfLine();
  EXPECT_EQ(screen.Text(15, 1, 4), "....");
  EXPECT_EQ(screen.Text(15, 5, 39), std::string(35, ' '));
  EXPECT_EQ(screen.At(39, 15).colour, 12);
  EXPECT_EQ(screen.At(40, 15).ch, '.');
  EXPECT_EQ(screen.Text(14, 5, 6), "..");
  EXPECT_EQ(screen.CursorColumn(), 5);
  EXPECT_EQ(screen.CursorRow(), 2);
}

TEST(VirtualScreenTest, ClearRegionBlanksInTheCurrentColourAndHomesTheCursor) {
  VirtualScreen screen = MarkedScreen();
  screen.SetRegion(kErrorWindow);
  screen.GotoXY(7, 3);
  screen.SetColour(11);
  screen.ClearRegion();
  for (int row = 14; row <= 24; ++row) {
    EXPECT_EQ(screen.Text(row, 40, 80), "." + std::string(40, ' ')) << row;
  }
  EXPECT_EQ(screen.At(41, 14), (Cell{' ', 11}));
  EXPECT_EQ(screen.RowText(13), std::string(80, '.'));
  EXPECT_EQ(screen.CursorColumn(), 1);
  EXPECT_EQ(screen.CursorRow(), 1);
  // Home is relative to the region: its cell (1, 1) is screen column 41, row 14.
  EXPECT_EQ(screen.ScreenCursorColumn(), 41);
  EXPECT_EQ(screen.ScreenCursorRow(), 14);
}

TEST(VirtualScreenTest, CursorAndRegionAreClampedIntoPlace) {
  struct Case {
    const char* name;
    int column, row;
    int want_column, want_row;
  };
  const Case cases[] = {
      {"inside", 5, 3, 5, 3},       {"zero", 0, 0, 1, 1},           {"negative", -3, 5, 1, 5},
      {"right of", 50, 3, 39, 3},   {"below", 5, 99, 5, 10},        {"far corner", 39, 10, 39, 10},
  };
  VirtualScreen screen;
  // This region has 39 columns and 10 rows, which are the upper limits in the cases above. Column
  // 50 becomes 39 and row 99 becomes 10, and each coordinate is clamped without changing the
  // other.
  screen.SetRegion({1, 14, 39, 23});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    screen.GotoXY(c.column, c.row);
    EXPECT_EQ(screen.CursorColumn(), c.want_column);
    EXPECT_EQ(screen.CursorRow(), c.want_row);
    EXPECT_EQ(screen.ScreenCursorRow(), 13 + c.want_row);
  }

  // Edges beyond the screen are pulled back to it: columns 0 and 100 become 1 and 80, and row 30
  // becomes 25.
  screen.SetRegion({0, 20, 100, 30});
  EXPECT_EQ(screen.CurrentRegion(), (Region{1, 20, 80, 25}));
  // A right or bottom edge before the left or top one is raised to it, which leaves a region of
  // one cell and never an empty one.
  screen.SetRegion({10, 5, 3, 2});
  EXPECT_EQ(screen.CurrentRegion(), (Region{10, 5, 10, 5}));
}

TEST(VirtualScreenTest, ColoursAreTakenModulo16) {
  // The result must lie in 0 to 15 for negative input too: -1 gives 15, whereas the plain C++
  // remainder of -1 by 16 is -1.
  const std::pair<int, int> cases[] = {{0, 0}, {15, 15}, {16, 0}, {23, 7}, {-1, 15}};
  VirtualScreen screen;
  for (const auto& [given, taken] : cases) {
    screen.SetColour(given);
    EXPECT_EQ(screen.Colour(), taken) << given;
  }
}

TEST(VirtualScreenTest, StoresEveryByteAsACellWithoutInterpretingIt) {
  VirtualScreen screen;
  // The length is given because the text begins with a zero byte, at which a plain C string would
  // end.
  const std::string bytes("\0\a\b\n\r\x1b\x7f\xff", 8);
  screen.Write(bytes);
  EXPECT_EQ(screen.Text(1, 1, 8), bytes);
  // Eight bytes take eight columns: backspace, line feed and carriage return do not move the
  // cursor in their own way.
  EXPECT_EQ(screen.CursorColumn(), 9);
  EXPECT_EQ(screen.CursorRow(), 1);
}

TEST(VirtualScreenTest, GenerationGrowsWhenCellsChangeButNotWhenTheCursorMoves) {
  VirtualScreen screen;
  std::uint64_t seen = screen.Generation();
  screen.GotoXY(3, 3);
  screen.SetColour(4);
  screen.SetRegion({2, 2, 9, 9});
  EXPECT_EQ(screen.Generation(), seen);
  // Moves the mark after each operation, so that every one of them has to raise the generation by
  // itself.
  const auto changes = [&](auto operation, const char* name) {
    operation();
    EXPECT_GT(screen.Generation(), seen) << name;
    seen = screen.Generation();
  };
  changes([&] { screen.Put('x'); }, "Put");
  changes([&] { screen.ClearToEndOfLine(); }, "ClearToEndOfLine");
  changes([&] { screen.ClearRegion(); }, "ClearRegion");
  // The region is already blank in one colour here, so scrolling alters no visible cell. The
  // generation must grow all the same.
  changes([&] { screen.ScrollRegionUp(); }, "ScrollRegionUp");
}

TEST(VirtualScreenTest, PcCharacterSetShowsControlsAsSymbolsAndMapsBack) {
  const std::pair<unsigned char, char32_t> cases[] = {
      {0, U' '}, {1, U'\u263A'}, {13, U'\u266A'}, {27, U'\u2190'}, {'A', U'A'},
      {127, U'\u2302'}, {0x84, U'\u00E4'}, {0xC4, U'\u2500'}, {0xE1, U'\u00DF'}, {0xFF, U'\u00A0'},
  };
  for (const auto& [byte, code_point] : cases) {
    EXPECT_EQ(PcCharacter(byte), code_point) << int{byte};
  }
  // The round trip over all 128 upper bytes also shows that no two of them share a code point.
  for (int byte = 128; byte < 256; ++byte) {
    EXPECT_EQ(PcUpperByte(PcCharacter(static_cast<unsigned char>(byte))), byte);
  }
  EXPECT_EQ(PcUpperByte(U'A'), std::nullopt);
  // Byte 1 is shown as this symbol, yet the way back covers only bytes from 128 up.
  EXPECT_EQ(PcUpperByte(U'\u263A'), std::nullopt) << "typed symbols must not become control keys";
  EXPECT_EQ(PcUpperByte(U'\u20AC'), std::nullopt);
}

}  // namespace
}  // namespace platform
