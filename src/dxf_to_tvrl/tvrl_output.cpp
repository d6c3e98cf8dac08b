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
  // Whole digits and decimals two at a time, written from the end once the length is known.
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  auto whole_part = static_cast<std::uint32_t>(units / 1000000U);  // below 10^9
  auto decimals = static_cast<std::uint32_t>(units % 1000000U);
  std::size_t whole_digits = 1;
  for (std::uint32_t rest = whole_part; rest >= 10U; rest /= 10U) ++whole_digits;
  const std::size_t sign = std::signbit(value) ? 1 : 0;
  out[0] = '-';  // overwritten by a digit when there is no sign
  const std::size_t length = sign + whole_digits + 7;
  char* at = out + length;
  for (int i = 0; i < 3; ++i) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * (decimals % 100U), 2);
    decimals /= 100U;
  }
  *--at = '.';
  while (whole_part >= 100U) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * (whole_part % 100U), 2);
    whole_part /= 100U;
  }
  if (whole_part >= 10U) {
    at -= 2;
    std::memcpy(at, kPairs + 2 * whole_part, 2);
  } else {
    *--at = static_cast<char>('0' + whole_part);
  }
  return length;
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
