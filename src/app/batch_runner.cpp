// Batch runs: the files of the command line, a pool of worker processes, the report.
#include "app/batch_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/dialog_answers.h"
#include "app/svg_preview.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/console.h"
#include "platform/drive_files.h"
#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/translation_driver.h"
#include "tvrl_to_dxf/translation_state.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

std::string ErrnoText(int error) { return std::strerror(error); }

// A file of the command line, as it will be done.
struct Job {
  fs::path source;
  fs::path target;
  std::uintmax_t bytes = 0;
  std::string refused;  // why it is not even tried
  bool done = false;
  FileOutcome outcome;
};

Job Refused(const fs::path& path, std::string reason) {
  Job job;
  job.source = path;
  job.refused = std::move(reason);
  return job;
}
Job Planned(const fs::path& path) {
  Job job;
  job.source = path;
  return job;
}

// ---- what the command line names ------------------------------------------------------

bool HasExtension(const fs::path& file, Command command) {
  const std::string ext = Lower(file.extension().string());
  switch (command) {
    case Command::kToDxf: return ext == ".tvr";
    case Command::kToTvrl: return ext == ".dxf";
    default: return ext == ".tvr" || ext == ".dxf";
  }
}

const char* ExtensionsText(Command command) {
  switch (command) {
    case Command::kToDxf: return ".TVR";
    case Command::kToTvrl: return ".DXF";
    default: return ".DXF or .TVR";
  }
}

fs::path TargetOf(const fs::path& source, const BatchOptions& options) {
  const fs::path folder = options.output_dir.empty() ? source.parent_path() : fs::path(options.output_dir);
  std::string name;
  if (options.command == Command::kPreview) {
    name = source.filename().string() + ".svg";
  } else {
    // As the interactive completion names a target typed without its extension.
    name = source.stem().string() + (options.command == Command::kToDxf ? ".DXF" : ".TVR");
  }
  return folder / name;
}

// The same file for the purpose of never writing over a source: one path, or one inode.
fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path) : canonical;
}

// Canonical paths of many files in few folders: the folder is resolved once, and a file
// that is no symbolic link is its canonical folder and its name.
class CanonicalPaths {
 public:
  fs::path Of(const fs::path& path, bool may_be_link) {
    const fs::path name = path.filename();
    if (may_be_link || name.empty() || name == "." || name == "..") return Canonical(path);
    auto [folder, fresh] = folders_.try_emplace(path.parent_path());
    if (fresh) {
      std::error_code ec;
      fs::path canonical = fs::weakly_canonical(folder->first.empty() ? fs::path(".") : folder->first, ec);
      if (!ec) folder->second = std::move(canonical);
    }
    return folder->second ? *folder->second / name : Canonical(path);
  }

 private:
  std::map<fs::path, std::optional<fs::path>> folders_;
};

std::vector<Job> PlanJobs(const BatchOptions& options) {
  std::vector<Job> jobs;
  std::vector<bool> plain;  // a file of a folder listed as a regular file, no link
  for (const std::string& name : options.files) {
    const fs::path path(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
      std::vector<std::pair<fs::path, bool>> found;
      for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code kind_error;
        if (it->is_regular_file(kind_error) && HasExtension(it->path(), options.command)) {
          std::error_code link_error;
          found.emplace_back(it->path(), !it->is_symlink(link_error) && !link_error);
        }
      }
      if (ec) {
        jobs.push_back(Refused(path, "folder cannot be read: " + ec.message()));
        plain.push_back(false);
        continue;
      }
      std::sort(found.begin(), found.end());
      if (found.empty()) {
        jobs.push_back(Refused(path, std::string("folder holds no ") + ExtensionsText(options.command) + " file"));
        plain.push_back(false);
      }
      for (const auto& [file, no_link] : found) {
        jobs.push_back(Planned(file));
        plain.push_back(no_link);
      }
    } else if (!fs::exists(status)) {
      jobs.push_back(Refused(path, "no such file or folder"));
      plain.push_back(false);
    } else if (!fs::is_regular_file(status)) {
      jobs.push_back(Refused(path, "not a file"));
      plain.push_back(false);
    } else {
      jobs.push_back(Planned(path));
      plain.push_back(false);
    }
  }

  CanonicalPaths canonical;
  std::set<fs::path> sources;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].refused.empty()) sources.insert(canonical.Of(jobs[i].source, !plain[i]));
  }
  std::map<fs::path, std::size_t> targets;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    if (!job.refused.empty()) continue;
    const int fd = ::open(job.source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      const int error = errno;
      std::error_code ec;
      job.bytes = fs::file_size(job.source, ec);
      if (ec) job.bytes = static_cast<std::uintmax_t>(-1);
      job.refused = "cannot be read: " + ErrnoText(error);
      continue;
    }
    struct stat source_stat {};
    const bool stated = ::fstat(fd, &source_stat) == 0;
    ::close(fd);
    job.bytes = stated ? static_cast<std::uintmax_t>(source_stat.st_size) : static_cast<std::uintmax_t>(-1);
    job.target = TargetOf(job.source, options);
    // What the target's name holds now: nothing (the usual case), a file, or a link.
    struct stat target_stat {};
    const bool target_exists = ::lstat(job.target.c_str(), &target_stat) == 0 || (errno != ENOENT && errno != ENOTDIR);
    const bool target_known = target_exists && target_stat.st_mode != 0 && !S_ISLNK(target_stat.st_mode);
    const fs::path target = canonical.Of(job.target, target_exists && !target_known);
    // A target that exists may be the source under another name (a hard link).
    bool same_inode = false;
    if (target_exists && stated && target_known) {
      same_inode = target_stat.st_dev == source_stat.st_dev && target_stat.st_ino == source_stat.st_ino;
    } else if (target_exists) {
      std::error_code same_error;
      same_inode = fs::equivalent(job.source, job.target, same_error);
    }
    if (sources.count(target) != 0 || same_inode) {
      job.refused = "target " + job.target.string() + " would name a source; it is never written";
      continue;
    }
    const auto [earlier, first] = targets.emplace(target, i);
    if (!first) {
      job.refused = "target " + job.target.string() + " is also the target of " + jobs[earlier->second].source.string();
      continue;
    }
    if (options.command != Command::kPreview && !options.force && target_exists) {
      job.refused = "target " + job.target.string() + " exists (--force writes over it)";
    }
  }
  return jobs;
}

// ---- one file, in a worker -----------------------------------------------------------

struct ScratchGuard {
  ~ScratchGuard() {
    shell::SetShownMessages(nullptr);
    if (shell::run.SourceFile.IsOpen()) shell::run.SourceFile.Close();
  }
};

// Places the finished target: an existing file is kept unless --force was given; the
// rename is atomic, so a reader never meets half a target.
std::string PlaceTarget(const fs::path& made, const fs::path& target, bool force) {
  if (force) {
    if (::rename(made.c_str(), target.c_str()) == 0) return {};
    return "target " + target.string() + " cannot be written: " + ErrnoText(errno);
  }
  if (::link(made.c_str(), target.c_str()) == 0) return {};
  const int error = errno;
  if (error == EEXIST) return "target " + target.string() + " exists (--force writes over it)";
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
    // A file system without hard links: claim the name first, then rename onto it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return "target " + target.string() + " exists (--force writes over it)";
      return "target " + target.string() + " cannot be written: " + ErrnoText(errno);
    }
    ::close(fd);
    if (::rename(made.c_str(), target.c_str()) == 0) return {};
    const int rename_error = errno;
    ::unlink(target.c_str());
    return "target " + target.string() + " cannot be written: " + ErrnoText(rename_error);
  }
  return "target " + target.string() + " cannot be written: " + ErrnoText(error);
}

// The worker's report to the parent, a line each: for every file "S" and its scratch drive
// as soon as it exists (so that the parent can remove it after a crash), then the outcome.
std::string OneLine(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  std::replace(text.begin(), text.end(), '\r', ' ');
  return text;
}

std::string OutcomeText(const FileOutcome& outcome) {
  std::ostringstream out;
  out << "O\n" << (outcome.ok ? 1 : 0) << '\n'
      << OneLine(outcome.reason) << '\n'
      << outcome.entities << '\n'
      << outcome.message_count << '\n'
      << outcome.seconds << '\n'
      << outcome.messages.size() << '\n';
  for (const std::string& message : outcome.messages) out << OneLine(message) << '\n';
  return out.str();
}

template <typename Number>
void ReadNumber(std::string_view text, Number& number) {
  std::from_chars(text.data(), text.data() + text.size(), number);
}

// Takes the first whole outcome off the front of a worker's report and notes the scratch
// drive named before it. The lines of an outcome that has not wholly come yet stay for the
// next call.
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
      scratch = std::string(line.substr(2));
    } else if (line == "O") {
      std::string_view fields[6];
      bool whole = true;
      for (std::string_view& field : fields) {
        whole = whole && next_line();
        field = line;
      }
      if (!whole) break;
      FileOutcome outcome;
      outcome.ok = fields[0] == "1";
      outcome.reason = std::string(fields[1]);
      ReadNumber(fields[2], outcome.entities);
      ReadNumber(fields[3], outcome.message_count);
      ReadNumber(fields[4], outcome.seconds);
      std::size_t listed = 0;
      ReadNumber(fields[5], listed);
      for (std::size_t i = 0; whole && i < listed; ++i) {
        whole = next_line();
        if (whole) outcome.messages.emplace_back(line);
      }
      if (!whole) break;
      found = std::move(outcome);
    }
    taken = at;
  }
  report.erase(0, taken);
  return found;
}

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// A worker takes the next file only after a file done. A failure may have ended a
// translation half way (a run-time error leaves files open and state set), so after one
// the worker leaves and a fresh one takes the next file. The parent applies the same rule
// and hands nothing more to a worker that is leaving.
bool WorkerGoesOn(const FileOutcome& outcome) { return outcome.ok; }

// A path of the command line as the worker needs it: the translation changes the current
// directory, so relative paths are taken from the directory the batch started in.
fs::path FromHome(const fs::path& home, const fs::path& path) { return path.is_absolute() ? path : home / path; }

// The work of one file in a worker process: a scratch drive of its own beside the target
// (so that the finished target is renamed into place), the translation or the preview on
// it, the target put in place, the scratch drive removed, the outcome sent and returned.
FileOutcome RunWorker(const Job& job, const BatchOptions& options, const fs::path& home, int report_fd) {
  const auto start = Clock::now();
  FileOutcome outcome;
  const fs::path source = FromHome(home, job.source);
  const fs::path target = FromHome(home, job.target);
  std::string pattern = (target.parent_path() / ".vornix-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    // The scratch drive lives beside the target: a folder that takes no scratch drive
    // takes no target either.
    outcome.reason = "target " + job.target.string() + " cannot be written: " + ErrnoText(errno);
    WriteAll(report_fd, OutcomeText(outcome));
    return outcome;
  }
  const fs::path scratch = pattern;
  if (!WriteAll(report_fd, "S " + scratch.string() + "\n")) {
    std::error_code ec;
    fs::remove_all(scratch, ec);
    outcome.reason = "the batch is gone";
    return outcome;
  }
  if (options.command == Command::kPreview) {
    outcome = MakePreviewInScratch(source, job.source.filename().string(), scratch);
    if (outcome.ok) {
      const std::string placed = PlaceTarget(scratch / kPreviewScratchName, target, true);
      if (!placed.empty()) {
        outcome.ok = false;
        outcome.reason = placed;
      }
    }
  } else {
    outcome = TranslateInScratch(options.command, options, source, scratch);
    if (outcome.ok) {
      const std::string placed = PlaceTarget(scratch / ScratchTargetName(options.command), target, options.force);
      if (!placed.empty()) {
        outcome.ok = false;
        outcome.reason = placed;
      }
    }
  }
  std::error_code ec;
  fs::remove_all(scratch, ec);
  outcome.seconds = std::chrono::duration<double>(Clock::now() - start).count();
  WriteAll(report_fd, OutcomeText(outcome));
  return outcome;
}

// ---- the parent ------------------------------------------------------------------------

volatile sig_atomic_t interrupted = 0;
void NoteInterrupt(int) { interrupted = 1; }

std::string Utf8(std::string_view pc_text) {
  std::string text;
  for (const char ch : pc_text) text += platform::ScreenGlyph(static_cast<unsigned char>(ch));
  return text;
}

std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

class Batch {
 public:
  Batch(const BatchOptions& options, const BatchStreams& streams) : options_(options), streams_(streams) {}

  int Run() {
    std::unique_ptr<std::ofstream> csv;
    if (!options_.report_csv.empty()) {
      csv = std::make_unique<std::ofstream>(options_.report_csv, std::ios::binary | std::ios::trunc);
      if (!*csv) {
        streams_.errors << "vornix: report " << options_.report_csv << " cannot be written: " << ErrnoText(errno) << "\n";
        return 1;
      }
      *csv << "source,target,bytes,entities,messages,seconds,error\n";
    }
    if (!options_.output_dir.empty()) {
      std::error_code ec;
      fs::create_directories(options_.output_dir, ec);
      if (!fs::is_directory(options_.output_dir)) {
        streams_.errors << "vornix: output folder " << options_.output_dir << " cannot be made: "
                        << (ec ? ec.message() : std::string("a file of that name exists")) << "\n";
        return 1;
      }
    }
    jobs_ = PlanJobs(options_);
    csv_ = csv.get();
    start_ = Clock::now();
    std::error_code home_error;
    home_ = fs::current_path(home_error);

    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    interrupted = 0;
    sigaction(SIGINT, &action, &old_int_);
    sigaction(SIGTERM, &action, &old_term_);
    // A worker that died is found through its report; writing to it must not end the batch.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &old_pipe_);

    width_ = static_cast<std::size_t>(options_.jobs > 0 ? options_.jobs : DefaultJobs());
    bool killed = false;
    for (;;) {
      if (!interrupted) Dispatch();
      if (interrupted && !killed) {
        KillWorkers(SIGTERM);
        killed = true;
      }
      // A worker with nothing more to do leaves when its command pipe closes.
      for (Worker& worker : workers_) {
        if ((interrupted || (next_ == jobs_.size() && again_.empty())) && worker.jobs.empty()) CloseCommands(worker);
      }
      if (workers_.empty()) break;
      // The reports are read as they come, so that no worker waits on a full pipe.
      std::vector<pollfd> waiting;
      for (const Worker& worker : workers_) waiting.push_back(pollfd{worker.report_fd, POLLIN, 0});
      if (::poll(waiting.data(), waiting.size(), -1) < 0) continue;
      std::size_t i = 0;
      for (auto it = workers_.begin(); it != workers_.end(); ++i) {
        if (waiting[i].revents == 0 || Read(*it)) {
          ++it;
        } else {
          Bury(*it);
          it = workers_.erase(it);
        }
      }
    }
    sigaction(SIGINT, &old_int_, nullptr);
    sigaction(SIGTERM, &old_term_, nullptr);
    sigaction(SIGPIPE, &old_pipe_, nullptr);
    if (streams_.progress) streams_.errors << "\r\033[K" << std::flush;
    if (interrupted) {
      streams_.errors << "vornix: interrupted; " << done_ << " of " << jobs_.size() << " files done\n";
      return 130;
    }
    return failures_ == 0 ? 0 : 1;
  }

 private:
  // A worker holds the file it translates and the next one, so that it never waits for
  // the parent between two files.
  static constexpr std::size_t kFilesHeld = 2;

  // A worker process, forked once and given one file after another: the parent writes the
  // index of a file to its command pipe and reads the report of that file from its report
  // pipe.
  struct Worker {
    pid_t pid = -1;
    int command_fd = -1;  // the write end of its command pipe; closed when it is to leave
    int report_fd = -1;   // the read end of its report
    std::string report;   // what it reported and was not taken yet
    std::deque<std::size_t> jobs;  // the files handed to it, the one it translates first
    fs::path scratch;     // the scratch drive of its first file, while it is not done
  };

  // Files handed to a worker that left before it began them go to another.
  void HandAgain(Worker& worker) {
    while (worker.jobs.size() > 0) {
      again_.push_front(worker.jobs.back());
      worker.jobs.pop_back();
    }
  }

  // Hands the next files to workers with room: one with nothing first, then a new worker
  // up to the width of the run, then one with a file in hand.
  void Dispatch() {
    for (;;) {
      const bool again = !again_.empty();
      if (!again && next_ == jobs_.size()) return;
      const std::size_t index = again ? again_.front() : next_;
      Job& job = jobs_[index];
      const auto taken = [&] {
        if (again) {
          again_.pop_front();
        } else {
          ++next_;
        }
      };
      if (!job.refused.empty()) {
        taken();
        Finish(job);
        continue;
      }
      Worker* worker = nullptr;
      for (Worker& candidate : workers_) {
        if (candidate.command_fd >= 0 && candidate.jobs.size() < kFilesHeld &&
            (worker == nullptr || candidate.jobs.size() < worker->jobs.size())) {
          worker = &candidate;
        }
      }
      if ((worker == nullptr || !worker->jobs.empty()) && workers_.size() < width_) {
        Worker* started = Start(job);
        if (started != nullptr) worker = started;
      }
      if (worker == nullptr) {
        if (!workers_.empty()) return;  // the file waits for a worker to have room
        taken();
        Finish(job);  // no worker at all: Start gave the reason
        continue;
      }
      const std::uint64_t command = index;
      char bytes[sizeof command];
      std::memcpy(bytes, &command, sizeof command);
      if (!WriteAll(worker->command_fd, std::string_view(bytes, sizeof bytes))) {
        // The worker is gone; its report tells the rest.
        CloseCommands(*worker);
        continue;
      }
      taken();
      worker->jobs.push_back(index);
    }
  }

  Worker* Start(Job& job) {
    int command[2];
    int report[2];
    if (::pipe2(command, O_CLOEXEC) != 0) {
      job.outcome.reason = "no worker process: " + ErrnoText(errno);
      return nullptr;
    }
    if (::pipe2(report, O_CLOEXEC) != 0) {
      job.outcome.reason = "no worker process: " + ErrnoText(errno);
      ::close(command[0]);
      ::close(command[1]);
      return nullptr;
    }
    streams_.report.flush();
    streams_.errors.flush();
    if (csv_ != nullptr) csv_->flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      job.outcome.reason = "no worker process: " + ErrnoText(errno);
      for (const int fd : {command[0], command[1], report[0], report[1]}) ::close(fd);
      return nullptr;
    }
    if (pid == 0) {
      ::signal(SIGINT, SIG_DFL);
      ::signal(SIGTERM, SIG_DFL);
      sigaction(SIGPIPE, &old_pipe_, nullptr);
      ::close(command[1]);
      ::close(report[0]);
      // The pipes of the other workers stay with the parent: a worker holding one would
      // keep another from seeing the end of its commands.
      for (const Worker& other : workers_) {
        if (other.command_fd >= 0) ::close(other.command_fd);
        ::close(other.report_fd);
      }
      Serve(command[0], report[1]);
    }
    ::close(command[0]);
    ::close(report[1]);
    Worker& worker = workers_.emplace_back();
    worker.pid = pid;
    worker.command_fd = command[1];
    worker.report_fd = report[0];
    return &worker;
  }

  // The life of a worker: the files the parent names, one after another, until its command
  // pipe closes. Each translation starts from the state that the translators and the shell
  // reset; the exit code 3 tells of a failure outside the data.
  [[noreturn]] void Serve(int command_fd, int report_fd) {
    for (;;) {
      std::uint64_t index = 0;
      char bytes[sizeof index];
      std::size_t got = 0;
      while (got < sizeof bytes) {
        const ssize_t n = ::read(command_fd, bytes + got, sizeof bytes - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) ::_exit(0);
        got += static_cast<std::size_t>(n);
      }
      std::memcpy(&index, bytes, sizeof index);
      if (index >= jobs_.size()) ::_exit(0);
      try {
        if (!WorkerGoesOn(RunWorker(jobs_[index], options_, home_, report_fd))) ::_exit(0);
      } catch (...) {
        ::_exit(3);
      }
    }
  }

  static void CloseCommands(Worker& worker) {
    if (worker.command_fd >= 0) ::close(worker.command_fd);
    worker.command_fd = -1;
  }

  // Reads what a worker reported and finishes the files whose outcome came; false when
  // its report ended (the worker left or died).
  bool Read(Worker& worker) {
    char buffer[65536];
    const ssize_t got = ::read(worker.report_fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) return true;
    if (got <= 0) return false;
    worker.report.append(buffer, static_cast<std::size_t>(got));
    while (!worker.jobs.empty()) {
      std::optional<FileOutcome> outcome = TakeOutcome(worker.report, worker.scratch);
      if (!outcome) break;
      Job& job = jobs_[worker.jobs.front()];
      worker.jobs.pop_front();
      job.outcome = std::move(*outcome);
      worker.scratch.clear();
      if (!WorkerGoesOn(job.outcome)) {
        CloseCommands(worker);
        HandAgain(worker);
      }
      Finish(job);
    }
    return true;
  }

  // A worker whose report ended: its process is reaped; a file it had not finished is a
  // failure, and its scratch drive goes now.
  void Bury(Worker& worker) {
    ::close(worker.report_fd);
    CloseCommands(worker);
    int status = 0;
    while (::waitpid(worker.pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (worker.jobs.empty()) return;
    if (!worker.scratch.empty()) {
      std::error_code ec;
      fs::remove_all(worker.scratch, ec);
    }
    Job& job = jobs_[worker.jobs.front()];
    worker.jobs.pop_front();
    HandAgain(worker);
    if (WIFSIGNALED(status)) {
      job.outcome.reason = "the translation ended with signal " + std::to_string(WTERMSIG(status));
    } else {
      job.outcome.reason = "the translation ended without an outcome (exit code " + std::to_string(WEXITSTATUS(status)) + ")";
    }
    Finish(job);
  }

  void KillWorkers(int signal) {
    for (const Worker& worker : workers_) ::kill(worker.pid, signal);
  }

  void Finish(Job& job) {
    job.done = true;
    if (!job.refused.empty()) job.outcome.reason = job.refused;
    ++done_;
    if (job.outcome.ok) {
      bytes_done_ += job.bytes;
      messages_ += job.outcome.message_count;
    }
    while (printed_ < jobs_.size() && jobs_[printed_].done) Print(jobs_[printed_++]);
    // Redrawn at most ten times a second, and for the last file.
    const Clock::time_point now = Clock::now();
    if (streams_.progress && (done_ == jobs_.size() || now - last_progress_ >= std::chrono::milliseconds(100))) {
      last_progress_ = now;
      const double elapsed = std::chrono::duration<double>(now - start_).count();
      char line[160];
      std::snprintf(line, sizeof line, "\r\033[K%zu of %zu files, %.1f MB/s, %ld messages", done_, jobs_.size(),
                    elapsed > 0 ? static_cast<double>(bytes_done_) / 1e6 / elapsed : 0.0, messages_);
      streams_.errors << line << std::flush;
    }
  }

  void Print(const Job& job) {
    if (streams_.progress) streams_.errors << "\r\033[K" << std::flush;
    const FileOutcome& o = job.outcome;
    // Files that an interrupt stopped are not failures of their own.
    if (!o.ok && interrupted) return;
    if (!o.ok) {
      ++failures_;
      streams_.errors << "vornix: " << job.source.string() << ": " << o.reason << "\n";
    } else if (options_.command == Command::kPreview) {
      streams_.report << job.source.string() << " -> " << job.target.string() << ": " << o.entities << " entities\n";
    } else {
      streams_.report << job.source.string() << " -> " << job.target.string() << ": " << o.entities << " entities, "
                      << o.message_count << (o.message_count == 1 ? " message\n" : " messages\n");
      for (std::size_t i = 0; options_.messages && i < o.messages.size(); ++i) {
        streams_.report << "  " << (i + 1) << ". " << Utf8(o.messages[i]) << "\n";
      }
    }
    streams_.report.flush();
    if (csv_ != nullptr) {
      *csv_ << CsvField(job.source.string()) << ',' << CsvField(o.ok ? job.target.string() : std::string()) << ','
            << job.bytes << ',' << (o.ok ? std::to_string(o.entities) : std::string()) << ','
            << (o.ok ? std::to_string(o.message_count) : std::string()) << ',' << Seconds(o.seconds) << ','
            << CsvField(o.ok ? std::string() : o.reason) << '\n';
      csv_->flush();
    }
  }

  const BatchOptions& options_;
  const BatchStreams& streams_;
  std::vector<Job> jobs_;
  fs::path home_;  // the current directory at the start
  std::list<Worker> workers_;
  std::size_t width_ = 1;
  std::size_t next_ = 0;  // the first file not handed out
  std::deque<std::size_t> again_;  // files to hand out again, before next_
  struct sigaction old_int_ {};
  struct sigaction old_term_ {};
  struct sigaction old_pipe_ {};
  std::ofstream* csv_ = nullptr;
  Clock::time_point start_;
  Clock::time_point last_progress_;
  std::size_t printed_ = 0;
  std::size_t done_ = 0;
  std::uintmax_t bytes_done_ = 0;
  long messages_ = 0;
  int failures_ = 0;
};

}  // namespace

std::string ScratchTargetName(Command direction) { return direction == Command::kToDxf ? "OUT.DXF" : "OUT.TVR"; }

FileOutcome TranslateInScratch(Command direction, const BatchOptions& options, const fs::path& source,
                               const fs::path& scratch) {
  FileOutcome outcome;
  const bool to_dxf = direction == Command::kToDxf;
  const std::string source_name = to_dxf ? "IN.TVR" : "IN.DXF";
  const std::string target_name = ScratchTargetName(direction);
  if (::chdir(scratch.c_str()) != 0) {
    outcome.reason = "scratch drive " + scratch.string() + " cannot be used: " + ErrnoText(errno);
    return outcome;
  }
  platform::SetDriveRoot(scratch.string());
  std::error_code ec;
  fs::create_symlink(source, scratch / source_name, ec);
  if (ec) {
    outcome.reason = "cannot be put on the scratch drive: " + ec.message();
    return outcome;
  }

  DialogAnswerKeys keys(options.dxf, options.tvrl);
  platform::Console console(keys);
  keys.Attach(&console);
  shell::AttachConsole(console);
  ScratchGuard guard;
  // The state of an interactive run at its first translation: the current directory as
  // the default drive, a fresh error window.
  shell::ResetRunState();
  shell::ResetErrors();
  if (options.messages) shell::SetShownMessages(&outcome.messages);
  if (!shell::run.SourceFile.Open(source_name)) {
    outcome.reason = "cannot be read";
    return outcome;
  }
  if (!shell::run.TargetFile.Create(target_name)) {
    outcome.reason = "target cannot be made on the scratch drive";
    return outcome;
  }
  try {
    shell::SelectWindow(shell::kTopPanel);
    if (to_dxf) {
      tvrl_to_dxf::TranslateTvrlToDxf(options.dxf.release12);
    } else {
      dxf_to_tvrl::TranslateDxfEntry();
    }
  } catch (const platform::RunTimeError& error) {
    outcome.reason = platform::RunTimeErrorText(error);
    return outcome;
  }
  outcome.message_count = shell::errors.ErrorCount > 0 ? shell::errors.ErrorCount : 0;
  if (options.messages) outcome.message_count = static_cast<long>(outcome.messages.size());
  outcome.entities = to_dxf ? tvrl_to_dxf::state.reading.EntitiesWritten : dxf_to_tvrl::translation.EntityCount;
  outcome.ok = true;
  return outcome;
}

int RunBatch(const BatchOptions& options, const BatchStreams& streams) { return Batch(options, streams).Run(); }

}  // namespace app
