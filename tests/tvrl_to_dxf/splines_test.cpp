// Splines as straight pieces: node lists and cubic spans with 1 to 5 segments, as lines
// and as polylines, 2D splines at their depth through their view, and short or missing
// arrays.
#include "tvrl_to_dxf/splines.h"

#include <sstream>

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/dxf_tables.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::Current;

// Three nodes of a right angle: (0,0) to (2,0) to (2,2), at height 5.
const std::string kNodes = ArrayText("S", {0, 0, 5, 2, 0, 5, 2, 2, 5}) + "SPLINE P3,S,3\r\n";
// Two cubic spans: x = t^3, y = t from (0,0) to (1,1); then x = 1 + t, y = 1 + t^2 to (2,2).
const std::string kCubics = ArrayText("S", {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 5, /**/ 0, 0, 1, 1, 0, 1, 0, 1, 0, 0, 0, 5}) +
                            "SPLINE C3,S,2\r\n";

struct Piece {
  double x1, y1, x2, y2;
};

class SplinesTest : public TranslatorTest {
 protected:
  SplinesTest() {
    Current().options.DxfVersion = 'B';
    Current().tables.ViewCount = 2;
    Current().tables.ViewTable[1] = {1, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    Current().tables.ViewTable[2] = {2, {{1, 0, 0, 0, 0, 1, 0, 1, 0}}};  // front view: y is z
  }
  std::string Run(std::string_view text, int segments, bool polylines) {
    Current().options.SplineSegments = segments;
    Current().options.UsePolylines = polylines;
    tvrl_to_dxf::GroupCollector out;
    tvrl_to_dxf::RunPass2(Source(text), out, 1);
    reader_.Close();
    return PlainGroups(out.lines);
  }
  static int Count(const std::string& groups, std::string_view line) {
    int n = 0;
    for (std::size_t at = groups.find(line); at != std::string::npos; at = groups.find(line, at + 1)) ++n;
    return n;
  }
  // The pieces that LINE entities draw (x and y of both ends).
  static std::vector<Piece> Pieces(const std::string& groups) {
    std::vector<Piece> pieces;
    std::istringstream in(groups);
    std::string line;
    while (std::getline(in, line)) {
      if (line == "0 LINE" || line == "0 3DLINE") pieces.push_back({});
      if (pieces.empty()) continue;
      const auto value = [&line] { return std::stod(line.substr(3)); };
      if (line.rfind("10 ", 0) == 0) pieces.back().x1 = value();
      if (line.rfind("20 ", 0) == 0) pieces.back().y1 = value();
      if (line.rfind("11 ", 0) == 0) pieces.back().x2 = value();
      if (line.rfind("21 ", 0) == 0) pieces.back().y2 = value();
    }
    return pieces;
  }
  // The vertices of a polyline, in order.
  static std::vector<std::pair<double, double>> Vertices(const std::string& groups) {
    std::vector<std::pair<double, double>> vertices;
    std::istringstream in(groups);
    std::string line;
    bool in_vertex = false;
    while (std::getline(in, line)) {
      if (line.rfind("0 ", 0) == 0) in_vertex = line == "0 VERTEX";
      if (in_vertex && line.rfind("10 ", 0) == 0) vertices.push_back({std::stod(line.substr(3)), 0});
      if (in_vertex && line.rfind("20 ", 0) == 0) vertices.back().second = std::stod(line.substr(3));
    }
    return vertices;
  }
  static void ExpectPieces(const std::vector<Piece>& got, const std::vector<Piece>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(got[i].x1, want[i].x1, 1e-6);
      EXPECT_NEAR(got[i].y1, want[i].y1, 1e-6);
      EXPECT_NEAR(got[i].x2, want[i].x2, 1e-6);
      EXPECT_NEAR(got[i].y2, want[i].y2, 1e-6);
    }
  }
};

// Every span is cut into SplineSegments equal pieces (node lists) or equal steps of t
// (cubic spans), written from the earlier to the later point; as a polyline one vertex
// per piece and the last point.
TEST_F(SplinesTest, PiecesForOneToFiveSegments) {
  for (int n = 1; n <= 5; ++n) {
    SCOPED_TRACE(n);
    std::vector<Piece> nodes;
    std::vector<Piece> cubics;
    for (int k = 0; k < n; ++k) {
      const double a = static_cast<double>(k) / n;
      const double b = static_cast<double>(k + 1) / n;
      nodes.push_back({2 * a, 0, 2 * b, 0});
    }
    for (int k = 0; k < n; ++k) {
      const double a = static_cast<double>(k) / n;
      const double b = static_cast<double>(k + 1) / n;
      nodes.push_back({2, 2 * a, 2, 2 * b});
      cubics.push_back({a * a * a, a, b * b * b, b});
    }
    for (int k = 0; k < n; ++k) {
      const double a = static_cast<double>(k) / n;
      const double b = static_cast<double>(k + 1) / n;
      cubics.push_back({1 + a, 1 + a * a, 1 + b, 1 + b * b});
    }
    ExpectPieces(Pieces(Run(kNodes, n, false)), nodes);
    ExpectPieces(Pieces(Run(kCubics, n, false)), cubics);

    const std::string node_polyline = Run(kNodes, n, true);
    EXPECT_EQ(Count(node_polyline, "0 POLYLINE\n"), 1);
    EXPECT_EQ(Count(node_polyline, "0 VERTEX\n"), 2 * n + 1);
    EXPECT_EQ(Count(node_polyline, "0 SEQEND\n"), 1);
    const auto nv = Vertices(node_polyline);
    EXPECT_EQ(nv.front(), std::make_pair(0.0, 0.0));
    EXPECT_EQ(nv.back(), std::make_pair(2.0, 2.0));

    const std::string cubic_polyline = Run(kCubics, n, true);
    EXPECT_EQ(Count(cubic_polyline, "0 VERTEX\n"), 2 * n + 1);
    const auto cv = Vertices(cubic_polyline);
    EXPECT_EQ(cv.front(), std::make_pair(0.0, 0.0));  // the first span's (ax0, ay0)
    EXPECT_EQ(cv.back(), std::make_pair(2.0, 2.0));
  }
  EXPECT_TRUE(reported_.empty());
  EXPECT_FALSE(fs::exists(scratch_ / "S.ARR"));
}

// A node list's POLYLINE head comes from the record's point 1, which the nodes never
// fill: no elevation, though every node is at height 5. A cubic's head is its first
// point, elevation included.
TEST_F(SplinesTest, PolylineHeads) {
  const std::string nodes = "0 POLYLINE\n8 L1\n6 CONTINUOUS\n62 11\n66 1\n0 VERTEX\n";
  EXPECT_EQ(Run(kNodes, 1, true).substr(0, nodes.size()), nodes);
  const std::string cubics = "0 POLYLINE\n8 L1\n6 CONTINUOUS\n38 5.000000\n62 11\n66 1\n0 VERTEX\n";
  EXPECT_EQ(Run(kCubics, 1, true).substr(0, cubics.size()), cubics);
}

// Each span starts from its own first point: spans that do not join show as a jump.
TEST_F(SplinesTest, SpansThatDoNotJoin) {
  const std::string apart = ArrayText("S", {0, 0, 1, 0, 0, 0, 0, 0, /**/ 0, 0, 1, 5, 0, 0, 0, 0}) + "SPLINE C2,S,2,0,1\r\n";
  EXPECT_EQ(Vertices(Run(apart, 2, true)),
            (std::vector<std::pair<double, double>>{{0, 0}, {0.5, 0}, {5, 0}, {5.5, 0}, {6, 0}}));
  ExpectPieces(Pieces(Run(apart, 1, false)), {{0, 0, 1, 0}, {5, 0, 6, 0}});
}

// 2D spline data lie in a view at the spline's depth.
TEST_F(SplinesTest, TwoDimensionalSplinesAtTheirDepth) {
  Current().options.DxfVersion = 'A';
  Current().options.OutputDimensions = 3;
  const std::string flat = Run(ArrayText("S", {0, 0, 2, 0}) + "SPLINE P2,S,2,4,1\r\n", 2, false);
  EXPECT_EQ(flat,
            "0 3DLINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n30 4.000000\n11 1.000000\n21 0.000000\n31 4.000000\n"
            "0 3DLINE\n8 L1\n6 CONTINUOUS\n62 11\n10 1.000000\n20 0.000000\n30 4.000000\n11 2.000000\n21 0.000000\n31 4.000000\n");
  // In the front view the depth is the world's y, and the view's y its z.
  const std::string front = Run(ArrayText("S", {0, 0, 1, 0, 0, 0, 1, 0}) + "SPLINE C2,S,1,3,2\r\n", 1, false);
  EXPECT_EQ(front, "0 3DLINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 3.000000\n11 1.000000\n21 3.000000\n31 1.000000\n");
  EXPECT_TRUE(reported_.empty());
}

TEST_F(SplinesTest, ShortAndMissingArrays) {
  // Fewer nodes than the count: the pieces stop at the end of the array.
  ExpectPieces(Pieces(Run(ArrayText("S", {0, 0, 0, 1, 0, 0}) + "SPLINE P3,S,9\r\n", 1, false)), {{0, 0, 1, 0}});
  // A single node as a polyline ends on that node; no node at all draws nothing.
  EXPECT_EQ(Vertices(Run(ArrayText("S", {3, 4, 0}) + "SPLINE P3,S,1\r\n", 2, true)),
            (std::vector<std::pair<double, double>>{{3, 4}}));
  // An empty array: no POLYLINE head, and so no lone vertex and SEQEND either.
  EXPECT_EQ(Run("ARRAY S[-1]={}\r\nSPLINE P3,S,3\r\nARRAY S[-1]={}\r\nSPLINE C3,S,3\r\nSPLINE C3,S,3\r\n", 2, true), "");
  EXPECT_EQ(reported_, Errors({{1, "S", " "}, {1, "S", " "}, {2, "S", "spline"}}));
  reported_.clear();
  EXPECT_EQ(Run("SPLINE C3,NONE,3\r\n", 2, true), "");
  EXPECT_EQ(reported_, Errors({{2, "NONE", "spline"}}));
}

TEST_F(SplinesTest, FirstPassWidensTheExtentsByEveryPoint) {
  Current().options.SplineSegments = 2;
  tvrl_to_dxf::RunPass1(Source(kCubics));
  reader_.Close();
  EXPECT_EQ(Current().tables.Extents[1].X, 0.0);
  EXPECT_EQ(Current().tables.Extents[1].Y, 0.0);
  EXPECT_EQ(Current().tables.Extents[2].X, 2.0);
  EXPECT_EQ(Current().tables.Extents[2].Y, 2.0);
  EXPECT_FALSE(fs::exists(scratch_ / "S.ARR"));
}

}  // namespace
}  // namespace tvrl_to_dxf_test
