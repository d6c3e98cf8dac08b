// The number forms and the text output of the TVRL program: every number the translator
// writes is formatted here, and every statement goes to the target file through here.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/drive_files.h"

namespace dxf_to_tvrl {

// Text of one formatted number; large enough for any double in fixed-point form.
struct NumberText {
  char data[352];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};

// Fixed-point with the given decimals, right-aligned in at least `width` columns, never
// an exponent. A value that is not finite (the result of a degenerate computation) is
// written as 0, so that the program stays readable.
NumberText FormatFixed(double value, int width, int decimals);
// The form of coordinates, sizes and angles: 6 decimals in at least 8 columns.
inline NumberText FormatCoordinate(double value) { return FormatFixed(value, 8, 6); }
// Decimal, right-aligned in at least `width` columns (no padding for width 0).
NumberText FormatInteger(long value, int width = 0);

// The list separator between fields, and the tail of a statement outside any group.
inline constexpr std::string_view kSeparator = ", ";
inline constexpr std::string_view kEmptyGroupTail = ", 0, 0";

// Output to the target file.
platform::TextWriter& Target();
void Put(std::string_view text);
void PutInteger(long value);
void PutCoordinate(double value);
void PutSeparator();
void EndLine();
void PutLine(std::string_view text);

// Six decimals of a value below this magnitude are formed from one integer: the scaled
// value stays far below 2^53.
inline constexpr double kSixDecimalsLimit = 1e9;
// What SixDecimals may write at `out` (the text is at most 18 characters; whole words of
// eight are stored).
inline constexpr std::size_t kSixDecimalsRoom = 24;

namespace six_decimals {

// The eight decimal digits of a value below 10^8 as eight characters, the first in the low
// byte: halves of four digits, then pairs, then single digits, split in all lanes at once
// by multiplications that divide exactly in the range of each lane.
inline std::uint64_t EightDigits(std::uint32_t value) {
  std::uint64_t lanes = (value / 10000U) | (static_cast<std::uint64_t>(value % 10000U) << 32U);
  const std::uint64_t hundreds = ((lanes * 10486U) >> 20U) & 0x0000007F0000007FULL;
  lanes = hundreds | ((lanes - hundreds * 100U) << 16U);
  const std::uint64_t tens = ((lanes * 103U) >> 10U) & 0x000F000F000F000FULL;
  lanes = tens | ((lanes - tens * 10U) << 8U);
  return lanes | 0x3030303030303030ULL;
}

// Decimal digits of a value of at most 10^9 (1 for 0).
inline unsigned DigitCount(std::uint32_t value) {
  static constexpr std::uint32_t kPowers[10] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
  // bit_width * log10(2) is the count or one less; 0 counts as 1, and as 10^k is even, the
  // low bit set changes no comparison.
  value |= 1U;
  const auto guess = static_cast<unsigned>(std::bit_width(value) * 1233U) >> 12U;
  return guess + (value >= kPowers[guess] ? 1U : 0U);
}

inline void Store(char* at, std::uint64_t word) { std::memcpy(at, &word, sizeof word); }

}  // namespace six_decimals

// The six-decimal text of a value below kSixDecimalsLimit, as to_chars writes it (sign
// of a negative zero included), written at `out` (kSixDecimalsRoom characters of room);
// its length, or 0 when the scaled value lies too near a half to round it from the product:
// those few go to to_chars.
inline std::size_t SixDecimals(double value, char* out) {
  using namespace six_decimals;
  const double magnitude = std::fabs(value);
  // The product is off the exact one by at most an ulp (below scaled * 2^-52, so the bound
  // here is a little more), which decides the rounding only when the exact product lies
  // that close to a half. Below 2^63 the truncation is the floor.
  // (The signed conversions are the machine's own; the value is far below 2^63.)
  const double scaled = magnitude * 1e6;
  const auto truncated = static_cast<std::int64_t>(scaled);
  const double fraction = scaled - static_cast<double>(truncated);
  if (std::fabs(fraction - 0.5) <= scaled * 2.3e-16 + 1e-300) return 0;
  const auto units = static_cast<std::uint64_t>(truncated) + (fraction > 0.5 ? 1U : 0U);
  const auto whole = static_cast<std::uint32_t>(units / 1000000U);  // at most 10^9
  const auto decimals = static_cast<std::uint32_t>(units % 1000000U);
  const std::size_t sign = std::signbit(value) ? 1 : 0;
  const unsigned digits = DigitCount(whole);
  if constexpr (std::endian::native == std::endian::little) {
    // The point and the six decimals (the last six of eight digits) as one word.
    const std::uint64_t point_and_decimals = '.' | ((EightDigits(decimals) >> 16U) << 8U);
    out[0] = '-';  // overwritten by a digit when there is no sign
    char* at = out + sign;
    if (digits <= 8) {
      // The whole digits are the last `digits` of eight; the word after them overwrites
      // what the first store left beyond them.
      Store(at, EightDigits(whole) >> (8U * (8U - digits)));
    } else {
      // Nine digits, or ten for a value that rounds up to 10^9.
      const std::uint32_t high = whole / 100000000U;
      if (high >= 10U) {
        at[0] = '1';
        at[1] = '0';
      } else {
        at[0] = static_cast<char>('0' + high);
      }
      Store(at + digits - 8, EightDigits(whole % 100000000U));
    }
    Store(at + digits, point_and_decimals);
  } else {
    // One character at a time from the end.
    char* at = out + sign + digits + 7;
    std::uint32_t rest = decimals;
    for (int i = 0; i < 6; ++i, rest /= 10U) *--at = static_cast<char>('0' + rest % 10U);
    *--at = '.';
    rest = whole;
    for (unsigned i = 0; i < digits; ++i, rest /= 10U) *--at = static_cast<char>('0' + rest % 10U);
    if (sign != 0) out[0] = '-';
  }
  return sign + digits + 7;
}

// FormatCoordinate's text of a value, formed in `room` (kSixDecimalsRoom characters) where
// the six-decimal writer takes the value, else in `general`.
inline std::string_view CoordinateText(double value, char* room, NumberText& general) {
  // NaN fails the comparison and takes the general way.
  if (std::fabs(value) < kSixDecimalsLimit) {
    // Six decimals are never fewer than 8 characters, so the form needs no padding here.
    const std::size_t length = SixDecimals(value, room);
    if (length > 0) return {room, length};
  }
  general = FormatCoordinate(value);
  return general.View();
}

// A statement formed in place in the target's buffer: room for a line of common fields is
// taken once, each field is formatted straight into it (a field that could outrun the room
// first hands over what was written and takes new room), and EndLine hands the statement
// to the writer (Done hands over a part of a statement). The texts are exactly those of
// Put, PutCoordinate, PutInteger, PutSeparator and EndLine.
class StatementLine {
 public:
  StatementLine() : out_(Target()) { TakeRoom(); }
  StatementLine(const StatementLine&) = delete;
  StatementLine& operator=(const StatementLine&) = delete;

  // Texts of at most kTextRoom characters (keywords, separators, tails).
  void Text(std::string_view text) {
    if (text.size() > kTextRoom) {
      Handover();
      out_.Write(text);
      TakeRoom();
      return;
    }
    Ensure(kTextRoom);
    std::memcpy(at_, text.data(), text.size());
    at_ += text.size();
  }
  void Separator() {
    Ensure(2);
    at_[0] = ',';
    at_[1] = ' ';
    at_ += 2;
  }
  void Coordinate(double value) {
    Ensure(kSixDecimalsRoom);
    NumberText general;
    const std::string_view text = CoordinateText(value, at_, general);
    if (text.data() == at_) {
      at_ += text.size();
      return;
    }
    Handover();
    out_.Write(text);
    TakeRoom();
  }
  void Integer(long value) {
    Ensure(kIntegerRoom);
    const auto digits = static_cast<unsigned long>(value);
    if (digits < 10U) {
      *at_++ = static_cast<char>('0' + digits);
    } else if (digits < 100U) {
      at_[0] = static_cast<char>('0' + digits / 10U);
      at_[1] = static_cast<char>('0' + digits % 10U);
      at_ += 2;
    } else if (digits < 1000U) {
      at_[0] = static_cast<char>('0' + digits / 100U);
      at_[1] = static_cast<char>('0' + digits / 10U % 10U);
      at_[2] = static_cast<char>('0' + digits % 10U);
      at_ += 3;
    } else {
      Handover();
      PutInteger(value);
      TakeRoom();
    }
  }
  // The line break; the statement goes to the writer.
  void EndLine() {
    Ensure(2);
    at_[0] = '\r';
    at_[1] = '\n';
    at_ += 2;
    Handover();
  }
  // Hands over what was written, for a part of a statement.
  void Done() { Handover(); }

 private:
  static constexpr std::size_t kRoom = 256;
  static constexpr std::size_t kTextRoom = 16;
  static constexpr std::size_t kIntegerRoom = 3;
  void TakeRoom() {
    start_ = at_ = out_.Room(kRoom);
    end_ = start_ + kRoom;
  }
  void Handover() { out_.Advance(static_cast<std::size_t>(at_ - start_)); start_ = at_; }
  void Ensure(std::size_t count) {
    if (static_cast<std::size_t>(end_ - at_) < count) {
      Handover();
      TakeRoom();
    }
  }
  platform::TextWriter& out_;
  char* start_ = nullptr;  // the first character not yet handed over
  char* at_ = nullptr;
  char* end_ = nullptr;
};

}  // namespace dxf_to_tvrl
