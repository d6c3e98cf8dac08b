// The error window: every problem found in a file is reported by number, shown numbered
// and wrapped in region 4, and counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

// Message codes of the table, by the problem they report.
namespace msg {
inline constexpr int kArrayDimensionErrors = 1;
inline constexpr int kArrayNotFound = 2;
inline constexpr int kArrayDataError = 3;
inline constexpr int kArrayNameTooLong = 4;
inline constexpr int kInvalidCommand = 5;
inline constexpr int kLevelExceedsLimit = 6;
inline constexpr int kArrayNameIncorrect = 7;
inline constexpr int kSplineTypecode = 8;
inline constexpr int kTemporarySpace = 9;
inline constexpr int kUndefinedView = 10;
inline constexpr int kTooManyViews = 11;
inline constexpr int kFileNotFound = 17;
inline constexpr int kUnableToOpen = 18;
inline constexpr int kDefaultDrive = 19;
inline constexpr int kBlockNesting = 21;
inline constexpr int kGroupCodeExpected = 22;
inline constexpr int kInvalidEntityInBlock = 24;
inline constexpr int kInvalidEntity = 25;
inline constexpr int kInvalidCode = 26;
inline constexpr int kPolylineNested = 30;
inline constexpr int kSeqendWithoutBeginning = 31;
inline constexpr int kUndefinedLayer = 32;
inline constexpr int kOpenBlockFile = 33;
inline constexpr int kExpectedRead = 34;
inline constexpr int kWriteBlockFile = 35;
inline constexpr int kTooManyLayers = 37;
inline constexpr int kOpenDimensionFile = 38;
inline constexpr int kKindNotTranslated = 39;
inline constexpr int kCurveNotDrawn = 44;
inline constexpr int kCurveDrawnInPart = 45;
}  // namespace msg

struct ErrorWindowState {
  // Messages shown in this translation; negative while reporting is suspended.
  std::int16_t ErrorCount = 0;
  // Row of the error window at which the next message starts, 1 to 11.
  int ErrorLine = 1;
};

// The current run's (RunState::errors) made fresh: the run loop does it before each
// translation.
void ResetErrors();

// The message of a code with its two arguments (each cut to 79 characters), cut to 79.
std::string ErrorMessage(int code, std::string_view first, std::string_view second);
// Shows the message of the code in the error window and counts it; callers pass " " for
// an argument the message does not use.
void ReportError(int code, std::string_view first, std::string_view second);
// Shows and counts one message; does nothing at all while ErrorCount is negative.
void ShowErrorText(std::string_view message);


// A report as made, before it became a message: code and arguments.
struct ReportedError {
  int code = 0;
  std::string first;
  std::string second;
  bool operator==(const ReportedError&) const = default;
};

// Where the reports of a run go besides the error window (RunState::reports): a batch
// collects the messages of each file for its report, a test looks at what a translation
// reported. A report made while reporting is suspended reaches neither.
class ReportSink {
 public:
  virtual ~ReportSink() = default;
  // A report as made, before it became a message.
  virtual void Reported(const ReportedError& /*report*/) {}
  // A message as the window shows it, in order.
  virtual void Shown(std::string_view /*message*/) {}
};

}  // namespace shell
