// Faces: polygon arrays with their value layout, repeated corners, fill, and outlines for
// the versions without polygons.
#include "dxf_to_tvrl/faces.h"

#include "block_drawing.h"
#include "dxf_fixture.h"

namespace dxf_test {
namespace {

// A face of the kind with its four corners as the groups give them (10 to 13).
Dxf Face(std::string_view kind, std::array<std::array<double, 2>, 4> corners, double z = 0) {
  // Corner k takes the group codes 10 + k, 20 + k and 30 + k, so the third corner (k = 2) is
  // written as 12, 22 and 32. The four corners share one z, and the layer is always 0.
  Dxf d;
  d.G(0, kind).G(8, "0");
  for (int k = 0; k < 4; ++k) {
    d.G(10 + k, corners[static_cast<std::size_t>(k)][0]).G(20 + k, corners[static_cast<std::size_t>(k)][1]).G(30 + k, z);
  }
  return d;
}

// Colour 7 of this layer appears as 15 in the statements expected below, followed by level 1 and
// line type 1.
const Dxf kLayers = Dxf{}.LayerTable({{"0", 7, "CONTINUOUS"}});

TEST_F(DxfTest, AFilledSolidIsAPolygonOverItsArray) {
  // DXF gives the corners of a SOLID in the order 1, 2, 4, 3 around it.
  const auto body = Body(Translate(DxfFile(Face("SOLID", {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}), kLayers)));
  // The array holds 4 corners of 3 values each, hence 12. The last two corners come out exchanged,
  // as (1, 1) and then (0, 1), so the outline does not cross itself.
  const std::vector<std::string> expected = {
      "ARRAY POLYDAT[12]={",
      "      0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 1.000000, ",
      "      1.000000, 0.000000, 0.000000, 1.000000, 0.000000",
      "}",
      "POLYGON 2, 15, 4, POLYDAT, 15, 1, 1, 0, 0",
  };
  EXPECT_EQ(body, expected);
}

TEST_F(DxfTest, RepeatedCornersAreLeftOutOfThePolygon) {
  struct Case {
    std::string_view name;
    Dxf face;
    std::vector<std::string> expected;
  };
  // A dropped corner shortens the array by three values and lowers the corner count with it, so
  // the triangle has 9 values and count 3. Four equal corners leave none at all rather than one,
  // and the empty array and its POLYGON are still expected.
  const Case cases[] = {
      {"triangle: corners 3 and 4 equal",
       Face("3DFACE", {{{0, 0}, {2, 0}, {2, 2}, {2, 2}}}),
       {"ARRAY POLYDAT[9]={", "      0.000000, 0.000000, 0.000000, 2.000000, 0.000000, 0.000000, 2.000000, ",
        "      2.000000, 0.000000", "}", "POLYGON 1, 15, 3, POLYDAT, 15, 1, 1, 0, 0"}},
      {"a point: four equal corners", Face("SOLID", {{{5, 5}, {5, 5}, {5, 5}, {5, 5}}}),
       {"ARRAY POLYDAT[0]={", "}", "POLYGON 2, 15, 0, POLYDAT, 15, 1, 1, 0, 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Body(Translate(DxfFile(c.face, kLayers))), c.expected);
  }
}

TEST_F(DxfTest, OnlyTracesAndSolidsAreFilledAndOnlyInFillMode) {
  const auto square = std::array<std::array<double, 2>, 4>{{{0, 0}, {1, 0}, {0, 1}, {1, 1}}};
  struct Case {
    std::string_view name;
    std::string_view kind;
    int fill_mode;
    std::string polygon;
  };
  // The first number of POLYGON is 2 for a filled face and 1 for an open one. Each row with 1
  // fails just one of the two conditions: the kind, or $FILLMODE.
  const Case cases[] = {
      {"trace", "TRACE", 1, "POLYGON 2,"},
      {"3DFACE in fill mode", "3DFACE", 1, "POLYGON 1,"},
      {"SOLID without fill mode", "SOLID", 0, "POLYGON 1,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Dxf header = Dxf{}.G(9, "$FILLMODE").G(70, c.fill_mode);
    const auto polygons = Statements(Translate(DxfFile(Face(c.kind, square), kLayers, header)), "POLYGON");
    // A fatal check, because the next line indexes the first statement.
    ASSERT_EQ(polygons.size(), 1u);
    // Ten characters reach exactly through the comma after the fill number, so the rest of the
    // statement does not matter here.
    EXPECT_EQ(polygons[0].substr(0, 10), c.polygon);
  }
}

TEST_F(DxfTest, OlderVersionsGetTheOutlineOfAFace) {
  // The first face lies at z = 1 and the second at z = 0, which tells their lines apart in the
  // output.
  Dxf faces = Face("3DFACE", {{{0, 0}, {2, 0}, {2, 2}, {2, 2}}}, 1);
  faces.Raw(Face("SOLID", {{{0, 0}, {1, 0}, {0, 1}, {1, 1}}}).Text());
  const auto body = Body(Translate(DxfFile(faces, kLayers), "D"));
  // Each outline closes back to its first corner: three lines for the triangle, whose repeated
  // corner would otherwise give a line of no length, and four for the SOLID, again with its last
  // two corners exchanged.
  const std::vector<std::string> expected = {
      "LINE    0.000000, 0.000000, 1.000000, 2.000000, 0.000000, 1.000000, 15, 1, 1, 0, 0",
      "LINE    2.000000, 0.000000, 1.000000, 2.000000, 2.000000, 1.000000, 15, 1, 1, 0, 0",
      "LINE    2.000000, 2.000000, 1.000000, 0.000000, 0.000000, 1.000000, 15, 1, 1, 0, 0",
      "LINE    0.000000, 0.000000, 0.000000, 1.000000, 0.000000, 0.000000, 15, 1, 1, 0, 0",
      "LINE    1.000000, 0.000000, 0.000000, 1.000000, 1.000000, 0.000000, 15, 1, 1, 0, 0",
      "LINE    1.000000, 1.000000, 0.000000, 0.000000, 1.000000, 0.000000, 15, 1, 1, 0, 0",
      "LINE    0.000000, 1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 15, 1, 1, 0, 0",
  };
  EXPECT_EQ(body, expected);
}

}  // namespace
}  // namespace dxf_test
