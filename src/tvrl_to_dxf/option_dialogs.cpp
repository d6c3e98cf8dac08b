// Option dialogs: one-key questions with the default in brackets; any other key takes
// the default.
#include "tvrl_to_dxf/option_dialogs.h"

#include <string>

#include "shell/screen_regions.h"
#include "tvrl_to_dxf/temporary_files.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

using shell::kLightCyan;
using shell::kLightGrey;
using shell::kLightRed;
using shell::kWhite;

void StartDialog() {
  shell::SelectWindow(shell::kInputWindow);
  shell::ClearWindow();
}

// " A - " in white at column 1 of the row, then the description in light red.
void WriteOption(char key, const char* description, int row) {
  shell::WriteAt(std::string(" ") + key + " - ", kWhite, 1, row, kLightRed);
  shell::WriteLine(description);
}

}  // namespace

void AskDxfOptions() {
  DxfOptions& options = Current().options;

  StartDialog();
  shell::WriteAt("For which AutoCAD DXF version is", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("this file being written?", kLightRed, 1, 3, kLightRed);
  WriteOption('A', "Version 2.6/Release 9", 4);
  WriteOption('B', "Version 2.5", 5);
  WriteOption('C', "Prior to Version 2.5", 6);
  shell::WriteAt("Enter your choice (A-B-C): ", kLightRed, 1, 7, kWhite);
  shell::Write("[A] ");
  const char version = shell::ReadKeyUpper();
  if (version == 'B' || version == 'C') {
    options.DxfVersion = version;
  } else {
    options.DxfVersion = 'A';
    CreateDimensionFile();  // a failure only leaves the dimension blocks out
  }
  shell::ClearWindow();

  shell::WriteAt("Enter the dimensions for the output", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("file (2 or 3): ", kLightRed, 1, 3, kWhite);
  shell::WriteAt("[2] ", kWhite, 16, 3, kWhite);
  options.OutputDimensions = shell::ReadKeyUpper() == '3' ? 3 : 2;
  shell::Write(options.OutputDimensions == 3 ? "3" : "2");
  if (options.OutputDimensions == 2) {
    shell::WriteAt("Elevate entities to the starting", kLightRed, 1, 5, kLightRed);
    shell::WriteAt("point height (Y/N)? ", kLightRed, 1, 6, kWhite);
    shell::Write("[Y] ");
    if (shell::ReadKeyUpper() != 'N') options.OutputDimensions = 4;
  }
  shell::ClearWindow();

  if (options.DxfVersion == 'A' || options.DxfVersion == 'B') {
    const char fallback = options.DxfVersion == 'A' ? 'L' : 'P';
    shell::WriteAt("Use Polylines or Lines (P/L)? ", kLightRed, 1, 2, kWhite);
    shell::WriteAt(std::string("[") + fallback + "] ", kWhite, 31, 2, kWhite);
    const char key = shell::ReadKeyUpper();
    const char other = fallback == 'P' ? 'L' : 'P';
    const char choice = key == other ? other : fallback;
    options.UsePolylines = choice == 'P';
    shell::Write(std::string(1, choice));
  } else {
    options.UsePolylines = false;
  }
  shell::WriteAt("Convert View 1 arcs/circles to ", kLightRed, 1, 4, kLightRed);
  shell::WriteAt(options.UsePolylines ? "polylines (Y/N)? " : "lines segments (Y/N)? ", kLightRed, 1, 5, kWhite);
  shell::Write("[N] ");
  options.ArcsToSegments = shell::ReadKeyUpper() == 'Y' ? 'Y' : 'N';
  shell::ClearWindow();

  shell::WriteAt("Translate active-view dependent:", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("  text entities (Y/N)? ", kLightRed, 1, 3, kWhite);
  shell::Write("[N] ");
  options.TranslateViewDependentText = shell::ReadKeyUpper() == 'Y';
  shell::Write(options.TranslateViewDependentText ? "Y" : "N");
  shell::WriteAt("  drawing entities (Y/N)? ", kLightRed, 1, 4, kWhite);
  shell::Write("[N] ");
  options.TranslateViewDependentDrawing = shell::ReadKeyUpper() == 'Y';
  shell::ClearWindow();
}

void AskTextBlend() {
  DxfOptions& options = Current().options;
  StartDialog();
  shell::WriteAt("Text and Graphics Blend", kLightCyan, 1, 2, kLightGrey);
  shell::WriteAt(" A - As written in source file", kLightGrey, 1, 3, kLightGrey);
  shell::WriteAt(" B - Text overlaying graphics", kLightGrey, 1, 4, kLightGrey);
  shell::WriteAt(" C - Graphics overlaying text", kLightGrey, 1, 5, kLightGrey);
  shell::WriteAt("Enter your choice (A-B-C): ", kLightRed, 1, 7, kWhite);
  shell::Write(std::string("[") + options.TextBlend + "] ");
  const char key = shell::ReadKeyUpper();
  options.TextBlend = (key == 'A' || key == 'B' || key == 'C') ? key : 'A';
  shell::ClearWindow();
}

void AskSplineSegments() {
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt("Spline(s) in file.", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("Enter the number of line ", kLightRed, 1, 4, kLightRed);
  shell::WriteAt("segments to be substituted ", kLightRed, 1, 5, kLightRed);
  shell::WriteAt("between node points (1-5): ", kLightRed, 1, 6, kWhite);
  shell::Write("[1] ");
  const char key = shell::ReadKeyUpper();
  Current().options.SplineSegments = (key >= '1' && key <= '5') ? key - '0' : 1;
  shell::ClearWindow();
  shell::WriteAt("Executing: Pass1", kLightGrey, 1, 1, kWhite);
}

}  // namespace tvrl_to_dxf
