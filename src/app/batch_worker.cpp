// One file of a batch run in a worker process.
#include "app/batch_worker.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstring>
#include <sstream>

#include "app/option_answers.h"
#include "app/svg_preview.h"
#include "app/target_placement.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "platform/console.h"
#include "platform/drive.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int error) { return std::strerror(error); }

struct ScratchGuard {
  ~ScratchGuard() {
    if (shell::Run().SourceFile.IsOpen()) shell::Run().SourceFile.Close();
    // Open only after a failure: the target is not put in place, and the worker goes on
    // with the next file.
    shell::Run().TargetFile.Discard();
  }
};

// Holds the end signals back for its lifetime: a worker then never dies between putting
// a target in place and telling the parent, nor between making a scratch drive and
// naming it. A signal that came meanwhile ends the worker as it goes.
class EndSignalsHeld {
 public:
  EndSignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal_number : kEndSignals) sigaddset(&held, signal_number);
    sigprocmask(SIG_BLOCK, &held, &before_);
  }
  ~EndSignalsHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  EndSignalsHeld(const EndSignalsHeld&) = delete;
  EndSignalsHeld& operator=(const EndSignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// A text as one line of the report to the parent, and back: a name may hold any byte but
// NUL, and a line end in it must neither end the line nor, read as the start of another,
// name a folder to remove.
std::string OneLine(std::string_view text) {
  std::string line;
  line.reserve(text.size());
  for (const char c : text) {
    if (c == '\\') {
      line += "\\\\";
    } else if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else {
      line += c;
    }
  }
  return line;
}

std::string FromLine(std::string_view line) {
  std::string text;
  text.reserve(line.size());
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '\\' || i + 1 == line.size()) {
      text += line[i];
      continue;
    }
    const char next = line[++i];
    text += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return text;
}

std::string OutcomeText(const FileOutcome& outcome) {
  std::ostringstream out;
  out << "O\n" << (outcome.ok ? 1 : 0) << '\n'
      << OneLine(outcome.reason) << '\n'
      << outcome.entities << '\n'
      << outcome.message_count << '\n'
      << outcome.seconds << '\n'
      << outcome.messages.size() << '\n'
      << outcome.not_drawn.size() << '\n';
  for (const std::string& message : outcome.messages) out << OneLine(message) << '\n';
  for (const auto& [kind, count] : outcome.not_drawn) out << count << ' ' << OneLine(kind) << '\n';
  return out.str();
}

template <typename Number>
void ReadNumber(std::string_view text, Number& number) {
  std::from_chars(text.data(), text.data() + text.size(), number);
}

// A path of the command line as the worker needs it: the translation changes the current
// directory, so relative paths are taken from the directory the batch started in.
fs::path FromHome(const fs::path& home, const fs::path& path) { return path.is_absolute() ? path : home / path; }

// The reports of one file: each message tallied by what the drawing lost, and kept for the
// report when --messages asks for them.
class FileReports final : public shell::ReportSink {
 public:
  FileReports(FileOutcome& outcome, bool keep_messages) : outcome_(outcome), keep_messages_(keep_messages) {}
  void Shown(std::string_view message) override {
    if (keep_messages_) outcome_.messages.emplace_back(message);
    CountNotDrawn(message, outcome_.not_drawn);
  }

 private:
  FileOutcome& outcome_;
  bool keep_messages_;
};

}  // namespace

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::optional<FileOutcome> TakeOutcome(std::string& report, fs::path& scratch) {
  std::size_t at = 0;
  std::string_view line;
  const auto next_line = [&]() {
    const std::size_t end = report.find('\n', at);
    if (end == std::string::npos) return false;
    line = std::string_view(report).substr(at, end - at);
    at = end + 1;
    return true;
  };
  std::size_t taken = 0;
  std::optional<FileOutcome> found;
  while (!found && next_line()) {
    if (line.size() > 2 && line.substr(0, 2) == "S ") {
      scratch = FromLine(line.substr(2));
    } else if (line == "O") {
      std::string_view fields[7];
      bool whole = true;
      for (std::string_view& field : fields) {
        whole = whole && next_line();
        field = line;
      }
      if (!whole) break;
      FileOutcome outcome;
      outcome.ok = fields[0] == "1";
      outcome.reason = FromLine(fields[1]);
      ReadNumber(fields[2], outcome.entities);
      ReadNumber(fields[3], outcome.message_count);
      ReadNumber(fields[4], outcome.seconds);
      std::size_t listed = 0;
      ReadNumber(fields[5], listed);
      std::size_t kinds = 0;
      ReadNumber(fields[6], kinds);
      for (std::size_t i = 0; whole && i < listed; ++i) {
        whole = next_line();
        if (whole) outcome.messages.push_back(FromLine(line));
      }
      for (std::size_t i = 0; whole && i < kinds; ++i) {
        whole = next_line();
        const std::size_t blank = line.find(' ');
        if (!whole || blank == std::string_view::npos) continue;
        long count = 0;
        ReadNumber(line.substr(0, blank), count);
        outcome.not_drawn[FromLine(line.substr(blank + 1))] += count;
      }
      if (!whole) break;
      found = std::move(outcome);
    }
    taken = at;
  }
  report.erase(0, taken);
  return found;
}

// A scratch drive of its own beside the target (so that the finished target is renamed
// into place), the translation or the preview on it, the target put in place, the scratch
// drive removed, the outcome sent and returned.
FileOutcome RunWorker(const Job& job, const BatchOptions& options, const fs::path& home, int report_fd) {
  const auto start = Clock::now();
  FileOutcome outcome;
  const fs::path source = FromHome(home, job.source);
  const fs::path target = FromHome(home, job.target);
  ScratchDrive scratch_drive;
  {
    const EndSignalsHeld held;
    // Below -o the target's folder is made as the first file of it is done.
    std::error_code folder_error;
    fs::create_directories(target.parent_path(), folder_error);
    int error = 0;
    if (!scratch_drive.Make(target.parent_path(), error)) {
      // The scratch drive lives beside the target: a folder that takes no scratch drive
      // takes no target either.
      outcome.reason = "target " + job.target.string() + " cannot be written: " + ErrnoText(error);
      WriteAll(report_fd, OutcomeText(outcome));
      return outcome;
    }
    if (!WriteAll(report_fd, "S " + OneLine(scratch_drive.Path().string()) + "\n")) {
      outcome.reason = "the batch is gone";
      return outcome;
    }
  }
  const fs::path& scratch = scratch_drive.Path();
  const bool preview = options.command == Command::kPreview;
  if (preview) {
    outcome = MakePreviewInScratch(source, job.source.filename().string(), scratch);
  } else {
    outcome = TranslateInScratch(options.command, options, source, scratch);
  }
  const EndSignalsHeld held;
  if (outcome.ok) {
    const fs::path made = scratch / (preview ? std::string(kPreviewScratchName) : ScratchTargetName(options.command));
    const std::string placed = PlaceTarget(made, target, job.replace);
    if (!placed.empty()) {
      outcome.ok = false;
      outcome.reason = placed;
    }
  }
  scratch_drive.Remove();
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  WriteAll(report_fd, OutcomeText(outcome));
  return outcome;
}

std::string ScratchSourceName(Command direction) { return direction == Command::kToDxf ? "IN.TVR" : "IN.DXF"; }

std::string ScratchTargetName(Command direction) { return direction == Command::kToDxf ? "OUT.DXF" : "OUT.TVR"; }

std::string PutOnScratchDrive(const fs::path& source, const fs::path& scratch, const std::string& name) {
  if (::chdir(scratch.c_str()) != 0) return "scratch drive " + scratch.string() + " cannot be used: " + ErrnoText(errno);
  std::error_code ec;
  fs::create_symlink(source, scratch / name, ec);
  if (!ec) return "";
  // A folder that takes no symbolic links (a FAT stick, a share) takes a copy: the scratch
  // drive goes when the file is done, the copy with it.
  std::error_code copy_error;
  if (fs::copy_file(source, scratch / name, copy_error)) return "";
  return "cannot be put on the scratch drive: " + ec.message();
}

FileOutcome TranslateInScratch(Command direction, const BatchOptions& options, const fs::path& source,
                               const fs::path& scratch) {
  FileOutcome outcome;
  const bool to_dxf = direction == Command::kToDxf;
  const std::string source_name = ScratchSourceName(direction);
  const std::string target_name = ScratchTargetName(direction);
  outcome.reason = PutOnScratchDrive(source, scratch, source_name);
  if (!outcome.reason.empty()) return outcome;
  platform::Drive drive(scratch.string());
  const platform::CurrentDrive current_drive(drive);

  NoKeys keys;
  platform::Console console(keys);
  console.SetShowsProgress(false);
  keys.Attach(&console);
  // The state of an interactive run at its first translation: the current directory as
  // the default drive, a fresh error window.
  shell::RunState run(console);
  const shell::CurrentRun current_run(run);
  FileReports reports(outcome, options.messages);
  run.reports = &reports;
  ScratchGuard guard;
  if (!shell::Run().SourceFile.Open(source_name)) {
    outcome.reason = "cannot be read";
    return outcome;
  }
  if (!shell::Run().TargetFile.Create(target_name)) {
    outcome.reason = "target cannot be made on the scratch drive";
    return outcome;
  }
  long entities = 0;
  try {
    shell::SelectWindow(shell::kTopPanel);
    if (to_dxf) {
      DxfOptionAnswers answers(options.dxf);
      entities = tvrl_to_dxf::TranslateTvrlToDxf(answers).entities;
    } else {
      TvrlOptionAnswers answers(options.tvrl);
      entities = dxf_to_tvrl::TranslateDxfToTvrl(answers).EntityCount;
    }
  } catch (const platform::RunTimeError& error) {
    outcome.reason = platform::RunTimeErrorText(error);
    return outcome;
  }
  outcome.message_count = shell::Run().errors.ErrorCount > 0 ? shell::Run().errors.ErrorCount : 0;
  if (options.messages) outcome.message_count = static_cast<long>(outcome.messages.size());
  outcome.entities = entities;
  outcome.ok = true;
  return outcome;
}

}  // namespace app
