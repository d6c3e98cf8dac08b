// The TVRL statement writers, line by line, and the conversion of text control codes.
#include "dxf_to_tvrl/statement_writers.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "dxf_fixture.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/text_conversion.h"
#include "dxf_to_tvrl/tvrl_output.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// Calls the writers directly, without a DXF file: the tests fill an entity and the state behind
// Current(), and compare the lines that reach the target. Layers and target are set up before each
// test, and whatever a test changes in the state, such as Grouping or TextFont, holds for all its
// later writes.
class StatementWritersTest : public DxfTest {
 protected:
  StatementWritersTest() {
    // Layers 0 (level 1), WALLS (level 2); layer 0's colour is 3.
    SetLayers({"0", "WALLS"});
    // Slot 0 is not one of the named layers, which start at slot 1. It holds the colour and line
    // type that stand in when an entity has no usable one of its own.
    Current().layers.LayerTable[0].Colour = 3;
    OpenTarget();
  }
  // Names go in from slot 1, so a layer's slot is its level number: of A, B, C, 0 the layer 0 gets
  // level 4. Slots past the new count keep what they held; LayerCount is what ends the table.
  static void SetLayers(const std::vector<std::string>& names) {
    Current().layers.LayerCount = static_cast<int>(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) Current().layers.LayerTable[i + 1].Name = names[i];
  }
  // ClearDxfEntity runs after Kind is set and before the other fields are, so it must leave Kind
  // alone, while colour, level and line type would be lost if they were set earlier.
  static DxfEntity Entity(EntityKind kind, int colour, int level, int line_type) {
    DxfEntity e;
    e.Kind = kind;
    ClearDxfEntity(e);
    e.Colour = colour;
    e.Level = level;
    e.LineType = line_type;
    return e;
  }
};

TEST_F(StatementWritersTest, EachStatementHasItsExactForm) {
  Current().state.Grouping = true;
  // Fonts share the coding of line types, where a value of -3 or less is written with 10 added: -9
  // + 10 = 1. The text below shows this 1 in the place where a line has its line type.
  Current().state.TextFont = -9;  // font field 1
  DxfEntity line = Entity(EntityKind::kLine, 7, 2, 1);
  line.X[2] = 10;
  line.Y[2] = 5.5;
  WriteTvrlLine(line, 3);
  // Level 0 comes out as 1, the level of layer 0, and a point statement has no line type field:
  // after colour 12 and level 1 the group tail follows at once.
  DxfEntity point = Entity(EntityKind::kPoint, 1, 0, 0);
  point.X[1] = 2;
  point.Y[1] = 3;
  WriteTvrlPoint(point, 0);
  // An arc is written with line type 1 whatever the entity holds, here 4; the circle below keeps
  // its 3.
  DxfEntity arc = Entity(EntityKind::kArc, 3, 2, 4);
  arc.X[1] = arc.Y[1] = 5;
  arc.Size = 2.5;
  arc.Angle2 = 90;
  WriteTvrlCircleOrArc(arc, 0);
  DxfEntity circle = Entity(EntityKind::kCircle, 4, 2, 3);
  circle.X[1] = -12.25;
  circle.Z[1] = 1e-7;
  circle.Size = 1234567.125;
  WriteTvrlCircleOrArc(circle, 7);
  // The third number after the string is 0.75 times the width factor, which is 1 unless the entity
  // gives another.
  DxfEntity text = Entity(EntityKind::kText, 7, 2, 0);
  text.X[1] = text.Y[1] = 1;
  text.Text = "Room 1";
  text.Size = 0.25;
  WriteTvrlText(text, 0);
  WriteGroupStatement("POLY_5", 5, 1);
  EXPECT_EQ(TargetLines(), (std::vector<std::string>{
      "LINE    0.000000, 0.000000, 0.000000, 10.000000, 5.500000, 0.000000, 15, 2, 1, 3, 1",
      "POINT   2.000000, 3.000000, 0.000000, 12, 1, 0, 0",
      "ARC     5.000000, 5.000000, 0.000000, 2.500000, 0.000000, 90.000000, 1, 10, 2, 1, 0, 0",
      "CIRCLE  -12.250000, 0.000000, 0.000000, 1234567.125000, 1, 11, 2, 3, 7, 1",
      "TEXT    1.000000, 1.000000, `Room 1",
      "`, 0.000000, 0.250000, 0.750000, 1, 15, 2, 1, 0, 0",
      "GROUP \"POLY_5\", 5, 1",
  }));
}

// Statements are formed in the target's buffer in one piece; fields too long for the room
// taken (huge coordinates, levels and groups of many digits, long texts) and statements
// that meet the end of the buffer must still read exactly as the number forms write them.
TEST_F(StatementWritersTest, StatementsOfAnyLengthReadAsTheirFields) {
  Current().state.Grouping = true;
  Current().state.GroupMember = 12345;
  // Beside plain values these hold a signed zero, a NaN, which is written as 0.000000, the largest
  // negative double with its 309 digits, and a value that rounds up to one digit more.
  const double coordinates[] = {1.5, -0.0, 1e20, std::nan(""), -1.7976931348623157e308, 999999999.9999995, -1234.5678915};
  const int numbers[] = {7, 99, 100, 999, 1000, 32767, -3};
  std::string expected;
  const auto six = [](double v) { return std::string(FormatCoordinate(v).View()); };
  // The different strides of the indices keep the fields from moving in step: level and line type
  // alone run through all 49 pairs of numbers in every 49 statements.
  for (int i = 0; i < 3000; ++i) {
    DxfEntity line = Entity(EntityKind::kLine, 7, numbers[i % 7], numbers[(i / 7) % 7]);
    line.X[1] = coordinates[i % 7];
    line.Y[2] = coordinates[(i / 3) % 7];
    line.Z[2] = static_cast<double>(i) / 7;
    const int group = numbers[(i / 5) % 7];
    WriteTvrlLine(line, group);
    const int level = numbers[i % 7];
    const int line_type = numbers[(i / 7) % 7];
    expected += "LINE    " + six(line.X[1]) + ", 0.000000, 0.000000, 0.000000, " + six(line.Y[2]) + ", " + six(line.Z[2]) +
                ", 15, " + std::string(FormatInteger(level).View());
    if (line_type > 0) expected += ", " + std::string(FormatInteger(line_type).View());
    // Of the numbers only -3 gets here, and it is written as 7. The same -3 as a level is written
    // unchanged, and as a group it gives the empty tail.
    if (line_type <= -3) expected += ", " + std::string(FormatInteger(line_type + 10).View());
    expected += group > 0 ? ", " + std::string(FormatInteger(group).View()) + ", 12345" : std::string(", 0, 0");
    expected += "\n";
  }
  // Joined into one string, so that a statement broken or merged where the buffer was written out
  // shows up as a difference.
  std::string target;
  for (const std::string& line : TargetLines()) target += line + "\n";
  EXPECT_EQ(target, expected);
}

// The sign of a colour is dropped before the lookup, so -5 gives the same 9 as 5. In DXF a
// negative layer colour marks a layer that is switched off.
TEST_F(StatementWritersTest, ColourMapAndOutOfRangeColours) {
  const int tvrl[] = {12, 4, 10, 11, 9, 13, 15, 7, 2, 3, 1, 5, 8, 6, 14, 15};
  for (int c = 1; c <= 16; ++c) {
    SCOPED_TRACE(c);
    EXPECT_EQ(TvrlColour(c), tvrl[c - 1]);
    EXPECT_EQ(TvrlColour(-c), tvrl[c - 1]);
  }
  // Layer 0's colour 3 stands in for colours outside 1 to 16.
  EXPECT_EQ(TvrlColour(0), 10);
  EXPECT_EQ(TvrlColour(256), 10);
  EXPECT_EQ(TvrlColour(17), 10);
  EXPECT_EQ(TvrlColour(-5), 9);
}

TEST_F(StatementWritersTest, LevelZeroIsTheLevelOfLayerZero) {
  struct Case {
    std::vector<std::string> layer_names;
    std::string written;
  };
  // The layer named 0 is looked up by name, wherever it stands in the table. Without such a layer
  // the level stays 0, and a level other than 0 is written as it is, even 9 with no ninth layer.
  const Case cases[] = {{{"A", "B", "C", "0"}, ", 4"}, {{"A", "B"}, ", 0"}, {{}, ", 0"}};
  for (const Case& c : cases) {
    // The state starts anew for each case but the target goes on, which is why the six lines of
    // all three cases are compared together at the end.
    FreshTranslation();
    SetLayers(c.layer_names);
    WriteLevel(0);
    EndLine();
    WriteLevel(9);
    EndLine();
  }
  EXPECT_EQ(TargetLines(), (std::vector<std::string>{", 4", ", 9", ", 0", ", 9", ", 0", ", 9"}));
}

TEST_F(StatementWritersTest, LineTypeFieldAndGroupTail) {
  Current().layers.LayerTable[0].LineType = 3;
  Current().state.GroupMember = 7;
  // Each call ends its own line, so no EndLine is needed here. The group 4 is dropped as long as
  // Grouping is off.
  WriteLineTypeAndGroup(2, 4);  // not grouping: the empty tail
  Current().state.Grouping = true;
  // The line type decides the first field: 0 takes the type of slot 0, here 3; -1 and -2 write no
  // field at all; from -3 down 10 is added, so -3 gives 7 and -10 gives 0.
  WriteLineTypeAndGroup(0, 4);
  WriteLineTypeAndGroup(-1, 0);
  WriteLineTypeAndGroup(-2, 1);
  WriteLineTypeAndGroup(-3, 0);
  WriteLineTypeAndGroup(-10, 0);
  EXPECT_EQ(TargetLines(), (std::vector<std::string>{", 2, 0, 0", ", 3, 4, 7", ", 0, 0", ", 1, 7", ", 7, 0, 0",
                                                      ", 0, 0, 0"}));
}

// Angles are brought into the range by whole turns: 450 becomes 90 and -90 becomes 270, but 360
// stays 360 and does not turn into 0. The entity itself must keep its values, since the caller may
// go on using them.
TEST_F(StatementWritersTest, ArcAnglesAreNormalisedOnACopy) {
  DxfEntity arc = Entity(EntityKind::kArc, 1, 1, 1);
  arc.Angle1 = 270;
  arc.Angle2 = 450;
  WriteTvrlCircleOrArc(arc, 0);
  arc.Angle1 = -90;
  arc.Angle2 = 360;
  WriteTvrlCircleOrArc(arc, 0);
  EXPECT_EQ(arc.Angle1, -90);
  DxfEntity text = Entity(EntityKind::kText, 1, 1, 1);
  text.Text = "a`b";
  WriteTvrlText(text, 0);
  EXPECT_EQ(text.Text, "a`b");
  const std::vector<std::string> lines = TargetLines();
  EXPECT_EQ(lines[0], "ARC     0.000000, 0.000000, 0.000000, 0.000000, 270.000000, 90.000000, 1, 12, 1, 1, 0, 0");
  EXPECT_EQ(lines[1], "ARC     0.000000, 0.000000, 0.000000, 0.000000, 270.000000, 360.000000, 1, 12, 1, 1, 0, 0");
  EXPECT_EQ(lines[2], "TEXT    0.000000, 0.000000, `a'b");
}

// Width and decimals are separate arguments of FormatFixed. The width is a minimum: 1.0 gets five
// blanks to fill 8 columns, while 123456 in 5 columns is written whole and not cut.
TEST_F(StatementWritersTest, NumberForms) {
  EXPECT_EQ(FormatCoordinate(1.5).View(), "1.500000");
  EXPECT_EQ(FormatCoordinate(-0.0000004).View(), "-0.000000");
  EXPECT_EQ(FormatCoordinate(0.0000005).View(), "0.000000");  // the nearest double lies below
  EXPECT_EQ(FormatCoordinate(1e20).View(), "100000000000000000000.000000");
  EXPECT_EQ(FormatCoordinate(std::numeric_limits<double>::infinity()).View(), "0.000000");
  EXPECT_EQ(FormatCoordinate(std::nan("")).View(), "0.000000");
  EXPECT_EQ(FormatCoordinate(-1.7976931348623157e308).View().size(), 317u);  // sign, 309 digits, point, 6 decimals
  EXPECT_EQ(FormatFixed(1, 6, 4).View(), "1.0000");
  EXPECT_EQ(FormatFixed(1, 8, 1).View(), "     1.0");
  EXPECT_EQ(FormatInteger(42, 5).View(), "   42");
  EXPECT_EQ(FormatInteger(123456, 5).View(), "123456");
}

// Six decimals are formed without to_chars below 1e9; each text must be to_chars's own:
// halves that are exact in binary rounded to even, negative values and zeros signed.
TEST_F(StatementWritersTest, SixDecimalsAsToCharsWritesThem) {
  // 0.0078125 is exactly 7812.5 millionths and goes to the even 7812, giving 0.007812. The double
  // nearest to 999999999.9999995 rounds up to 1000000000.000000, a carry through every digit.
  std::vector<double> values = {0.0078125, -0.0078125, 2.5e-7, 0.0000015, -0.0, 0.0, -1e-12, 999999999.9999995,
                                 999999999.999999, 123456.0000005, 0.1, 1e9 - 1e-7};
  std::uint64_t seed = 3;
  // A fixed seed makes a failure repeat. The low bits of such a generator have short periods, so
  // the lowest eleven are shifted away.
  const auto next = [&seed] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL, seed >> 11; };
  for (int i = 0; i < 50000; ++i) {
    // Exponents run from -7 to 8, so the values reach from below the sixth decimal up to about
    // 1e8, still in the range formed without to_chars.
    const double magnitude = std::pow(10.0, static_cast<double>(next() % 16) - 7.0);
    const double value = magnitude * static_cast<double>(next() % 1000000007) / 1e9;
    values.push_back(next() % 2 == 0 ? value : -value);
    // Halves at the sixth decimal that are exact in binary: odd multiples of 2^-7, which is
    // 15625 / 2 millionths.
    values.push_back(static_cast<double>(2 * (next() % 100000) + 1) * 0.0078125);
  }
  // The target gets the same texts, formed in its buffer (which fills and is written out
  // many times over here); the coordinate form pads to 8 columns.
  OpenTarget();
  std::string expected_target;
  for (const double value : values) {
    SCOPED_TRACE(value);
    char digits[400];
    const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6);
    // to_chars writes no terminating zero, so the length has to come from the returned pointer.
    const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
    // ASSERT ends the test at the first difference; with some hundred thousand values an EXPECT
    // could flood the output.
    ASSERT_EQ(FormatFixed(value, 0, 6).View(), text);
    PutCoordinate(value);
    EndLine();
    expected_target += std::string(text.size() < 8 ? 8 - text.size() : 0, ' ') + std::string(text) + "\n";
  }
  std::string target;
  for (const std::string& line : TargetLines()) target += line + "\n";
  EXPECT_EQ(target, expected_target);
}

TEST_F(StatementWritersTest, ConvertTextTurnsControlCodesIntoCharacters) {
  const std::string degree(1, '\xF8');
  const std::string plus_minus(1, '\xF1');
  const std::string diameter = "\xAE\xAF";
  struct Case {
    std::string text;
    std::string converted;
  };
  // A number after %% takes at most three digits, so %%0650 is A followed by 0, and it may be
  // shorter when another character ends it. Numbers 127 to 129 are the three symbols, 200 gives
  // nothing, and 10, 13 and 26 are dropped, since line ends and Ctrl-Z would break up the
  // statement or end a DOS text file. A backquote becomes an apostrophe even when it comes from a
  // code, because the backquote delimits TVRL text.
  const Case cases[] = {
      {"45%%d", "45" + degree},
      {"%%D%%P%%C", degree + plus_minus + diameter},
      {"%%%", "%"},
      {"50%", "50%"},
      {"100%%%x", "100%x"},
      {"%%uTitle%%u", "Title"},
      {"%%OOver%%o", "Over"},
      {"%%065", "A"},
      {"%%65x", "Ax"},
      {"%%127%%128%%129", degree + plus_minus + diameter},
      {"%%200", ""},
      {"%%0x", std::string(1, '\0') + "x"},
      {"%%0650", "A0"},
      {"%%037d", "%d"},  // the percent sign a code gives is a literal one
      {"%%q", ""},
      {"ab%%", "ab"},
      {"a`b`", "a'b'"},
      {"%%096", "'"},
      {"line%%010break%%013%%026", "linebreak"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    ConvertText(text);
    EXPECT_EQ(text, c.converted);
  }
}

// The text has 36 + 3 + 40 = 79 characters. Taking the code out leaves 76, and the symbol put in
// pushes as many characters off the end as it has itself: the two of the diameter sign cost the
// last two of the tail, while a dropped %%u costs none.
TEST_F(StatementWritersTest, AnInsertionIntoAFullTextLosesItsEnd) {
  struct Case {
    std::string code;
    std::string symbol;
    std::size_t lost;
  };
  const Case cases[] = {{"%%d", "\xF8", 1}, {"%%c", "\xAE\xAF", 2}, {"%%%", "%", 1}, {"%%u", "", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const std::string tail(40, 'b');
    std::string text = std::string(36, 'a') + c.code + tail;
    ASSERT_EQ(text.size(), 79u);
    ConvertText(text);
    EXPECT_EQ(text, std::string(36, 'a') + c.symbol + tail.substr(0, 40 - c.lost));
  }
  // With the code at the very end there is no tail to lose, so both characters of the symbol stay.
  std::string end_code = std::string(76, 'a') + "%%c";
  ConvertText(end_code);
  EXPECT_EQ(end_code, std::string(76, 'a') + "\xAE\xAF");
}

}  // namespace
}  // namespace dxf_test
