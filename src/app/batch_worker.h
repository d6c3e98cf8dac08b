// The worker's side of a batch run: one file on a scratch drive of its own, the target put
// in place, and the outcome sent to the parent as lines on a pipe.
#pragma once

#include <signal.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "app/batch_options.h"
#include "app/batch_plan.h"
#include "app/batch_runner.h"

namespace app {

// The signals that end a batch: the parent catches them, a worker dies of them, but not
// while it puts a target in place and tells the parent so.
inline constexpr int kEndSignals[] = {SIGINT, SIGTERM, SIGHUP};

// The work of one file in a worker process; the outcome is also sent to report_fd: first
// "S" and the scratch drive as soon as it exists (so that the parent can remove it after a
// crash), then the outcome.
FileOutcome RunWorker(const Job& job, const BatchOptions& options, const std::filesystem::path& home, int report_fd);

// Takes the first whole outcome off the front of a worker's report and notes the scratch
// drive named before it. The lines of an outcome that has not wholly come yet stay for the
// next call.
std::optional<FileOutcome> TakeOutcome(std::string& report, std::filesystem::path& scratch);

// write(2) of all the text, through interruptions; false when the reader is gone.
bool WriteAll(int fd, std::string_view text);

}  // namespace app
