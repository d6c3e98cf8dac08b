// Field readers: integer lists, reals with their exponent and tab rules, and delimited
// texts over several lines, up to the end of the source.
#include "tvrl_to_dxf/fields.h"

#include <charconv>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "support/decimal_texts.h"
#include "translator_fixture.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;

class FieldsTest : public TranslatorTest {
 protected:
  // The text as the fixture's source and, through `copy`, as a second reader of the same
  // file: one reads the way under test, the other the reference way.
  platform::TextReader& SourceAndCopy(std::string_view name, const std::string& text, platform::TextReader& copy) {
    MakeFile(fs::path(name), text);
    platform::TextReader& source = Source(text);
    EXPECT_TRUE(copy.Open(name));
    return source;
  }
  std::vector<int> Integers(std::string_view line, int count) {
    platform::TextReader& source = Source(line);
    std::vector<int> values;
    for (int i = 0; i < count; ++i) values.push_back(tvrl_to_dxf::ReadInteger(source));
    return values;
  }
  struct Real {
    double value;
    int status;
    bool operator==(const Real&) const = default;
  };
  std::vector<Real> Reals(std::string_view line, int count) {
    platform::TextReader& source = Source(line);
    std::vector<Real> values;
    for (int i = 0; i < count; ++i) {
      Real real{-99.0, -99};
      tvrl_to_dxf::ReadRealField(source, real.value, real.status);
      values.push_back(real);
    }
    return values;
  }
  EntityRecord Text(std::string_view source_text) {
    EntityRecord rec;
    tvrl_to_dxf::InitEntityRecord(rec);
    tvrl_to_dxf::ReadTextString(Source(source_text), rec);
    return rec;
  }
  static std::vector<std::string> Lines(const EntityRecord& rec) {
    std::vector<std::string> lines;
    for (int i = 0; i <= rec.Count; ++i) lines.push_back(rec.Text[static_cast<std::size_t>(i)]);
    return lines;
  }
};

TEST_F(FieldsTest, IntegerLists) {
  struct Case {
    const char* line;
    std::vector<int> values;
  };
  const Case cases[] = {
      {"1,2,3\r\n", {1, 2, 3}},
      {"  7,  -8, +9\r\n", {7, -8, 9}},
      {"1 ,2\r\n", {1, -1, 2}},        // the blank ends the field, the comma then an empty one
      {",,4\r\n", {-1, -1, 4}},
      {"[3],[4]\r\n", {3, -1, 4}},     // "[" is skipped before a field, "]" ends it
      {"5\r\n6\r\n", {5, -1, -1}},     // never past the line end
      {"1\t,2\r\n", {-1, 2}},          // a tab is no separator: the field is invalid
      {"32767,-32768,32768,-32769\r\n", {32767, -32768, -1, -1}},
      {"1.5,x,12345678901234567\r\n", {-1, -1, -1}},
      {"3", {3, -1}},                  // the end of the source ends the field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Integers(c.line, static_cast<int>(c.values.size())), c.values);
  }
}

TEST_F(FieldsTest, RealFields) {
  struct Case {
    const char* line;
    std::vector<Real> values;
  };
  const Case cases[] = {
      {"1.5,-2,  3.25\r\n", {{1.5, 0}, {-2.0, 0}, {3.25, 0}}},
      {"1.5E-05,2.5E+02,1e3\r\n", {{1.5e-5, 0}, {250.0, 0}, {1000.0, 0}}},
      // Invalid fields give the position where the text stops being a number (one past
      // its end when it is cut short).
      {"2.5E-00,1,\r\n", {{0.0, 6}, {1.0, 0}, {0.0, 1}}},  // read as 2.5E-
      {"2.5E00\r\n", {{0.0, 5}}},                          // read as 2.5E
      {",\r\n", {{0.0, 1}, {0.0, 1}}},
      {"\t4\t5,6\r\n", {{4.0, 0}, {5.0, 0}, {6.0, 0}}},    // a tab ends a field as a comma does
      {"1 ,2\r\n", {{1.0, 0}, {0.0, 1}, {2.0, 0}}},
      {"x1,}\r\n", {{0.0, 1}, {0.0, -101}}},
      {"1}\r\n", {{0.0, -101}}},
      {"7\r\n8\r\n", {{7.0, 0}, {0.0, 1}}},                // never past the line end
      {"inf,nan,0x1p3,1E999\r\n", {{0.0, 1}, {0.0, 1}, {0.0, 2}, {0.0, 5}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::vector<Real> got = Reals(c.line, static_cast<int>(c.values.size()));
    ASSERT_EQ(got.size(), c.values.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_DOUBLE_EQ(got[i].value, c.values[i].value);
      EXPECT_EQ(got[i].status, c.values[i].status);
    }
  }
}

// Plain decimals are converted without from_chars; each must still be its correctly
// rounded value, bit for bit, signs and negative zero included.
TEST(FieldConversions, DecimalsConvertAsFromCharsConvertsThem) {
  std::vector<std::string> texts = {"-0", "+0.5", "0.1", "999999999999999", "9007199254740993", "-.000000000000001"};
  test_support::AddRandomDecimalTexts(texts, 11, 20000, true);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::size_t skip = text.front() == '+' ? 1 : 0;
    double expected = 0;
    std::from_chars(text.data() + skip, text.data() + text.size(), expected);
    double value = 99;
    ASSERT_EQ(tvrl_to_dxf::RealFieldError(text, value), 0);
    ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " " << expected;
  }
}

// The field readers take common fields straight from the reader's buffer; every field
// must still read as the character rules read it: the same values, statuses and place
// after it. The rules are restated here, character by character, as the reference.
namespace reference {

void IntegerField(platform::TextReader& source, int& value) {
  std::string text;
  std::size_t n = 0;
  unsigned char current = ' ';
  while ((current == ' ' || current == '[') && !source.AtLineEnd()) current = source.Get();
  while (current != ',' && current != ']' && current != ' ') {
    ++n;
    if (text.size() < 12) text += static_cast<char>(current);
    current = source.AtLineEnd() ? ',' : source.Get();
  }
  value = -1;
  int parsed = 0;
  if (n > 0 && tvrl_to_dxf::IntegerFieldError(text, parsed) == 0) value = parsed;
}

void RealField(platform::TextReader& source, double& value, int& status) {
  std::string text;
  bool after_exponent = false;
  unsigned char current = ' ';
  status = 0;
  while ((current == ' ' || current <= 9) && !source.AtLineEnd()) current = source.Get();
  while (current != ',' && current != ' ') {
    const char c = static_cast<char>(current >= 'a' && current <= 'z' ? current - 'a' + 'A' : current);
    if (!((after_exponent && c == '0') || current <= 9)) {
      ++status;
      if (text.size() < 30) text += c;
      after_exponent = c == 'E' || (c == '-' && after_exponent);
    }
    current = (source.AtLineEnd() || current <= 9) ? ',' : source.Get();
  }
  value = 0.0;
  if (status == 0) {
    status = tvrl_to_dxf::kRealEmpty;
    return;
  }
  double parsed = 0.0;
  status = tvrl_to_dxf::RealFieldError(text, parsed);
  if (status == tvrl_to_dxf::kRealValid) {
    value = parsed;
  } else if (text.find('}') != std::string::npos) {
    status = tvrl_to_dxf::kRealHasBrace;
  }
}

}  // namespace reference

TEST_F(FieldsTest, FieldsFromTheBufferReadAsTheCharacterRulesReadThem) {
  const char* const pieces[] = {"1", "-2.5", "+3", "12345678901234567", "0.000001", "1.5E-05", "2e3", ".", "-",
                                " ", "  ", ",", "]", "[", "\t", "}", "x", "32768", "-32768", "1234567890123456789012345678901",
                                "-0", "007", "5.", "-.5", "32767", "99999", "123456789012345", "1234567890123456",
                                // Eight digits around the point, and one more on either side.
                                "1234.5678", "12345678.5", "0.12345678", "1.2345678", "-9.87654321", "12345678",
                                "123456789", ".1234567", "1234567.", ".12345678", "-.123456789"};
  std::uint32_t seed = 99;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  std::string text;
  while (text.size() < 3 * platform::kTextBufferSize) {
    const int count = 1 + static_cast<int>(next() % 12);
    for (int i = 0; i < count; ++i) text += pieces[next() % std::size(pieces)];
    text += next() % 4 == 0 ? "\n" : "\r\n";
  }
  platform::TextReader slow;
  platform::TextReader& fast = SourceAndCopy("REF.TVR", text, slow);
  int fields = 0;
  while (!slow.AtEnd()) {
    SCOPED_TRACE(fields);
    if (next() % 2 == 0) {
      int expected = 0;
      int value = 0;
      reference::IntegerField(slow, expected);
      tvrl_to_dxf::ReadIntegerField(fast, value);
      ASSERT_EQ(value, expected);
    } else {
      double expected = 0;
      int expected_status = 0;
      double value = 0;
      int status = 0;
      reference::RealField(slow, expected, expected_status);
      tvrl_to_dxf::ReadRealField(fast, value, status);
      ASSERT_EQ(status, expected_status);
      ASSERT_EQ(std::memcmp(&value, &expected, sizeof value), 0) << value << " " << expected;  // -0 too
    }
    ASSERT_EQ(fast.Peek(), slow.Peek());
    if (next() % 5 == 0) {  // a statement's rest of the line
      fast.SkipLine();
      slow.SkipLine();
    }
    ++fields;
  }
  EXPECT_TRUE(fast.AtEnd());
  EXPECT_GT(fields, 10000);
}

// A statement's fields read at once give what the field readers give one by one, with
// the same bytes consumed; fields of any other form leave everything to those readers.
TEST_F(FieldsTest, FieldsReadAtOnceReadAsFieldByField) {
  const char* const pieces[] = {"1", "-2.5", "+3", "0.000001", ".", "-", "", " ", "1.5E-05", "x", "32768",
                                "-32768", "007", "123456789012345", "1234567890123456", "[4]", "-0"};
  std::uint32_t seed = 7;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  std::string text;
  for (int line = 0; line < 3000; ++line) {
    const int count = static_cast<int>(next() % 12);
    for (int i = 0; i < count; ++i) {
      text += pieces[next() % std::size(pieces)];
      if (i + 1 < count) text += next() % 6 == 0 ? " " : ",";
    }
    text += next() % 4 == 0 ? "\n" : "\r\n";
  }
  platform::TextReader apart;
  platform::TextReader& together = SourceAndCopy("ONE.TVR", text, apart);
  int read_at_once = 0;
  for (int line = 0; !apart.AtEnd(); ++line) {
    SCOPED_TRACE(line);
    const std::size_t real_count = 1 + next() % 6;
    const std::size_t integer_count = 1 + next() % 8;
    double reals[8] = {};
    int integers[8] = {};
    double* real_slots[8];
    int* integer_slots[8];
    for (std::size_t i = 0; i < 8; ++i) real_slots[i] = &reals[i], integer_slots[i] = &integers[i];
    const bool at_once = tvrl_to_dxf::ReadPlainFieldsAhead(together, std::span<double* const>(real_slots, real_count),
                                                           std::span<int* const>(integer_slots, integer_count));
    if (!at_once) {
      for (std::size_t i = 0; i < real_count; ++i) reals[i] = tvrl_to_dxf::ReadReal(together);
      for (std::size_t i = 0; i < integer_count; ++i) integers[i] = tvrl_to_dxf::ReadInteger(together);
    }
    read_at_once += at_once ? 1 : 0;
    for (std::size_t i = 0; i < real_count; ++i) {
      const double expected = tvrl_to_dxf::ReadReal(apart);
      ASSERT_EQ(std::memcmp(&reals[i], &expected, sizeof expected), 0) << i << " " << reals[i] << " " << expected;
    }
    for (std::size_t i = 0; i < integer_count; ++i) ASSERT_EQ(integers[i], tvrl_to_dxf::ReadInteger(apart)) << i;
    ASSERT_EQ(together.Peek(), apart.Peek());
    together.SkipLine();
    apart.SkipLine();
  }
  EXPECT_TRUE(together.AtEnd());
  EXPECT_GT(read_at_once, 300);
}

// The values of an ARRAY statement read a run at a time give what the field reader gives
// one by one, with the same bytes consumed; the run stops before whatever else comes.
TEST_F(FieldsTest, PlainRealsReadAtOnceReadAsFieldByField) {
  const char* const pieces[] = {"1", "-2.5", "+3", "0.000001", ".", "-", "", " ", "1.5E-05", "x", "}", "-0",
                                "1234.5678", "0.12345678", ".123456789", "123456789012345", "1234567890123456", "7 }"};
  std::uint32_t seed = 11;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  std::string text;
  for (int line = 0; line < 3000; ++line) {
    const int count = static_cast<int>(next() % 16);
    for (int i = 0; i < count; ++i) {
      text += pieces[next() % std::size(pieces)];
      if (i + 1 < count) text += next() % 6 == 0 ? " " : ",";
    }
    text += next() % 4 == 0 ? "\n" : "\r\n";
  }
  platform::TextReader apart;
  platform::TextReader& together = SourceAndCopy("RUN.TVR", text, apart);
  std::size_t read_at_once = 0;
  while (!apart.AtEnd()) {
    double values[8];
    const std::size_t taken = tvrl_to_dxf::ReadPlainRealsAhead(together, values, 1 + next() % 8);
    read_at_once += taken;
    for (std::size_t i = 0; i < taken; ++i) {
      double expected = 0;
      int status = 0;
      tvrl_to_dxf::ReadRealField(apart, expected, status);
      ASSERT_EQ(status, tvrl_to_dxf::kRealValid);
      ASSERT_EQ(std::memcmp(&values[i], &expected, sizeof expected), 0) << values[i] << " " << expected;
    }
    ASSERT_EQ(together.Peek(), apart.Peek());
    if (taken == 0) {  // what the run left: a field by field, or the line break
      double value = 0;
      double expected = 0;
      int status = 0;
      int expected_status = 0;
      if (together.AtLineEnd()) {
        together.SkipLine();
        apart.SkipLine();
        continue;
      }
      tvrl_to_dxf::ReadRealField(together, value, status);
      tvrl_to_dxf::ReadRealField(apart, expected, expected_status);
      ASSERT_EQ(status, expected_status);
      ASSERT_EQ(together.Peek(), apart.Peek());
    }
  }
  EXPECT_TRUE(together.AtEnd());
  EXPECT_GT(read_at_once, 5000u);
}

TEST_F(FieldsTest, DelimitedTexts) {
  struct Case {
    const char* source;
    std::vector<std::string> lines;
    const char* rest;  // what the next read finds after the text and its comma
  };
  const Case cases[] = {
      {"\"HELLO\",2\r\n", {"HELLO"}, "2"},
      {"  'A,B',2\r\n", {"A,B"}, "2"},                         // any character delimits
      {"\"\",2\r\n", {}, "2"},                                 // an empty text has no line
      {"\"AB\r\nCDEF\r\n\",2\r\n", {"AB", "CDEF"}, "2"},       // delimiter first on the third line
      {"\"AB\r\n\",2\r\n", {"AB"}, "2"},                       // the form the DXF reader writes
      {"\"AB\"\r\n\",2\r\n", {"AB\""}, "2"},                  // a delimiter that ends a line is text
      {"\"AB\r\n\r\nCD\",2\r\n", {"AB", "\r\nCD"}, "2"},        // an empty source line
      // A closing delimiter alone on the last line: the fields after it are empty, and
      // the next line is the next statement.
      {"\"AB\r\n\"\r\nPOINT\r\n", {"AB"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EntityRecord rec;
    tvrl_to_dxf::InitEntityRecord(rec);
    platform::TextReader& source = Source(c.source);
    tvrl_to_dxf::ReadTextString(source, rec);
    EXPECT_EQ(Lines(rec), c.lines);
    EXPECT_EQ(rec.Count, static_cast<int>(c.lines.size()) - 1);
    EXPECT_EQ(source.ReadLine(), c.rest);
  }
}

TEST_F(FieldsTest, TextLinesKeepSeventyNineCharacters) {
  const std::string long_line(100, 'x');
  const EntityRecord rec = Text("\"" + long_line + "\",1\r\n");
  EXPECT_EQ(Lines(rec), std::vector<std::string>{std::string(79, 'x')});
}

// Choices where the reading as written would never end or overflows the record.
TEST_F(FieldsTest, TextsThatRunToTheEndOfTheSource) {
  // No closing delimiter: the text keeps what was read, the reader stops at the end.
  EntityRecord rec = Text("\"AB\r\nCD");
  EXPECT_EQ(Lines(rec), (std::vector<std::string>{"AB", "CD"}));
  rec = Text("\"AB\r\n");
  EXPECT_EQ(Lines(rec), std::vector<std::string>{"AB"});
  rec = Text("  ");
  EXPECT_EQ(rec.Count, -1);

  // More than ten lines: the first ten are kept, the rest is read and dropped, and the
  // statement's further fields are read after it.
  std::string text = "\"";
  for (int i = 0; i < 13; ++i) text += "L" + std::to_string(i) + "\r\n";
  text += "\",7\r\n";
  platform::TextReader& source = Source(text);
  tvrl_to_dxf::InitEntityRecord(rec);
  tvrl_to_dxf::ReadTextString(source, rec);
  EXPECT_EQ(rec.Count, 9);
  EXPECT_EQ(rec.Text[9], "L9");
  EXPECT_EQ(tvrl_to_dxf::ReadInteger(source), 7);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
