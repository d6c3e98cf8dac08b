// Screen regions, positioned coloured text and the one-key reader.
#include "shell/screen_regions.h"

#include <array>

namespace shell {
namespace {

platform::Console* attached = nullptr;

constexpr std::array<platform::Region, 5> kRegions = {{
    {1, 1, 80, 24},   // 1: menu and information screens
    {1, 1, 80, 13},   // 2: top panel with header and file names
    {1, 14, 39, 23},  // 3: input window
    {41, 14, 80, 24}, // 4: error window
    {1, 24, 39, 24},  // 5: notice line
}};

}  // namespace

void AttachConsole(platform::Console& console) { attached = &console; }

platform::Console& TheConsole() { return *attached; }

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
