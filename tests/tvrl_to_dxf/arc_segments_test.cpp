// Circles and arcs: the span and segment count (with the choices for an arc whose end
// equals its start and for angles more than a turn apart), segments as lines or as a
// polyline, the extents of the first pass, and views.
#include "tvrl_to_dxf/arc_segments.h"

#include <cmath>
#include <cstdint>

#include "translator_fixture.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_record.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::Current;

class ArcSegmentsTest : public TranslatorTest {
 protected:
  ArcSegmentsTest() {
    // View 1 is the identity, as the programs define it.
    Current().tables.ViewCount = 1;
    Current().tables.ViewTable[1].Number = 1;
    Current().tables.ViewTable[1].Matrix.items = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    Current().options.DxfVersion = 'B';
    Current().options.OutputDimensions = 2;
  }
  static EntityRecord Arc(double start, double end, double radius = 1.0, int view = 1) {
    EntityRecord rec;
    tvrl_to_dxf::InitEntityRecord(rec);
    rec.Command = 4;
    rec.Layer = "L1";
    rec.LineTypeName = "CONTINUOUS";
    rec.Colour = 11;
    rec.View = view;
    rec.X[2] = radius;
    rec.Y[2] = start;
    rec.Z[2] = end;
    return rec;
  }
  static EntityRecord Circle(double radius = 1.0, int view = 1) {
    EntityRecord rec = Arc(0, 0, radius, view);
    rec.Command = 3;
    return rec;
  }
  // The points that the second pass writes: each LINE's start and the last end, or each
  // VERTEX, as (x, y) text pairs.
  static std::vector<std::string> Points(const GroupCollector& sink) {
    std::vector<std::string> points;
    std::string x;
    for (std::size_t i = 0; i + 1 < sink.lines.size(); i += 2) {
      const std::string& code = sink.lines[i];
      const std::string& value = sink.lines[i + 1];
      if (code == " 10" || code == " 11") x = value;
      if ((code == " 20" || code == " 21") && (code == " 20" || i + 2 >= sink.lines.size())) {
        points.push_back(x + " " + value);
      }
    }
    return points;
  }
  static std::vector<std::string> Kinds(const GroupCollector& sink) {
    std::vector<std::string> kinds;
    for (std::size_t i = 0; i + 1 < sink.lines.size(); i += 2) {
      if (sink.lines[i] == "  0") kinds.push_back(sink.lines[i + 1]);
    }
    return kinds;
  }
};

TEST_F(ArcSegmentsTest, SpansAndSegmentCounts) {
  struct Case {
    double start, end;
    double span_start, span_end;
    int segments;
  };
  const Case cases[] = {
      {350, 10, 350, 370, 3},   // end below start goes round once: 20 degrees
      {0, 90, 0, 90, 10},
      {0, 95, 0, 95, 11},
      {-90, 0, -90, 0, 10},
      {10, 370, 10, 370, 40},   // a whole turn
      {0, 0.5, 0, 0.5, 1},
      // End equal to start: no extent, nothing to draw (as DXF readers show such an ARC).
      {10, 10, 10, 10, 0},
      // More than a turn apart: the directions the angles point in, counter-clockwise
      // from start to end, as DXF readers read an ARC entity.
      {800, 10, 80, 370, 33},   // 290 degrees; the literal count would be negative
      {0, 720, 0, 360, 40},     // the same direction: a whole turn
      {10, 1000, 10, 280, 30},
      {-1e12, 5, 80, 365, 32},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
    const tvrl_to_dxf::ArcSpan span = tvrl_to_dxf::ComputeArcSpan(Arc(c.start, c.end));
    EXPECT_EQ(span.segments, c.segments);
    if (c.segments == 0) continue;
    EXPECT_DOUBLE_EQ(span.start, c.span_start);
    EXPECT_DOUBLE_EQ(span.end, c.span_end);
  }
  const tvrl_to_dxf::ArcSpan circle = tvrl_to_dxf::ComputeArcSpan(Circle());
  EXPECT_EQ(circle.segments, 40);
  EXPECT_DOUBLE_EQ(circle.end - circle.start, 360.0);
}

TEST_F(ArcSegmentsTest, SegmentsAsLines) {
  Current().options.ArcsToSegments = 'Y';
  GroupCollector sink;
  tvrl_to_dxf::ConvertCircleOrArc(sink, Arc(350, 10, 2.0), 2);
  EXPECT_EQ(Kinds(sink), (std::vector<std::string>{"LINE", "LINE", "LINE"}));
  // From 350 to 10 degrees in steps of 20/3, each line from the earlier point.
  EXPECT_EQ(Points(sink), (std::vector<std::string>{"1.969616 -0.347296", "1.996616 -0.116290",
                                                    "1.996616 0.116290", "1.969616 0.347296"}));

  // The same arc in version A: 3DLINE segments.
  Current().options.DxfVersion = 'A';
  GroupCollector a;
  tvrl_to_dxf::ConvertCircleOrArc(a, Arc(350, 10, 2.0), 2);
  EXPECT_EQ(Kinds(a), (std::vector<std::string>{"3DLINE", "3DLINE", "3DLINE"}));
}

TEST_F(ArcSegmentsTest, CircleAsAPolyline) {
  Current().options.ArcsToSegments = 'Y';
  Current().options.UsePolylines = true;
  GroupCollector sink;
  tvrl_to_dxf::ConvertCircleOrArc(sink, Circle(), 2);
  std::vector<std::string> kinds{"POLYLINE"};
  kinds.insert(kinds.end(), 41, "VERTEX");
  kinds.push_back("SEQEND");
  EXPECT_EQ(Kinds(sink), kinds);
  const std::vector<std::string> points = Points(sink);
  ASSERT_EQ(points.size(), 41U);
  EXPECT_EQ(points.front(), "1.000000 0.000000");
  // The last vertex closes the circle. The rounded degree constant leaves sin(360) and
  // cos(270) a few billionths below zero, and the sign stays.
  EXPECT_EQ(points.back(), "1.000000 -0.000000");
  EXPECT_EQ(points[30], "-0.000000 -1.000000");
}

TEST_F(ArcSegmentsTest, ArcsOfNoSpanAndOfSeveralTurns) {
  Current().options.ArcsToSegments = 'Y';
  Current().options.UsePolylines = true;
  // End equal to start: no polyline at all, not a lone vertex; no extent either.
  GroupCollector none;
  tvrl_to_dxf::ConvertCircleOrArc(none, Arc(10, 10), 2);
  EXPECT_TRUE(none.lines.empty());
  tvrl_to_dxf::ConvertCircleOrArc(none, Arc(10, 10), 1);
  EXPECT_GT(Current().tables.Extents[1].X, Current().tables.Extents[2].X);

  // Start 800, end 10: from 80 to 10 degrees counter-clockwise; every vertex on the arc.
  GroupCollector turns;
  tvrl_to_dxf::ConvertCircleOrArc(turns, Arc(800, 10), 2);
  const std::vector<std::string> points = Points(turns);
  ASSERT_EQ(points.size(), 34U);
  EXPECT_EQ(points.front(), "0.173648 0.984808");
  EXPECT_EQ(points.back(), "0.984808 0.173648");
  for (std::size_t i = 0; i + 1 < turns.lines.size(); i += 2) {
    if (turns.lines[i] != " 10") continue;
    const double x = std::stod(turns.lines[i + 1]);
    const double y = std::stod(turns.lines[i + 3]);
    EXPECT_NEAR(std::hypot(x, y), 1.0, 1e-5);
  }

  // In view 1 without segments the ARC goes out with its angles as given.
  Current().options.ArcsToSegments = 'N';
  GroupCollector arc;
  tvrl_to_dxf::ConvertCircleOrArc(arc, Arc(10, 10), 2);
  EXPECT_EQ(GroupLines(arc.lines),
            "0 ARC\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 1.000000\n50 10.000000\n51 10.000000\n");
}

TEST_F(ArcSegmentsTest, FirstPassTakesTheExtentsOfTheSegmentPoints) {
  GroupCollector sink;
  EntityRecord circle = Circle(2.0);
  circle.X[1] = 5.0;
  circle.Y[1] = 5.0;
  tvrl_to_dxf::ConvertCircleOrArc(sink, circle, 1);
  EXPECT_TRUE(sink.lines.empty());
  EXPECT_NEAR(Current().tables.Extents[1].X, 3.0, 1e-6);
  EXPECT_NEAR(Current().tables.Extents[1].Y, 3.0, 1e-6);
  EXPECT_NEAR(Current().tables.Extents[2].X, 7.0, 1e-6);
  EXPECT_NEAR(Current().tables.Extents[2].Y, 7.0, 1e-6);
}

TEST_F(ArcSegmentsTest, ViewsOtherThanOne) {
  // View 2 turns by 90 degrees; a circle there is always cut, whatever the answer.
  Current().tables.ViewCount = 2;
  Current().tables.ViewTable[2].Number = 2;
  Current().tables.ViewTable[2].Matrix.items = {0, -1, 0, 1, 0, 0, 0, 0, 1};
  Current().options.ArcsToSegments = 'N';
  GroupCollector sink;
  tvrl_to_dxf::ConvertCircleOrArc(sink, Arc(0, 90, 1.0, 2), 2);
  const std::vector<std::string> points = Points(sink);
  ASSERT_EQ(points.size(), 11U);
  EXPECT_EQ(points.front(), "0.000000 1.000000");
  EXPECT_EQ(points.back(), "-1.000000 0.000000");

  // An undefined view: error 10 for the first point, which stays as it is; the others go
  // through the current view.
  Current().tables.ViewTable[2].Number = 3;
  Current().settings.CurrentView = 3;
  GroupCollector undefined;
  tvrl_to_dxf::ConvertCircleOrArc(undefined, Arc(0, 90, 1.0, 2), 2);
  EXPECT_EQ(reported_, Errors({{10, "2", " "}}));
  const std::vector<std::string> mapped = Points(undefined);
  ASSERT_EQ(mapped.size(), 11U);
  EXPECT_EQ(mapped.front(), "1.000000 0.000000");
  EXPECT_EQ(mapped.back(), "-1.000000 0.000000");

  // With the current view undefined as well, every point is reported and stays as it is.
  reported_.clear();
  Current().settings.CurrentView = 5;
  GroupCollector unmapped;
  tvrl_to_dxf::ConvertCircleOrArc(unmapped, Arc(0, 90, 1.0, 2), 2);
  std::vector<tvrl_to_dxf::ReportedError> expected = Errors({{10, "2", " "}});
  for (int i = 0; i < 10; ++i) expected.push_back(Errors({{10, "5", " "}}).front());
  EXPECT_EQ(reported_, expected);
  EXPECT_EQ(Points(unmapped).back(), "0.000000 1.000000");
}

// The first pass leaves out the points of a circle that lies inside the extents; that may
// only happen when every one of its points does. Circles near the edges of boxes (inside,
// touching, across), in a turned and scaled view, with the points' own extents as the
// judge: computed from an empty box, they must lie strictly inside the box that let
// them be left out.
TEST_F(ArcSegmentsTest, PointsAreLeftOutOnlyWhenAllLieInsideTheExtents) {
  Current().tables.ViewCount = 2;
  Current().tables.ViewTable[2].Number = 2;
  Current().tables.ViewTable[2].Matrix.items = {0.6, -0.8, 0.25, 0.8, 0.6, -0.5, 0, 0, 1};
  std::uint32_t seed = 5;
  const auto next = [&seed] { return static_cast<double>((seed = seed * 1103515245u + 12345u) >> 8) / 16777216.0; };
  int left_out = 0;
  int drawn = 0;
  for (int i = 0; i < 4000; ++i) {
    EntityRecord rec = i % 2 == 0 ? Circle(next() * 50, 1 + i % 4 / 2) : Arc(next() * 720 - 360, next() * 360, next() * 50, 1 + i % 4 / 2);
    rec.X[1] = next() * 200 - 100;
    rec.Y[1] = next() * 200 - 100;
    rec.Z[1] = next() * 40 - 20;
    // The points' own extents, from an empty box; then a box around them, a little larger
    // or smaller on each side.
    tvrl_to_dxf::ExtentCorner& low = Current().tables.Extents[1];
    tvrl_to_dxf::ExtentCorner& high = Current().tables.Extents[2];
    low = {"$EXTMIN", 1.0, 1.0};
    high = {"$EXTMAX", 0.0, 0.0};
    tvrl_to_dxf::DiscardingSink nothing;
    tvrl_to_dxf::ConvertCircleOrArc(nothing, rec, 1);
    const double x0 = low.X;
    const double y0 = low.Y;
    const double x1 = high.X;
    const double y1 = high.Y;
    const double slack = (next() - 0.5) * 1e-6 * (i % 3 == 0 ? 1 : 1e6);
    low = {"$EXTMIN", x0 - slack * next() - 1e-12, y0 - slack * next()};
    high = {"$EXTMAX", x1 + slack * next(), y1 + slack * next() + 1e-12};
    if (tvrl_to_dxf::ArcWithinExtents(rec)) {
      ++left_out;
      ASSERT_LT(low.X, x0) << i;
      ASSERT_LT(low.Y, y0) << i;
      ASSERT_GT(high.X, x1) << i;
      ASSERT_GT(high.Y, y1) << i;
    } else {
      ++drawn;
    }
  }
  EXPECT_GT(left_out, 300);
  EXPECT_GT(drawn, 500);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
