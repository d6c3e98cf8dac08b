// DXF group lines: the code and value forms, reals in the shared six-decimal form.
#include "tvrl_to_dxf/group_writers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "platform/six_decimals.h"

namespace tvrl_to_dxf {

namespace {

constexpr std::size_t kShortValueLength = 12;
constexpr int kCodeWidth = 3;
constexpr int kIntegerWidth = 6;
constexpr int kDecimals = 6;
// Values longer than this go line by line through the sink rather than into the buffer.
constexpr std::size_t kLongestDirectValue = 4096;
constexpr std::size_t kNumberRoom = 32;  // a padded integer or a group code, with room over

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

// The code lines of the common codes, "  0\r\n" to "999\r\n", made once: a group's code
// line is then one 5-byte copy.
struct CodeLines {
  char text[1000][5];
};
constexpr CodeLines MakeCodeLines() {
  CodeLines lines{};
  for (int code = 0; code < 1000; ++code) {
    char* line = lines.text[code];
    line[0] = code >= 100 ? static_cast<char>('0' + code / 100) : ' ';
    line[1] = code >= 10 ? static_cast<char>('0' + code / 10 % 10) : ' ';
    line[2] = static_cast<char>('0' + code % 10);
    line[3] = '\r';
    line[4] = '\n';
  }
  return lines;
}
constexpr CodeLines kCodeLines = MakeCodeLines();

// The decimal text of n right-aligned in a field of width columns; returns its end.
char* PutPadded(char* out, long long n, int width) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  const std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(out, ' ', pad);
  std::memcpy(out + pad, digits, length);
  return out + pad + length;
}

char* PutLineEnd(char* out) {
  out[0] = '\r';
  out[1] = '\n';
  return out + 2;
}

// The code line of a group, line end included; returns its end.
char* PutCodeLine(char* out, int code) {
  if (code >= 0 && code < 1000) {
    std::memcpy(out, kCodeLines.text[code], 5);
    return out + 5;
  }
  return PutLineEnd(PutPadded(out, code, kCodeWidth));
}

// Right-aligns the decimal text of n in a field of width columns.
void WritePadded(GroupSink& sink, long long n, int width) {
  char buffer[kNumberRoom];
  sink.Line(std::string_view(buffer, static_cast<std::size_t>(PutPadded(buffer, n, width) - buffer)));
}

void WriteCode(GroupSink& sink, int code) { WritePadded(sink, code, kCodeWidth); }

bool HasControls(std::string_view value) {
  for (const char c : value) {
    if (IsControl(static_cast<unsigned char>(c))) return true;
  }
  return false;
}

// The value without control characters; a view of the value itself when it has none.
std::string_view WithoutControls(std::string_view value, std::string& scratch) {
  if (!HasControls(value)) return value;
  scratch.clear();
  for (const char c : value) {
    if (!IsControl(static_cast<unsigned char>(c))) scratch += c;
  }
  return scratch;
}

// Bytes [0, n) of from into out for n from sizeof(Word) to twice that: a word from each
// end, the two overlapping in the middle.
template <typename Word>
void CopyTwoWords(char* out, const char* from, std::size_t n) {
  Word head{};
  Word tail{};
  std::memcpy(&head, from, sizeof head);
  std::memcpy(&tail, from + n - sizeof tail, sizeof tail);
  std::memcpy(out, &head, sizeof head);
  std::memcpy(out + n - sizeof tail, &tail, sizeof tail);
}

// A copy of n bytes; the short values of most groups (names, entity kinds) in two fixed-
// size moves, rather than a call for a few bytes.
void CopyShort(char* out, const char* from, std::size_t n) {
  if (n >= 8 && n <= 16) {
    CopyTwoWords<std::uint64_t>(out, from, n);
  } else if (n >= 4 && n < 8) {
    CopyTwoWords<std::uint32_t>(out, from, n);
  } else if (n < 4) {
    for (std::size_t i = 0; i < n; ++i) out[i] = from[i];
  } else {
    std::memcpy(out, from, n);
  }
}

// A string group: straight into the file's buffer when the sink has one, else line by line.
void WriteStringGroup(GroupSink& sink, int code, std::string_view value) {
  sink.start_groups += code == group::kStart;
  platform::TextWriter* file = sink.Direct();
  if (file != nullptr && value.size() <= kLongestDirectValue) {
    char* const start = file->Room(kNumberRoom + value.size() + 2);
    char* out = PutCodeLine(start, code);
    if (HasControls(value)) {
      for (const char c : value) {
        if (!IsControl(static_cast<unsigned char>(c))) *out++ = c;
      }
    } else {
      CopyShort(out, value.data(), value.size());
      out += value.size();
    }
    file->Advance(static_cast<std::size_t>(PutLineEnd(out) - start));
    return;
  }
  WriteCode(sink, code);
  std::string scratch;
  sink.Line(WithoutControls(value, scratch));
}

}  // namespace

std::string GroupCollector::Text() const {
  std::string text;
  for (const std::string& line : lines) {
    text += line;
    text += '\n';
  }
  return text;
}

std::size_t FormatReal(double value, char* buffer) {
  // A minus sign only for a value below 0: not for a negative zero, nor for what is not
  // finite, which is written as 0.
  if (!std::isfinite(value) || value == 0.0) value = 0.0;
  if (std::fabs(value) < platform::kSixDecimalsLimit) {
    const std::size_t length = platform::SixDecimals(value, buffer);
    if (length > 0) return length;
  }
  const auto result = std::to_chars(buffer, buffer + kRealTextCapacity, value, std::chars_format::fixed, kDecimals);
  return static_cast<std::size_t>(result.ptr - buffer);
}

std::string RealText(double value) {
  char buffer[kRealTextCapacity];
  return std::string(buffer, FormatReal(value, buffer));
}

void WriteGroupString(GroupSink& sink, int code, std::string_view value) {
  WriteStringGroup(sink, code, value.substr(0, kShortValueLength));
}

// Every real has a digit before the point, so its text already fills the 8 columns.
void WriteGroupReal(GroupSink& sink, int code, double value) {
  if (platform::TextWriter* file = sink.Direct()) {
    char* const start = file->Room(kNumberRoom + kRealTextCapacity + 2);
    char* out = PutCodeLine(start, code);
    out += FormatReal(value, out);
    file->Advance(static_cast<std::size_t>(PutLineEnd(out) - start));
    return;
  }
  WriteCode(sink, code);
  char buffer[kRealTextCapacity];
  sink.Line(std::string_view(buffer, FormatReal(value, buffer)));
}

void WriteGroupInteger(GroupSink& sink, int code, int value) {
  if (platform::TextWriter* file = sink.Direct()) {
    char* const start = file->Room(2 * kNumberRoom + 4);
    char* out = PutLineEnd(PutPadded(PutCodeLine(start, code), value, kIntegerWidth));
    file->Advance(static_cast<std::size_t>(out - start));
    return;
  }
  WriteCode(sink, code);
  WritePadded(sink, value, kIntegerWidth);
}

void WriteGroupLongString(GroupSink& sink, int code, std::string_view value) {
  WriteStringGroup(sink, code, value);
}

}  // namespace tvrl_to_dxf
