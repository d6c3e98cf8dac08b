// Problems in the DXF source are reported through the shell's error window; the run's
// report sink (a test, a batch run) receives the reports that were shown too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/error_window.h"

namespace dxf_to_tvrl {

using ReportedError = shell::ReportedError;

// ReportError of the shell; a report made while reporting is suspended is not collected.
inline void Report(int code, std::string_view first, std::string_view second = " ") {
  shell::ReportError(code, first, second);
}

}  // namespace dxf_to_tvrl
