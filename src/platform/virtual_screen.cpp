// The in-memory text screen, with the wrap and scroll behaviour of a PC text console.
#include "platform/virtual_screen.h"

#include <algorithm>
#include <cstddef>

namespace platform {
namespace {

// Keeps the text screen as one row-major array of cells, which the writing, clearing and scrolling
// methods change and the text methods read back. The cursor is held relative to the current
// region, so a write adds the region's corner before Index turns the 1-based screen position into
// an offset: column 3 of row 2 gives 1 * 80 + 2 = 82. Index checks nothing; it relies on the
// clamping in SetRegion, GotoXY and At and on the wrap at the region's edge. Text runs from Write
// through Put to NewLine and ScrollRegionUp. One table serves both translations between screen
// bytes and code points.
std::size_t Index(int column, int row) {
  return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1));
}

// Code points of the PC character set. The control positions carry the symbols that the
// PC shows there, because a screen byte is always a character, never a control.
constexpr std::array<char32_t, 256> kPcCharacters = {
    0x0020, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

}  // namespace

VirtualScreen::VirtualScreen() = default;

// The left and top edges are settled first because they are the lower bounds for right and bottom:
// columns 10 to 5 become 10 to 10, and 90 to 100 become 80 to 80. The region thus has at least one
// cell, which the clamps in GotoXY need.
void VirtualScreen::SetRegion(const Region& region) {
  region_.left = std::clamp(region.left, 1, kScreenColumns);
  region_.right = std::clamp(region.right, region_.left, kScreenColumns);
  region_.top = std::clamp(region.top, 1, kScreenRows);
  region_.bottom = std::clamp(region.bottom, region_.top, kScreenRows);
  cursor_column_ = 1;
  cursor_row_ = 1;
}

// The remainder of a negative number is negative in C++, hence the added 16: -1 gives -1, then 15;
// 17 gives 1, then 17, then 1 again.
void VirtualScreen::SetColour(int colour) { colour_ = ((colour % 16) + 16) % 16; }

void VirtualScreen::GotoXY(int column, int row) {
  cursor_column_ = std::clamp(column, 1, region_.Width());
  cursor_row_ = std::clamp(row, 1, region_.Height());
}

void VirtualScreen::Write(std::string_view text) {
  while (!text.empty()) {
    // What fits before the region's last column goes in as one run; the character for the
    // last column goes through Put, which wraps.
    const auto room = static_cast<std::size_t>(region_.Width() - cursor_column_);
    // With a width of 40 and the cursor at column 38 the room is 2, so the run fills columns 38
    // and 39 and Put takes column 40. In a region one column wide the room is 0 and each character
    // goes through Put.
    const std::size_t run = std::min(text.size(), room);
    // Cells of a row are adjacent in the array, so one pointer serves the whole run. It has to be
    // taken anew on each pass, since Put may have moved the cursor to another row.
    Cell* cell = &CellAt(region_.left + cursor_column_ - 1, region_.top + cursor_row_ - 1);
    for (std::size_t i = 0; i < run; ++i) {
      cell[i] = {static_cast<unsigned char>(text[i]), static_cast<std::uint8_t>(colour_)};
    }
    cursor_column_ += static_cast<int>(run);
    // Counts one per character, as Put does, so the total does not depend on how a text was split.
    generation_ += run;
    text.remove_prefix(run);
    if (!text.empty()) {
      Put(static_cast<unsigned char>(text.front()));
      text.remove_prefix(1);
    }
  }
}

// The cell is stored before the cursor moves, so when the last row scrolls, the character moves up
// with it. In a region one row high that scroll blanks it at once.
void VirtualScreen::Put(unsigned char ch) {
  Cell& cell = CellAt(region_.left + cursor_column_ - 1, region_.top + cursor_row_ - 1);
  cell.ch = ch;
  cell.colour = static_cast<std::uint8_t>(colour_);
  ++generation_;
  if (cursor_column_ < region_.Width()) {
    ++cursor_column_;
  } else {
    NewLine();
  }
}

void VirtualScreen::NewLine() {
  cursor_column_ = 1;
  if (cursor_row_ < region_.Height()) {
    ++cursor_row_;
  } else {
    ScrollRegionUp();
  }
}

void VirtualScreen::ClearRegion() {
  const Cell blank{' ', static_cast<std::uint8_t>(colour_)};
  for (int row = region_.top; row <= region_.bottom; ++row) {
    // Filled row by row, because the rows of a region narrower than the screen are not adjacent in
    // the array.
    std::fill_n(&CellAt(region_.left, row), region_.Width(), blank);
  }
  ++generation_;
  cursor_column_ = 1;
  cursor_row_ = 1;
}

void VirtualScreen::ClearToEndOfLine() {
  const Cell blank{' ', static_cast<std::uint8_t>(colour_)};
  const int row = region_.top + cursor_row_ - 1;
  // The cursor's own cell is included: at column 38 of 40 the count is 3. As the cursor stays
  // within the region, the count is at least 1.
  std::fill_n(&CellAt(region_.left + cursor_column_ - 1, row), region_.Width() - cursor_column_ + 1, blank);
  ++generation_;
}

void VirtualScreen::ScrollRegionUp() {
  // Rows are copied from the top down, so each is read before it is overwritten; the other way
  // round would spread the bottom row over the whole region. Cells left and right of the region
  // stay as they are.
  for (int row = region_.top; row < region_.bottom; ++row) {
    std::copy_n(&CellAt(region_.left, row + 1), region_.Width(), &CellAt(region_.left, row));
  }
  const Cell blank{' ', static_cast<std::uint8_t>(colour_)};
  std::fill_n(&CellAt(region_.left, region_.bottom), region_.Width(), blank);
  ++generation_;
}

// The reference is to the live cell, so later writes to that position show through it.
const Cell& VirtualScreen::At(int column, int row) const {
  return cells_[Index(std::clamp(column, 1, kScreenColumns), std::clamp(row, 1, kScreenRows))];
}

std::string VirtualScreen::RowText(int row) const { return Text(row, 1, kScreenColumns); }

// The columns are cut here rather than left to At, which would repeat the edge cell: columns 79 to
// 85 give two characters, not seven. A first column beyond the last gives an empty string. The row
// is clamped by At.
std::string VirtualScreen::Text(int row, int first_column, int last_column) const {
  first_column = std::max(first_column, 1);
  last_column = std::min(last_column, kScreenColumns);
  std::string text;
  for (int column = first_column; column <= last_column; ++column) {
    text += static_cast<char>(At(column, row).ch);
  }
  return text;
}

std::string VirtualScreen::Dump() const {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (row > 1) text += '\n';
    text += RowText(row);
  }
  return text;
}

int VirtualScreen::ScreenCursorColumn() const { return region_.left + cursor_column_ - 1; }

int VirtualScreen::ScreenCursorRow() const { return region_.top + cursor_row_ - 1; }

Cell& VirtualScreen::CellAt(int column, int row) { return cells_[Index(column, row)]; }

char32_t PcCharacter(unsigned char ch) { return kPcCharacters[ch]; }

std::optional<unsigned char> PcUpperByte(char32_t code_point) {
  // Symbols found only in the lower half, such as 0x00A7 at byte 21, and plain ASCII give no
  // result.
  const auto upper = kPcCharacters.begin() + 128;
  const auto found = std::find(upper, kPcCharacters.end(), code_point);
  if (found == kPcCharacters.end()) return std::nullopt;
  // Measured from the start of the table, not from the upper half, so 0x00C7 in the first upper
  // place gives 128.
  return static_cast<unsigned char>(found - kPcCharacters.begin());
}

}  // namespace platform
