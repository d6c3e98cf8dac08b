// Six decimals in fixed point, the form of every real that both translators write (DXF
// group values, TVRL coordinates): formed from one integer, eight digits at a time, with
// the few values whose rounding the product cannot decide left to the general formatter.
#pragma once

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform {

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

}  // namespace platform
