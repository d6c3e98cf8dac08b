// Leaders and arrows: arrowhead barbs, the leader as a polyline or as lines, the arrow's
// line, an undefined view, and the first pass that only widens the extents.
#include "tvrl_to_dxf/leaders.h"

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/annotation_statements.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/statement_codes.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::Current;

class LeadersTest : public TranslatorTest {
 protected:
  LeadersTest() {
    Current().options.OutputDimensions = 2;
    DefineView(1, {1, 0, 0, 0, 1, 0, 0, 0, 1});
    rec_.Layer = "L1";
    rec_.LineTypeName = "CONTINUOUS";
    rec_.Colour = 11;
  }
  void DefineView(int number, std::initializer_list<double> matrix) {
    tvrl_to_dxf::ViewDefinition& view = Current().tables.ViewTable[++Current().tables.ViewCount];
    view.Number = number;
    int k = 1;
    for (const double m : matrix) view.Matrix[k++] = m;
  }
  void Point(int i, double x, double y) {
    rec_.X[i] = x;
    rec_.Y[i] = y;
  }
  EntityRecord rec_;
  GroupCollector out_;
};

TEST_F(LeadersTest, BarbsLieAtTheBarbAngleEitherSideOfTheAxis) {
  const tvrl_to_dxf::Barbs barbs = tvrl_to_dxf::ArrowheadBarbs(3.0, 4.0, 0.0, 2.0);
  EXPECT_NEAR(barbs.x1, 3.0 + 2.0 * 0.98639, 1e-5);
  EXPECT_NEAR(barbs.y1, 4.0 + 2.0 * 0.16440, 1e-5);
  EXPECT_NEAR(barbs.x2, 3.0 + 2.0 * 0.98639, 1e-5);
  EXPECT_NEAR(barbs.y2, 4.0 - 2.0 * 0.16440, 1e-5);
  // The barb angle's tangent is 1/6: an arrowhead is six times as long as half its width.
  EXPECT_NEAR((barbs.y1 - 4.0) / (barbs.x1 - 3.0), 1.0 / 6.0, 1e-9);
}

TEST_F(LeadersTest, ArrowIsALineAndASolidTriangle) {
  Current().options.UsePolylines = true;  // an arrow's line is never a polyline
  Point(1, 0.0, 0.0);
  Point(2, 10.0, 0.0);
  rec_.W[2] = 1.0 * tvrl_to_dxf::kArrowSizeFactor;
  tvrl_to_dxf::ConvertArrow(out_, rec_, 1);
  EXPECT_EQ(PlainGroups(out_.lines),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 10.000000\n21 0.000000\n"
            "0 SOLID\n8 L1\n6 CONTINUOUS\n62 11\n"
            "10 10.000000\n20 0.000000\n11 9.000000\n21 -0.166667\n"
            "12 9.000000\n22 0.166667\n13 9.000000\n23 0.166667\n");
  EXPECT_TRUE(reported_.empty());
}

TEST_F(LeadersTest, LeaderAsPolylineOrAsLines) {
  Point(1, 0.0, 5.0);
  Point(2, 4.0, 5.0);
  Point(3, 4.0, 1.0);  // the tip; the arrowhead points back up towards the knee
  rec_.W[2] = 0.5 * tvrl_to_dxf::kArrowSizeFactor;
  const std::string solid =
      "0 SOLID\n8 L1\n6 CONTINUOUS\n62 11\n"
      "10 4.000000\n20 1.000000\n11 3.916667\n21 1.500000\n"
      "12 4.083333\n22 1.500000\n13 4.083333\n23 1.500000\n";

  Current().options.UsePolylines = false;
  tvrl_to_dxf::ConvertLeader(out_, rec_, 1);
  EXPECT_EQ(PlainGroups(out_.lines),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 5.000000\n11 4.000000\n21 5.000000\n"
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 4.000000\n20 1.000000\n11 4.000000\n21 5.000000\n" +
                solid);

  out_.lines.clear();
  Current().options.UsePolylines = true;
  tvrl_to_dxf::ConvertLeader(out_, rec_, 2);
  EXPECT_EQ(PlainGroups(out_.lines),
            "0 POLYLINE\n8 L1\n6 CONTINUOUS\n62 11\n66 1\n"
            "0 VERTEX\n8 L1\n10 0.000000\n20 5.000000\n"
            "0 VERTEX\n8 L1\n10 4.000000\n20 5.000000\n"
            "0 VERTEX\n8 L1\n10 4.000000\n20 1.000000\n"
            "0 SEQEND\n8 L1\n" +
                solid);
}

TEST_F(LeadersTest, FirstPassWidensTheExtentsByEveryPointAndWritesNothing) {
  Point(1, 0.0, 0.0);
  Point(2, 10.0, 0.0);
  rec_.W[2] = 1.0 * tvrl_to_dxf::kArrowSizeFactor;
  tvrl_to_dxf::ConvertArrow(out_, rec_, 0);
  EXPECT_TRUE(out_.lines.empty());
  const auto& e = Current().tables.Extents;
  EXPECT_DOUBLE_EQ(e[1].X, 0.0);
  EXPECT_NEAR(e[1].Y, -1.0 / 6.0, 1e-6);
  EXPECT_DOUBLE_EQ(e[2].X, 10.0);
  EXPECT_NEAR(e[2].Y, 1.0 / 6.0, 1e-6);

  // The leader's barbs reach past its vertices too.
  Current().tables.Extents[1] = {"$EXTMIN", 1.0, 1.0};
  Current().tables.Extents[2] = {"$EXTMAX", 0.0, 0.0};
  Point(1, 10.0, 0.0);
  Point(2, 10.0, 0.0);
  Point(3, 10.0, -4.0);
  tvrl_to_dxf::ConvertLeader(out_, rec_, 0);
  EXPECT_TRUE(out_.lines.empty());
  EXPECT_NEAR(e[1].X, 10.0 - 1.0 / 6.0, 1e-6);
  EXPECT_DOUBLE_EQ(e[1].Y, -4.0);
  EXPECT_NEAR(e[2].X, 10.0 + 1.0 / 6.0, 1e-6);
  EXPECT_DOUBLE_EQ(e[2].Y, 0.0);
}

// The first point of an undefined view is reported and stays as it is; the current view
// maps the other four.
TEST_F(LeadersTest, UndefinedViewLeavesTheFirstPointUnmapped) {
  DefineView(2, {2, 0, 0, 0, 2, 0, 0, 0, 2});  // twice the size
  Current().settings.CurrentView = 2;
  rec_.View = 7;
  Point(1, 1.0, 1.0);
  Point(2, 3.0, 1.0);
  Point(3, 3.0, 0.0);
  rec_.W[2] = 0.5;
  Current().options.UsePolylines = false;
  tvrl_to_dxf::ConvertLeader(out_, rec_, 1);
  EXPECT_EQ(reported_, Errors({{10, "7", " "}}));
  const std::string groups = PlainGroups(out_.lines);
  EXPECT_NE(groups.find("10 1.000000\n20 1.000000\n11 6.000000\n21 2.000000\n"), std::string::npos) << groups;
  EXPECT_NE(groups.find("10 6.000000\n20 0.000000\n11 6.000000\n21 2.000000\n"), std::string::npos) << groups;
}

}  // namespace
}  // namespace tvrl_to_dxf_test
