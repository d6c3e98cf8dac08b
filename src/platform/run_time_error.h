// Failures outside the data (a console or file operation that cannot go on) end the program.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Error numbers of the run-time error report. They are part of what the user sees.
inline constexpr int kFileNotFound = 2;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kInvalidNumericFormat = 106;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kConsoleFailure = 162;

// Thrown by the platform layer; caught only in main, after every RAII guard (terminal
// mode, alternate screen) has been unwound.
struct RunTimeError {
  int code;          // error number shown to the user and used as exit code
  std::string what;  // short explanation
};

// Thrown when the user interrupts the program (Ctrl-C); main ends with exit_code.
struct ProgramInterrupted {
  int exit_code;
};

[[noreturn]] void RaiseRunTimeError(int code, std::string_view what);

// The line printed on standard error for an uncaught RunTimeError.
std::string RunTimeErrorText(const RunTimeError& error);

}  // namespace platform
