// The option dialogs.
#include "tvrl_to_dxf/option_dialogs.h"

#include <string>

#include "shell/screen_regions.h"

namespace tvrl_to_dxf {

namespace {

using shell::kLightCyan;
using shell::kLightGrey;
using shell::kLightRed;
using shell::kWhite;

// For dialogs that begin a screen of their own. Selection comes first because ClearWindow takes no
// window and works on the selected one.
void StartDialog() {
  shell::SelectWindow(shell::kInputWindow);
  shell::ClearWindow();
}

// " A - " in white at column 1 of the row, then the description in light red.
void WriteOption(char key, const char* description, int row) {
  // The second colour is the one left in force after the text, so WriteLine, which is given none,
  // prints the description in it.
  shell::WriteAt(std::string(" ") + key + " - ", kWhite, 1, row, kLightRed);
  shell::WriteLine(description);
}

}  // namespace

// The questions before the first pass share four screens: the version; the dimensions
// with the elevation; the polylines with the arcs; the view-dependent text and drawing.
// The last question of each clears the window.

char DialogAnswers::DxfVersion() {
  StartDialog();
  shell::WriteAt("For which AutoCAD DXF version is", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("this file being written?", kLightRed, 1, 3, kLightRed);
  WriteOption('A', "Version 2.6/Release 9", 4);
  WriteOption('B', "Version 2.5", 5);
  WriteOption('C', "Prior to Version 2.5", 6);
  shell::WriteAt("Enter your choice (A-B-C): ", kLightRed, 1, 7, kWhite);
  shell::Write("[A] ");
  const char key = shell::ReadKeyUpper();
  shell::ClearWindow();
  // Only B and C are tested, so A stands for every other key as well: 'X' gives the offered
  // default.
  return key == 'B' || key == 'C' ? key : 'A';
}

// Neither selects nor clears the window at the start: it relies on DxfVersion having left the
// input window selected and empty.
bool DialogAnswers::ThreeDimensions() {
  shell::WriteAt("Enter the dimensions for the output", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("file (2 or 3): ", kLightRed, 1, 3, kWhite);
  // The prompt above fills columns 1 to 15 of row 3, so the default goes at column 16; a change to
  // the prompt's length must move it.
  shell::WriteAt("[2] ", kWhite, 16, 3, kWhite);
  const bool three = shell::ReadKeyUpper() == '3';
  shell::Write(three ? "3" : "2");
  if (three) shell::ClearWindow();  // 2D goes on to the elevation
  return three;
}

// Uses rows 5 and 6 because the dimensions question and its echoed answer are still on rows 2 and
// 3. Only N declines.
bool DialogAnswers::Elevation() {
  shell::WriteAt("Elevate entities to the starting", kLightRed, 1, 5, kLightRed);
  shell::WriteAt("point height (Y/N)? ", kLightRed, 1, 6, kWhite);
  shell::Write("[Y] ");
  const bool elevate = shell::ReadKeyUpper() != 'N';
  shell::ClearWindow();
  return elevate;
}

// The default depends on the version: lines for 'A', polylines for the others. Only the letter
// that is not the default is tested, so with version 'B' the default is P, L gives false, and P or
// a stray 'X' gives true. The window is left uncleared for the arcs question below it.
bool DialogAnswers::Polylines(char version) {
  const char fallback = version == 'A' ? 'L' : 'P';
  shell::WriteAt("Use Polylines or Lines (P/L)? ", kLightRed, 1, 2, kWhite);
  shell::WriteAt(std::string("[") + fallback + "] ", kWhite, 31, 2, kWhite);
  const char key = shell::ReadKeyUpper();
  const char other = fallback == 'P' ? 'L' : 'P';
  const char choice = key == other ? other : fallback;
  shell::Write(std::string(1, choice));
  return choice == 'P';
}

// The polylines answer changes only the wording of the question, not its default or its result.
bool DialogAnswers::ArcsAsSegments(bool polylines) {
  shell::WriteAt("Convert View 1 arcs/circles to ", kLightRed, 1, 4, kLightRed);
  shell::WriteAt(polylines ? "polylines (Y/N)? " : "lines segments (Y/N)? ", kLightRed, 1, 5, kWhite);
  shell::Write("[N] ");
  const bool segments = shell::ReadKeyUpper() == 'Y';
  shell::ClearWindow();
  return segments;
}

// Starts on the window that ArcsAsSegments cleared and leaves its heading in place, since the
// drawing question on row 4 continues the same sentence.
bool DialogAnswers::ViewDependentText() {
  shell::WriteAt("Translate active-view dependent:", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("  text entities (Y/N)? ", kLightRed, 1, 3, kWhite);
  shell::Write("[N] ");
  const bool text = shell::ReadKeyUpper() == 'Y';
  shell::Write(text ? "Y" : "N");
  return text;
}

bool DialogAnswers::ViewDependentDrawing() {
  shell::WriteAt("  drawing entities (Y/N)? ", kLightRed, 1, 4, kWhite);
  shell::Write("[N] ");
  const bool drawing = shell::ReadKeyUpper() == 'Y';
  shell::ClearWindow();
  return drawing;
}

// Opens its own screen, so it does not depend on which dialog ran before.
char DialogAnswers::TextBlend() {
  StartDialog();
  shell::WriteAt("Text and Graphics Blend", kLightCyan, 1, 2, kLightGrey);
  shell::WriteAt(" A - As written in source file", kLightGrey, 1, 3, kLightGrey);
  shell::WriteAt(" B - Text overlaying graphics", kLightGrey, 1, 4, kLightGrey);
  shell::WriteAt(" C - Graphics overlaying text", kLightGrey, 1, 5, kLightGrey);
  shell::WriteAt("Enter your choice (A-B-C): ", kLightRed, 1, 7, kWhite);
  shell::Write("[A] ");
  const char key = shell::ReadKeyUpper();
  shell::ClearWindow();
  return key == 'A' || key == 'B' || key == 'C' ? key : 'A';
}

int DialogAnswers::SplineSegments() {
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt("Spline(s) in file.", kLightRed, 1, 2, kLightRed);
  shell::WriteAt("Enter the number of line ", kLightRed, 1, 4, kLightRed);
  shell::WriteAt("segments to be substituted ", kLightRed, 1, 5, kLightRed);
  shell::WriteAt("between node points (1-5): ", kLightRed, 1, 6, kWhite);
  shell::Write("[1] ");
  const char key = shell::ReadKeyUpper();
  shell::ClearWindow();
  // Must follow the clearing, which would otherwise wipe this progress line.
  shell::WriteAt("Executing: Pass1", kLightGrey, 1, 1, kWhite);
  // The digit's character becomes its number, '4' giving 4; keys outside '1' to '5' give 1, so the
  // result is never zero.
  return key >= '1' && key <= '5' ? key - '0' : 1;
}

}  // namespace tvrl_to_dxf
