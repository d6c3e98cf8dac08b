// Main menu and run loop.
#include "shell/run_loop.h"

#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/main_menu.h"
#include "shell/screen_regions.h"

namespace shell {
namespace {

char ReadMenuChoice() {
  for (;;) {
    const char key = ReadKeyUpper();
    if (key == 'A' || key == 'B' || key == 'E') return key;
  }
}

void Translate(const Translators& translators) {
  ResetErrors();
  const char saved_choice = Run().MenuChoice;
  for (;;) {
    Run().MenuChoice = saved_choice;
    SelectFiles(Run().MenuChoice);
    Increment(Run().RunCount);
    if (Run().MenuChoice != 'I') break;
    ReportError(msg::kDefaultDrive, Run().DefaultDrive, " ");
    ChooseDrive();
  }
  try {
    if (Run().MenuChoice == 'A') translators.tvrl_to_dxf();
    if (Run().MenuChoice == 'B') translators.dxf_to_tvrl();
  } catch (...) {
    // The program ends (Ctrl-C, a signal, a failure outside the data): the files it made
    // for this translation went with the translation, and the target is closed with what
    // it holds.
    Run().SourceFile.Close();
    try {
      Run().TargetFile.Close();
    } catch (const platform::RunTimeError&) {
      // The failure that ended the translation is the one reported.
    }
    throw;
  }

  if (Run().errors.ErrorCount == 0) {
    SelectWindow(kErrorWindow);
    WriteAt("No errors encountered.", kLightMagenta, 1, 1, kLightRed);
  }
  SelectWindow(kInputWindow);
  ClearWindow();
  WriteAt("Conversion complete.", kWhite, 1, 1, kWhite);
  WriteAt("Press any key to continue. . .", kLightRed, 1, 5, kWhite);
  ReadKeyUpper();
  SelectWindow(kWholeScreen);
}

}  // namespace

int RunVornix(platform::Console& console, const Translators& translators, ReportSink* reports) {
  RunState run(console);
  run.reports = reports;
  const CurrentRun current(run);
  // The first menu clears all 25 rows: the whole screen is the window until a region is
  // selected.
  TheConsole().SetRegion(platform::Region{});
  for (;;) {
    ShowMainMenu();
    Run().MenuChoice = ReadMenuChoice();
    if (Run().MenuChoice == 'E') break;
    Translate(translators);
  }
  SelectWindow(kWholeScreen);
  ClearWindow();
  return 0;
}

}  // namespace shell
