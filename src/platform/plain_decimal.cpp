// Plain decimals read in one pass; see plain_decimal.h.
#include "platform/plain_decimal.h"

#include <cstdint>

namespace platform {
namespace {

constexpr double kPowersOfTen[kExactDecimalDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                          1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

double ExactPowerOfTen(std::size_t n) { return kPowersOfTen[n]; }

bool ParsePlainDecimal(std::string_view text, double& value, bool plus_allowed) {
  const bool negative = !text.empty() && text.front() == '-';
  const bool plus = plus_allowed && !text.empty() && text.front() == '+';
  std::size_t at = negative || plus ? 1 : 0;
  std::uint64_t digits = 0;
  std::size_t count = 0;
  std::size_t fraction = 0;
  bool point = false;
  for (; at < text.size(); ++at) {
    const char c = text[at];
    if (IsDigit(c)) {
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      ++count;
      if (point) ++fraction;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
    if (count > kExactDecimalDigits) return false;
  }
  if (count == 0) return false;
  const double magnitude = static_cast<double>(digits) / kPowersOfTen[fraction];
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace platform
