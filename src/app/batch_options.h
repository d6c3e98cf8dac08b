// The command line of vornix: with no arguments the interactive program; otherwise a batch
// command (to-dxf, to-tvrl, preview) with the answers to the translators' questions given
// as options, each defaulting to the dialog's own default.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace app {

inline constexpr std::string_view kVersionText = "1.2a";

enum class Command { kInteractive, kToDxf, kToTvrl, kPreview, kCatalogue, kHelp, kVersion };

// The answers of the TVRL-to-DXF dialogs, as the keys a user would press.
struct DxfAnswers {
  char version = 'A';       // 'A' Release 9, 'B' 2.5, 'C' before 2.5
  char dimensions = '2';    // '2' or '3'
  bool elevation = true;    // 2D output only: elevate entities to their start height
  char polylines = 0;       // 'P' or 'L'; 0 takes the dialog's default for the version
  bool arcs_as_segments = false;
  bool view_text = false;     // translate text of views other than view 1
  bool view_drawing = false;  // the same for drawing entities
  char blend = 'A';           // text and graphics order, asked when both occur
  int spline_segments = 1;    // 1 to 5, asked at the first spline
  // --dxf-version R12 (the command line's default): version A's answers, the file in the
  // Release 12 form that current software reads whole.
  bool release12 = true;
};

// The answers of the DXF-to-TVRL dialogs.
struct TvrlAnswers {
  char version = 'A';  // 'A' 3.02 and later .. 'D' 2.0x
  bool group = true;   // versions A to C: group blocks and polylines
  int font = 1;        // 1 to 6, asked at the first text
};

struct BatchOptions {
  Command command = Command::kInteractive;
  DxfAnswers dxf;
  TvrlAnswers tvrl;
  std::string output_dir;  // empty: beside each source
  bool force = false;
  bool recursive = false;  // a folder stands for every file below it, not only those in it
  bool update = false;     // leave a target newer than its source alone, replace an older one
  int shard_index = 1;     // --shard I/N: this run does share I (1 to N) of N
  int shard_count = 1;
  int jobs = 0;  // 0: one per core
  bool messages = false;
  std::string report_csv;
  std::vector<std::string> files;
};

struct ParsedCommandLine {
  BatchOptions options;
  std::string error;  // a one-line reason when the command line is wrong (exit code 2)
};

// Parses the arguments after the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The text of --help.
std::string HelpText();

// The number of translations run at once when -j is not given.
int DefaultJobs();

}  // namespace app
