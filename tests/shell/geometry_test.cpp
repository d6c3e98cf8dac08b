// Vector length, angle reduction and line direction.
#include "shell/geometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

TEST(GeometryTest, Hypot) {
  EXPECT_DOUBLE_EQ(shell::Hypot(3, 4), 5);
  EXPECT_DOUBLE_EQ(shell::Hypot(0, 0), 0);
  EXPECT_DOUBLE_EQ(shell::Hypot(-3, 4), 5);
}

// What the two stepping loops give, for comparison with the direct turn count.
double SteppedAngle(double degrees) {
  while (degrees > 360) degrees -= 360;
  while (degrees < 0) degrees += 360;
  // The result lies in 0 to 360 with both ends possible, since neither loop runs at exactly 0 or
  // 360.
  return degrees;
}

TEST(GeometryTest, NormalizeAngle) {
  struct Case {
    double in, out;
  };
  // Positive multiples end at 360 and negative ones at 0: 1080 steps down to 720 and 360 and stops
  // there, while -3600 climbs until it reaches 0.
  const Case cases[] = {{360, 360},  {360.5, 0.5}, {0, 0},     {-0.5, 359.5}, {1080, 360},
                        {720, 360},  {370, 10},    {-90, 270}, {-360, 0},     {-3600, 0},
                        {3600, 360}, {3610.25, 10.25}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    double a = c.in;
    shell::NormalizeAngle(a);
    EXPECT_EQ(a, c.out);
  }
}

TEST(GeometryTest, NormalizeAngleOfLargeAnglesMatchesStepping) {
  // Small enough for the loops to finish, and some are not exact in binary, so rounding has to
  // agree to the last bit.
  for (const double a : {1e6 + 0.3, -1e6 - 0.3, 123456789.125, -987654.5, 360.0 * 5000, -360.0 * 5000,
                         1e7 / 3, -1e8 / 7}) {
    SCOPED_TRACE(a);
    double direct = a;
    shell::NormalizeAngle(direct);
    EXPECT_EQ(direct, SteppedAngle(a));
  }
}

TEST(GeometryTest, NormalizeAngleOfHugeAnglesEndsInRange) {
  // Stepping cannot serve here: subtracting 360 from 1e300 changes nothing. NaN fails every
  // comparison, so it must be replaced by a number.
  for (const double a : {1e300, -1e300, 1e18, double(INFINITY), double(-INFINITY), double(NAN)}) {
    SCOPED_TRACE(a);
    double d = a;
    shell::NormalizeAngle(d);
    EXPECT_GE(d, 0);
    EXPECT_LE(d, 360);
  }
}

TEST(GeometryTest, LineAngleToTenDecimals) {
  struct Case {
    double xa, ya, xb, yb;
    const char* degrees;
  };
  // The angle is that of the first point seen from the second. The digits pin the function's own
  // approximation, which gives 44.9999999976 for a diagonal.
  const Case cases[] = {
      {1, 1, 0, 0, "44.9999999976"},   {0, 0, 1, 1, "224.9999999976"}, {1, -1, 0, 0, "315.0000000024"},
      {0, 1, 0, 0, "89.9999998923"},   {0, -1, 0, 0, "270.0000001077"}, {-1, 0, 0, 0, "180.0000000000"},
      {1, 0, 0, 0, "0.0000000000"},    {5, 5, 5, 5, "0.0000000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.degrees);
    // Outside the valid range, so a call that leaves d unset is noticed, even for equal points.
    double d = -1;
    shell::LineAngle(c.xa, c.ya, c.xb, c.yb, d);
    char text[32];
    std::snprintf(text, sizeof text, "%.10f", d);
    EXPECT_STREQ(text, c.degrees);
  }
}

}  // namespace
