// DXF group lines: the code and value forms, and the fast fixed-point real formatter.
#include "tvrl_to_dxf/group_writers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace tvrl_to_dxf {

namespace {

constexpr std::size_t kShortValueLength = 12;
constexpr int kCodeWidth = 3;
constexpr int kIntegerWidth = 6;
constexpr int kDecimals = 6;
constexpr double kDecimalScale = 1e6;
// Below this magnitude the scaled value stays under 2^53 with room to spare, so the
// integer path can hold it.
constexpr double kFastPathLimit = 1e9;

bool IsControl(unsigned char c) { return c < 32 || c == 127; }

// Right-aligns the decimal text of n in a field of width columns.
void WritePadded(GroupSink& sink, long long n, int width) {
  char buffer[32];
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, n);
  const std::size_t length = static_cast<std::size_t>(result.ptr - digits);
  const std::size_t pad = length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(buffer, ' ', pad);
  std::memcpy(buffer + pad, digits, length);
  sink.Line(std::string_view(buffer, pad + length));
}

void WriteCode(GroupSink& sink, int code) { WritePadded(sink, code, kCodeWidth); }

// The value without control characters; a view of the value itself when it has none.
std::string_view WithoutControls(std::string_view value, std::string& scratch) {
  bool clean = true;
  for (const char c : value) {
    if (IsControl(static_cast<unsigned char>(c))) {
      clean = false;
      break;
    }
  }
  if (clean) return value;
  scratch.clear();
  for (const char c : value) {
    if (!IsControl(static_cast<unsigned char>(c))) scratch += c;
  }
  return scratch;
}

void WriteValue(GroupSink& sink, std::string_view value) {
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
  if (!std::isfinite(value)) value = 0.0;
  char* out = buffer;
  const bool negative = value < 0.0;
  if (negative) *out++ = '-';
  const double magnitude = std::fabs(value);

  if (magnitude < kFastPathLimit) {
    // The product is off the exact one by at most an ulp, which matters only when the
    // exact product lies that close to a half; those few values take the exact path.
    const double scaled = magnitude * kDecimalScale;
    const double whole = std::floor(scaled);
    const double fraction = scaled - whole;
    const double error = std::nextafter(scaled, HUGE_VAL) - scaled;
    if (std::fabs(fraction - 0.5) > error) {
      const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1U : 0U);
      const std::uint64_t integer_part = units / 1000000U;
      std::uint64_t decimals = units % 1000000U;
      out = std::to_chars(out, out + 24, integer_part).ptr;
      *out++ = '.';
      for (int i = kDecimals - 1; i >= 0; --i) {
        out[i] = static_cast<char>('0' + decimals % 10U);
        decimals /= 10U;
      }
      out += kDecimals;
      return static_cast<std::size_t>(out - buffer);
    }
  }
  const auto result = std::to_chars(out, buffer + kRealTextCapacity, magnitude, std::chars_format::fixed, kDecimals);
  return static_cast<std::size_t>(result.ptr - buffer);
}

std::string RealText(double value) {
  char buffer[kRealTextCapacity];
  return std::string(buffer, FormatReal(value, buffer));
}

void WriteGroupString(GroupSink& sink, int code, std::string_view value) {
  WriteCode(sink, code);
  WriteValue(sink, value.substr(0, kShortValueLength));
}

void WriteGroupReal(GroupSink& sink, int code, double value) {
  WriteCode(sink, code);
  char buffer[kRealTextCapacity];
  // Every real has a digit before the point, so the text already fills the 8 columns.
  sink.Line(std::string_view(buffer, FormatReal(value, buffer)));
}

void WriteGroupInteger(GroupSink& sink, int code, int value) {
  WriteCode(sink, code);
  WritePadded(sink, value, kIntegerWidth);
}

void WriteGroupLongString(GroupSink& sink, int code, std::string_view value) {
  WriteCode(sink, code);
  WriteValue(sink, value);
}

}  // namespace tvrl_to_dxf
