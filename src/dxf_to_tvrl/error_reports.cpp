// Reports of problems in the source.
#include "dxf_to_tvrl/error_reports.h"

#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {
// Passes each report on to the shell and appends a copy to the caller's vector while one is set.
std::vector<ReportedError>* listener_in_use = nullptr;
}  // namespace

void SetErrorListener(std::vector<ReportedError>* listener) { listener_in_use = listener; }

void Report(int code, std::string_view first, std::string_view second) {
  // Sampled before the call, so a count changed by the reporting itself cannot affect collection.
  const bool shown = shell::errors.ErrorCount >= 0;
  shell::ReportError(code, first, second);
  if (shown && listener_in_use != nullptr) {
    listener_in_use->push_back({code, std::string(first), std::string(second)});
  }
}

}  // namespace dxf_to_tvrl
