// The group reader: the forms of codes, names, texts and numbers it accepts, the checks
// that demand a group, and a source that ends early.
#include "dxf_to_tvrl/dxf_groups.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "dxf_fixture.h"
#include "support/decimal_texts.h"
#include "platform/text_buffers.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

class DxfGroupsTest : public DxfTest {};

TEST_F(DxfGroupsTest, GroupCodeForms) {
  // Right-aligned, bare and zero-padded codes, blanks, tabs and empty lines before a code.
  OpenSource("  0\r\n0\r\n000\r\n\r\n\r\n 10\r\n\t 20 \r\n-1\r\n1071\r\n");
  const int expected[] = {0, 0, 0, 10, 20, -1, 1071};
  for (const int want : expected) {
    int code = 99;
    ReadGroupCode(code);
    EXPECT_EQ(code, want);
  }
  EXPECT_FALSE(SourceEnded());
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DxfGroupsTest, NamesAndTextsKeepTheirFirstCharactersAsTheyStand) {
  const std::string long_text(85, 'x');
  OpenSource(" Name with blanks \r\nABCDEFGHIJKLMNO\r\nlower\r\n\r\n" + long_text + "\r\n" +
             std::string(79, 'y') + "\r\nnext\r\n");
  EXPECT_EQ(ReadName(), " Name with b");
  EXPECT_EQ(ReadName(), "ABCDEFGHIJKL");
  EXPECT_EQ(ReadName(), "lower");
  EXPECT_EQ(ReadName(), "");  // an empty value line is a value
  EXPECT_EQ(ReadText(), std::string(79, 'x'));
  EXPECT_EQ(ReadText(), std::string(79, 'y'));
  EXPECT_EQ(ReadName(), "next");  // the rest of each line was skipped
}

// Short decimals are read without from_chars; every one must still be the correctly
// rounded value, bit for bit, and a negative zero keeps its sign.
TEST_F(DxfGroupsTest, DecimalsReadAsFromCharsReadsThem) {
  std::vector<std::string> texts = {"-0.000000", "0.1", "999999999999999", "0.000000000000001",
                                    "9007199254740993", "123456789.1234567", "-1234567890.12345"};
  test_support::AddRandomDecimalTexts(texts, 7, 20000, false);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    double expected = 0;
    const char* first = text.data();
    std::from_chars(first, first + text.size(), expected);
    double value = 99;
    ASSERT_TRUE(ParseReal(text, value));
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " " << expected;
  }
}

TEST_F(DxfGroupsTest, NumbersAreParsedWithoutLocale) {
  struct Case {
    std::string_view text;
    bool valid;
    double value;
  };
  const Case reals[] = {
      {"1.5", true, 1.5},        {" -12.25", true, -12.25}, {"+3", true, 3},
      {"1e3", true, 1000},       {"1.5E-05", true, 1.5e-5}, {"0.000000 ", true, 0},
      {".5", true, 0.5},         {"5.", true, 5},           {"1e-400", true, 0},
      {"1,5", false, 0},         {"abc", false, 0},         {"", false, 0},
      {"1e", false, 0},          {"inf", false, 0},         {"nan", false, 0},
      {"1e400", false, 0},       {"1.5x", false, 0},        {"-", false, 0},
      {"2.5 rest of the line", true, 2.5},                  {"\t-1", true, -1},
  };
  for (const Case& c : reals) {
    SCOPED_TRACE(c.text);
    double value = -99;
    EXPECT_EQ(ParseReal(c.text, value), c.valid);
    if (c.valid) {
      EXPECT_EQ(value, c.value);
    }
  }
  struct IntCase {
    std::string_view text;
    bool valid;
    int value;
  };
  const IntCase integers[] = {
      {"  0", true, 0},      {"256", true, 256},    {"-32768", true, -32768}, {"32767", true, 32767},
      {"32768", false, 0},   {"1F", false, 0},      {"1.0", false, 0},        {"", false, 0},
      {"+7 ", true, 7},      {"99999999999", false, 0}, {" 70 x", true, 70},
  };
  for (const IntCase& c : integers) {
    SCOPED_TRACE(c.text);
    int value = -99;
    EXPECT_EQ(ParseInteger(c.text, value), c.valid);
    if (c.valid) {
      EXPECT_EQ(value, c.value);
    }
  }
}

// The common lines are read from the reader's buffer (a word at a time where enough of it
// is buffered), the others line by line; either way a line reads as its parse, whatever its
// line break and wherever a block of the file ends.
TEST_F(DxfGroupsTest, ValueLinesReadAsTheirParseAcrossBlockEnds) {
  const std::string_view lines[] = {"-101.386000", "0.000000", "-0.000000", "  12.5", "\t7", "5.", ".5",
                                    "+3", "1e5", "2.5 rest", "1234567890123456", "1.2.3", "-32768",
                                    "32767", "32768", "  10", "-7", "123456", "        5", "       -5",
                                    "12345678.5", "1.12345678", "1234567.1234567", "12345678", "-.5", "-",
                                    "1 2", "- 5", "--5", "5-", "0x10", "1234567890.12345", "  8 ",
                                    "12345678.123456", "-1234567.123456", "1.123456", " 1.123456",
                                    "1.12345x", "1x3.123456", "--1.000000", "-.123456", "123456789.123456",
                                    "1.1234567", "12.12345"};
  const std::string_view breaks[] = {"\r\n", "\n", "\r"};
  for (const std::string_view line : lines) {
    for (const std::string_view line_break : breaks) {
      // Every position near the end of the block, and some with the whole line and more
      // buffered after it.
      std::vector<std::size_t> positions = {line.size() + 20, line.size() + 40, 200};
      for (std::size_t before_end = 1; before_end <= line.size() + 2; ++before_end) positions.push_back(before_end);
      for (const std::size_t before_end : positions) {
        SCOPED_TRACE(std::string(line) + " " + std::to_string(line_break.size()) + " " + std::to_string(before_end));
        // A filler line puts the value line `before_end` bytes before the end of the first block.
        const std::string filler(platform::kTextBufferSize - before_end - 2, 'x');
        const std::string value_line = std::string(line) + std::string(line_break);
        OpenSource(filler + "\r\n" + value_line + value_line + value_line + "END\r\n" + std::string(40, 'z') + "\r\n");
        SkipValue();
        double real = 0;
        if (!ParseReal(line, real)) real = 0;
        int integer = 0;
        if (!ParseInteger(line, integer)) integer = 0;
        const double read = ReadReal();
        EXPECT_EQ(std::memcmp(&read, &real, sizeof real), 0) << read;
        EXPECT_EQ(ReadInteger(), integer);
        int code = 99;
        ReadGroupCode(code);
        EXPECT_EQ(code, integer);
        EXPECT_EQ(ReadName(), "END");
      }
    }
  }
}

TEST_F(DxfGroupsTest, AValueThatIsNoNumberIsReportedAndReadsAsZero) {
  OpenSource("1,5\r\n1F\r\nXX\r\n2.5\r\n");
  EXPECT_EQ(ReadReal(), 0);
  EXPECT_EQ(ReadInteger(), 0);
  int code = 5;
  ReadGroupCode(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ReadReal(), 2.5);  // reading goes on in step
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Number expected, 1,5 read", "Number expected, 1F read",
                                                   "Number expected, XX read"}));
}

TEST_F(DxfGroupsTest, ExpectReportsWhatDiffers) {
  OpenSource("  0\r\nSECTION\r\n 10\r\nLINE\r\n1000\r\nENDSEC\r\n");
  ExpectGroup(0, "SECTION");
  EXPECT_EQ(ErrorCount(), 0);
  int code = 0;
  ExpectGroupCode(0, code);
  EXPECT_EQ(code, 10);
  ExpectText("ENDSEC");
  ExpectGroupCode(2, code);
  ExpectText("ENDSEC");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Group code 0 expected, 10 read", "ENDSEC expected, LINE read",
                                                   "Group code 2 expected, 100 read"}));
}

TEST_F(DxfGroupsTest, TheEndOfTheSourceIsReportedOnceAndEveryReadYieldsNothing) {
  OpenSource("  0\r\nSECTION\r\n  2\r\n");
  ExpectGroup(0, "SECTION");
  int code = 0;
  ExpectGroupCode(2, code);
  EXPECT_FALSE(SourceEnded());
  ExpectText("HEADER");
  EXPECT_TRUE(SourceEnded());
  for (int i = 0; i < 3; ++i) {
    ReadGroupCode(code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(ReadName(), "");
    EXPECT_EQ(ReadReal(), 0);
    ExpectGroup(0, "EOF");
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{"HEADER expected, end of file read"}));
}

TEST_F(DxfGroupsTest, TheEndOfFileMarkEndsTheSource) {
  OpenSource("  0\r\nEOF\x1a  0\r\nLINE\r\n");
  ExpectGroup(0, "EOF");
  EXPECT_FALSE(SourceEnded());
  int code = 7;
  ReadGroupCode(code);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(SourceEnded());
}

// Outside a translation (no run, no error window): the same codes and numbers, values
// whole, a number that is not one told to the caller, whatever the line ends.
TEST(GroupReaderTest, ReadsAFileOutsideATranslationWithValuesWhole) {
  const std::string long_text(300, 'x');
  const std::vector<std::string> lines = {"  0", "SECTION", "\t 10", "-1.5", " 62", "  -7 ", "1", long_text,
                                          "  8", "  A layer name longer than twelve  ", "40", "1,5", "70", "XX", "",
                                          "", "  0", "EOF", " 10"};
  for (const std::string end : {"\r\n", "\n", "\r"}) {
    SCOPED_TRACE(end == "\r" ? "CR" : end == "\n" ? "LF" : "CR LF");
    std::string bytes;
    for (const std::string& line : lines) bytes += line + end;
    platform::TextReader in;
    in.OpenBytes(bytes);
    GroupReader groups(in);
    std::string value;
    double real = 99;
    int integer = 99;
    EXPECT_EQ(groups.Code(), 0);
    groups.Value(value);
    EXPECT_EQ(value, "SECTION");
    EXPECT_EQ(groups.Code(), 10);
    EXPECT_TRUE(groups.Real(real));
    EXPECT_EQ(real, -1.5);
    EXPECT_EQ(groups.Code(), 62);
    EXPECT_TRUE(groups.Integer(integer));
    EXPECT_EQ(integer, -7);
    EXPECT_EQ(groups.Code(), 1);
    groups.Value(value);
    EXPECT_EQ(value, long_text);
    EXPECT_EQ(groups.Code(), 8);
    groups.Value(value);
    EXPECT_EQ(value, "  A layer name longer than twelve  ");
    EXPECT_EQ(groups.Code(), 40);
    EXPECT_FALSE(groups.Real(real));
    EXPECT_EQ(real, 0);
    EXPECT_EQ(groups.Code(), 70);
    EXPECT_FALSE(groups.Integer(integer));
    EXPECT_EQ(integer, 0);
    EXPECT_EQ(groups.Code(), 0);  // after the empty lines
    groups.Value(value);
    EXPECT_EQ(value, "EOF");
    EXPECT_FALSE(groups.Ended());
    EXPECT_EQ(groups.Code(), 0) << "a code with nothing after it is no group";
    EXPECT_TRUE(groups.Ended());
    groups.Value(value);
    EXPECT_EQ(value, "");
  }
}

}  // namespace
}  // namespace dxf_test
