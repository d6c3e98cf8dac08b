// Entities of later releases that the classification by letters takes for older kinds:
// a light polyline is drawn as the POLYLINE it stands for, a leader as the lines through
// its vertices, and a viewport (taken for a VERTEX) outside a polyline not at all; in the
// ENTITIES section and in blocks alike.
#include "block_drawing.h"

namespace dxf_test {
namespace {

struct Vertex {
  double x;
  double y;
  double bulge = 0;
};

// Layer 0 is level 1 (colour 7, TVRL 15), WALLS level 2 (colour 1, TVRL 12, DASHED 2).
Dxf Layers() { return Dxf().LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 1, "DASHED"}}); }

// A light polyline as later releases write it: count, flags, elevation, then for each
// vertex its point, the widths and identifier that are not drawn, and a bulge when it has
// one.
Dxf& LightPolyline(Dxf& d, int flags, const std::vector<Vertex>& vertices, double elevation = 0,
                   std::string_view layer = "WALLS") {
  d.G(0, "LWPOLYLINE").G(5, "2A").G(100, "AcDbEntity").G(8, layer).G(62, 3).G(100, "AcDbPolyline");
  d.G(90, static_cast<int>(vertices.size())).G(70, flags).G(43, 0.0);
  if (elevation != 0) d.G(38, elevation);
  for (const Vertex& v : vertices) {
    d.G(10, v.x).G(20, v.y).G(40, 0.5).G(41, 0.5).G(91, 7);
    if (v.bulge != 0) d.G(42, v.bulge);
  }
  return d.G(210, 0.0).G(220, 0.0).G(230, 1.0);
}

// The same drawing as a POLYLINE with VERTEXes and SEQEND, in the older form.
Dxf& OldPolyline(Dxf& d, int flags, const std::vector<Vertex>& vertices, double elevation = 0,
                 std::string_view layer = "WALLS") {
  d.G(0, "POLYLINE").G(8, layer).G(62, 3).G(66, 1).G(70, flags);
  if (elevation != 0) d.G(38, elevation);
  for (const Vertex& v : vertices) {
    d.G(0, "VERTEX").G(8, layer).G(10, v.x).G(20, v.y);
    if (v.bulge != 0) d.G(42, v.bulge);
  }
  return d.G(0, "SEQEND").G(8, layer);
}

Dxf& Viewport(Dxf& d, double x, double y) {
  return d.G(0, "VIEWPORT").G(8, "0").G(10, x).G(20, y).G(30, 0.0).G(40, 50.0).G(41, 30.0).G(69, 1);
}

Dxf& Line3d(Dxf& d, double x1, double y1, double z1, double x2, double y2, double z2) {
  return d.G(0, "LINE").G(8, "WALLS").G(62, 3).G(10, x1).G(20, y1).G(30, z1).G(11, x2).G(21, y2).G(31, z2);
}

// A leader through (1, 1, 0), (3, 3, 1) and (4, 3, 1), with the groups it has besides.
Dxf& Leader(Dxf& d) {
  d.G(0, "LEADER").G(8, "WALLS").G(62, 3).G(100, "AcDbLeader").G(3, "STANDARD").G(71, 1).G(72, 0);
  d.G(76, 3).G(10, 1.0).G(20, 1.0).G(30, 0.0).G(10, 3.0).G(20, 3.0).G(30, 1.0).G(10, 4.0).G(20, 3.0).G(30, 1.0);
  return d.G(211, 1.0).G(221, 0.0).G(231, 0.0).G(213, 0.0).G(223, 0.0).G(233, 0.0);
}

// The two lines of that leader, as LINE entities.
Dxf& LeaderLines(Dxf& d) { return Line3d(Line3d(d, 1, 1, 0, 3, 3, 1), 3, 3, 1, 4, 3, 1); }

class LaterEntitiesTest : public DxfTest {
 protected:
  std::vector<std::string> Entities(const Dxf& entities, std::string_view keys = "AY1") {
    return Body(Translate(DxfFile(entities, Layers()), keys));
  }
};

// The tester's drawing: a LINE, two VIEWPORTs, a closed square as a light polyline and a
// leader. The viewports drew a line between their centres, the square one line from its
// last vertex to the origin and the leader another.
TEST_F(LaterEntitiesTest, TheTestersDrawingHasItsSquareAndLeaderAndNoPhantomLines) {
  Dxf d;
  d.G(0, "LINE").G(8, "0").G(10, 5.0).G(20, 5.0).G(11, 6.0).G(21, 6.0);
  Viewport(d, 100, 100);
  Viewport(d, 200, 100);
  d.G(0, "LWPOLYLINE").G(8, "0").G(90, 4).G(70, 1);
  d.G(10, 10.0).G(20, 10.0).G(10, 20.0).G(20, 10.0).G(10, 20.0).G(20, 20.0).G(10, 10.0).G(20, 20.0);
  d.G(0, "LEADER").G(8, "0").G(10, 1.0).G(20, 1.0).G(10, 3.0).G(20, 3.0).G(10, 4.0).G(20, 3.0);
  const std::vector<std::string> expected = {
      "LINE    5.000000, 5.000000, 0.000000, 6.000000, 6.000000, 0.000000, 15, 0, 1, 0, 0",
      "REM    Begin Polyline definition",
      "LINE    20.000000, 10.000000, 0.000000, 10.000000, 10.000000, 0.000000, 15, 0, 1, 0, 0",
      "LINE    20.000000, 20.000000, 0.000000, 20.000000, 10.000000, 0.000000, 15, 0, 1, 0, 0",
      "LINE    10.000000, 20.000000, 0.000000, 20.000000, 20.000000, 0.000000, 15, 0, 1, 0, 0",
      "LINE    10.000000, 10.000000, 0.000000, 10.000000, 20.000000, 0.000000, 15, 0, 1, 0, 0",
      "REM    End   Polyline definition",
      "LINE    1.000000, 1.000000, 0.000000, 3.000000, 3.000000, 0.000000, 15, 0, 1, 0, 0",
      "LINE    3.000000, 3.000000, 0.000000, 4.000000, 3.000000, 0.000000, 15, 0, 1, 0, 0",
  };
  EXPECT_EQ(Body(Translate(DxfFile(d), "AN")), expected);
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(result_.EntityCount, 5);
}

// Statement for statement what the same POLYLINE with VERTEXes gives: the segments and bulge
// arcs (the closing one too), the elevation, the group of each polyline and its remarks.
TEST_F(LaterEntitiesTest, ALightPolylineIsDrawnAsThePolylineItStandsFor) {
  const std::vector<Vertex> bulged = {{0, 0, 1}, {2, 0}, {2, 2, -0.5}, {0, 2, 0.25}};
  struct Case {
    std::string name;
    int light_flags;
    int old_flags;
    std::vector<Vertex> vertices;
    double elevation;
  };
  const Case cases[] = {
      {"closed, bulged and raised", 1, 1, bulged, 2.5},
      // 128 (the line-type pattern along the whole polyline) is set by most later writers.
      {"closed with the pattern flag", 129, 129, bulged, 0},
      {"open", 0, 0, bulged, 0},
      {"one vertex", 1, 1, {{3, 4, 1}}, 0},
      {"no vertex", 1, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf light;
    Dxf old;
    Line3d(light, 0, 0, 0, 9, 9, 0);
    Line3d(old, 0, 0, 0, 9, 9, 0);
    LightPolyline(light, c.light_flags, c.vertices, c.elevation);
    OldPolyline(old, c.old_flags, c.vertices, c.elevation);
    // A second one, so that each is seen to open its own group, and an entity after it.
    LightPolyline(light, 0, {{5, 5}, {6, 5, -1}, {7, 5}}, 0, "0");
    OldPolyline(old, 0, {{5, 5}, {6, 5, -1}, {7, 5}}, 0, "0");
    Line3d(light, 1, 2, 3, 4, 5, 6);
    Line3d(old, 1, 2, 3, 4, 5, 6);
    const std::vector<std::string> expected = Entities(old);
    EXPECT_EQ(Entities(light), expected);
    EXPECT_EQ(ErrorCount(), 0);
  }
  // The bulges were drawn as arcs, the closing segment's too, and the elevation applied.
  Dxf light;
  LightPolyline(light, 1, bulged, 2.5);
  const std::vector<std::string> program = Entities(light);
  EXPECT_EQ(Statements(program, "ARC").size(), 3u);
  EXPECT_EQ(Statements(program, "LINE").size(), 1u);
  EXPECT_NE(Statements(program, "LINE")[0].find(", 2.500000, "), std::string::npos);
}

TEST_F(LaterEntitiesTest, ALeaderIsTheLinesThroughItsVertices) {
  Dxf leader;
  Leader(leader);
  Dxf lines;
  LeaderLines(lines);
  const std::vector<std::string> expected = Entities(lines);
  ASSERT_EQ(expected.size(), 2u);
  EXPECT_EQ(Entities(leader), expected);
  // With one vertex there is no line to draw.
  Dxf single;
  single.G(0, "LEADER").G(8, "WALLS").G(10, 1.0).G(20, 1.0).G(30, 0.0);
  Line3d(single, 1, 2, 3, 4, 5, 6);
  EXPECT_EQ(Entities(single).size(), 1u);
}

TEST_F(LaterEntitiesTest, AViewportOutsideAPolylineDrawsNothing) {
  Dxf with;
  Dxf without;
  Viewport(with, 100, 100);
  Line3d(with, 0, 0, 0, 1, 1, 0);
  Line3d(without, 0, 0, 0, 1, 1, 0);
  Viewport(with, 200, 100);
  OldPolyline(with, 1, {{0, 0}, {1, 0}, {1, 1}});
  OldPolyline(without, 1, {{0, 0}, {1, 0}, {1, 1}});
  Viewport(with, 300, 100);
  Viewport(with, 400, 100);
  const std::vector<std::string> expected = Entities(without);
  EXPECT_EQ(Entities(with), expected);
  EXPECT_EQ(ErrorCount(), 0);
}

// In a block the same entities make the same records as their older forms, so that every
// insert draws them alike.
TEST_F(LaterEntitiesTest, InBlocksTheyAreRecordedAsTheirOlderForms) {
  const std::vector<Vertex> bulged = {{0, 0, 1}, {2, 0}, {2, 2, -0.5}, {0, 2, 0.25}};
  Dxf later;
  Viewport(later, 100, 100);
  LightPolyline(later, 129, bulged, 1.5);
  Leader(later);
  Viewport(later, 200, 100);
  Dxf older;
  OldPolyline(older, 1, bulged, 1.5);
  LeaderLines(older);
  Dxf entities;
  Insert(entities, "SHAPES", 10, 20);
  Insert(entities, "SHAPES", -5, 0, 2, 2, 90);
  const std::vector<std::string> expected =
      Translate(DrawingWithBlocks({{"SHAPES", older, 0, 0, 0.5}}, entities, Layers()));
  EXPECT_EQ(Statements(expected, "ARC").size(), 6u);
  EXPECT_EQ(Statements(expected, "LINE").size(), 6u);
  EXPECT_EQ(Translate(DrawingWithBlocks({{"SHAPES", later, 0, 0, 0.5}}, entities, Layers())), expected);
  EXPECT_EQ(ErrorCount(), 0);
}

}  // namespace
}  // namespace dxf_test
