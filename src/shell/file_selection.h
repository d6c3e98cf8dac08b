// File selection before each translation (drive probe, source and target names, listing
// after a missing source) and the erase of a translation's temporary files.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/scoped_current.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "shell/error_window.h"
#include "shell/screen_regions.h"

namespace shell {

// Lengths that show in behaviour: completed file names and search patterns.
inline constexpr std::size_t kFileNameLength = 14;
inline constexpr std::size_t kPatternLength = 12;

struct RunState {
  // The menu key: 'A' (TVRL to DXF), 'B' (DXF to TVRL), 'E' (exit); 'I' after a drive
  // that cannot be written.
  char MenuChoice = ' ';
  platform::TextReader SourceFile;  // open for reading while a translation runs
  platform::TextWriter TargetFile;  // open for writing while a translation runs
  std::string SourceName;           // completed source name, as opened
  std::string TargetName;           // completed target name, as created
  std::string DefaultDrive;         // empty, or a letter A to F and ":"
  int RunCount = 0;                 // earlier calls of SelectFiles in this run
  char input_format_mark = ' ';     // '1' DXF, '2' TVRL; read by ShowHeader
  char output_format_mark = ' ';    // blank until the source is open
  // The temporary files that the current translation made are in its own table
  // (platform::OwnFiles()); the erase of mode 'E' touches no other file.

  // The error window of the translation under way; ResetErrors starts each one afresh.
  ErrorWindowState errors;
  // Where the reports also go; nullptr: the error window alone.
  ReportSink* reports = nullptr;

  // Every screen operation of the run goes through its console (the terminal's in the
  // interactive program, an in-memory one in a batch worker and the tests), and the count
  // it shows last is remembered with it.
  platform::Console& console;
  CountOnScreen shown_count;

  explicit RunState(platform::Console& run_console);
  RunState(const RunState&) = delete;
  RunState& operator=(const RunState&) = delete;
};

// The run under way (the interactive program, one file of a batch, a test): set by a
// CurrentRun for as long as it lives.
using CurrentRun = platform::ScopedCurrent<RunState>;
inline RunState& Run() { return CurrentRun::Object(); }

// Asks for both names and opens the files; sets MenuChoice to 'I' (no file open) when
// the default drive cannot be written.
void SelectFiles(char& menu_choice);

// Mode 'D' lists the files matching the pattern on a drive the user names, in pages in
// the input window (a short alias with its long name beside it); mode 'E' erases the
// matching temporary files on the default drive.
void ListOrEraseFiles(char mode, std::string_view pattern);

// A name as typed, completed: the extension when it has no dot, then the drive when it
// has no colon, each step keeping the first 14 characters.
std::string CompleteName(std::string_view typed, std::string_view extension,
                         std::string_view drive);

}  // namespace shell
