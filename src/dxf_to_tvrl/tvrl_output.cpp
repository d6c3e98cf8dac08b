// TVRL number forms and target output.
#include "dxf_to_tvrl/tvrl_output.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace {

NumberText RightAligned(const char* digits, std::size_t length, int width) {
  NumberText text;
  const std::size_t padding = width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(text.data, ' ', padding);
  std::memcpy(text.data + padding, digits, length);
  text.size = padding + length;
  return text;
}

}  // namespace

// Six decimals of a value below this magnitude are formed from one integer: the scaled
// value stays far below 2^53.
constexpr double kSixDecimalsLimit = 1e9;

// The six-decimal text of a value below kSixDecimalsLimit, as to_chars writes it (sign
// of a negative zero included), or 0 when the scaled value lies too near a half to round
// it from the product: those few go to to_chars.
std::size_t SixDecimals(double value, char* out) {
  const double magnitude = std::fabs(value);
  // The product is off the exact one by at most an ulp (below scaled * 2^-52, so the bound
  // here is a little more), which decides the rounding only when the exact product lies
  // that close to a half.
  const double scaled = magnitude * 1e6;
  const double whole = std::floor(scaled);
  const double fraction = scaled - whole;
  if (std::fabs(fraction - 0.5) <= scaled * 2.3e-16 + 1e-300) return 0;
  const auto units = static_cast<std::uint64_t>(whole) + (fraction > 0.5 ? 1U : 0U);
  char* at = out;
  if (std::signbit(value)) *at++ = '-';
  at = std::to_chars(at, at + 24, units / 1000000U).ptr;
  *at++ = '.';
  // The six decimals two at a time.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto decimals = static_cast<std::uint32_t>(units % 1000000U);
  for (int i = 4; i >= 0; i -= 2) {
    std::memcpy(at + i, kPairs + 2 * (decimals % 100U), 2);
    decimals /= 100U;
  }
  return static_cast<std::size_t>(at + 6 - out);
}

NumberText FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char digits[sizeof(NumberText::data)];
  if (decimals == 6 && std::fabs(value) < kSixDecimalsLimit) {
    const std::size_t length = SixDecimals(value, digits);
    if (length > 0) return RightAligned(digits, length, width);
  }
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

NumberText FormatInteger(long value, int width) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

void Put(std::string_view text) { shell::run.TargetFile.Write(text); }

// The common numbers are formatted straight into the target's buffer.
constexpr std::size_t kIntegerRoom = 24;
// Sign, nine whole digits, the point and six decimals, with room to spare.
constexpr std::size_t kSixDecimalsRoom = 24;

void PutInteger(long value) {
  platform::TextWriter& out = shell::run.TargetFile;
  char* at = out.Room(kIntegerRoom);
  out.Advance(static_cast<std::size_t>(std::to_chars(at, at + kIntegerRoom, value).ptr - at));
}

void PutCoordinate(double value) {
  // Six decimals are never fewer than 8 characters ("0.000000"), so the coordinate form
  // needs no padding on this path. NaN fails the comparison and takes the general way.
  if (std::fabs(value) < kSixDecimalsLimit) {
    platform::TextWriter& out = shell::run.TargetFile;
    const std::size_t length = SixDecimals(value, out.Room(kSixDecimalsRoom));
    if (length > 0) {
      out.Advance(length);
      return;
    }
  }
  Put(FormatCoordinate(value).View());
}

void PutSeparator() { Put(kSeparator); }

void EndLine() { shell::run.TargetFile.NewLine(); }

void PutLine(std::string_view text) { shell::run.TargetFile.WriteLine(text); }

}  // namespace dxf_to_tvrl
