// Plain decimals (an optional sign, digits, at most one point) read without the locale and
// without a general number parser: both translators' readers meet them in nearly every
// number field.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

// Plain decimals of at most this many digits are converted by one division: the digits make
// an integer below 2^53 and the power of ten is exact too, so the division rounds correctly,
// exactly as a general parser does.
inline constexpr std::size_t kExactDecimalDigits = 15;

inline constexpr double kExactPowersOfTen[kExactDecimalDigits + 1] = {
    1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

// 10 to the power n, exactly, for n from 0 to kExactDecimalDigits.
inline double ExactPowerOfTen(std::size_t n) { return kExactPowersOfTen[n]; }

// A plain decimal: an optional "-" (or "+" when `plus_allowed`), digits with at most one
// point among them, and at most kExactDecimalDigits digits in all. False, with `value`
// unchanged, for any other text, which the caller then reads the general way.
bool ParsePlainDecimal(std::string_view text, double& value, bool plus_allowed);

}  // namespace platform
