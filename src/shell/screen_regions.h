// The five screen regions, coloured text at a position, the one-key reader and the two
// counters: the small set of screen operations that every dialog is built from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"

namespace shell {

// Regions by number: 1 whole screen but the last row, 2 top panel, 3 input window,
// 4 error window, 5 notice line.
inline constexpr int kWholeScreen = 1;
inline constexpr int kTopPanel = 2;
inline constexpr int kInputWindow = 3;
inline constexpr int kErrorWindow = 4;
inline constexpr int kNoticeLine = 5;

// Colours the program writes in.
inline constexpr int kLightGrey = 7;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kWhite = 15;

// Longest text WriteAt writes and longest screen message.
inline constexpr std::size_t kMaxScreenText = 79;

// The console every screen operation goes through: the current run's (RunState::console).
platform::Console& TheConsole();

platform::Region RegionBounds(int region);
// Makes the region current with the cursor at its top-left cell; any number other than
// 1 to 5 selects region 1.
void SelectWindow(int region);
// Sets the colour, moves to (column, row) of the current region, writes the text (its
// first 79 characters), clears to the region's right edge and sets colour_after. The
// cursor stays just after the text.
void WriteAt(std::string_view text, int colour, int column, int row, int colour_after);
// The console's own write and write-line at the cursor, in the current colour.
void Write(std::string_view text);
void WriteLine(std::string_view text = {});
void ClearWindow();
void SetColour(int colour);

// A running count in the input window: the label in light cyan at (1, 3), the count right-
// aligned in 5 columns in light green, then a new line, exactly as SelectWindow, WriteAt,
// Write and WriteLine would show it. When nothing has touched the screen since the last
// count was shown, only the digits are written again: a count shown per entity of a large
// file then costs a few cell writes. On a console that shows no progress, not even these.
void ShowCount(std::string_view label, int count);

// Where the last count's digits stand, and the screen as that count left it; the run keeps
// it beside its console (RunState::shown_count).
struct CountOnScreen {
  bool shown = false;            // a count was shown and may be written over
  std::uint64_t generation = 0;  // the console's generation just after the count
  std::string label;
  int digits_column = 0;
  int digits_row = 0;
  std::size_t length = 0;  // of the digits text, padding included
  int cursor_column = 0;   // the cursor after the new line
  int cursor_row = 0;
};

// One key without echo, upper-cased (only 'a' to 'z' change).
char ReadKeyUpper();
// Line input at the cursor, echoed in colour 15 on the cursor's row (it never wraps); a
// scan code left waiting by a one-key read is dropped first.
std::string ReadLine(std::size_t max_length);

template <typename Integer>
void Increment(Integer& n) {
  n = static_cast<Integer>(n + 1);
}
template <typename Integer>
void Decrement(Integer& n) {
  n = static_cast<Integer>(n - 1);
}

}  // namespace shell
