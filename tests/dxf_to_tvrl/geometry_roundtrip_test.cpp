// The shape of a drawing survives: realistic DXF drawings with nested, rotated, scaled and
// mirrored inserts, bulged and closed polylines and faces are translated to TVRL and the
// program back to DXF by our own translators, and an independent reader (ezdxf, which
// explodes the inserts itself) must find the same segments, arcs, circles and texts in
// both drawings.
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "block_drawing.h"
#include "dxf_fixture.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace dxf_test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";

Dxf& Arc(Dxf& d, std::string_view layer, double x, double y, double r, double a1, double a2) {
  return d.G(0, "ARC").G(8, layer).G(10, x).G(20, y).G(30, 0.0).G(40, r).G(50, a1).G(51, a2);
}
Dxf& Circle(Dxf& d, std::string_view layer, double x, double y, double r) {
  return d.G(0, "CIRCLE").G(8, layer).G(10, x).G(20, y).G(30, 0.0).G(40, r);
}
Dxf& Text(Dxf& d, std::string_view layer, double x, double y, double height, double rotation, std::string_view text,
          double width = 1) {
  d.G(0, "TEXT").G(8, layer).G(10, x).G(20, y).G(30, 0.0).G(40, height).G(1, text);
  if (rotation != 0) d.G(50, rotation);
  if (width != 1) d.G(41, width);
  return d;
}
struct Vertex {
  double x, y, bulge;
};
Dxf& Polyline(Dxf& d, std::string_view layer, int flags, const std::vector<Vertex>& vertices) {
  d.G(0, "POLYLINE").G(8, layer).G(66, 1).G(10, 0.0).G(20, 0.0).G(30, 0.0).G(70, flags);
  for (const Vertex& v : vertices) {
    d.G(0, "VERTEX").G(8, layer).G(10, v.x).G(20, v.y).G(30, 0.0);
    if (v.bulge != 0) d.G(42, v.bulge);
  }
  return d.G(0, "SEQEND").G(8, layer);
}
Dxf& Face(Dxf& d, std::string_view kind, std::string_view layer, const std::vector<std::array<double, 2>>& corners) {
  d.G(0, kind).G(8, layer);
  for (int k = 0; k < 4; ++k) {
    const auto& c = corners[static_cast<std::size_t>(k)];
    d.G(10 + k, c[0]).G(20 + k, c[1]).G(30 + k, 0.0);
  }
  return d;
}

const Dxf kLayers = Dxf{}.LayerTable({{"0", 7, "CONTINUOUS"},
                                      {"WALLS", 7, "CONTINUOUS"},
                                      {"DOORS", 1, "DASHED"},
                                      {"WINDOWS", 5, "CONTINUOUS"},
                                      {"NOTES", 3, "CONTINUOUS"}});

// A floor plan: rooms of walls with doors (a leaf and its swing) and windows (a closed
// polyline), placed turned, enlarged and mirrored, inside rooms placed in their turn.
std::string FloorPlan() {
  Dxf door;
  Line(door, 0, 0, 0, 0.9, "DOORS");
  Arc(door, "DOORS", 0, 0, 0.9, 0, 90);
  Dxf window;
  Polyline(window, "WINDOWS", 1, {{0, -0.1, 0}, {1.2, -0.1, 0}, {1.2, 0.1, 0}, {0, 0.1, 0}});
  Line(window, 0, 0, 1.2, 0, "WINDOWS");
  Dxf room;
  Line(room, 0, 0, 5, 0, "WALLS");
  Line(room, 5, 0, 5, 4, "WALLS");
  Line(room, 5, 4, 0, 4, "WALLS");
  Line(room, 0, 4, 0, 0, "WALLS");
  Insert(room, "DOOR", 1, 0);
  Insert(room, "DOOR", 5, 2, 1, -1, 90);
  Insert(room, "WINDOW", 2.5, 4, 1, 1, 180);
  Insert(room, "WINDOW", 0, 2, 1.5, 1.5, 270);
  Text(room, "NOTES", 2, 2, 0.3, 0, "Room");
  Dxf entities;
  Insert(entities, "ROOM", 0, 0);
  Insert(entities, "ROOM", 10, 0, 1.5, 1.5, 30, "WALLS");
  Insert(entities, "ROOM", 30, 0, -1, 1);
  Text(entities, "NOTES", 0, -2, 0.5, 0, "Ground floor");
  return DrawingWithBlocks({{"DOOR", door}, {"WINDOW", window, 0.6, 0}, {"ROOM", room}}, entities, kLayers);
}

// A machined bracket: a slot with round ends, a fillet of a quarter circle, bolt holes
// placed by a block, an arrowhead, a trace and faces, some of them inside a turned and
// mirrored block.
std::string Bracket() {
  const double quarter = std::tan(std::atan(1.0) / 2);
  Dxf bolt;
  Circle(bolt, "0", 0, 0, 0.25);
  Line(bolt, -0.3, 0, 0.3, 0);
  Line(bolt, 0, -0.3, 0, 0.3);
  Arc(bolt, "0", 0, 0, 0.4, 30, 150);
  Dxf plate;
  Face(plate, "SOLID", "0", {{0, 0}, {1, 0}, {0, 0.5}, {1, 0.5}});
  Face(plate, "3DFACE", "0", {{0, 1}, {1, 1}, {0.5, 2}, {0.5, 2}});
  Polyline(plate, "0", 1, {{0, 3, -0.5}, {1, 3, 0}, {1, 4, 0}});
  Dxf entities;
  Polyline(entities, "0", 1, {{0, 0, 0}, {4, 0, 1}, {4, 1, 0}, {0, 1, 1}});
  Polyline(entities, "0", 0, {{0, 3, 0}, {3, 3, quarter}, {4, 4, 0}, {4, 6, 0}});
  Polyline(entities, "0", 0, {{6, 3, -quarter}, {7, 4, 2.5}, {8, 3, 0}});
  Insert(entities, "BOLT", 1, 0.5, 0.5, 0.5);
  Insert(entities, "BOLT", 3, 0.5, 0.5, 0.5, 45);
  Insert(entities, "BOLT", 2, 5, -1, -1);
  Insert(entities, "BOLT", 5, 5, 1, -1, 20);
  Face(entities, "SOLID", "0", {{6, 0}, {7, 0}, {6.5, 1}, {6.5, 1}});
  Face(entities, "TRACE", "0", {{0, -1}, {4, -1}, {0, -1.2}, {4, -1.2}});
  Face(entities, "3DFACE", "0", {{8, 0}, {9, 0}, {9, 1}, {8, 1}});
  Insert(entities, "PLATE", 10, 0, 1, 1, 45);
  Insert(entities, "PLATE", 14, 0, -2, 2, 10);
  Text(entities, "NOTES", 0, -3, 0.4, 15, "Bracket", 0.8);
  return DrawingWithBlocks({{"BOLT", bolt}, {"PLATE", plate, 0.5, 0.5}}, entities, kLayers);
}

// Three levels of blocks, each inserted turned, scaled or mirrored in the next.
std::string DeepNesting() {
  Dxf l1;
  Line(l1, 0, 0, 1, 0);
  Arc(l1, "0", 0.5, 0, 0.5, 0, 180);
  Polyline(l1, "0", 0, {{0, 0, 0.5}, {1, -1, 0}});
  Dxf l2;
  Insert(l2, "L1", 1, 1, 2, 2, 45);
  Insert(l2, "L1", 0, 0, 1, -1);
  Circle(l2, "0", 0.5, 0.5, 0.2);
  Text(l2, "NOTES", 0, 2, 0.2, 10, "Level 2");
  Dxf l3;
  Insert(l3, "L2", 0, 0, 0.5, 0.5, 120);
  Insert(l3, "L2", 5, 5, -1, 1);
  Dxf entities;
  Insert(entities, "L3", 100, 100, 3, 3, -30);
  Insert(entities, "L3", 0, 0, -2, -2);
  Text(entities, "NOTES", 0, -5, 1, 0, "Nested");
  return DrawingWithBlocks({{"L1", l1}, {"L2", l2, 0.5, 0.5}, {"L3", l3}}, entities, kLayers);
}

class GeometryRoundTripTest : public DxfTest {
 protected:
  // DXF to TVRL in the given version, then the program back to DXF; the drawings are
  // compared by the independent reader. Its report, and whether it found them the same.
  bool RoundTrip(const std::string& dxf, std::string_view tvrl_keys, std::string& report) {
    MakeFile("IN.DXF", dxf);
    keys_.Append(tvrl_keys);
    EXPECT_TRUE(dxf_to_tvrl::TranslateDxfFile("A:IN.DXF", "A:MID.TVR"));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    shell::ResetErrors();
    EXPECT_TRUE(shell::Run().SourceFile.Open("A:MID.TVR"));
    EXPECT_TRUE(shell::Run().TargetFile.Create("A:OUT.DXF"));
    // DXF version A, 3D, lines, arcs kept, the view-dependent entities, texts as written.
    keys_.Append("A3LNYYA");
    tvrl_to_dxf::TranslateTvrlToDxf();
    EXPECT_EQ(keys_.Remaining(), 0u);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    const std::string command = std::string(kPython) + " " + VORNIX_SOURCE_DIR "/tests/dxf_to_tvrl/geometry_compare.py " +
                                HostFile("IN.DXF").string() + " " + HostFile("OUT.DXF").string() + " > " +
                                HostFile("REPORT.TXT").string() + " 2>&1";
    const int status = std::system(command.c_str());
    report = ReadHostFile(HostFile("REPORT.TXT"));
    return status == 0;
  }
  static bool ReaderAvailable() {
    const std::string probe = std::string(kPython) + " -c 'import ezdxf' > /dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
  }
};

TEST_F(GeometryRoundTripTest, DrawingsKeepTheirShapeThroughTvrlAndBack) {
  if (!ReaderAvailable()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  struct Case {
    std::string_view name;
    std::string dxf;
  };
  const Case drawings[] = {{"floor plan", FloorPlan()}, {"bracket", Bracket()}, {"deep nesting", DeepNesting()}};
  // Version A writes faces as polygons, version C as their outlines.
  for (std::string_view keys : {"AY1"}) {
    for (const Case& c : drawings) {
      SCOPED_TRACE(std::string(c.name) + " with the keys " + std::string(keys));
      std::string report;
      EXPECT_TRUE(RoundTrip(c.dxf, keys, report)) << report;
    }
  }
}

}  // namespace
}  // namespace dxf_test
