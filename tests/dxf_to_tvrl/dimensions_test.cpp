// Dimensions: GENDAT and GENDIM from the dimension block for versions A and B, with the
// texts joined by where they stand; plain statements in dimension groups for C and D.
#include "dxf_to_tvrl/dimensions.h"

#include <algorithm>

#include "block_drawing.h"
#include "dxf_fixture.h"

namespace dxf_test {
namespace {

// One text of a block with its insertion point, written as groups 10 and 20. The order of the
// labels is the order in which the translator reads them, which need not be the order in which it
// joins them.
struct Label {
  double x, y;
  std::string text;
};

// A linear dimension's block: two extension lines, the dimension line, two arrowheads
// (solids whose corners 3 and 4 are the point), a definition point and the labels.
Dxf LinearBlock(const std::vector<Label>& labels, double rotation = 0) {
  // The order of these entities is the order of GENDAT: each line gives its two end points, and
  // the arrowheads follow. Changing a coordinate here changes the expected arrays and LINE
  // statements in the tests below.
  Dxf d;
  Line(d, 0, 0, 0, 1.2);
  Line(d, 4, 0, 4, 1.2);
  Line(d, 0, 1, 4, 1);
  // The point is at (0, 1) and the other two corners are at x 0.18, so the direction from the
  // point into the arrowhead is 0 degrees. The mirrored one at (4, 1) gives 180. These are the two
  // angles in the expected GENDAT.
  d.G(0, "SOLID").G(8, "0").G(10, 0.18).G(20, 1.06).G(11, 0.18).G(21, 0.94).G(12, 0.0).G(22, 1.0).G(13, 0.0).G(23, 1.0);
  d.G(0, "SOLID").G(8, "0").G(10, 3.82).G(20, 1.06).G(11, 3.82).G(21, 0.94).G(12, 4.0).G(22, 1.0).G(13, 4.0).G(23, 1.0);
  // The definition point must leave no trace: the expected array holds the lines and arrowheads
  // alone.
  d.G(0, "POINT").G(8, "DEFPOINTS").G(10, 0.0).G(20, 0.0);
  for (const Label& label : labels) {
    d.G(0, "TEXT").G(8, "0").G(10, label.x).G(20, label.y).G(40, 0.18).G(50, rotation).G(1, label.text);
  }
  return d;
}

Dxf Dimension(std::string_view block, int type, int colour = 0) {
  Dxf d;
  d.G(0, "DIMENSION").G(8, "0").G(2, block).G(10, 4.0).G(20, 1.0).G(70, type);
  // Colour 0 leaves group 62 out, so the colour comes from layer 0, which kLayers sets to 7.
  if (colour != 0) d.G(62, colour);
  return d;
}

// Both layers used by the block are defined, because an undefined layer is reported as an error
// and would upset the error count.
const Dxf kLayers = Dxf{}.LayerTable({{"0", 7, "CONTINUOUS"}, {"DEFPOINTS", 7, "CONTINUOUS"}});

class DimensionsTest : public DxfTest {
 protected:
  // The GENDIM statement of a one-dimension drawing (its lines put together with CR LF).
  std::string Gendim(const std::vector<Label>& labels, double rotation = 0) {
    const auto program = Translate(DrawingWithBlocks({{"*D1", LinearBlock(labels, rotation)}}, Dimension("*D1", 0), kLayers));
    auto at = std::find_if(program.begin(), program.end(), [](const std::string& l) { return l.rfind("GENDIM", 0) == 0; });
    std::string statement;
    // Translate splits the program at each CR LF, even inside a text of several lines, so the
    // pieces are joined again up to the LEVELS line. Without a GENDIM the result is empty.
    for (; at != program.end() && at->rfind("LEVELS", 0) != 0; ++at) statement += (statement.empty() ? "" : "\r\n") + *at;
    return statement;
  }
};

TEST_F(DimensionsTest, ALinearDimensionBecomesOneArrayAndOneGendim) {
  const auto program = Translate(DrawingWithBlocks({{"*D1", LinearBlock({{1.8, 1.1, "4.00"}})}}, Dimension("*D1", 0), kLayers));
  // The size 18 is three lines of four numbers and two arrowheads of three (x, y, angle): 3 * 4 +
  // 2 * 3.
  const std::vector<std::string> expected = {
      "ARRAY GENDAT[18]={",
      "      0.000000, 0.000000, 0.000000, 1.200000, 4.000000, 0.000000, 4.000000, ",
      "      1.200000, 0.000000, 1.000000, 4.000000, 1.000000, 0.000000, 1.000000, ",
      "      0.000000, 4.000000, 1.000000, 180.000000",
      "}",
      "GENDIM 50, 3, 0, 2, GENDAT, 1, 1.800000, 1.100000, `4.00`, 0.000000, 0.180000, 0.750000, 1, 15, 1, 1, 0, 0",
  };
  EXPECT_EQ(Body(program), expected);
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DimensionsTest, TheTypeCodeFollowsTheDimensionType) {
  // 128 is a flag added to the type, so 128 + 4 must give the same code as 4.
  const struct {
    int type;
    std::string_view code;
  } cases[] = {{0, "GENDIM 50,"}, {1, "GENDIM 50,"}, {2, "GENDIM 53,"}, {3, "GENDIM 52,"},
               {4, "GENDIM 51,"}, {6, "GENDIM 50,"}, {128 + 4, "GENDIM 51,"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    // The block stays linear throughout, so the code can come only from group 70.
    const auto program = Translate(DrawingWithBlocks({{"*D1", LinearBlock({{1, 1, "R1"}})}}, Dimension("*D1", c.type), kLayers));
    const auto gendims = Statements(program, "GENDIM");
    ASSERT_EQ(gendims.size(), 1u);
    EXPECT_EQ(gendims[0].substr(0, 10), c.code);
  }
}

TEST_F(DimensionsTest, TextsAreJoinedByWhereTheyStand) {
  const std::string head = "GENDIM 50, 3, 0, 2, GENDAT, 1, ";
  const std::string tail = "`, 0.000000, 0.180000, 0.750000, 1, 15, 1, 1, 0, 0";
  struct Case {
    std::string_view name;
    std::vector<Label> labels;
    std::string expected;
  };
  // The position is that of the text put first; only the fraction differs, with y 0.5 half way
  // between its lower two texts at 0 and 1. Its middle text comes first, then the slash, the lower
  // and the upper one. Four texts sorted from the corner as A, B, C, D pair up as first and third,
  // slash, second and fourth. In the first case ".5" is read before "12" but stands to its right,
  // so the result is 12.5.
  const Case cases[] = {
      {"two along the text: one text", {{1.5, 1, ".5"}, {1, 1, "12"}}, head + "1.000000, 1.000000, `12.5" + tail},
      {"two along, the blank between them once", {{1, 1, "12 "}, {1.5, 1, " mm"}}, head + "1.000000, 1.000000, `12 mm" + tail},
      {"two above each other: the upper first, on two lines", {{1, 1.0, "1.000"}, {1, 1.2, "25.4"}},
       head + "1.000000, 1.200000, `25.4\r\n1.000" + tail},
      {"three: a value with its tolerances", {{0, 0, "25"}, {1, 0.1, "+0.1"}, {1, -0.1, "-0.1"}},
       head + "0.000000, 0.000000, `25\r\n+0.1\r\n-0.1" + tail},
      {"three above each other: a fraction", {{0, 0, "2"}, {0, 1, "1"}, {0, 2, "3"}},
       head + "0.000000, 0.500000, `1/23" + tail},
      {"four", {{0, 0, "A"}, {1, 0, "B"}, {2, 0, "C"}, {3, 0, "D"}}, head + "0.000000, 0.000000, `AC/BD" + tail},
      // E is as near the corner as B and was read after it.
      {"five, by distance", {{0, 0, "A"}, {1, 0, "B"}, {2, 0, "C"}, {3, 0, "D"}, {0, 1, "E"}}, head + "0.000000, 0.000000, `ABECD" + tail},
      {"six: the nearest alone", {{0, 0, "A"}, {1, 0, "B"}, {2, 0, "C"}, {3, 0, "D"}, {4, 0, "E"}, {5, 0, "F"}},
       head + "0.000000, 0.000000, `A" + tail},
      {"an empty text is no text", {{0, 0, ""}, {1, 0, "7"}}, head + "1.000000, 0.000000, `7" + tail},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Gendim(c.labels), c.expected);
  }
}

TEST_F(DimensionsTest, TheReferenceCornerTurnsWithTheText) {
  // Texts turned by 180 degrees read from the top right: the one there comes first.
  const std::string gendim = Gendim({{0, 0, "B"}, {1, 0, "A"}}, 180);
  // The 53 characters end just after the first letter, so only the position and the leading text
  // are compared. Without the turn, B at (0, 0) would come first.
  EXPECT_EQ(gendim.substr(0, 53), "GENDIM 50, 3, 0, 2, GENDAT, 1, 1.000000, 0.000000, `A");
}

TEST_F(DimensionsTest, OlderVersionsWriteTheBlockInDimensionGroups) {
  // Two dimensions show the same block, the first with its own colour 1 and the second with the
  // colour of its layer.
  Dxf entities = Dimension("*D1", 0, 1);
  entities.Raw(Dimension("*D1", 0).Text());
  const std::string drawing = DrawingWithBlocks({{"*D1", LinearBlock({{1.8, 1.1, "4.00"}})}}, entities, kLayers);
  {
    SCOPED_TRACE("version D: no grouping");
    const auto program = Translate(drawing, "D1");
    // Both dimensions share one group name, so it is declared once, and here only as a remark.
    EXPECT_EQ(Statements(program, "REM"), std::vector<std::string>{"REM    GROUP \"DIM#_1\", 1, 255"});
    const auto lines = Statements(program, "LINE");
    // Three lines and the three edges of each arrowhead, twice.
    ASSERT_EQ(lines.size(), 18u);
    EXPECT_EQ(lines[0], "LINE    0.000000, 0.000000, 0.000000, 0.000000, 1.200000, 0.000000, 12, 1, 1, 0, 0");
    EXPECT_EQ(lines[3], "LINE    0.180000, 1.060000, 0.000000, 0.180000, 0.940000, 0.000000, 12, 1, 1, 0, 0");
    // The second edge runs from corner 1 straight to the point. Corners 3 and 4 coincide, and the
    // edge between them, of no length, is not written.
    EXPECT_EQ(lines[4], "LINE    0.180000, 1.060000, 0.000000, 0.000000, 1.000000, 0.000000, 12, 1, 1, 0, 0");
    // Index 9 is the first line of the second dimension: three lines and six edges come before it.
    // Its 15 stands for layer colour 7, as the 12 above stands for colour 1.
    EXPECT_EQ(lines[9], "LINE    0.000000, 0.000000, 0.000000, 0.000000, 1.200000, 0.000000, 15, 1, 1, 0, 0");
    EXPECT_EQ(Statements(program, "TEXT").size(), 2u);
  }
  {
    SCOPED_TRACE("version C with grouping");
    const auto program = Translate(drawing, "CY1");
    EXPECT_EQ(Statements(program, "GROUP"), std::vector<std::string>{"GROUP \"DIM#_1\", 1, 255"});
    const auto lines = Statements(program, "LINE");
    ASSERT_EQ(lines.size(), 18u);
    // The last two numbers are the group and the dimension's place in it: 1, 1 for the first and
    // 1, 2 for the second. Version D writes 0, 0 there.
    EXPECT_EQ(lines[0].substr(lines[0].size() - 6), ", 1, 1");
    EXPECT_EQ(lines[17].substr(lines[17].size() - 6), ", 1, 2");
  }
}

TEST_F(DimensionsTest, ADimensionInAnInsertIsCarriedThroughItInTheInsertsGroup) {
  Dxf plan = Dimension("*D1", 0);
  Dxf entities;
  Insert(entities, "PLAN", 10, 0);
  const auto program = Translate(DrawingWithBlocks({{"*D1", LinearBlock({{1.8, 1.1, "4.00"}})}, {"PLAN", plan}}, entities, kLayers));
  const auto array = std::find(program.begin(), program.end(), "ARRAY GENDAT[18]={");
  ASSERT_NE(array, program.end());
  // The insert at (10, 0) adds 10 to each x and leaves y alone: the extension line at x 4 moves to
  // 14.
  EXPECT_EQ(array[1], "      10.000000, 0.000000, 10.000000, 1.200000, 14.000000, 0.000000, ");
  const auto gendims = Statements(program, "GENDIM");
  ASSERT_EQ(gendims.size(), 1u);
  // The text moves from x 1.8 to 11.8. The closing 1, 1 marks the insert's group; a dimension
  // outside an insert has 0, 0 here.
  EXPECT_EQ(gendims[0], "GENDIM 50, 3, 0, 2, GENDAT, 1, 11.800000, 1.100000, `4.00`, 0.000000, 0.180000, 0.750000, 1, 15, 1, 1, 1, 1");
}

TEST_F(DimensionsTest, ADimensionWithoutItsBlockIsReported) {
  const auto program = Translate(DrawingWithBlocks({}, Dimension("*D9", 0), kLayers));
  // A missing block does not stop the run: Translate still expects success, the message names the
  // block, and no statement is written for the dimension.
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to open dimension file (*D9)"});
  EXPECT_TRUE(Body(program).empty());
}

}  // namespace
}  // namespace dxf_test
