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

// 10 to the power n, exactly, for n from 0 to kExactDecimalDigits.
double ExactPowerOfTen(std::size_t n);

// A plain decimal: an optional "-" (or "+" when `plus_allowed`), digits with at most one
// point among them, and at most kExactDecimalDigits digits in all. False, with `value`
// unchanged, for any other text, which the caller then reads the general way.
bool ParsePlainDecimal(std::string_view text, double& value, bool plus_allowed);

}  // namespace platform
