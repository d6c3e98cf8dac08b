// The run-time error report that ends the program when the console or a file fails.
#include "platform/run_time_error.h"

namespace platform {

void RaiseRunTimeError(int code, std::string_view what) { throw RunTimeError{code, std::string(what)}; }

std::string RunTimeErrorText(const RunTimeError& error) {
  return "Run-time error " + std::to_string(error.code) + ": " + error.what;
}

}  // namespace platform
