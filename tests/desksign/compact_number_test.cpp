// CompactNumber on its table of cases and at the edges of the cases.
#include "desksign/compact_number.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <limits>

namespace desksign {
namespace {

struct Row {
  double x;
  const char* expected;
};

// The reference table of values and their texts, row by row.
constexpr Row kReferenceTable[] = {
    {0, "0"},
    {-5, "-5"},
    {0.5, "0.5"},
    {0.0123, "0.0123"},
    {0.001, "0.001"},
    {0.0001, "1.0E-4"},
    {0.00012345, "1.2345E-4"},
    {-0.00002, "-2.0E-5"},
    {3.14159, "3.1416"},
    {12.5, "12.5"},
    {824.53333, "824.53"},
    {2604.16666, "2604.2"},
    {1000, "1000"},
    {32766, "32766"},
    {32766.4, "32766.0"},
    {32767, "32767.0"},
    {-32768, "-32768"},
    {-32769, "-32769.0"},
    {40000, "4.0E4"},
    {45000, "4.5E4"},
    {123456, "123460.0"},
    {99999.7, "1.0E5"},
    {1234567, "1.2346E6"},
    {0.999996, "1"},
};

TEST(CompactNumber, EveryRowOfTheReferenceTable) {
  for (const Row& row : kReferenceTable) {
    EXPECT_EQ(CompactNumber(row.x), row.expected) << "x = " << row.x;
  }
}

TEST(CompactNumber, NegativeZeroIsZero) { EXPECT_EQ(CompactNumber(-0.0), "0"); }

TEST(CompactNumber, CaseAVerySmall) {
  EXPECT_EQ(CompactNumber(0.00009999), "9.999E-5");
  EXPECT_EQ(CompactNumber(-0.000123456), "-1.2346E-4");
  EXPECT_EQ(CompactNumber(1e-10), "1.0E-10");
  // Rounding up carries into the exponent and may leave case b for case a or back.
  EXPECT_EQ(CompactNumber(0.0000999996), "1.0E-4");
  EXPECT_EQ(CompactNumber(0.000999996), "0.001");
}

TEST(CompactNumber, CaseBBelowOne) {
  EXPECT_EQ(CompactNumber(0.1), "0.1");
  EXPECT_EQ(CompactNumber(-0.25), "-0.25");
  EXPECT_EQ(CompactNumber(0.0012345), "0.0012345");
  EXPECT_EQ(CompactNumber(0.123456), "0.12346");
  EXPECT_EQ(CompactNumber(0.0999996), "0.1");
}

TEST(CompactNumber, CaseCDecimals) {
  EXPECT_EQ(CompactNumber(1.5), "1.5");
  EXPECT_EQ(CompactNumber(-1207.5555), "-1207.6");
  EXPECT_EQ(CompactNumber(732.0907), "732.09");
  EXPECT_EQ(CompactNumber(12345.6), "12346");  // rounds to a whole number: case d
  EXPECT_EQ(CompactNumber(1234.56), "1234.6");
}

TEST(CompactNumber, CaseDWholeNumbersAndTheirRange) {
  EXPECT_EQ(CompactNumber(7), "7");
  EXPECT_EQ(CompactNumber(-20), "-20");
  EXPECT_EQ(CompactNumber(12300), "12300");
  EXPECT_EQ(CompactNumber(9.99996), "10");
  EXPECT_EQ(CompactNumber(32765.9), "32766");
  EXPECT_EQ(CompactNumber(-32768.0), "-32768");
  EXPECT_EQ(CompactNumber(-32767.6), "-32768");  // within the range before rounding
}

TEST(CompactNumber, CaseEJustOutsideTheWholeRange) {
  EXPECT_EQ(CompactNumber(32766.5), "32767.0");
  EXPECT_EQ(CompactNumber(-32768.4), "-32768.0");
  EXPECT_EQ(CompactNumber(45670), "45670.0");   // E - k = 1
  EXPECT_EQ(CompactNumber(45678), "45678.0");   // E - k = 0
  EXPECT_EQ(CompactNumber(-99999.4), "-99999.0");
}

TEST(CompactNumber, CaseFExponentForm) {
  EXPECT_EQ(CompactNumber(50000), "5.0E4");   // E - k = 4
  EXPECT_EQ(CompactNumber(45600), "4.56E4");  // E - k = 2
  EXPECT_EQ(CompactNumber(1e6), "1.0E6");
  EXPECT_EQ(CompactNumber(-2.5e7), "-2.5E7");
  EXPECT_EQ(CompactNumber(999996), "1.0E6");
  EXPECT_EQ(CompactNumber(1.23456789e12), "1.2346E12");
}

TEST(CompactNumber, HalfUpOnTheDecimalDigits) {
  // Half-way values are rounded up in magnitude, decided on the decimal text of x.
  EXPECT_EQ(CompactNumber(1.00005), "1.0001");
  EXPECT_EQ(CompactNumber(2.00015), "2.0002");
  EXPECT_EQ(CompactNumber(-11062.5), "-11063");
  EXPECT_EQ(CompactNumber(0.000123455), "1.2346E-4");
  EXPECT_EQ(CompactNumber(1.000049999), "1");
}

TEST(CompactNumber, NeverLongerThanTwelveCharacters) {
  const double values[] = {-1.23456789e-300, -DBL_MAX, DBL_MAX, DBL_MIN, -std::numeric_limits<double>::denorm_min(),
                           -123456.7, -0.00012345, -32769.5};
  for (const double x : values) {
    const std::string s = CompactNumber(x);
    EXPECT_LE(s.size(), 12u) << s;
    EXPECT_EQ(s.find(' '), std::string::npos) << s;
    EXPECT_EQ(s.find('+'), std::string::npos) << s;
  }
  EXPECT_EQ(CompactNumber(-1.23456789e-300), "-1.2346E-300");
  EXPECT_EQ(CompactNumber(DBL_MAX), "1.7977E308");
}

}  // namespace
}  // namespace desksign
