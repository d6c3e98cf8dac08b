// The title and menu, the drive question, and the shell's information screens: the notice
// line, the file-selection header and the first-run note.
#pragma once

namespace shell {

// The one-line notice at the bottom left; shorter than the notice line so that writing it
// never moves the cursor off that one-row region.
inline constexpr char kNoticeText[] = "VORNIX 1.2a - TVRL/DXF translator";

void ShowMainMenu();
// Asks for a new default drive letter (any key outside A to F means A).
void ChooseDrive();
// Writes the notice in region 5, then selects the given region.
void ShowNoticeLine(int region);
// The header of the file-selection screen, with the format marks of the run state.
void ShowHeader();
// The first-run information screen; waits for one key.
void ShowPleaseNote();

}  // namespace shell
