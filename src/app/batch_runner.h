// Batch translation and previews: N worker processes, forked once, each translating one
// file after another (each translation makes its state afresh and leaves nothing open, so
// a worker goes on after a failed file; one that ends otherwise is replaced by a fresh
// one), each file on a scratch drive of its own that is removed afterwards; the report in
// the order of the files.
#pragma once

#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/not_drawn.h"

namespace app {

// What the run writes besides the targets.
struct BatchStreams {
  std::ostream& report;   // the report lines (standard output)
  std::ostream& errors;   // one line per failure, and the progress line (standard error)
  bool progress = false;  // redraw a progress line on errors (it is a terminal)
};

// Runs a to-dxf, to-tvrl or preview command; returns the exit code (0 every file done or
// up to date, 1 a file could not be read or written, 2 a report that may not be written,
// 128 + the signal when SIGHUP, SIGINT or SIGTERM stopped the run).
int RunBatch(const BatchOptions& options, const BatchStreams& streams);

// The outcome of one file.
struct FileOutcome {
  bool ok = false;
  std::string reason;  // why the file was not done
  long entities = 0;
  long message_count = 0;
  std::vector<std::string> messages;  // as the error window showed them (PC characters)
  NotDrawnKinds not_drawn;            // what the messages say was not drawn
  double seconds = 0;
};

// One translation in the current process, on the scratch directory (which must exist and
// becomes the current directory and the root of the drive current for the translation):
// the source is seen there as IN.TVR or IN.DXF and the target is written there as OUT.DXF
// or OUT.TVR, with the options as the answers to the questions. For worker processes: it
// changes the current directory of the process.
FileOutcome TranslateInScratch(Command direction, const BatchOptions& options,
                               const std::filesystem::path& source,
                               const std::filesystem::path& scratch);

// The names of the scratch source and target of a direction ("IN.TVR" and "OUT.DXF", or
// "IN.DXF" and "OUT.TVR").
std::string ScratchSourceName(Command direction);
std::string ScratchTargetName(Command direction);

// Makes the scratch directory the current directory and puts the source on it as `name`
// (a symbolic link, or a copy where the folder takes no links); returns why it cannot, or
// "". The caller makes the drive on it that reads the source.
std::string PutOnScratchDrive(const std::filesystem::path& source, const std::filesystem::path& scratch,
                              const std::string& name);

}  // namespace app
