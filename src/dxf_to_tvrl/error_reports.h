// Problems in the DXF source are reported through the shell's error window; a listener (a
// test, a batch run) may also collect the reports that were shown.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace dxf_to_tvrl {

struct ReportedError {
  int code = 0;
  std::string first;
  std::string second;
  bool operator==(const ReportedError&) const = default;
};

// Reports that the error window showed are appended here while it is set (nullptr: none).
void SetErrorListener(std::vector<ReportedError>* listener);

// ReportError of the shell, and the listener's copy.
void Report(int code, std::string_view first, std::string_view second = " ");

}  // namespace dxf_to_tvrl
