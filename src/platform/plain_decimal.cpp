// Plain decimals read in one pass; see plain_decimal.h.
#include "platform/plain_decimal.h"

#include <cstdint>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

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
    // Leading and trailing zeros count too, so 0.50 uses three digits. The limit also bounds
    // fraction, which never exceeds count, as a table index.
    if (count > kExactDecimalDigits) return false;
  }
  // Refuses empty text, a lone sign or a lone point; "5." and ".5" pass.
  if (count == 0) return false;
  // For 12.50, digits is 1250 and fraction 2, giving 1250 / 100 = 12.5.
  const double magnitude = static_cast<double>(digits) / kExactPowersOfTen[fraction];
  // Negating the double keeps the sign of "-0"; a failed parse leaves value untouched.
  value = negative ? -magnitude : magnitude;
  return true;
}

}  // namespace platform
