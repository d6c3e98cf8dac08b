// vornix: composition root of the interactive translator; wires both translators into the shell.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <memory>
#include <optional>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_runner.h"
#include "app/catalogue.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "platform/console.h"
#include "platform/drive.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "shell/run_loop.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace {

// Without a terminal to show it on, the last screen is written out at the end, so that a
// scripted run leaves a record of what it showed. True when all of it was written.
bool WriteScreen(const platform::VirtualScreen& screen) {
  std::string text;
  for (int row = 1; row <= platform::kScreenRows; ++row) {
    std::string line = screen.RowText(row);
    line.erase(line.find_last_not_of(' ') + 1);
    for (const char ch : line) text += platform::ScreenGlyph(static_cast<unsigned char>(ch));
    text += '\n';
  }
  const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
  return std::fflush(stdout) == 0 && written;
}

int Run(platform::KeySource& keys, platform::ScreenPresenter* presenter) {
  platform::Console console(keys, presenter);
  const shell::Translators translators{&tvrl_to_dxf::TranslateTvrlToDxf,
                                       &dxf_to_tvrl::TranslateDxfEntry};
  try {
    const int code = shell::RunVornix(console, translators);
    // A record that could not be written (a full disk, a closed pipe) is a failed console
    // operation, not a success.
    if (presenter == nullptr && !WriteScreen(console.Screen())) {
      platform::RaiseRunTimeError(platform::kConsoleFailure, "console output failed");
    }
    return code;
  } catch (...) {
    // The failure that ended the run is the one reported, whatever becomes of the record.
    if (presenter == nullptr) WriteScreen(console.Screen());
    throw;
  }
}

// The batch commands; the interactive program is untouched by them.
int RunCommandLine(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const app::ParsedCommandLine parsed = app::ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "vornix: " << parsed.error << "\n";
    return 2;
  }
  const app::BatchOptions& options = parsed.options;
  if (options.command == app::Command::kHelp) {
    std::cout << app::HelpText();
    return 0;
  }
  if (options.command == app::Command::kVersion) {
    std::cout << "vornix " << app::kVersionText << "\n";
    return 0;
  }
  const app::BatchStreams streams{std::cout, std::cerr, isatty(STDERR_FILENO) != 0};
  const int code = options.command == app::Command::kCatalogue ? app::RunCatalogue(options, streams) : app::RunBatch(options, streams);
  std::cout.flush();
  return code;
}

}  // namespace

int main(int argc, char** argv) {
  // The drive letters are folders of the directory the program starts in; a batch worker
  // works on a scratch drive of its own instead.
  platform::Drive drive(platform::CurrentDirectory());
  const platform::CurrentDrive current_drive(drive);
  // Past a file size limit (ulimit -f) a write fails as on a full disk, with the run-time
  // error 101 and the target closed, instead of the program dying in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  if (argc > 1) {
    std::signal(SIGPIPE, SIG_IGN);
    return RunCommandLine(argc, argv);
  }
  // A reader that goes away (vornix < keys | head) makes writes fail with EPIPE, which ends
  // the program with the run-time error report instead of a silent death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  try {
    const bool keyboard = isatty(STDIN_FILENO) != 0;
    const bool display = isatty(STDOUT_FILENO) != 0;
    std::unique_ptr<platform::KeySource> keys;
    if (keyboard) {
      keys = std::make_unique<platform::TerminalKeys>(STDIN_FILENO);
    } else {
      keys = std::make_unique<platform::StreamKeys>(STDIN_FILENO);
    }
    if (!display) {
      // Keys typed on a terminal still count one by one, without Enter, when the screen
      // goes to a file: raw mode belongs to the terminal the keys come from.
      std::optional<platform::TerminalSession> keyboard_mode;
      std::optional<platform::EndSignalHandlers> end_signals;
      if (keyboard) {
        keyboard_mode.emplace(STDIN_FILENO);
      } else {
        end_signals.emplace();
      }
      return Run(*keys, nullptr);
    }
    // With a piped key script the terminal on standard output still shows the screen.
    platform::TerminalSession session(keyboard ? STDIN_FILENO : STDOUT_FILENO, STDOUT_FILENO);
    platform::TerminalBackend backend(STDOUT_FILENO);
    return Run(*keys, &backend);
  } catch (const platform::RunTimeError& error) {
    const std::string text = platform::RunTimeErrorText(error) + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return error.code > 0 && error.code < 256 ? error.code : 255;
  } catch (const platform::ProgramInterrupted& interrupted) {
    return interrupted.exit_code;
  } catch (const std::exception& failure) {
    const std::string text = std::string("Run-time error 255: ") + failure.what() + "\n";
    std::fwrite(text.data(), 1, text.size(), stderr);
    return 255;
  }
}
