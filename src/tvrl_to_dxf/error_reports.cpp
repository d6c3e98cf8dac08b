// Reports of problems in the source.
#include "tvrl_to_dxf/error_reports.h"

#include "shell/error_window.h"

namespace tvrl_to_dxf {

namespace {
std::vector<ReportedError>* listener_in_use = nullptr;
}  // namespace

void SetErrorListener(std::vector<ReportedError>* listener) { listener_in_use = listener; }

void Report(int code, std::string_view first, std::string_view second) {
  const bool shown = shell::errors.ErrorCount >= 0;
  shell::ReportError(code, first, second);
  if (shown && listener_in_use != nullptr) {
    listener_in_use->push_back({code, std::string(first), std::string(second)});
  }
}

std::string NumberText(long long n, std::size_t length) { return std::to_string(n).substr(0, length); }

}  // namespace tvrl_to_dxf
