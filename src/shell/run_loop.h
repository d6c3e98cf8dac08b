// The translator program's run: menu, file selection, the chosen translator, the
// completion screen, and back to the menu until E.
#pragma once

#include "platform/console.h"
#include "shell/error_window.h"

namespace shell {

// The two translator entries. Each is called with both files open and region 2 selected,
// and closes both files before it returns.
struct Translators {
  void (*tvrl_to_dxf)() = nullptr;
  void (*dxf_to_tvrl)() = nullptr;
};

// Runs on the console until the menu's E and returns the exit code (0), with the reports
// of its translations also sent to `reports` when given.
int RunVornix(platform::Console& console, const Translators& translators, ReportSink* reports = nullptr);

}  // namespace shell
