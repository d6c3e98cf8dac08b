// Error window and message table.
#include "shell/error_window.h"

#include <algorithm>
#include <array>
#include <limits>

#include "shell/file_selection.h"
#include "shell/screen_regions.h"

namespace shell {


namespace {

// Turns a numbered problem into text and shows it, numbered and wrapped, in the error window.
// ReportError passes the raw code and arguments to the run's sink, builds the message from the
// table and hands it to ShowErrorText, which counts and draws it. ErrorCount and ErrorLine in the
// run state carry the count and the next free row from one message to the next. A negative count
// stops both the sink and the drawing.
constexpr int kWindowRows = 11;
// The window is 40 columns wide, but a character in its last column would move the
// cursor to the next row at once, so texts end at column 39.
constexpr int kTextColumns = 39;

// A message is its parts in order; kFirst and kSecond stand for the arguments.
constexpr std::string_view kFirst = "\x01";
constexpr std::string_view kSecond = "\x02";

struct MessageForm {
  int code;
  // Forms with fewer than five parts leave the rest as empty views, which add nothing to the
  // message.
  std::array<std::string_view, 5> parts;
};

constexpr std::array<MessageForm, 30> kMessages = {{
    {1, {"Array (", kFirst, ") has dimension errors"}},
    {2, {"Array (", kFirst, ") not found for ", kSecond}},
    {3, {"Array data error"}},
    {4, {"Array name exceeds 8 characters"}},
    {5, {"Invalid command entry (", kFirst, ") read"}},
    {6, {"Level referenced exceeds limit (", kFirst, ")"}},
    {7, {kFirst, " array name incorrect"}},
    {8, {"Spline typecode incorrect"}},
    {9, {"Temporary file space unavailable"}},
    {10, {"Undefined view referenced (", kFirst, ")"}},
    {11, {"View definitions exceed 100 (", kFirst, ")"}},
    {17, {"File ", kFirst, " not found"}},
    {18, {"Unable to open ", kFirst}},
    {19, {"Unable to access default drive ", kFirst}},
    {21, {"Block nesting depth exceeds 40 (", kFirst, ")"}},
    {22, {"Group code ", kFirst, " expected, ", kSecond, " read"}},
    {24, {"Invalid entity (", kFirst, ") in block ", kSecond}},
    {25, {"Invalid entity (", kFirst, ") in Entity Section"}},
    {26, {"Invalid ", kFirst, " code read (", kSecond, ")"}},
    {30, {"Polyline and/or Attributes nested"}},
    {31, {"Seqend without a beginning entity"}},
    {32, {"Undefined layer referenced (", kFirst, ")"}},
    {33, {"Unable to open block file (", kFirst, ")"}},
    {34, {kFirst, " expected, ", kSecond, " read"}},
    {35, {"Unable to write block file (", kFirst, ")"}},
    {37, {"Layer definitions exceed 256 (", kFirst, ")"}},
    {38, {"Unable to open dimension file (", kFirst, ")"}},
    {39, {"Entity kind ", kFirst, " not translated (", kSecond, ")"}},
    {44, {"Entity kind ", kFirst, " not drawn: ", kSecond}},
    {45, {kFirst, " drawn in part: ", kSecond}},
}};

}  // namespace

// A fresh state also lifts a suspension, since the count goes back to 0; the window's text is not
// cleared here.
void ResetErrors() { Run().errors = ErrorWindowState{}; }

// Joins the parts of the form, putting the arguments in place of the markers: code 22 with "10"
// and "20" gives "Group code 10 expected, 20 read". A code not in the table gives an empty string.
std::string ErrorMessage(int code, std::string_view first, std::string_view second) {
  const auto form = std::find_if(kMessages.begin(), kMessages.end(),
                                 [code](const MessageForm& m) { return m.code == code; });
  std::string message;
  if (form == kMessages.end()) return message;
  first = first.substr(0, kMaxScreenText);
  second = second.substr(0, kMaxScreenText);
  for (const std::string_view part : form->parts) {
    if (part == kFirst) {
      message += first;
    } else if (part == kSecond) {
      message += second;
    } else {
      message += part;
    }
  }
  if (message.size() > kMaxScreenText) message.resize(kMaxScreenText);
  return message;
}

void ReportError(int code, std::string_view first, std::string_view second) {
  // The sink gets the arguments uncut. The count is tested here too, because the test in
  // ShowErrorText comes too late for this call.
  if (Run().errors.ErrorCount >= 0 && Run().reports != nullptr) {
    Run().reports->Reported({code, std::string(first), std::string(second)});
  }
  ShowErrorText(ErrorMessage(code, first, second));
}

void ShowErrorText(std::string_view message) {
  message = message.substr(0, kMaxScreenText);
  if (Run().errors.ErrorCount < 0) return;
  if (Run().reports != nullptr) Run().reports->Shown(message);
  // The error window stays selected on return, so a caller that draws elsewhere must select its
  // region again.
  SelectWindow(kErrorWindow);
  // Counting on past the 16-bit limit would turn the count negative and silently suspend
  // every later report of the translation; it stays at its largest value instead.
  if (Run().errors.ErrorCount < std::numeric_limits<std::int16_t>::max()) Increment(Run().errors.ErrorCount);

  const std::string number = std::to_string(Run().errors.ErrorCount).substr(0, 3);
  // The indent covers the digits and ". ": message 12 has indent 4 and width 35, so its text fills
  // columns 5 to 39.
  const int indent = static_cast<int>(number.size()) + 2;
  const std::size_t width = static_cast<std::size_t>(kTextColumns - indent);

  // WriteAt clears the rest of the row, so the number has to be written before the text.
  WriteAt(number + ". ", kWhite, 1, Run().errors.ErrorLine, kWhite);
  if (message.size() <= width) {
    WriteAt(message, kLightGreen, indent + 1, Run().errors.ErrorLine, kWhite);
  } else {
    while (message.size() > width) {
      // The piece keeps its blank, so the next row starts with a word; a word longer than the
      // width is cut at the width. At least one character goes each time, so the loop ends.
      const std::size_t blank = message.substr(0, width).rfind(' ');
      const std::size_t piece_length = blank == std::string_view::npos ? width : blank + 1;
      WriteAt(message.substr(0, piece_length), kLightGreen, indent + 1, Run().errors.ErrorLine,
              kLightGreen);
      if (Run().errors.ErrorLine != kWindowRows) {
        Increment(Run().errors.ErrorLine);
      } else {
        WriteLine();  // scrolls the window, so the next piece goes on row 11 again
      }
      message.remove_prefix(piece_length);
    }
    // What is left fits the width, so with its indent it ends at column 39 at the latest.
    WriteAt(std::string(static_cast<std::size_t>(indent), ' ') + std::string(message),
            kLightGreen, 1, Run().errors.ErrorLine, kWhite);
  }
  WriteLine();
  // On row 11 the new line has scrolled the window, so that row is free again and ErrorLine stays
  // within 1 to 11.
  if (Run().errors.ErrorLine != kWindowRows) Increment(Run().errors.ErrorLine);
}

}  // namespace shell
