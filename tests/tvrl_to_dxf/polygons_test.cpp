// Polygons from array files: which polygons become a 3DFACE or a SOLID and with which
// corners, closed and open polylines, chains of lines with their closing line, sequences
// that are always ended, VPOLYGON through its view, and missing arrays.
#include "tvrl_to_dxf/polygons.h"

#include <sstream>

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/drawing_statements.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::Current;

// Four corners of a 4 x 3 rectangle, counter-clockwise, with z = 0, 1, 2, 3.
const std::string kRectangle = ArrayText("Q", {0, 0, 0, 4, 0, 1, 4, 3, 2, 0, 3, 3});
const std::string kTriangle = ArrayText("Q", {0, 0, 0, 4, 0, 0, 4, 3, 2});

class PolygonsTest : public TranslatorTest {
 protected:
  PolygonsTest() {
    Current().tables.ViewCount = 2;
    Current().tables.ViewTable[1] = {1, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    // View 2 looks from the front: its y is the world's z.
    Current().tables.ViewTable[2] = {2, {{1, 0, 0, 0, 0, 1, 0, 1, 0}}};
  }
  void Options(char version, bool polylines, int dimensions = 4) {
    Current().options.DxfVersion = version;
    Current().options.UsePolylines = polylines;
    Current().options.OutputDimensions = dimensions;
  }
  // The groups that a run of the second pass writes for the statements.
  std::string Run(std::string_view text, int mode = 1) {
    tvrl_to_dxf::GroupCollector out;
    tvrl_to_dxf::RunPass2(Source(text), out, mode);
    reader_.Close();
    return PlainGroups(out.lines);
  }
  static std::vector<std::string> Kinds(const std::string& groups) {
    std::vector<std::string> kinds;
    std::istringstream in(groups);
    std::string line;
    while (std::getline(in, line)) {
      if (line.rfind("0 ", 0) == 0) kinds.push_back(line.substr(2));
    }
    return kinds;
  }
  // Q still held in memory or in its file.
  bool ArrayLeft() const { return tvrl_to_dxf::HeldArrayValues("Q") != nullptr || fs::exists(scratch_ / "Q.ARR"); }
};

constexpr const char* kFaceHead = "8 L1\n6 CONTINUOUS\n62 11\n";

TEST_F(PolygonsTest, FaceForms) {
  struct Case {
    const char* name;
    char version;
    int dimensions;
    std::string statements;
    std::string groups;
  };
  const Case cases[] = {
      {"3 points, version A: the fourth corner repeats the third", 'A', 4, kTriangle + "POLYGON 1,0,3,Q\r\n",
       std::string("0 3DFACE\n") + kFaceHead +
           "10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n12 4.000000\n22 3.000000\n32 2.000000\n"
           "13 4.000000\n23 3.000000\n33 2.000000\n"},
      {"4 points, version A: corners in order", 'A', 4, kRectangle + "POLYGON 1,0,4,Q\r\n",
       std::string("0 3DFACE\n") + kFaceHead +
           "10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n31 1.000000\n12 4.000000\n22 3.000000\n"
           "32 2.000000\n13 0.000000\n23 3.000000\n33 3.000000\n"},
      {"3 points, version B and Ints[2] 2: a SOLID", 'B', 4, kTriangle + "POLYGON 2,0,3,Q\r\n",
       std::string("0 SOLID\n") + kFaceHead +
           "10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n12 4.000000\n22 3.000000\n"
           "13 4.000000\n23 3.000000\n"},
      // The SOLID corner order 1, 2, 4, 3; corner 2's height as elevation.
      {"4 points, version B: corners 1, 2, 4, 3", 'B', 4, kRectangle + "POLYGON 2,0,4,Q\r\n",
       std::string("0 SOLID\n") + kFaceHead +
           "38 1.000000\n10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n12 0.000000\n22 3.000000\n"
           "13 4.000000\n23 3.000000\n"},
      {"4 points, version C in 3D", 'C', 3, kRectangle + "POLYGON 2,0,4,Q\r\n",
       std::string("0 SOLID\n") + kFaceHead +
           "10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n31 1.000000\n12 0.000000\n22 3.000000\n"
           "32 3.000000\n13 4.000000\n23 3.000000\n33 2.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Options(c.version, false, c.dimensions);
    EXPECT_EQ(Run(c.statements), c.groups);
    EXPECT_FALSE(ArrayLeft());
  }
  EXPECT_TRUE(reported_.empty());
}

TEST_F(PolygonsTest, WhichPolygonsAreFaces) {
  struct Case {
    char version;
    std::string statement;
    bool polylines;
    std::vector<std::string> kinds;
  };
  const std::vector<std::string> closed_lines = {"LINE", "LINE", "LINE"};
  const std::vector<std::string> polyline = {"POLYLINE", "VERTEX", "VERTEX", "VERTEX", "SEQEND"};
  const Case cases[] = {
      {'B', "POLYGON 1,0,3,Q", false, closed_lines},  // Ints[2] other than 2
      {'B', "POLYGON 1,0,3,Q", true, polyline},
      {'C', "POLYGON 0,0,3,Q", false, closed_lines},
      {'A', "POLYLINE 3,Q", false, {"3DLINE", "3DLINE"}},  // never a face, never closed
      {'B', "POLYLINE 3,Q", true, polyline},
      {'A', "VPOLYGON 1,0,3,Q,0,1", false, {"3DFACE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    Options(c.version, c.polylines);
    EXPECT_EQ(Kinds(Run(kTriangle + c.statement + "\r\n")), c.kinds);
  }
  // Five points always make the outline.
  Options('A', false);
  const std::string five = ArrayText("Q", {0, 0, 0, 1, 0, 0, 2, 1, 0, 1, 2, 0, 0, 1, 0});
  EXPECT_EQ(Kinds(Run(five + "POLYGON 2,0,5,Q\r\n")), std::vector<std::string>(5, "3DLINE"));
  EXPECT_TRUE(reported_.empty());
}

// Each line runs from the new point back to the previous one; the closing line from the
// last point to the first. A POLYLINE has neither the closing line nor the closed flag.
TEST_F(PolygonsTest, OutlinesAsLinesAndPolylines) {
  Options('B', false);
  EXPECT_EQ(Run(kTriangle + "POLYGON 1,0,3,Q\r\n"),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 4.000000\n20 0.000000\n11 0.000000\n21 0.000000\n"
            "0 LINE\n8 L1\n6 CONTINUOUS\n38 2.000000\n62 11\n10 4.000000\n20 3.000000\n11 4.000000\n21 0.000000\n"
            "0 LINE\n8 L1\n6 CONTINUOUS\n38 2.000000\n62 11\n10 4.000000\n20 3.000000\n11 0.000000\n21 0.000000\n");
  Options('B', true);
  const std::string closed = Run(kTriangle + "POLYGON 1,0,3,Q\r\n");
  EXPECT_EQ(closed,
            "0 POLYLINE\n8 L1\n6 CONTINUOUS\n62 11\n66 1\n70 1\n"
            "0 VERTEX\n8 L1\n10 0.000000\n20 0.000000\n0 VERTEX\n8 L1\n10 4.000000\n20 0.000000\n"
            "0 VERTEX\n8 L1\n10 4.000000\n20 3.000000\n0 SEQEND\n8 L1\n");
  const std::string open = Run(kTriangle + "POLYLINE 3,Q\r\n");
  EXPECT_EQ(open.find("70 1\n"), std::string::npos);
  Options('B', false);
  EXPECT_EQ(Kinds(Run(kRectangle + "POLYLINE 4,Q\r\n")), (std::vector<std::string>{"LINE", "LINE", "LINE"}));
}

// With polylines, every POLYLINE ends with its SEQEND: also when the array ends before
// the last point, and for a single point.
TEST_F(PolygonsTest, SequenceIsAlwaysEnded) {
  Options('B', true);
  struct Case {
    const char* name;
    std::string statements;
    int vertices;
  };
  const Case cases[] = {
      {"single point", kTriangle + "POLYGON 1,0,1,Q\r\n", 1},
      {"array ends early", kTriangle + "POLYGON 1,0,6,Q\r\n", 3},
      {"array ends inside a point", ArrayText("Q", {1, 2, 3, 4, 5}) + "POLYLINE 3,Q\r\n", 2},
      {"open single point", kTriangle + "POLYLINE 1,Q\r\n", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> kinds = {"POLYLINE"};
    kinds.insert(kinds.end(), static_cast<std::size_t>(c.vertices), "VERTEX");
    kinds.push_back("SEQEND");
    EXPECT_EQ(Kinds(Run(c.statements)), kinds);
  }
  // Without polylines a single point gives only its closing line, onto itself; an array
  // without points gives no closing line at all (not one at the origin).
  Options('B', false);
  EXPECT_EQ(Kinds(Run(kTriangle + "POLYGON 1,0,1,Q\r\n")), std::vector<std::string>{"LINE"});
  EXPECT_EQ(Run("ARRAY Q[-1]={}\r\nPOLYGON 1,0,3,Q\r\n"), "");
}

// VPOLYGON points lie in its view at its depth; POLYGON points are world points.
TEST_F(PolygonsTest, VpolygonThroughItsView) {
  Options('A', false);
  const std::string groups = Run(ArrayText("Q", {0, 0, 4, 0, 4, 3}) + "VPOLYGON 1,0,3,Q,5,2\r\n");
  EXPECT_EQ(groups, std::string("0 3DFACE\n") + kFaceHead +
                        "10 0.000000\n20 5.000000\n11 4.000000\n21 5.000000\n12 4.000000\n22 5.000000\n"
                        "32 3.000000\n13 4.000000\n23 5.000000\n33 3.000000\n");
  // An undefined view: error 10 for the first point, which stays as it is; the others go
  // through the current view.
  Current().settings.CurrentView = 2;
  const std::string undefined = Run(ArrayText("Q", {1, 1, 2, 2}) + "VPOLYGON 1,0,2,Q,7,9\r\n");
  EXPECT_NE(undefined.find("10 1.000000\n20 1.000000\n30 7.000000\n11 2.000000\n21 7.000000\n31 2.000000\n"),
            std::string::npos)
      << undefined;
  EXPECT_EQ(reported_, Errors({{10, "9", " "}}));
}

TEST_F(PolygonsTest, MissingAndEmptyArrayNames) {
  Options('A', false);
  EXPECT_EQ(Run("POLYGON 1,0,3,NONE\r\nPOLYLINE 3,NONE\r\nVPOLYGON 1,0,3,NONE\r\n"), "");
  EXPECT_EQ(reported_, Errors({{2, "NONE", "polygon"}, {2, "NONE", "polyline"}, {2, "NONE", "vpolygon"}}));
  reported_.clear();
  EXPECT_EQ(Run("POLYGON 1,0,3,,,5\r\nPOLYGON 1,0,3,\r\n"), "");
  EXPECT_EQ(reported_, Errors({{7, "Polygon", " "}, {2, "NULL", "polygon"}, {7, "Polygon", " "}, {2, "NULL", "polygon"}}));
}

// The first pass only widens the extents; each pass reads an array once and erases it,
// so a second polygon on the same array finds nothing.
TEST_F(PolygonsTest, FirstPassExtentsAndOneUsePerDefinition) {
  Options('A', false);
  tvrl_to_dxf::RunPass1(Source(kRectangle + "POLYGON 1,0,4,Q\r\n"));
  reader_.Close();
  EXPECT_EQ(Current().tables.Extents[1].X, 0.0);
  EXPECT_EQ(Current().tables.Extents[1].Y, 0.0);
  EXPECT_EQ(Current().tables.Extents[2].X, 4.0);
  EXPECT_EQ(Current().tables.Extents[2].Y, 3.0);
  EXPECT_FALSE(ArrayLeft());

  EXPECT_EQ(Kinds(Run(kRectangle + "POLYGON 1,0,4,Q\r\nPOLYGON 1,0,4,Q\r\n")), std::vector<std::string>{"3DFACE"});
  EXPECT_EQ(reported_, Errors({{2, "Q", "polygon"}}));
  // The text run reads the statement but writes nothing: the array stays for later.
  reported_.clear();
  EXPECT_EQ(Run(kRectangle + "POLYGON 1,0,4,Q\r\n", tvrl_to_dxf::kTextOnly), "");
  EXPECT_TRUE(ArrayLeft());
  EXPECT_TRUE(reported_.empty());
}

}  // namespace
}  // namespace tvrl_to_dxf_test
