// DXF group lines: code, real, integer and string forms, the real formatter's rounding,
// and values that must not break the file's lines.
#include "tvrl_to_dxf/group_writers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>

#include "translator_fixture.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::RealText;

TEST(GroupWriters, RealsHaveSixDecimalsAndKeepTheMinusSign) {
  struct Case {
    double value;
    const char* text;
  };
  const Case cases[] = {
      {0.0, "0.000000"},         {1.5, "1.500000"},          {-0.25, "-0.250000"},
      {12.75, "12.750000"},      {360.0, "360.000000"},       {-1e-7, "-0.000000"},
      {-0.0000004, "-0.000000"}, {-0.0, "0.000000"},          {0.0000006, "0.000001"},
      {2.0000004999, "2.000000"}, {1e9, "1000000000.000000"}, {-123456789012.5, "-123456789012.500000"},
      {1e20, "100000000000000000000.000000"},
      {NAN, "0.000000"},         {-INFINITY, "0.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(RealText(c.value), c.text);
  }
}

// The fast path must round as an exact conversion does, near halves included.
TEST(GroupWriters, RealsRoundAsAnExactConversion) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> magnitude(-12.0, 10.0);
  std::uniform_int_distribution<int> units(0, 2000000);
  for (int i = 0; i < 200000; ++i) {
    double value = std::pow(10.0, magnitude(random)) * (i % 2 == 0 ? 1 : -1);
    if (i % 4 == 1) value = (units(random) + 0.5) / 1e6;  // just beside a half, as decimal input is
    char exact[400];
    const auto result = std::to_chars(exact + 1, exact + sizeof exact, std::fabs(value), std::chars_format::fixed, 6);
    exact[0] = '-';
    const std::string expected(value < 0 ? exact : exact + 1, result.ptr);
    ASSERT_EQ(RealText(value), expected) << value;
  }
}

TEST(GroupWriters, GroupForms) {
  GroupCollector sink;
  tvrl_to_dxf::WriteGroupString(sink, 0, "SECTION");
  tvrl_to_dxf::WriteGroupInteger(sink, 62, 4);
  tvrl_to_dxf::WriteGroupInteger(sink, 70, -1);
  tvrl_to_dxf::WriteGroupInteger(sink, 70, 1234567);
  tvrl_to_dxf::WriteGroupReal(sink, 10, -0.25);
  tvrl_to_dxf::WriteGroupString(sink, 8, "ABCDEFGHIJKLMNOP");  // cut to 12
  tvrl_to_dxf::WriteGroupLongString(sink, 3, "-- -- -- -- -- -- -- --");
  tvrl_to_dxf::WriteGroupString(sink, 1000, "X");
  EXPECT_EQ(sink.Text(),
            "  0\nSECTION\n"
            " 62\n     4\n"
            " 70\n    -1\n"
            " 70\n1234567\n"
            " 10\n-0.250000\n"
            "  8\nABCDEFGHIJKL\n"
            "  3\n-- -- -- -- -- -- -- --\n"
            "1000\nX\n");
}

// A CR or LF inside a value would end its line early; control characters are left out.
TEST(GroupWriters, ValueLinesCarryNoControlCharacters) {
  GroupCollector sink;
  tvrl_to_dxf::WriteGroupLongString(sink, 1, "\r\nAB\tC\x7f" "D\x1a");
  tvrl_to_dxf::WriteGroupString(sink, 8, "L\n1");
  tvrl_to_dxf::WriteGroupLongString(sink, 1, "\r\n");
  EXPECT_EQ(sink.lines, (std::vector<std::string>{"  1", "ABCD", "  8", "L1", "  1", ""}));
}

class GroupFileTest : public TranslatorTest {};

TEST_F(GroupFileTest, FileSinkEndsLinesWithCarriageReturnAndLineFeed) {
  platform::TextWriter file;
  ASSERT_TRUE(file.Create("G.DXF"));
  tvrl_to_dxf::FileGroupSink sink(file);
  tvrl_to_dxf::WriteGroupReal(sink, 40, 2.0);
  file.Close();
  EXPECT_EQ(ReadFile(scratch_ / "G.DXF"), " 40\r\n2.000000\r\n");
}

// Groups written into a file are formatted straight into its buffer; they must be the
// lines the sink-by-line form gives, across buffer ends, for long values and wide codes.
TEST_F(GroupFileTest, GroupsInAFileAreTheLinesOfTheGroups) {
  const std::string long_value(5000, 'W');
  const auto write_all = [&](tvrl_to_dxf::GroupSink& sink) {
    for (int i = 0; i < 4000; ++i) {
      tvrl_to_dxf::WriteGroupString(sink, 0, i % 7 == 0 ? "L\r\nINE" : "LINE");
      tvrl_to_dxf::WriteGroupInteger(sink, 62, i - 2000);
      tvrl_to_dxf::WriteGroupReal(sink, 10 + i % 3, (i - 2000) * 1234.5678901);
      tvrl_to_dxf::WriteGroupReal(sink, 1040, -1e-9);
      tvrl_to_dxf::WriteGroupLongString(sink, 1, i % 500 == 0 ? long_value : "DETAIL\t1");
    }
  };
  GroupCollector lines;
  write_all(lines);
  platform::TextWriter file;
  ASSERT_TRUE(file.Create("G.DXF"));
  tvrl_to_dxf::FileGroupSink sink(file);
  write_all(sink);
  file.Close();
  std::string expected;
  for (const std::string& line : lines.lines) expected += line + "\r\n";
  ASSERT_GT(expected.size(), 2 * platform::kTextBufferSize);
  EXPECT_TRUE(ReadFile(scratch_ / "G.DXF") == expected);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
