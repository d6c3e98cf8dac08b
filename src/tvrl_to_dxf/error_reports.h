// The translator reports every problem in the source through the shell's error window; a
// listener (a test, a batch run) may also collect the reports that were shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvrl_to_dxf {

struct ReportedError {
  int code = 0;
  std::string first;
  std::string second;
  bool operator==(const ReportedError&) const = default;
};

// Reports that the error window showed are appended here while it is set (nullptr: none).
void SetErrorListener(std::vector<ReportedError>* listener);

// ReportError of the shell; a report made while reporting is suspended is not collected.
void Report(int code, std::string_view first, std::string_view second = " ");

// Decimal text of n cut to its first `length` characters, as several messages show numbers.
std::string NumberText(long long n, std::size_t length = 255);

}  // namespace tvrl_to_dxf
