// Title, menu and the shell's information screens.
#include "shell/main_menu.h"

#include <array>
#include <string>
#include <string_view>

#include "shell/file_selection.h"
#include "shell/screen_regions.h"

namespace shell {
namespace {

// Draws the shell's fixed screens and asks for the default drive, through the console and state of
// the current run. Rows and columns count from the corner of the selected region, so what is
// selected beforehand decides where a screen lands. WriteAt clears the rest of its row, which is
// why texts sharing a row are written from left to right.
constexpr std::array<std::string_view, 16> kPleaseNoteLines = {
    "   VORNIX 1 provides a thorough method of translating CAD data between",
    "the TVRL and DXF formats.  If a data type is not directly translatable",
    "between the two formats, every attempt is made to preserve the original",
    "shape of the data through the use of approximation and dissection",
    "techniques.  Additionally, each directional translator provides control",
    "features to permit tailoring of the target file to meet the users needs.",
    "These shape preservation techniques and control features are detailed in",
    "the VORNIX 1 User Manual.",
    "  ",
    "   This copy may be used and passed on freely for the translation of",
    "drawings.  Please report any problem together with the source file that",
    "caused it, so that the translation can be reproduced and mended.",
    "  ",
    "  ",
    "  The TVRL and DXF formats used were as defined by TOLVERA v3.02 and",
    "AutoCAD Release 9 respectively.",
};

}  // namespace

// Writing the notice leaves its one-row region selected, so the caller names the region it wants
// to go on with.
void ShowNoticeLine(int region) {
  SelectWindow(kNoticeLine);
  WriteAt(kNoticeText, kWhite, 1, 1, kWhite);
  SelectWindow(region);
}

void ShowMainMenu() {
  // Clears whatever region is selected, so the run loop selects the whole screen before coming
  // back here. The notice follows, as clearing after it would wipe it.
  ClearWindow();
  ShowNoticeLine(kWholeScreen);
  WriteAt("VORNIX ", kWhite, 8, 5, kLightMagenta);
  // Write goes on at the cursor in the colour that the WriteAt before it left behind.
  Write("\\vor-niks\\ ");
  WriteAt("_", kLightMagenta, 25, 4, 3);
  WriteAt("n ", kLightCyan, 28, 5, kWhite);
  WriteAt("1: ", kWhite, 30, 5, kLightGrey);
  WriteLine("a process of transforming CAD data from one");
  WriteAt(" ", kLightGrey, 9, 6, kLightGrey);
  WriteLine("format into another.");
  // Goes back up to row 6, behind "format into another.", which ends at column 29.
  WriteAt("2: ", kWhite, 32, 6, kLightGrey);
  WriteLine("an inexplicable or mysterious transmuting");
  // The new line returned the cursor to column 1; nine blanks line this up with column 10 of the
  // row above.
  WriteLine("         of CAD data.");
  WriteAt("VORNIX 1 offers:", kWhite, 8, 10, kLightRed);
  WriteAt("A - ", kLightGrey, 10, 12, kLightRed);
  WriteLine("TVRL to DXF translation.");
  WriteAt("B - ", kLightGrey, 10, 13, kLightRed);
  WriteLine("DXF to TVRL translation.");
  WriteAt("E - ", kLightGrey, 10, 15, kLightRed);
  WriteLine("Exit to DOS.");
  // Written last so that the cursor waits behind the prompt while the run loop reads the key.
  WriteAt("Your choice: ", kLightRed, 8, 17, kWhite);
}

void ChooseDrive() {
  SelectWindow(kInputWindow);
  ClearWindow();
  WriteAt("Designate a new default disk drive ", kLightRed, 1, 1, kWhite);
  WriteAt("by letter (A-F): ", kLightRed, 1, 2, kWhite);
  Write("[A] ");
  char letter = ReadKeyUpper();
  if (letter < 'A' || letter > 'F') letter = 'A';
  // The colon is stored with the letter because names are appended directly: key "c" gives "C:".
  // Whether the drive can be written is found out by the next SelectFiles.
  Run().DefaultDrive = std::string{letter, ':'};
  Write(Run().DefaultDrive);
}

// SelectFiles calls this again once the source is open, and only then does an output format get
// its star. For choice A the stars end up at input 2 and output 1.
void ShowHeader() {
  const std::string mark1 = Run().input_format_mark == '1' ? "*" : " ";
  const std::string mark2 = Run().input_format_mark == '2' ? "*" : " ";
  const std::string mark3 = Run().output_format_mark == '1' ? "*" : " ";
  const std::string mark4 = Run().output_format_mark == '2' ? "*" : " ";
  WriteAt("VORNIX 1 ", kWhite, 12, 1, kWhite);
  if (Run().MenuChoice == 'A') Write("(TVRL-to-DXF Translator)");
  if (Run().MenuChoice == 'B') Write("(DXF-to-TVRL Translator)");
  WriteAt("INPUT FILE FORMAT", kLightCyan, 1, 3, kWhite);
  WriteAt("OUTPUT FILE FORMAT", kLightCyan, 41, 3, kWhite);
  // The star goes before its label and the left half before the right; in another order the
  // clearing would erase what is already there.
  WriteAt(mark1, kLightGreen, 2, 5, kWhite);
  WriteAt(" 1 - DXF File", kLightGrey, 3, 5, kWhite);
  WriteAt(mark3, kLightGreen, 41, 5, kWhite);
  WriteAt(" 1 - DXF File", kLightGrey, 42, 5, kWhite);
  WriteAt(mark2, kLightGreen, 2, 6, kWhite);
  WriteAt(" 2 - TVRL File", kLightGrey, 3, 6, kWhite);
  WriteAt(mark4, kLightGreen, 41, 6, kWhite);
  WriteAt(" 2 - TVRL File", kLightGrey, 42, 6, kWhite);
}

void ShowPleaseNote() {
  ClearWindow();
  WriteAt("VORNIX 1", kWhite, 36, 1, kWhite);
  WriteAt("v. ", kLightCyan, 37, 2, kWhite);
  WriteAt("1.2a", kLightRed, 40, 2, kWhite);
  WriteAt("PLEASE NOTE:", kWhite, 3, 4, kWhite);
  int row = 6;
  // The 16 lines fill rows 6 to 21, clear of the prompt on row 24. From column 3, a line of more
  // than 77 characters would reach the last column.
  for (const std::string_view line : kPleaseNoteLines) WriteAt(line, kWhite, 3, row++, kWhite);
  WriteAt(" Press any key to continue . . .", kLightRed, 1, 24, kWhite);
  ReadKeyUpper();
}

}  // namespace shell
