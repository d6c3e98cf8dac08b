// The number layer of both translations: plain decimals (an optional sign, digits, at
// most one point), which the readers meet in nearly every number field, and the decimal
// reals with an exponent that the rest of the fields hold, all read without the locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

// Plain decimals of at most this many digits are converted by one division: the digits make
// an integer below 2^53 and the power of ten is exact too, so the division rounds correctly,
// exactly as a general parser does.
inline constexpr std::size_t kExactDecimalDigits = 15;

inline constexpr double kExactPowersOfTen[kExactDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// The value of a plain decimal from its digits read as one integer (at most
// kExactDecimalDigits of them), the count of those after the point, and its sign. Every
// reader of plain decimals, the eight-byte scanners included, ends here.
inline double PlainDecimalValue(std::uint64_t digits, std::size_t fraction, bool negative) {
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[fraction];
  return negative ? -magnitude : magnitude;
}

// A plain decimal: an optional "-" (or "+" when `plus_allowed`), digits with at most one
// point among them, and at most kExactDecimalDigits digits in all. False, with `value`
// unchanged, for any other text, which the caller then reads the general way. One pass
// that checks the form and converts is faster than from_chars alone, which would still
// need the form checked (bench/primitives_bench.cpp measures both).
bool ParsePlainDecimal(std::string_view text, double& value, bool plus_allowed);

// Where the form of a decimal real at the start of a text ends: an optional sign, digits
// with at most one point among them (one digit at least), then optionally "E" (or "e" when
// `lower_case_exponent`), an optional sign and at least one digit.
struct DecimalRealForm {
  std::size_t end = 0;            // one past the real when complete, else the character
                                  // where the form broke off
  bool complete = false;
  bool negative_exponent = false;
};
DecimalRealForm ScanDecimalReal(std::string_view text, bool lower_case_exponent);

// The correctly rounded value of a whole text of that form (a leading "+" allowed). False,
// with `value` unchanged, when the value is out of range: too large for a double, or
// so small that it would lose all its digits.
bool ConvertDecimalReal(std::string_view text, double& value);

// A whole text that is a decimal real of that form, "e" or "E" before an exponent. True
// with the value; an exponent so negative that the value is too small to tell from 0 gives
// 0. False, with `value` unchanged, for any other text or a value too large.
bool ParseReal(std::string_view text, double& value);

}  // namespace platform
