// Screen regions, positioned coloured text and the one-key reader.
#include "shell/screen_regions.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <string>

#include "shell/file_selection.h"

namespace shell {
namespace {

constexpr std::array<platform::Region, 5> kRegions = {{
    {1, 1, 80, 24},   // 1: menu and information screens
    {1, 1, 80, 13},   // 2: top panel with header and file names
    {1, 14, 39, 23},  // 3: input window
    {41, 14, 80, 24}, // 4: error window
    {1, 24, 39, 24},  // 5: notice line
}};

constexpr int kCountWidth = 5;

}  // namespace

void ShowCount(std::string_view label, int count) {
  platform::Console& console = TheConsole();
  CountOnScreen& last = Run().shown_count;
  // Where only the digits would change, a screen that nobody watches is left as it is:
  // the count's place, region and cursor stay what they were, so whatever comes next is
  // drawn where it would be.
  if (!console.ShowsProgress() && last.shown && last.generation == console.Generation() &&
      last.label == label) {
    return;
  }
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, count);
  const auto length = static_cast<std::size_t>(result.ptr - digits);
  char text[24];
  const std::size_t pad = length < kCountWidth ? kCountWidth - length : 0;
  std::memset(text, ' ', pad);
  std::memcpy(text + pad, digits, length);
  const std::string_view shown(text, pad + length);
  // A text at least as long as the last covers all of it, so writing it over the last
  // leaves the screen as the whole sequence would.
  if (last.shown && last.generation == console.Generation() && last.label == label &&
      shown.size() >= last.length) {
    console.GotoXY(last.digits_column, last.digits_row);
    console.Write(shown);
    console.GotoXY(last.cursor_column, last.cursor_row);
    last.length = shown.size();
    last.generation = console.Generation();
    return;
  }

  SelectWindow(kInputWindow);
  WriteAt(label, kLightCyan, 1, 3, kLightGreen);
  const platform::VirtualScreen& screen = console.Screen();
  last = CountOnScreen{};
  const int column = screen.CursorColumn();
  const int row = screen.CursorRow();
  console.Write(shown);
  // Only a count that stayed on its row, and a new line that did not scroll, can be
  // written over later.
  const bool on_its_row = screen.CursorRow() == row && screen.CursorColumn() == column + static_cast<int>(shown.size());
  console.NewLine();
  if (on_its_row && screen.CursorRow() == row + 1) {
    last = CountOnScreen{true, console.Generation(), std::string(label), column, row, shown.size(),
                         screen.CursorColumn(), screen.CursorRow()};
  }
}

platform::Console& TheConsole() { return Run().console; }

platform::Region RegionBounds(int region) {
  if (region < 1 || region > 5) region = 1;
  return kRegions[static_cast<std::size_t>(region - 1)];
}

void SelectWindow(int region) { TheConsole().SetRegion(RegionBounds(region)); }

void WriteAt(std::string_view text, int colour, int column, int row, int colour_after) {
  platform::Console& console = TheConsole();
  console.SetColour(colour);
  console.GotoXY(column, row);
  console.Write(text.substr(0, kMaxScreenText));
  console.ClearToEndOfLine();
  console.SetColour(colour_after);
}

void Write(std::string_view text) { TheConsole().Write(text); }

void WriteLine(std::string_view text) {
  TheConsole().Write(text);
  TheConsole().NewLine();
}

void ClearWindow() { TheConsole().ClearRegion(); }

void SetColour(int colour) { TheConsole().SetColour(colour); }

char ReadKeyUpper() {
  const unsigned char key = TheConsole().ReadKey();
  if (key >= 'a' && key <= 'z') return static_cast<char>(key - 'a' + 'A');
  return static_cast<char>(key);
}

std::string ReadLine(std::size_t max_length) { return TheConsole().ReadLine(max_length); }

}  // namespace shell
