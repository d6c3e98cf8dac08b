// The number layer: plain decimals converted in one pass, the form of a decimal real with
// its exponent, and the general conversion, each bit for bit as from_chars reads them.
#include "platform/plain_decimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/decimal_texts.h"

namespace platform {
namespace {

// Holds the decimal parsers to std::from_chars, which this helper wraps as the reference;
// from_chars takes no leading plus, so one is dropped first. ParsePlainDecimal takes only short
// texts without an exponent, and what it declines for its digit count goes on to ParseReal, which
// must give the same bits. ScanDecimalReal finds where a real ends, and ConvertDecimalReal turns
// such a text into a value. A refused text must leave the caller's variable as it was, so the
// tests preset it to a number no case yields.
double FromChars(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double expected = 0;
  std::from_chars(text.data(), text.data() + text.size(), expected);
  return expected;
}

TEST(PlainDecimal, OnlyThePlainFormOfFifteenDigits) {
  // The digit limit is tried from both sides: 123456789012345 has fifteen digits and is taken, one
  // digit more is refused. A point may lead or trail, but at least one digit is needed.
  const std::pair<std::string_view, bool> cases[] = {
      {"-101.386000", true}, {"0.000000", true},  {"5.", true},         {".5", true},
      {"+3", false},         {"1e5", false},      {"-", false},         {".", false},
      {"", false},           {" 1", false},       {"1 ", false},        {"1.2.3", false},
      {"1-2", false},        {"--1", false},
      {"123456789012345", true}, {"1234567890123456", false}, {"0.00000000000001", true},
  };
  for (const auto& [text, plain] : cases) {
    SCOPED_TRACE(text);
    double value = 99;
    EXPECT_EQ(ParsePlainDecimal(text, value, false), plain);
    EXPECT_EQ(value, plain ? FromChars(text) : 99);
  }
  double value = 0;
  // The last argument permits a leading plus, but still only one sign.
  EXPECT_TRUE(ParsePlainDecimal("+3.5", value, true));
  EXPECT_EQ(value, 3.5);
  EXPECT_FALSE(ParsePlainDecimal("+-3", value, true));
  // Minus zero compares equal to zero, so only the sign bit can show that the minus was kept.
  double zero = 1;
  ASSERT_TRUE(ParsePlainDecimal("-0.000000", zero, false));
  EXPECT_TRUE(std::signbit(zero));
}

// Every text either is read as from_chars reads it, bit for bit, or left to the general
// conversion (more than 15 digits).
TEST(PlainDecimal, ReadsAsFromCharsBitForBit) {
  // 9007199254740993 is 2^53 + 1, which no double holds; with sixteen digits it must come out of
  // ParseReal rounded as from_chars rounds it.
  std::vector<std::string> texts = {"999999999999999", "0.000000000000001", "9007199254740993",
                                    "123456789.1234567", "-1234567890.12345", "+0.1"};
  test_support::AddRandomDecimalTexts(texts, 11, 20000, true);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    double value = 0;
    if (ParsePlainDecimal(text, value, true)) {
      const double expected = FromChars(text);
      // Comparing bytes also tells -0 from 0, which == would not.
      ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
    } else {
      // Too many digits is the only excuse for declining these texts; sign and point do not count.
      std::size_t digits = 0;
      for (char c : text) digits += c >= '0' && c <= '9' ? 1 : 0;
      ASSERT_GT(digits, kExactDecimalDigits);
      ASSERT_TRUE(ParseReal(text.front() == '+' ? text.substr(1) : text, value));
      const double expected = FromChars(text);
      ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0);
    }
  }
}

TEST(DecimalReal, FormEndsWhereTheRealEnds) {
  struct Case {
    std::string_view text;
    bool lower_case_exponent;
    std::size_t end;
    bool complete;
    bool negative_exponent;
  };
  // Without lower_case_exponent "1e5" is complete after the 1, with it the end is 3. An exponent
  // without digits, as in "1E-", is scanned to its end but is not complete.
  const Case cases[] = {
      {"1.5", false, 3, true, false},    {"-.5E-3", false, 6, true, true}, {"+7E+2x", false, 5, true, false},
      {"1e5", false, 1, true, false},    {"1e5", true, 3, true, false},    {"1E", false, 2, false, false},
      {"1E-", false, 3, false, true},    {"", false, 0, false, false},     {"-", false, 1, false, false},
      {"-.", false, 2, false, false},    {"1.2.3", false, 3, true, false}, {"inf", true, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const DecimalRealForm form = ScanDecimalReal(c.text, c.lower_case_exponent);
    EXPECT_EQ(form.end, c.end);
    EXPECT_EQ(form.complete, c.complete);
    EXPECT_EQ(form.negative_exponent, c.negative_exponent);
  }
}

TEST(DecimalReal, ConversionAndItsRange) {
  struct Case {
    std::string_view text;
    bool valid;
    double value;
  };
  // The range is lopsided: 1e-400 is valid and becomes 0, while 1e400 is refused.
  const Case cases[] = {
      {"1.5", true, 1.5},   {"+3", true, 3},      {"1e3", true, 1000}, {"1.5E-05", true, 1.5e-5},
      {"1e-400", true, 0},  {"1e400", false, 0},  {"-1e400", false, 0}, {"1e", false, 0},
      {"inf", false, 0},    {"nan", false, 0},    {"0x10", false, 0},   {" 1", false, 0},
      {"1 ", false, 0},     {"1,5", false, 0},    {"12345678901234567890", true, 12345678901234567890.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    double value = -99;
    EXPECT_EQ(ParseReal(c.text, value), c.valid);
    EXPECT_EQ(value, c.valid ? c.value : -99);
  }
  double value = -99;
  EXPECT_FALSE(ConvertDecimalReal("1E-400", value));  // out of range either way: the caller decides
  EXPECT_FALSE(ConvertDecimalReal("1E400", value));
  EXPECT_EQ(value, -99);
  EXPECT_TRUE(ConvertDecimalReal("+2.5E1", value));
  EXPECT_EQ(value, 25);
}

}  // namespace
}  // namespace platform
