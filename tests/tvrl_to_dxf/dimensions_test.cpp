// Dimensions: the block's graphics and its end, the DIMENSION entity with each type's
// definition points, the plain-entity form, arrowheads, and missing or short arrays.
#include "tvrl_to_dxf/dimensions.h"

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/statement_codes.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::Current;

class DimensionsTest : public TranslatorTest {
 protected:
  DimensionsTest() {
    Current().options.OutputDimensions = 2;
    Current().tables.ViewCount = 1;
    Current().tables.ViewTable[1] = {1, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    rec_.Command = tvrl_to_dxf::stmt::kGendim;
    rec_.Layer = "L1";
    rec_.LineTypeName = "CONTINUOUS";
    rec_.Colour = 11;
    rec_.ArrayName = "DIM";
    rec_.Text[0] = "*D0";
    rec_.W[2] = 1.013793755;  // barb length of a text height 1
    rec_.W[3] = 0.8;          // text width
    rec_.W[4] = 0.2;          // text height
    rec_.X[6] = 5.0;          // text middle
    rec_.Y[6] = 0.5;
  }
  // The array file of the dimension, with the given lines, arcs and arrowheads.
  void Array(int kind, int lines, int arcs, int arrowheads, std::initializer_list<double> values) {
    rec_.Ints[1] = kind;
    rec_.Ints[2] = lines;
    rec_.Ints[3] = arcs;
    rec_.Ints[4] = arrowheads;
    platform::RealFile file;
    ASSERT_TRUE(file.Create(tvrl_to_dxf::ChooseArrayFileName("DIM")));
    for (const double v : values) file.Write(v);
    file.Close();
  }
  bool ArrayLeft() const { return fs::exists(scratch_ / DrivePath("DIM.ARR")); }
  std::string Convert(int mode) {
    out_.lines.clear();
    tvrl_to_dxf::ConvertGendim(out_, rec_, mode);
    return PlainGroups(out_.lines);
  }
  EntityRecord rec_;
  GroupCollector out_;
};

constexpr const char* kHead = "0 DIMENSION\n8 L1\n2 *D0\n";
constexpr const char* kTextMiddle = "11 5.000000\n21 0.500000\n";

TEST_F(DimensionsTest, FirstPassWritesTheBlockGraphicsAndItsEnd) {
  Array(50, 1, 1, 1, {0, 0, 10, 0, /* arc */ 5, 5, 2, 0, 90, /* arrowhead */ 10, 0, 180});
  const std::string groups = Convert(0);
  EXPECT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"LINE", "ARC", "SOLID", "ENDBLK"}));
  EXPECT_NE(groups.find("0 ENDBLK\n8 L1\n"), std::string::npos);
  EXPECT_NE(groups.find("0 ARC\n8 L1\n6 CONTINUOUS\n62 11\n10 5.000000\n20 5.000000\n40 2.000000\n"
                        "50 0.000000\n51 90.000000\n"),
            std::string::npos)
      << groups;
  // Extents from every point: the arc's segment points reach (5, 7) and (3, 5).
  EXPECT_DOUBLE_EQ(Current().tables.Extents[1].X, 0.0);
  EXPECT_NEAR(Current().tables.Extents[2].Y, 7.0, 1e-9);
  EXPECT_FALSE(ArrayLeft());
}

TEST_F(DimensionsTest, WithoutBlockTheGraphicsAreEntities) {
  rec_.Flag = false;
  Array(55, 1, 1, 1, {0, 0, 10, 0, 5, 5, 2, 0, 90, 10, 0, 0});
  EXPECT_TRUE(Convert(0).empty());  // the first pass writes nothing without a block
  Array(55, 1, 1, 1, {0, 0, 10, 0, 5, 5, 2, 0, 90, 10, 0, 0});
  const std::string groups = Convert(1);
  EXPECT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"LINE", "ARC", "SOLID"}));
  // The arrowhead at (10, 0) pointing back along +X: barbs at +-9.462322208 degrees.
  EXPECT_NE(groups.find("0 SOLID\n8 L1\n6 CONTINUOUS\n62 11\n10 11.000000\n20 0.166667\n"
                        "11 11.000000\n21 -0.166667\n12 10.000000\n22 0.000000\n13 10.000000\n23 0.000000\n"),
            std::string::npos)
      << groups;
  EXPECT_FALSE(ArrayLeft());
}

// A reader that draws a linear dimension anew measures from the extension lines' origins
// (13, 14) along the angle (50) through the point on the dimension line (10).
TEST_F(DimensionsTest, LinearDimensionGroups) {
  struct Case {
    const char* name;
    int lines;
    std::vector<double> values;  // the lines, then the two arrowheads
    const char* groups;          // 10/20 | 13/23, 14/24 and 50
  };
  const Case cases[] = {
      {"horizontal", 3, {0, 0, 0, 3, 10, 0, 10, 3, 0, 2.5, 10, 2.5, 0, 2.5, 0, 10, 2.5, 180},
       "10 10.000000\n20 2.500000\n|13 0.000000\n23 0.000000\n14 10.000000\n24 0.000000\n50 0.000000\n"},
      // Extension lines drawn towards their origins, and the dimension line backwards.
      {"vertical", 3, {-3, 0, 0, 0, -3, 10, 0, 10, -2.5, 10, -2.5, 0, -2.5, 0, 90, -2.5, 10, 270},
       "10 -2.500000\n20 10.000000\n|13 0.000000\n23 0.000000\n14 0.000000\n24 10.000000\n50 90.000000\n"},
      {"rotated", 3, {0, 0, -1.5, 2.598076, 8.660254, 5, 7.160254, 7.598076, -1.25, 2.165064, 7.410254, 7.165064,
                      -1.25, 2.165064, 30, 7.410254, 7.165064, 210},
       "10 7.410254\n20 7.165064\n|13 0.000000\n23 0.000000\n14 8.660254\n24 5.000000\n50 30.000000\n"},
      // Without extension lines the dimension line's ends stand for their origins.
      {"dimension line only", 1, {10, 1, 0, 1, 0, 1, 0, 10, 1, 180},
       "10 0.000000\n20 1.000000\n|13 10.000000\n23 1.000000\n14 0.000000\n24 1.000000\n50 0.000000\n"},
  };
  rec_.Text[1] = "10";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rec_.Ints[1] = 50;
    rec_.Ints[2] = c.lines;
    rec_.Ints[3] = 0;
    rec_.Ints[4] = 2;
    {
      platform::RealFile file;
      ASSERT_TRUE(file.Create(tvrl_to_dxf::ChooseArrayFileName("DIM")));
      for (const double v : c.values) file.Write(v);
      file.Close();
    }
    std::string expected = c.groups;
    expected.replace(expected.find('|'), 1, std::string(kTextMiddle) + "70 0\n1 10\n");
    EXPECT_EQ(Convert(1), kHead + expected);
  }
}

// The DIMENSION shows the text of its block: every line, with the special characters by
// their names; no text is a blank, not the measured value.
TEST_F(DimensionsTest, DimensionTextIsTheBlocksText) {
  struct Case {
    int count;
    std::vector<std::string> lines;
    const char* text;
  };
  const Case cases[] = {
      {0, {"45\xF8 \xF1\xAE 0.1"}, "1 45%%d %%p%%c0.1\n"},
      {2, {"25", "+0.1", "-0.1"}, "1 25\\P+0.1\\P-0.1\n"},
      {0, {""}, "1  \n"},
      {-1, {}, "1  \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    rec_.Count = c.count;
    for (std::size_t i = 0; i < c.lines.size(); ++i) rec_.Text[i + 1] = c.lines[i];
    Array(52, 1, 0, 0, {0, 0, 4, 0});
    EXPECT_NE(Convert(1).find(std::string("70 3\n") + c.text + "15 "), std::string::npos) << PlainGroups(out_.lines);
  }
}

TEST_F(DimensionsTest, RadiusAndDiameterDefinitionPoints) {
  struct Case {
    int kind;
    int lines;
    const char* groups;  // 10/20, then 11/21 and 70, then 15/25
  };
  // Line i runs from (i, 10 i) to (i + 0.5, 10 i + 5).
  const Case cases[] = {
      {51, 2, "10 1.000000\n20 10.000000\n|70 4\n1  \n15 2.500000\n25 25.000000\n"},
      {51, 3, "10 3.000000\n20 30.000000\n|70 4\n1  \n15 2.500000\n25 25.000000\n"},
      {51, 1, "10 0.000000\n20 0.000000\n|70 4\n1  \n15 0.000000\n25 0.000000\n"},
      {52, 1, "10 1.000000\n20 10.000000\n|70 3\n1  \n15 1.500000\n25 15.000000\n"},
      {52, 2, "10 1.000000\n20 10.000000\n|70 3\n1  \n15 2.500000\n25 25.000000\n"},
      {52, 4, "10 3.000000\n20 30.000000\n|70 3\n1  \n15 4.500000\n25 45.000000\n"},
      {52, 3, "10 0.000000\n20 0.000000\n|70 3\n1  \n15 0.000000\n25 0.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << " with " << c.lines << " lines");
    std::vector<double> values;
    for (int i = 1; i <= c.lines; ++i) values.insert(values.end(), {1.0 * i, 10.0 * i, i + 0.5, 10.0 * i + 5});
    rec_.Ints[1] = c.kind;
    rec_.Ints[2] = c.lines;
    rec_.Ints[3] = 0;
    rec_.Ints[4] = 0;
    {
      platform::RealFile file;
      ASSERT_TRUE(file.Create(tvrl_to_dxf::ChooseArrayFileName("DIM")));
      for (const double v : values) file.Write(v);
      file.Close();
    }
    std::string expected = c.groups;
    expected.replace(expected.find('|'), 1, kTextMiddle);
    EXPECT_EQ(Convert(2), kHead + expected);
  }
}

// A radius dimension's arrow points at the circle: the point on it is the arrow's tip,
// not the leader's end.
TEST_F(DimensionsTest, RadiusPointOnTheCircleIsTheArrowTip) {
  Array(51, 2, 0, 1, {5, 5, 6.5, 5, 6.5, 5, 9, 5, 6.5, 5, 180});
  EXPECT_EQ(Convert(1), std::string(kHead) + "10 5.000000\n20 5.000000\n" + kTextMiddle + "70 4\n1  \n15 6.500000\n25 5.000000\n");
}

// Both lines of an angular dimension point away from the vertex (13 to 14, 15 to 10), and
// 16 lies on the arc, half way.
TEST_F(DimensionsTest, AngularDimensionFromOneArcOrTwo) {
  rec_.W[4] = 0.5;
  const std::string expected = std::string(kHead) + "10 0.000000\n20 2.500000\n" + kTextMiddle +
                               "70 2\n1  \n13 1.000000\n23 0.000000\n14 2.500000\n24 0.000000\n"
                               "15 0.000000\n25 1.000000\n16 1.414214\n26 1.414214\n";
  Array(53, 0, 1, 0, {0, 0, 2, 0, 90});
  EXPECT_EQ(Convert(1), expected);
  // Two arcs: from the first one's start to the second one's end.
  Array(53, 0, 2, 0, {0, 0, 2, 0, 30, 0, 0, 2, 60, 90});
  EXPECT_EQ(Convert(1), expected);
  // Through the view, as the block's arc is drawn: a view of twice the size doubles them.
  Current().tables.ViewTable[1] = {1, {{2, 0, 0, 0, 2, 0, 0, 0, 1}}};
  Array(53, 0, 1, 0, {0, 0, 2, 0, 90});
  EXPECT_NE(Convert(1).find("70 2\n1  \n13 2.000000\n23 0.000000\n14 5.000000\n24 0.000000\n15 0.000000\n25 2.000000\n"
                            "16 2.828427\n26 2.828427\n"),
            std::string::npos)
      << PlainGroups(out_.lines);
}

// An undefined view is reported at the dimension's first point; the current view stands
// in for it from there on, so a later arc is an ARC of view 1 and reports nothing.
TEST_F(DimensionsTest, UndefinedViewIsReportedOnceForAllArcs) {
  rec_.Flag = false;
  rec_.View = 7;
  Current().options.ArcsToSegments = 'N';
  Array(53, 0, 2, 1, {0, 0, 2, 0, 18, 0, 0, 2, 60, 90, 0, 2, 270});
  Convert(1);
  EXPECT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"3DLINE", "3DLINE", "ARC", "SOLID"}));
  EXPECT_EQ(reported_, Errors({{10, "7", " "}}));
}

TEST_F(DimensionsTest, MissingArrayStillClosesTheBlock) {
  rec_.Ints[1] = 52;
  rec_.Ints[2] = 1;
  EXPECT_EQ(Convert(0), "0 ENDBLK\n8 L1\n");
  EXPECT_EQ(Convert(1), "");  // and in the second pass, only the report
  EXPECT_EQ(reported_, Errors({{2, "DIM", "gendim"}, {2, "DIM", "gendim"}}));
}

// An array that ends inside an item ends every list: what is whole is drawn, the block
// is closed, the file is erased.
TEST_F(DimensionsTest, ShortArrayEndsTheLists) {
  Array(50, 3, 1, 1, {0, 0, 10, 0, 1, 1});
  Convert(0);
  EXPECT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"LINE", "ENDBLK"}));
  EXPECT_FALSE(ArrayLeft());
  EXPECT_TRUE(reported_.empty());
}

TEST_F(DimensionsTest, TypeCodes) {
  EXPECT_EQ(tvrl_to_dxf::DimensionTypeCode(50), 0);
  EXPECT_EQ(tvrl_to_dxf::DimensionTypeCode(51), 4);
  EXPECT_EQ(tvrl_to_dxf::DimensionTypeCode(52), 3);
  EXPECT_EQ(tvrl_to_dxf::DimensionTypeCode(53), 2);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
