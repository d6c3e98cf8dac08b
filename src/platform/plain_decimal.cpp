// Plain decimals read in one pass; see plain_decimal.h.
#include "platform/plain_decimal.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// Digits gather in one integer while those after the point are counted: "-12.50" gives 1250 with a
// fraction of 2, so -12.5. The value is set only once the whole text has passed.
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
    // Testing inside the loop stops at the sixteenth digit, leading zeros included, so the integer
    // cannot overflow and the fraction stays within the table of powers.
    if (count > kExactDecimalDigits) return false;
  }
  // Refuses an empty text, a lone sign and a lone point.
  if (count == 0) return false;
  value = PlainDecimalValue(digits, fraction, negative);
  return true;
}

DecimalRealForm ScanDecimalReal(std::string_view text, bool lower_case_exponent) {
  DecimalRealForm form;
  std::size_t at = 0;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsDigit(text[at])) ++at, ++digits;
  }
  // For "1.5E+" the end is first 3, then moves to 5 where an exponent digit is lacking, and the
  // form stays incomplete.
  form.end = at;
  if (digits == 0) return form;
  if (at < text.size() && (text[at] == 'E' || (lower_case_exponent && text[at] == 'e'))) {
    ++at;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) form.negative_exponent = text[at++] == '-';
    std::size_t exponent_digits = 0;
    while (at < text.size() && IsDigit(text[at])) ++at, ++exponent_digits;
    form.end = at;
    if (exponent_digits == 0) return form;
  }
  form.complete = true;
  return form;
}

bool ConvertDecimalReal(std::string_view text, double& value) {
  // from_chars takes no plus sign; the callers have checked the form, so it sees only
  // numbers and never "inf", "nan" or hexadecimal.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), parsed);
  // A conversion that stops early or leaves the range fails before value is touched.
  if (error != std::errc{} || end != text.data() + text.size() || !std::isfinite(parsed)) return false;
  value = parsed;
  return true;
}

bool ParseReal(std::string_view text, double& value) {
  // A leading plus is refused here, so "+1.5" takes the general way below, where
  // ConvertDecimalReal strips the sign.
  if (ParsePlainDecimal(text, value, false)) return true;
  const DecimalRealForm form = ScanDecimalReal(text, true);
  if (!form.complete || form.end != text.size()) return false;
  if (ConvertDecimalReal(text, value)) return true;
  // The conversion reports too large and too small alike, so the exponent's sign decides: "1e400"
  // fails, while "1e-400" goes on to become 0.
  if (!form.negative_exponent) return false;  // too large to hold
  value = 0.0;                                // too small to tell from 0
  return true;
}

}  // namespace platform
