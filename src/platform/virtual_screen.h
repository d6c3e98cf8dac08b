// The in-memory 80x25 text screen: cells of character and colour, a current region,
// a cursor inside it and a current colour. Pure; the terminal backend only mirrors it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct Cell {
  unsigned char ch = ' ';    // character code as written (bytes, not UTF-8)
  std::uint8_t colour = 7;   // foreground colour 0..15
  bool operator==(const Cell&) const = default;
};

// A rectangle of the screen, 1-based screen columns and rows, both corners inclusive.
struct Region {
  int left = 1;
  int top = 1;
  int right = kScreenColumns;
  int bottom = kScreenRows;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
  bool operator==(const Region&) const = default;
};

class VirtualScreen {
 public:
  VirtualScreen();  // blank cells in colour 7, the whole screen as region, cursor (1,1)

  // Makes the region current and puts the cursor at its top-left cell, (1, 1). A region
  // reaching outside the screen is cut to it; an empty one shrinks to a single cell.
  void SetRegion(const Region& region);
  const Region& CurrentRegion() const { return region_; }

  void SetColour(int colour);  // 0..15; other values are taken modulo 16
  int Colour() const { return colour_; }

  // Cursor in coordinates of the current region; positions outside it are clamped.
  void GotoXY(int column, int row);
  int CursorColumn() const { return cursor_column_; }
  int CursorRow() const { return cursor_row_; }

  // Writes at the cursor in the current colour. Writing a character into the region's
  // last column moves the cursor at once to column 1 of the next row, scrolling the
  // region up by one row when that was its last row.
  void Write(std::string_view text);
  void Put(unsigned char ch);
  // Column 1 of the next row; on the last row the region scrolls up by one row.
  void NewLine();
  // Blanks the whole region (the blanks take the current colour) and puts the cursor at
  // (1, 1).
  void ClearRegion();
  // Blanks from the cursor to the region's right edge on the cursor's row, in the current
  // colour; the cursor stays.
  void ClearToEndOfLine();
  // Moves the region's rows up by one and blanks its last row; the cursor stays.
  void ScrollRegionUp();

  // Screen coordinates, 1-based; positions outside the screen are clamped.
  const Cell& At(int column, int row) const;
  // The 80 characters of a screen row, blanks included.
  std::string RowText(int row) const;
  // RowText of columns first..last of a row.
  std::string Text(int row, int first_column, int last_column) const;
  // All 25 rows joined by '\n', for test failure messages.
  std::string Dump() const;

  // Grows on every change of a cell; a presenter compares it to skip unchanged frames.
  std::uint64_t Generation() const { return generation_; }
  // Cursor in screen coordinates, for the terminal backend.
  int ScreenCursorColumn() const;
  int ScreenCursorRow() const;

 private:
  Cell& CellAt(int column, int row);
  std::array<Cell, kScreenColumns * kScreenRows> cells_{};
  Region region_{};
  int cursor_column_ = 1;
  int cursor_row_ = 1;
  int colour_ = 7;
  std::uint64_t generation_ = 0;
};

// The PC character set in which screen bytes are shown: the Unicode code point of a byte
// (0 shows as a blank, 1 to 31 and 127 as their symbols, not as controls).
char32_t PcCharacter(unsigned char ch);
// The byte of the upper half (128..255) that shows a code point, if there is one; keys
// typed as UTF-8 are turned back into screen bytes with it.
std::optional<unsigned char> PcUpperByte(char32_t code_point);

}  // namespace platform
