// Batch runs: a pool of worker processes over the planned files, and the report.
#include "app/batch_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <list>
#include <optional>
#include <set>
#include <vector>

#include "app/batch_plan.h"
#include "app/batch_report.h"
#include "app/batch_worker.h"
#include "app/target_placement.h"
#include "platform/terminal.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::string ErrnoText(int error) { return std::strerror(error); }

// ---- the parent ------------------------------------------------------------------------

// The end signal that came (SIGINT, SIGTERM or SIGHUP), 0 while none did.
volatile sig_atomic_t interrupted = 0;
void NoteInterrupt(int signal_number) {
  if (interrupted == 0) interrupted = signal_number;
}

std::string Utf8(std::string_view pc_text) {
  std::string text;
  for (const char ch : pc_text) text += platform::ScreenGlyph(static_cast<unsigned char>(ch));
  return text;
}

std::string Seconds(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", seconds);
  return text;
}

std::string Shown(const fs::path& path) { return TerminalText(path.string()); }

class Batch {
 public:
  Batch(const BatchOptions& options, const BatchStreams& streams) : options_(options), streams_(streams) {}

  int Run() {
    jobs_ = PlanJobs(options_);
    if (!options_.report_csv.empty()) {
      std::vector<fs::path> sources;
      std::vector<fs::path> targets;
      for (const Job& job : jobs_) {
        sources.push_back(job.source);
        if (!job.target.empty()) targets.push_back(job.target);
      }
      const std::string refusal = ReportFile::Refusal(options_.report_csv, sources, targets, options_.force);
      if (!refusal.empty()) {
        streams_.errors << "vornix: " << TerminalText(refusal) << "\n";
        return 2;
      }
    }
    if (!options_.output_dir.empty()) {
      std::error_code ec;
      fs::create_directories(options_.output_dir, ec);
      if (!fs::is_directory(options_.output_dir)) {
        streams_.errors << "vornix: output folder " << TerminalText(options_.output_dir) << " cannot be made: "
                        << (ec ? ec.message() : std::string("a file of that name exists")) << "\n";
        return 1;
      }
    }
    if (!options_.report_csv.empty()) {
      const std::string failure = csv_.Open(options_.report_csv);
      if (!failure.empty()) {
        streams_.errors << "vornix: " << TerminalText(failure) << "\n";
        return 1;
      }
      csv_open_ = true;
    }
    RemoveLeftovers();
    start_ = Clock::now();
    std::error_code home_error;
    home_ = fs::current_path(home_error);

    // The end signals are held back but while the parent waits for its workers, so that
    // they only ever cut a wait short.
    struct sigaction action {};
    action.sa_handler = NoteInterrupt;
    sigemptyset(&action.sa_mask);
    interrupted = 0;
    sigset_t held;
    sigemptyset(&held);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
      sigaction(kEndSignals[i], &action, &old_end_[i]);
      sigaddset(&held, kEndSignals[i]);
    }
    sigprocmask(SIG_BLOCK, &held, &old_mask_);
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
      if (::ppoll(waiting.data(), waiting.size(), nullptr, &old_mask_) < 0) continue;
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
    // Every worker is gone: no target appears after this. A signal held back until now is
    // still noted, before the handlers go.
    sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &old_end_[i], nullptr);
    sigaction(SIGPIPE, &old_pipe_, nullptr);
    const int signal_number = interrupted;
    if (streams_.progress) streams_.errors << "\r\033[K" << std::flush;
    if (signal_number != 0) {
      // The files done before the stop are listed; those it cut short or never began are
      // only counted.
      for (; printed_ < jobs_.size(); ++printed_) {
        Job& job = jobs_[printed_];
        if (!job.done && (!job.refused.empty() || job.up_to_date)) {
          job.outcome.reason = job.refused;
          job.done = true;
        }
        if (job.done && !job.cut) {
          Print(job);
        } else {
          ++not_done_;
        }
      }
    }
    streams_.report << SummaryText(options_.command, tally_) << std::flush;
    if (signal_number != 0) {
      // The previous report stays whole: this one lacks the files not done.
      csv_.Discard();
      streams_.errors << "vornix: stopped by SIG" << sigabbrev_np(signal_number) << "; " << tally_.written
                      << (tally_.written == 1 ? " target" : " targets") << " written, " << not_done_
                      << (not_done_ == 1 ? " file" : " files") << " not done\n" << std::flush;
      return 128 + signal_number;
    }
    if (csv_open_) {
      const std::string failure = csv_.Commit();
      if (!failure.empty()) {
        streams_.errors << "vornix: " << TerminalText(failure) << "\n";
        return 1;
      }
    }
    return tally_.failed == 0 ? 0 : 1;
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
      if (!job.refused.empty() || job.up_to_date) {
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
    if (csv_open_) csv_.Stream().flush();
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) {
      job.outcome.reason = "no worker process: " + ErrnoText(errno);
      for (const int fd : {command[0], command[1], report[0], report[1]}) ::close(fd);
      return nullptr;
    }
    if (pid == 0) {
      // A worker dies of an end signal, but while it puts a target in place.
      for (const int signal_number : kEndSignals) ::signal(signal_number, SIG_DFL);
      sigprocmask(SIG_SETMASK, &old_mask_, nullptr);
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
  // pipe closes. Each translation makes its state afresh and a failed one leaves no file
  // open, so a worker goes on after a failed file; the exit code 3 tells of a failure
  // outside the data and of a worker gone, whose next files a fresh worker takes.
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
        RunWorker(jobs_[index], options_, home_, report_fd);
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
    if (!worker.scratch.empty() && worker.scratch.filename().string().rfind(kScratchPrefix, 0) == 0) {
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
    // A file that a stop cut short is not a failure of its own.
    job.cut = interrupted != 0 && !job.outcome.ok && !job.up_to_date && job.refused.empty();
    ++done_;
    if (job.outcome.ok) {
      bytes_done_ += job.bytes;
      messages_ += job.outcome.message_count;
    }
    while (printed_ < jobs_.size() && jobs_[printed_].done) {
      Job& next = jobs_[printed_++];
      if (next.cut) {
        ++not_done_;
      } else {
        Print(next);
      }
    }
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

  // The lines of one file: on standard output when done or up to date, on standard error
  // when not; and its line of the CSV report. Counted for the summary; the messages of a
  // file are not kept past its lines.
  void Print(Job& job) {
    if (streams_.progress) streams_.errors << "\r\033[K" << std::flush;
    FileOutcome& o = job.outcome;
    const std::string line_head = Shown(job.source) + " -> " + Shown(job.target) + ": ";
    if (job.up_to_date) {
      ++tally_.up_to_date;
      streams_.report << line_head << "up to date\n";
    } else if (!o.ok) {
      ++tally_.failed;
      streams_.errors << "vornix: " << Shown(job.source) << ": " << TerminalText(o.reason) << "\n";
    } else if (options_.command == Command::kPreview) {
      streams_.report << line_head << o.entities << " entities\n";
    } else {
      streams_.report << line_head << o.entities << " entities, " << o.message_count
                      << (o.message_count == 1 ? " message\n" : " messages\n");
      for (std::size_t i = 0; options_.messages && i < o.messages.size(); ++i) {
        streams_.report << "  " << (i + 1) << ". " << TerminalText(Utf8(o.messages[i])) << "\n";
      }
    }
    if (o.ok) {
      ++tally_.written;
      tally_.entities += o.entities;
      tally_.messages += o.message_count;
      AddNotDrawn(o.not_drawn, tally_.not_drawn);
    }
    streams_.report.flush();
    if (csv_open_) {
      // A target left up to date is named, without counts of a translation not made.
      const bool named = o.ok || job.up_to_date;
      csv_.Stream() << CsvField(job.source.string()) << ',' << CsvField(named ? job.target.string() : std::string())
                    << ',' << job.bytes << ',' << (o.ok ? std::to_string(o.entities) : std::string()) << ','
                    << (o.ok ? std::to_string(o.message_count) : std::string()) << ',' << Seconds(o.seconds) << ','
                    << CsvField(o.ok || job.up_to_date ? std::string() : o.reason) << '\n';
      csv_.Stream().flush();
    }
    o.messages = {};
  }

  // Scratch drives left by earlier runs that were killed, in the folders this run writes to.
  void RemoveLeftovers() const {
    std::set<fs::path> folders;
    for (const Job& job : jobs_) {
      if (job.refused.empty() && !job.up_to_date) folders.insert(job.target.parent_path());
    }
    for (const fs::path& folder : folders) RemoveLeftoverScratch(folder);
  }

  const BatchOptions& options_;
  const BatchStreams& streams_;
  std::vector<Job> jobs_;
  fs::path home_;  // the current directory at the start
  std::list<Worker> workers_;
  std::size_t width_ = 1;
  std::size_t next_ = 0;  // the first file not handed out
  std::deque<std::size_t> again_;  // files to hand out again, before next_
  struct sigaction old_end_[std::size(kEndSignals)] {};
  struct sigaction old_pipe_ {};
  sigset_t old_mask_ {};
  ReportFile csv_;
  bool csv_open_ = false;
  Clock::time_point start_;
  Clock::time_point last_progress_;
  std::size_t printed_ = 0;
  std::size_t done_ = 0;
  std::uintmax_t bytes_done_ = 0;
  long messages_ = 0;
  RunTally tally_;
  long not_done_ = 0;  // files that a stop cut short or that it kept from being begun
};

}  // namespace

int RunBatch(const BatchOptions& options, const BatchStreams& streams) { return Batch(options, streams).Run(); }

}  // namespace app
