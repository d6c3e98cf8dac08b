// Problems in the DXF source are reported through the shell's error window; a listener (a
// test, a batch run) may also collect the reports that were shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/error_window.h"

namespace dxf_to_tvrl {

using ReportedError = shell::ReportedError;

// Reports that the error window showed are appended here while it is set (nullptr: none).
inline void SetErrorListener(std::vector<ReportedError>* listener) { shell::SetReportListener(listener); }

// ReportError of the shell; a report made while reporting is suspended is not collected.
inline void Report(int code, std::string_view first, std::string_view second = " ") {
  shell::ReportError(code, first, second);
}

}  // namespace dxf_to_tvrl
