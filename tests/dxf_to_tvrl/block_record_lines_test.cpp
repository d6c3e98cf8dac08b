// The numbers of block file lines: every word read as the number layer reads a real.
#include "dxf_to_tvrl/block_record_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>
#include <vector>

#include "dxf_to_tvrl/block_records.h"

namespace dxf_test {
namespace {

using dxf_to_tvrl::ParseNumbers;

std::vector<double> NumbersOf(std::string_view line) {
  double out[dxf_to_tvrl::kMostLineNumbers];
  const std::size_t stored = ParseNumbers(line, out);
  return {out, out + stored};
}

TEST(BlockRecordLinesTest, EachWordReadsAsARealOrZero) {
  struct Case {
    std::string_view name, line;
    std::vector<double> numbers;
  };
  const Case cases[] = {
      {"what the writer writes", "-1.500000 2.000000 0.000000 3 -7", {-1.5, 2, 0, 3, -7}},
      {"beyond the plain decimals of 15 digits", "1234567890.123457 -98765432109.000000",
       {1234567890.123457, -98765432109.0}},
      {"blanks and tabs", "\t 1 \t 2  ", {1, 2}},
      {"other reals", "1e5 +3 -.5 2.", {1e5, 3, -0.5, 2}},
      // Never written: a word that is not a whole real reads as 0, never as NaN.
      {"no number", "nan inf 12abc - 1e400 x", {0, 0, 0, 0, 0, 0}},
      {"empty", "", {}},
      {"at most twelve", "1 2 3 4 5 6 7 8 9 10 11 12 13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(NumbersOf(c.line), c.numbers);
  }
  EXPECT_TRUE(std::signbit(NumbersOf("-0.000000")[0]));
}

}  // namespace
}  // namespace dxf_test
