// DXF group reader.
#include "dxf_to_tvrl/dxf_groups.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <limits>
#include <system_error>

#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/group_lines.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/text_reader.h"
#include "platform/plain_decimal.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace {

// A line longer than this keeps only its first characters (no value is that long).
constexpr std::size_t kLineKeep = 255;
static_assert(kBlockNameLength <= kLineKeep);

struct LineText {
  char data[kLineKeep];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }
constexpr bool IsDigit(char c) { return c >= '0' && c <= '9'; }

platform::TextReader& In() { return shell::Run().SourceFile; }

// The rest of the current line, its first `keep` characters kept; the line break is
// consumed. False (and the source marked as ended) when nothing at all was left to read.
bool ReadLineInto(platform::TextReader& in, SourceState& source, LineText& line, std::size_t keep) {
  line.size = 0;
  if (group_lines::ShortLineWords(in, line.data, keep, line.size)) return true;
  if (in.AtEnd()) {
    source.ended = true;
    return false;
  }
  line.size = in.ReadLineInto(line.data, keep);
  return true;
}

bool ReadLineInto(LineText& line, std::size_t keep) { return ReadLineInto(In(), Current().source, line, keep); }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

// The number of a value line: its first word, after the blanks before it.
std::string_view NumberToken(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsBlank(text[end])) ++end;
  return text.substr(0, end);
}

// A value line where a number belongs that holds none: the source is not given up on,
// the value is taken as 0.
void ReportNotANumber(std::string_view text) {
  Report(shell::msg::kExpectedRead, "Number", TrimBlanks(text));
}

std::size_t DigitsAt(std::string_view text, std::size_t at) {
  std::size_t n = 0;
  while (at + n < text.size() && IsDigit(text[at + n])) ++n;
  return n;
}

// The common value and code lines are read straight from the reader's buffer: blanks, a
// plain number, then the line break, all of it already buffered. Anything else (a sign or
// form these do not take, a blank after the number, a line that runs past the buffer, a
// half-read line break) leaves the reader as it was and goes the line-by-line way, which
// gives the same value for the lines these take.

// Where the number of an ahead line starts: after the blanks before it.
std::size_t SkipBlanksAhead(std::string_view ahead) {
  std::size_t at = 0;
  while (at < ahead.size() && IsBlank(ahead[at])) ++at;
  return at;
}

// True when the line ends at `at` with a line break that the buffer holds whole, and the
// line is short enough for the line-by-line way to keep all of it.
bool LineBreakAhead(std::string_view ahead, std::size_t at) {
  if (at >= ahead.size() || at > kLineKeep) return false;
  const auto c = static_cast<unsigned char>(ahead[at]);
  return c == platform::kLineFeed || (c == platform::kCarriageReturn && at + 1 < ahead.size());
}

// A 16-bit integer: an optional minus sign (when `sign` allows it) and at most five digits,
// for the lines that group_lines::IntegerWords leaves (such as one near the buffer's end).
bool ReadIntegerAhead(platform::TextReader& in, int& value, bool sign) {
  const std::string_view ahead = in.Ahead();
  std::size_t at = SkipBlanksAhead(ahead);
  const bool negative = sign && at < ahead.size() && ahead[at] == '-';
  if (negative) ++at;
  const std::size_t first = at;
  int magnitude = 0;
  while (at < ahead.size() && IsDigit(ahead[at]) && at - first < 5) magnitude = magnitude * 10 + (ahead[at++] - '0');
  if (at == first || !LineBreakAhead(ahead, at)) return false;
  if (magnitude > (negative ? 32768 : 32767)) return false;
  value = negative ? -magnitude : magnitude;
  in.SkipThroughLineBreak(at);
  return true;
}

// A plain decimal, for the lines that
// group_lines::DecimalWords leaves (more digits, or a line near the buffer's end).
bool ReadShortDecimalAhead(platform::TextReader& in, double& value) {
  const std::string_view ahead = in.Ahead();
  const std::size_t first = SkipBlanksAhead(ahead);
  std::size_t at = first;
  while (at < ahead.size() && (IsDigit(ahead[at]) || ahead[at] == '-' || ahead[at] == '.')) ++at;
  if (!LineBreakAhead(ahead, at) || !platform::ParsePlainDecimal(ahead.substr(first, at - first), value, false)) {
    return false;
  }
  in.SkipThroughLineBreak(at);
  return true;
}

// The line-by-line ways of the code, real and integer lines, for the translation's reading
// and a GroupReader alike: false when the line holds no number, which then reads as 0 and
// is left in `line` for the message.
bool ReadCodeLine(platform::TextReader& in, SourceState& source, int& code, LineText& line) {
  if (ReadIntegerAhead(in, code, false)) return true;
  code = 0;
  for (;;) {
    const unsigned char c = in.Peek();
    if (c == ' ' || c == '\t') {
      in.Get();
    } else if (c == platform::kCarriageReturn) {
      in.SkipLine();
    } else {
      break;
    }
  }
  if (!ReadLineInto(in, source, line, kLineKeep) || ParseInteger(line.View(), code)) return true;
  code = 0;
  return false;
}

bool ReadRealLine(platform::TextReader& in, SourceState& source, double& value, LineText& line) {
  value = 0.0;
  if (ReadShortDecimalAhead(in, value)) return true;
  if (!ReadLineInto(in, source, line, kLineKeep) || ParseReal(line.View(), value)) return true;
  value = 0.0;
  return false;
}

bool ReadIntegerLine(platform::TextReader& in, SourceState& source, int& value, LineText& line) {
  value = 0;
  if (ReadIntegerAhead(in, value, true)) return true;
  if (!ReadLineInto(in, source, line, kLineKeep) || ParseInteger(line.View(), value)) return true;
  value = 0;
  return false;
}

}  // namespace

bool ParseInteger(std::string_view text, int& value) {
  text = NumberToken(text);
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  const std::size_t digits = DigitsAt(text, at);
  if (digits == 0 || at + digits != text.size()) return false;
  long magnitude = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    magnitude = magnitude * 10 + (text[i] - '0');
    if (magnitude > 32768) return false;
  }
  const long signed_value = negative ? -magnitude : magnitude;
  if (signed_value > std::numeric_limits<std::int16_t>::max()) return false;
  value = static_cast<int>(signed_value);
  return true;
}

bool ParseReal(std::string_view text, double& value) { return platform::ParseReal(NumberToken(text), value); }

void line_by_line::ReadGroupCode(int& code) {
  LineText line;
  if (!ReadCodeLine(In(), Current().source, code, line)) ReportNotANumber(line.View());
}

std::string ReadName() {
  LineText line;
  ReadLineInto(line, kNameLength);
  return std::string(line.View());
}

void line_by_line::ReadNameInto(std::string& name) {
  LineText line;
  ReadLineInto(line, kNameLength);
  name.assign(line.data, line.size);
}

void ReadWholeValueInto(std::string& value) {
  LineText line;
  ReadLineInto(line, kBlockNameLength);
  value.assign(line.data, line.size);
}

std::string ReadText() {
  LineText line;
  ReadLineInto(line, kTextLength);
  return std::string(line.View());
}

double line_by_line::ReadReal() {
  double value = 0.0;
  LineText line;
  if (!ReadRealLine(In(), Current().source, value, line)) ReportNotANumber(line.View());
  return value;
}

int line_by_line::ReadInteger() {
  int value = 0;
  LineText line;
  if (!ReadIntegerLine(In(), Current().source, value, line)) ReportNotANumber(line.View());
  return value;
}

void SkipValue() {
  LineText line;
  ReadLineInto(line, 0);
}

void SkipEntityGroups() {
  int code = 0;
  ReadGroupCode(code);
  while (code != group::kStart) {
    SkipValue();
    ReadGroupCode(code);
  }
}

void SkipPast(std::string_view word) {
  int code = 0;
  for (;;) {
    ReadGroupCode(code);
    if (Current().source.ended) return;
    if (code != group::kStart) {
      SkipValue();
    } else if (ReadName() == word) {
      return;
    }
  }
}

bool SourceEnded() { return Current().source.ended; }

void NoteSourceEnd(std::string_view awaited) {
  if (!Current().source.ended || Current().source.end_reported) return;
  Current().source.end_reported = true;
  Report(shell::msg::kExpectedRead, awaited, "end of file");
}

std::string CodeText(int code, std::size_t length) {
  char digits[16];
  const auto result = std::to_chars(digits, digits + sizeof digits, code);
  std::string text(digits, result.ptr);
  if (text.size() > length) text.resize(length);
  return text;
}

void ExpectText(std::string_view expected) {
  const std::string text = ReadName();
  if (Current().source.ended) {
    NoteSourceEnd(expected);
  } else if (text != expected) {
    Report(shell::msg::kExpectedRead, expected, text);
  }
}

namespace {

void CheckGroupCode(int code, int actual) {
  if (Current().source.ended) {
    NoteSourceEnd("Group code " + CodeText(code, 3));
  } else if (actual != code) {
    Report(shell::msg::kGroupCodeExpected, CodeText(code, 3), CodeText(actual, 3));
  }
}

}  // namespace

void ExpectGroupCode(int code, int& actual) {
  ReadGroupCode(actual);
  CheckGroupCode(code, actual);
}

void ExpectGroupCodeAfterComments(int code, int& actual) {
  ReadGroupCode(actual);
  while (actual == group::kComment && !Current().source.ended) {
    SkipValue();
    ReadGroupCode(actual);
  }
  CheckGroupCode(code, actual);
}

void ExpectGroup(int code, std::string_view text) {
  int actual = 0;
  ExpectGroupCode(code, actual);
  ExpectText(text);
}

void GroupReader::Value(std::string& value) { value = in_.ReadLine(kWholeValueLength); }

void GroupReader::Skip() {
  LineText line;
  ReadLineInto(in_, source_, line, 0);
}

void GroupReader::CodeLine(int& code) {
  LineText line;
  ReadCodeLine(in_, source_, code, line);
}

bool GroupReader::RealLine(double& value) {
  LineText line;
  return ReadRealLine(in_, source_, value, line);
}

bool GroupReader::IntegerLine(int& value) {
  LineText line;
  return ReadIntegerLine(in_, source_, value, line);
}

}  // namespace dxf_to_tvrl
