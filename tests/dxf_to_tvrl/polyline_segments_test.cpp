// Polyline segments: bulges to arcs with their centre, radius and counter-clockwise span.
#include "dxf_to_tvrl/polyline_segments.h"

#include <cmath>

#include "dxf_fixture.h"
#include "dxf_to_tvrl/tvrl_output.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

std::string Six(double value) { return std::string(FormatCoordinate(value).View()); }

DxfEntity Segment(double sx, double sy, double px, double py, double bulge) {
  DxfEntity e;
  e.Kind = EntityKind::kVertex;
  e.X[2] = sx;
  e.Y[2] = sy;
  e.X[1] = px;
  e.Y[1] = py;
  e.Z[1] = 4;
  e.W[4] = bulge;
  return e;
}

// A quarter circle has the bulge tan(22.5 degrees).
const double kQuarter = std::atan(1.0) / 2;

TEST(MakeSegmentTest, BulgesBecomeCounterClockwiseArcs) {
  struct Case {
    std::string_view name;
    double bulge;
    double cx, cy, radius, start, end;
  };
  const Case cases[] = {
      // The rounded pi of the half-angle step leaves the centre a trace off the chord
      // (below the sixth decimal, but with its sign), and the end a trace past 360, which
      // is 0 once normalized.
      {"half circle to the left", 1, 1, 0, 1, 180, 0},
      {"half circle to the right", -1, 1, -0.0000000001, 1, 0, 180},
      {"quarter circle", std::tan(kQuarter), 1, 1, 1.414214, 225, 315},
      {"quarter circle clockwise", -std::tan(kQuarter), 1, -1, 1.414214, 45, 135},
      {"three quarters", std::tan(3 * kQuarter), 1, -1, 1.414214, 135, 45},
      // The bulge rounded to six decimals turns the angle by 0.00004 degrees.
      {"quarter circle of a rounded bulge", 0.414214, 1, 0.999999, 1.414213, 224.999957, 315.000043},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfEntity e = Segment(0, 0, 2, 0, c.bulge);
    MakeSegment(e);
    ASSERT_EQ(e.Kind, EntityKind::kArc);
    EXPECT_EQ(Six(e.X[1]), Six(c.cx));
    EXPECT_EQ(Six(e.Y[1]), Six(c.cy));
    EXPECT_EQ(e.W[1], e.X[1]);
    EXPECT_EQ(e.W[2], e.Y[1]);
    EXPECT_EQ(Six(e.Size), Six(c.radius));
    EXPECT_EQ(Six(e.Angle1), Six(c.start));
    EXPECT_EQ(Six(e.Angle2), Six(c.end));
    // The end vertex is kept for the next segment; Z is left alone.
    EXPECT_EQ(e.X[4], 2);
    EXPECT_EQ(e.Y[4], 0);
    EXPECT_EQ(e.Z[1], 4);
  }
}

TEST(MakeSegmentTest, StraightAndDegenerateSegmentsAreLines) {
  struct Case {
    std::string_view name;
    double px, py, bulge;
  };
  const Case cases[] = {
      {"no bulge", 2, 0, 0},
      // A bulge between equal vertices has no arc: a zero-length line, with no division.
      {"bulge between equal vertices", 0, 0, 1},
      {"vertical chord of equal points", 0, 0, -0.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DxfEntity e = Segment(0, 0, c.px, c.py, c.bulge);
    MakeSegment(e);
    EXPECT_EQ(e.Kind, EntityKind::kLine);
    EXPECT_EQ(e.X[1], c.px);
    EXPECT_EQ(e.Y[1], c.py);
    EXPECT_TRUE(std::isfinite(e.Size));
    EXPECT_TRUE(std::isfinite(e.Angle1) && std::isfinite(e.Angle2));
  }
}

TEST(MakeSegmentTest, VertexAngleIsMeasuredFromTheCentre) {
  DxfEntity e;
  e.W[1] = 1;
  e.W[2] = 1;
  e.Size = 1;
  const struct {
    double x, y, degrees;
  } cases[] = {{2, 1, 0}, {1, 2, 90}, {0, 1, 180}, {1, 0, 270}, {2, 0, 315}};
  for (const auto& c : cases) {
    e.X[1] = c.x;
    e.Y[1] = c.y;
    EXPECT_EQ(Six(VertexAngle(e, 1)), Six(c.degrees)) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace dxf_test
