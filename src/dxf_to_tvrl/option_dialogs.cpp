// Option dialogs.
#include "dxf_to_tvrl/option_dialogs.h"

#include <array>
#include <string>
#include <string_view>

#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

using shell::kLightGrey;
using shell::kLightRed;
using shell::kWhite;

// The label is display text only: the key it names is matched separately by the method that shows
// the list, so a changed label needs the matching test changed too.
struct Choice {
  std::string_view key_label;
  std::string_view description;
};

// Takes one row per choice from first_row, so the caller's prompt must start at first_row + count
// or lower: 4 versions from row 3 fill rows 3 to 6, and the prompt goes on row 7.
void WriteChoices(const Choice* choices, int count, int first_row) {
  for (int i = 0; i < count; ++i) {
    shell::WriteAt(choices[i].key_label, kWhite, 1, first_row + i, kLightRed);
    shell::WriteLine(choices[i].description);
  }
}

// Clears the window, so it may run only once the last question on a screen is answered.
void ShowNotation() {
  shell::ClearWindow();
  shell::WriteAt("The target file is in 3D notation.", kLightGrey, 1, 1, kWhite);
}

}  // namespace

char DialogAnswers::TvrlVersion() {
  static constexpr std::array<Choice, 4> kVersions = {{
      {" A - ", "Version 3.02 and later"},
      {" B - ", "Version 3.01"},
      {" C - ", "Version 2.1x"},
      {" D - ", "Version 2.0x"},
  }};
  shell::SelectWindow(shell::kInputWindow);
  shell::ClearWindow();
  shell::WriteAt("For which TOLVERA TVRL version", kLightRed, 1, 1, kWhite);
  shell::WriteAt("is this file being written?", kLightRed, 1, 2, kWhite);
  WriteChoices(kVersions.data(), static_cast<int>(kVersions.size()), 3);
  shell::WriteAt("Enter your choice (A-D): ", kLightRed, 1, 7, kWhite);
  shell::Write("[A] ");
  const char key = shell::ReadKeyUpper();
  const char version = key == 'B' || key == 'C' || key == 'D' ? key : 'A';
  if (version == 'D') {
    ShowNotation();
  } else {
    // The grouping question follows on the same screen.
    shell::Write(std::string(1, version));
  }
  return version;
}

// Neither selects nor clears the window: it writes on rows 8 and 9, below the prompt TvrlVersion
// leaves on row 7, so it relies on that call coming first with an answer other than D.
bool DialogAnswers::Grouping() {
  shell::WriteAt("Group the individual blocks and", kLightRed, 1, 8, kLightRed);
  shell::WriteAt("polylines (Y/N)? ", kLightRed, 1, 9, kWhite);
  shell::Write("[Y] ");
  const bool grouping = shell::ReadKeyUpper() != 'N';
  ShowNotation();
  return grouping;
}

int DialogAnswers::TextFont() {
  static constexpr std::array<Choice, 6> kFonts = {{
      {" 1 - ", "Box"},
      {" 2 - ", "Slant"},
      {" 3 - ", "Bold"},
      {" 4 - ", "S Bold"},
      {" 5 - ", "Bold2"},
      {" 6 - ", "S Bold2"},
  }};
  shell::SelectWindow(shell::kInputWindow);
  shell::ClearWindow();
  shell::WriteAt("Select the font for all text data:", kLightRed, 1, 1, kWhite);
  WriteChoices(kFonts.data(), static_cast<int>(kFonts.size()), 2);
  shell::WriteAt("Enter your choice (1-6): ", kLightRed, 1, 8, kWhite);
  shell::Write("[1] ");
  const char key = shell::ReadKeyUpper();
  // The digit's distance from '0' is the font number, so '4' gives 4; the list must stay numbered
  // from 1 without gaps.
  const int font = key >= '1' && key <= '6' ? key - '0' : 1;
  ShowNotation();
  return font;
}

}  // namespace dxf_to_tvrl
