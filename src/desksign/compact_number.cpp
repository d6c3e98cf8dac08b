// The compact number text.
#include "desksign/compact_number.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

namespace desksign {
namespace {

// |x| rounded to five significant digits: digits[0..4] hold d1..d5, exponent is E.
struct FiveDigits {
  char digits[5];
  int exponent;
};

FiveDigits RoundToFiveDigits(double magnitude) {
  // Shortest round-trip text in scientific form, e.g. "8.245333e+02" or "1e-04".
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific);
  const char* end = result.ptr;

  // Mantissa digits without the point, and the exponent after 'e'.
  char mantissa[32];
  int count = 0;
  const char* p = text;
  for (; p != end && *p != 'e'; ++p) {
    if (*p >= '0' && *p <= '9' && count < static_cast<int>(sizeof mantissa)) {
      mantissa[count++] = *p;
    }
  }
  int exponent = 0;
  if (p != end) {
    ++p;  // 'e'
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }

  FiveDigits out{{'0', '0', '0', '0', '0'}, exponent};
  for (int i = 0; i < 5 && i < count; ++i) out.digits[i] = mantissa[i];

  // Half up on the sixth significant digit.
  if (count > 5 && mantissa[5] >= '5') {
    int i = 4;
    while (i >= 0 && out.digits[i] == '9') {
      out.digits[i] = '0';
      --i;
    }
    if (i >= 0) {
      ++out.digits[i];
    } else {  // carried out of d1: 9.99996 becomes 10.000, that is 1.0000 and E + 1
      out.digits[0] = '1';
      ++out.exponent;
    }
  }
  return out;
}

void AppendInt(std::string& s, int value) {
  char text[16];
  const auto result = std::to_chars(text, text + sizeof text, value);
  s.append(text, result.ptr);
}

}  // namespace

std::string CompactNumber(double x) {
  if (x == 0) return "0";  // also -0.0

  const FiveDigits r = RoundToFiveDigits(std::fabs(x));
  const int e = r.exponent;
  const char d1 = r.digits[0];

  // F: d2..d5 without trailing zeros, k its length.
  int k = 4;
  while (k > 0 && r.digits[k] == '0') --k;
  const std::string f(r.digits + 1, r.digits + 1 + k);

  std::string s;
  s.reserve(16);
  if (x < 0) s += '-';

  if (e <= -4) {  // a
    s += d1;
    s += '.';
    s += f.empty() ? std::string("0") : f;
    s += 'E';
    AppendInt(s, e);
  } else if (e <= -1) {  // b
    s += "0.";
    s.append(static_cast<std::size_t>(-e - 1), '0');
    s += d1;
    s += f;
  } else if (k > e) {  // c
    s += d1;
    s.append(f, 0, static_cast<std::size_t>(e));
    s += '.';
    s.append(f, static_cast<std::size_t>(e), std::string::npos);
  } else if (x >= -32768 && x <= 32766) {  // d
    s += d1;
    s += f;
    s.append(static_cast<std::size_t>(e - k), '0');
  } else if (e - k <= 1) {  // e
    s += d1;
    s += f;
    s.append(static_cast<std::size_t>(e - k), '0');
    s += ".0";
  } else {  // f
    s += d1;
    s += '.';
    s += f.empty() ? std::string("0") : f;
    s += 'E';
    AppendInt(s, e);
  }
  return s;
}

}  // namespace desksign
