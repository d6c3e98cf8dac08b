// What a batch run tells: the lines on standard output and error (with names made safe for
// a terminal), the CSV report (names exact), and the closing summary.
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/batch_options.h"
#include "app/not_drawn.h"

namespace app {

// The first line of every CSV report; a file that starts with it is a report of ours.
inline constexpr std::string_view kReportHeader = "source,target,bytes,entities,messages,seconds,error";

// A text for a line on a terminal: control characters (C0, DEL, C1) and bytes that are no
// part of valid UTF-8 are shown as escapes (\n, \t, \r, \e, \xHH), so that a name can
// neither move the cursor nor split a line; other text, backslashes included, as it is.
std::string TerminalText(std::string_view text);

// A field of the CSV report: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text);

// The CSV report, written to a temporary file beside its name and renamed into place
// only when the run ends in full, so that a run that is stopped leaves the report of the
// run before whole.
class ReportFile {
 public:
  ReportFile() = default;
  ~ReportFile() { Discard(); }
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  // Why the name may not take the report, or empty: it is a source or a target of the run
  // (never written), or a file that is no report of ours (unless force).
  static std::string Refusal(const std::filesystem::path& name, const std::vector<std::filesystem::path>& sources,
                             const std::vector<std::filesystem::path>& targets, bool force);
  // Starts the temporary file; empty when done, else the reason.
  std::string Open(const std::filesystem::path& name);
  std::ofstream& Stream() { return stream_; }
  // Puts the report in place; empty when done, else the reason.
  std::string Commit();
  // Drops the temporary file; the name keeps what it held.
  void Discard();

 private:
  std::filesystem::path name_;
  std::filesystem::path temporary_;
  std::ofstream stream_;
};

// The counts of a run for its closing summary.
struct RunTally {
  long written = 0;     // targets written
  long up_to_date = 0;  // targets left alone by --update
  long failed = 0;      // files named in a failure line
  long entities = 0;
  long messages = 0;
  NotDrawnKinds not_drawn;
};

// The closing summary: one line of counts, and one of the kinds not drawn when any were.
std::string SummaryText(Command command, const RunTally& tally);

}  // namespace app
