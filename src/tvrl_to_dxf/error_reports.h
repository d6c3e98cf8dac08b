// The translator reports every problem in the source through the shell's error window; the
// run's report sink (a test, a batch run) receives the reports that were shown too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/error_window.h"

namespace tvrl_to_dxf {

using ReportedError = shell::ReportedError;

// ReportError of the shell; a report made while reporting is suspended is not collected.
inline void Report(int code, std::string_view first, std::string_view second = " ") {
  shell::ReportError(code, first, second);
}

// Decimal text of n cut to its first `length` characters, as several messages show numbers.
std::string NumberText(long long n, std::size_t length = 255);

}  // namespace tvrl_to_dxf
