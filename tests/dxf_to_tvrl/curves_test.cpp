// Ellipses, splines and hatches of later releases: drawings made by an independent library
// (ezdxf, from a seed, in every release from 2000 to 2018) keep their shape through TVRL
// and back to DXF, as that library reads both; and curves that cannot be drawn are
// reported and draw nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "dxf_fixture.h"
#include "support/collected_reports.h"
#include "dxf_to_tvrl/ellipse_segments.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/hatch_boundaries.h"
#include "dxf_to_tvrl/spline_curves.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// The probe and the script runs share this one interpreter, so a successful probe speaks for the
// Python that will do the work.
constexpr const char* kPython = "/usr/bin/python3";
const std::string kScript = VORNIX_SOURCE_DIR "/tests/dxf_to_tvrl/curve_drawings.py";

// The fixture keeps its working files on drive A: IN.DXF is translated to MID.TVR and that to
// OUT.DXF, while REPORT.TXT holds what the Python side printed. A second round overwrites the
// first one's files.
class CurvesTest : public DxfTest {
 protected:
  // A missing interpreter and a missing ezdxf both give a status other than 0, so one test covers
  // the two. The output is thrown away because the status alone answers.
  static bool ReaderAvailable() {
    const std::string probe = std::string(kPython) + " -c 'import ezdxf' > /dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
  }
  // Runs the script through the shell and returns the raw status, of which the callers use no more
  // than whether it is 0. The arguments are joined unquoted, so the paths must hold no blanks.
  // Both output streams go to REPORT.TXT, which is emptied at each run and therefore explains the
  // latest one.
  int Script(const std::string& arguments) {
    const std::string command =
        std::string(kPython) + " " + kScript + " " + arguments + " > " + HostFile("REPORT.TXT").string() + " 2>&1";
    return std::system(command.c_str());
  }
  // DXF to TVRL with the keys given, and the program back to DXF version B; both without
  // a message.
  void RoundTrip(std::string_view tvrl_keys) {
    // Keys are queued before the translation starts, since it takes its answers from this queue as
    // it asks.
    keys_.Append(tvrl_keys);
    EXPECT_TRUE(dxf_to_tvrl::TranslateDxfFile("A:IN.DXF", "A:MID.TVR"));
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    // The first half's messages have been checked; clearing here lets the check at the end speak
    // for the way back alone.
    shell::ResetErrors();
    // ASSERT_TRUE returns from the function it stands in, which is why RoundTrip must stay void. A
    // failure here leaves this helper but not the test that called it.
    ASSERT_TRUE(shell::Run().SourceFile.Open("A:MID.TVR"));
    ASSERT_TRUE(shell::Run().TargetFile.Create("A:OUT.DXF"));
    // Version B, 3D, lines, arcs kept, the view-dependent entities.
    keys_.Append("B3LNYY");
    tvrl_to_dxf::TranslateTvrlToDxf();
    // A key left over would mean that a question was no longer asked, and it would be taken as the
    // first answer of the next round.
    EXPECT_EQ(keys_.Remaining(), 0u);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
};

TEST_F(CurvesTest, DrawingsOfEveryCurveKindKeepTheirShapeThroughTvrlAndBack) {
  // Without the independent library there is nothing to judge the shapes by, so the test is
  // skipped and not failed.
  if (!ReaderAvailable()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    // Stops the test when no drawing was made, since the round trip would have nothing to read.
    ASSERT_EQ(Script("make " + std::to_string(seed) + " " + HostFile("IN.DXF").string()), 0)
        << ReadHostFile(HostFile("REPORT.TXT"));
    RoundTrip("AY");
    const int status = Script("compare " + HostFile("IN.DXF").string() + " " + HostFile("OUT.DXF").string());
    // A difference in one drawing does not stop the loop: the remaining seeds still run, and the
    // trace names the seed that failed.
    EXPECT_EQ(status, 0) << ReadHostFile(HostFile("REPORT.TXT"));
    shell::ResetErrors();
  }
}

// ---- the geometry on its own ----

class Points final : public PointSink {
 public:
  void Add(const CurvePoint& p) override { list.push_back(p); }
  std::vector<CurvePoint> list;
};

// Builds a spline from control points, leaving fit points and tangents at their defaults. Weights
// may be left out; if given, there must be one per control point, or SplinePoints refuses the
// spline.
SplineData Spline(int degree, std::vector<double> knots, std::vector<CurvePoint> control,
                  std::vector<double> weights = {}) {
  SplineData s;
  s.degree = degree;
  s.knots = std::move(knots);
  s.control = std::move(control);
  s.weights = std::move(weights);
  return s;
}

TEST(SplineCurves, ControlPointsKnotsAndWeightsGiveTheCurve) {
  // Degree 1 is the control polygon itself.
  Points line;
  // The knots number control points + degree + 1, here 3 + 1 + 1 = 5. A null result means the
  // curve was drawn; otherwise the result is the reason it was not.
  ASSERT_EQ(SplinePoints(Spline(1, {0, 0, 1, 3, 3}, {{0, 0, 0}, {1, 2, 0}, {3, 0, 0}}), line), nullptr);
  ASSERT_EQ(line.list.size(), 3u);
  // The inner knot 1 is where the degree 1 curve reaches its middle control point, so that corner
  // must come out unrounded.
  EXPECT_DOUBLE_EQ(line.list[1].x, 1);
  EXPECT_DOUBLE_EQ(line.list[1].y, 2);
  // A rational quadratic with the middle weight cos 45 degrees is a quarter of a circle.
  Points arc;
  const double w = std::sqrt(0.5);
  ASSERT_EQ(SplinePoints(Spline(2, {0, 0, 0, 1, 1, 1}, {{1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {1, w, 1}), arc), nullptr);
  ASSERT_GT(arc.list.size(), 8u);
  // At the middle parameter the basis is 1/4, 1/2, 1/4, so x = (0.25 + 0.5w) / (0.5 + 0.5w) =
  // 0.7071 and y is the same: a point on the unit circle. Without the weights it would be (0.75,
  // 0.75), at radius 1.06.
  for (const CurvePoint& p : arc.list) EXPECT_NEAR(std::hypot(p.x, p.y), 1.0, 1e-12);
  // Closed by its knots: the first control points repeated at the end under uniform
  // knots, drawn over the knots where all its pieces are defined.
  Points ring;
  // Seven control points and degree 3 need 11 knots. All four basis pieces exist from knot 3 to
  // knot 7, so the curve runs over those four spans and not from 0 to 10.
  ASSERT_EQ(SplinePoints(Spline(3, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}}),
                         ring),
            nullptr);
  // The last span uses points 4 to 6, which repeat points 0 to 2, so the curve ends where it
  // began.
  EXPECT_NEAR(ring.list.front().x, ring.list.back().x, 1e-12);
  EXPECT_NEAR(ring.list.front().y, ring.list.back().y, 1e-12);
  EXPECT_NEAR(ring.list.front().y, 2.0 / 3, 1e-12);  // (P0 + 4 P1 + P2) / 6 of the first span
  // Fit points are passed through, in order, with the given end directions.
  SplineData fit;
  // No degree, knots or control points are set by hand here: the fit points are what defines this
  // curve.
  fit.fit = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  fit.has_start_tangent = fit.has_end_tangent = true;
  fit.start_tangent = {0, 1, 0};
  fit.end_tangent = {1, 0, 0};
  Points through;
  ASSERT_EQ(SplinePoints(fit, through), nullptr);
  std::size_t next = 0;
  for (const CurvePoint& p : through.list) {
    // Steps on when the next expected fit point turns up, so the final count proves both presence
    // and order. The comparison is exact: fit points must be handed on unaltered, not recomputed
    // with rounding.
    if (next < fit.fit.size() && p.x == fit.fit[next].x && p.y == fit.fit[next].y) ++next;
  }
  EXPECT_EQ(next, fit.fit.size());
  EXPECT_NEAR(through.list[1].x, 0, 0.05);  // leaving the first point upwards
}

TEST(SplineCurves, SplinesThatCannotBeDrawnSayWhy) {
  const CurvePoint p[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}, {3, 1, 0}};
  struct Case {
    std::string_view reason;
    SplineData spline;
  };
  SplineData nan = Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]});
  // The knots and points are a valid cubic, so the refusal can come from this one bad value alone.
  nan.Check(std::nan(""));
  // The cases are mostly the valid cubic of 4 points and 8 knots with one thing spoilt. Three
  // points come with 7 knots, so that the knot count fits and the points are what is missing. The
  // cases of degree 0, 65 and 64 have knot counts that do not fit either, which pins that degree
  // and size are judged before the knots are counted.
  const Case cases[] = {
      {"too few knots", Spline(3, {0, 0, 0, 1, 1, 1}, {p[0], p[1], p[2], p[3]})},
      {"too many knots", Spline(3, {0, 0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]})},
      {"too few control points", Spline(3, {0, 0, 0, 0, 1, 1, 1}, {p[0], p[1], p[2]})},
      {"knots out of order", Spline(3, {0, 0, 0, 0, 1, 0.5, 1, 1}, {p[0], p[1], p[2], p[3]})},
      {"knots of no span", Spline(3, {1, 1, 1, 1, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]})},
      {"degree below 1", Spline(0, {0, 1, 2, 3}, {p[0], p[1], p[2], p[3]})},
      {"degree above 64", Spline(65, {}, {p[0], p[1], p[2], p[3]})},
      {"weight not above 0", Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]}, {1, 0, 1, 1})},
      {"weights not one per control point", Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[1], p[2], p[3]}, {1})},
      {"of no size", Spline(3, {0, 0, 0, 0, 1, 1, 1, 1}, {p[0], p[0], p[0], p[0]})},
      {"value not a number", nan},
      {"no control points and no fit points", SplineData{}},
      {"too many control points for its degree", Spline(64, {}, std::vector<CurvePoint>(50000, p[1]))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.reason));
    Points drawn;
    const char* reason = SplinePoints(c.spline, drawn);
    // Must stop the case here, because a string_view cannot be made from a null pointer.
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(std::string_view(reason), c.reason);
    // A refusal comes before the first point is handed over, so a caller never has half a curve to
    // take back.
    EXPECT_TRUE(drawn.list.empty());
  }
}

TEST(EllipseSegments, NineDegreesAtMostAndFinerForThinEllipses) {
  const double turn = 2 * std::acos(-1.0);
  // A full turn is 360 / 9 = 40 steps, and the quarter turn below is 90 / 9 = 10 even at ratio
  // 0.5.
  EXPECT_EQ(EllipseSegments(turn, 1), 40);
  EXPECT_EQ(EllipseSegments(turn / 4, 0.5), 10);
  EXPECT_GT(EllipseSegments(turn, 0.05), 40);
  EXPECT_EQ(EllipseSegments(turn, 1e-12), 4096);  // bounded however thin
  // The chords of a thin ellipse stray by at most a hundredth of its minor axis.
  const double ratio = 0.05;
  const int n = EllipseSegments(turn, ratio);
  double worst = 0;
  for (int i = 0; i < n; ++i) {
    const double t0 = turn * i / n;
    const double t1 = turn * (i + 1) / n;
    const double xm = (std::cos(t0) + std::cos(t1)) / 2;
    const double ym = ratio * (std::sin(t0) + std::sin(t1)) / 2;
    const double tm = (t0 + t1) / 2;
    // Compares the chord's middle with the ellipse at the middle parameter; the true distance to
    // the curve is no larger. For n steps the gap near the long ends is about 1 - cos(pi / n): 40
    // steps would give 0.0031, above the 0.0005 allowed here, so a thin ellipse needs about 100.
    worst = std::max(worst, std::hypot(std::cos(tm) - xm, ratio * std::sin(tm) - ym));
  }
  EXPECT_LE(worst, 0.01 * ratio);
}

// Sums the bands as trapezoids: height times the mean of the widths at the two levels. Widths 4
// and 0 over a height of 3 give 3 * (4 + 0) / 2 = 6, the triangle tested below.
double Area(const std::vector<FillBand>& bands) {
  double area = 0;
  for (const FillBand& b : bands) area += (b.y1 - b.y0) * ((b.x10 - b.x00) + (b.x11 - b.x01)) / 2;
  return area;
}

// The four edges run round end to end and close. The direction is the same for any square, which
// matters to the island test.
std::vector<FlatEdge> Square(double x, double y, double size) {
  return {
      {x, y, x + size, y}, {x + size, y, x + size, y + size}, {x + size, y + size, x, y + size}, {x, y + size, x, y}};
}

TEST(HatchFill, BandsCoverTheAreaInsideTheOutlineButNotItsIslands) {
  std::vector<FlatEdge> edges = Square(0, 0, 10);
  for (const FlatEdge& e : Square(2, 2, 4)) edges.push_back(e);  // an island
  for (const FlatEdge& e : Square(3, 3, 2)) edges.push_back(e);  // filled again inside it
  std::vector<FillBand> bands;
  EXPECT_TRUE(FillBands(edges, bands));
  // All three squares run the same way round, so it is nesting that decides: crossing an odd
  // number of outlines is inside. Counting by direction would fill the whole 100.
  EXPECT_DOUBLE_EQ(Area(bands), 100 - 16 + 4);
  // A triangle, its edges in any direction.
  EXPECT_TRUE(FillBands({{0, 0, 4, 0}, {2, 3, 4, 0}, {2, 3, 0, 0}}, bands));
  // The same vector is used again, so this also shows that FillBands replaces its contents: the
  // earlier 88 is not added to.
  EXPECT_DOUBLE_EQ(Area(bands), 6);
  // A comb of more teeth than the fill takes bands gives none at all.
  std::vector<FlatEdge> comb;
  for (int i = 0; i <= static_cast<int>(kMostFillBands); ++i) {
    const double x = 2.0 * i;
    // Each tooth is a little higher than the one before, so the tops share no level that could be
    // handled as one.
    const double top = 100 + 0.01 * i;
    comb.push_back({x, 0, x, top});
    comb.push_back({x, top, x + 1, top});
    comb.push_back({x + 1, top, x + 1, 1});
    comb.push_back({x + 1, 1, x + 2, 0});
  }
  // Closes the comb from the last tooth's foot back to the origin, so that the refusal is due to
  // its size and not to a gap.
  comb.push_back({2.0 * (kMostFillBands + 1), 0, 0, 0});
  EXPECT_FALSE(FillBands(comb, bands));
  // The triangle's band was still in the vector, so a refusal must clear it as well.
  EXPECT_TRUE(bands.empty());
}

class Pieces final : public PatternSink {
 public:
  void Piece(double x0, double y0, double x1, double y1) override {
    length += std::hypot(x1 - x0, y1 - y0);
    // A dot arrives as a piece whose ends coincide exactly; it counts as a piece but adds no
    // length.
    if (x0 == x1 && y0 == y1) ++dots;
    ++count;
  }
  double length = 0;
  int dots = 0;
  std::size_t count = 0;
};

TEST(HatchPattern, LinesAreClippedToTheAreaAndDashedFromTheirBasePoint) {
  std::vector<FlatEdge> edges = Square(0, 0, 10);
  for (const FlatEdge& e : Square(4, 4, 2)) edges.push_back(e);
  // Level lines one unit apart, at 0.5, 1.5, ... 9.5: ten lines, two of them broken by
  // the island.
  PatternLine level;
  level.base_y = 0.5;
  level.offset_y = 1;
  Pieces solid;
  EXPECT_TRUE(HatchPatternPieces(edges, {level}, solid));
  // The lines at 4.5 and 5.5 cross the island and give two pieces each: 8 + 2 * 2 = 12. Each of
  // them loses 2 units of length, hence 100 - 4.
  EXPECT_EQ(solid.count, 12u);
  EXPECT_DOUBLE_EQ(solid.length, 100 - 4);
  // Dashes of 1 and gaps of 1 from x = 0.5, a dot after each gap; the next line's pattern
  // starts half a unit further on.
  level.dashes = {1, -1, 0};
  level.base_x = 0.5;
  level.offset_x = 0.5;
  Pieces dashed;
  EXPECT_TRUE(HatchPatternPieces(Square(0, 0, 10), {level}, dashed));
  EXPECT_GT(dashed.dots, 0);
  // The line at 0.5 has dashes from 0.5 to 1.5, 2.5 to 3.5 and so on to 9.5: 5 units of its 10.
  // The half unit shift keeps that share on the others, so ten lines give about 50.
  EXPECT_NEAR(dashed.length, 50, 1.0);
  // Millions of lines are cut at the bound, quickly.
  PatternLine dense;
  dense.offset_y = 1e-6;
  Pieces cut;
  // Unlike FillBands, which gives nothing when over its bound, the pattern hands over its pieces
  // up to the bound and then returns false.
  EXPECT_FALSE(HatchPatternPieces(Square(0, 0, 10), {dense}, cut));
  EXPECT_EQ(cut.count, kMostPatternPieces);
}

// ---- whole translations ----

const Dxf kLayers = Dxf().LayerTable({{"0", 7, "CONTINUOUS"}});

std::vector<std::string> StatementsOf(const std::vector<std::string>& body, std::string_view kind) {
  std::vector<std::string> found;
  for (const std::string& line : body) {
    // Searching from position 0 alone matches the start of the line, so the word elsewhere in a
    // statement does not count.
    if (line.rfind(kind, 0) == 0) found.push_back(line);
  }
  return found;
}

TEST_F(CurvesTest, AnEllipseIsDrawnAsAPolylineOfTheDrawing) {
  Dxf d;
  // Centre (1, 2), major axis (4, 0) and ratio 0.5, so the half axes are 4 and 2.
  d.G(0, "ELLIPSE").G(8, "0").G(10, 1.0).G(20, 2.0).G(30, 0.0).G(11, 4.0).G(21, 0.0).G(31, 0.0).G(40, 0.5);
  // The end parameter is given as text so that its digits reach the file as written.
  d.G(41, 0.0).G(42, "3.141592653589793");
  const std::vector<std::string> body = Body(Translate(DxfFile(d, kLayers), "AY"));
  ASSERT_GE(body.size(), 3u);
  EXPECT_EQ(body.front(), "REM    Begin Polyline definition");
  EXPECT_EQ(body[1], "GROUP \"POLY_1\", 1, 1");
  EXPECT_EQ(body.back(), "REM    End   Polyline definition");
  const std::vector<std::string> lines = StatementsOf(body, "LINE");
  ASSERT_EQ(lines.size(), 20u);  // half a turn in 9 degree steps
  // Segments are written from their later point to their earlier one: 1 + 4 cos 9 degrees =
  // 4.950753 and 2 + 2 sin 9 degrees = 2.312869 come first, the start of the arc second.
  EXPECT_EQ(lines.front(), "LINE    4.950753, 2.312869, 0.000000, 5.000000, 2.000000, 0.000000, 15, 1, 1, 1, 1");
  EXPECT_EQ(lines.back(), "LINE    -3.000000, 2.000000, 0.000000, -2.950753, 2.312869, 0.000000, 15, 1, 1, 1, 1");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

// Makes a HATCH with one boundary path. The path goes in after the count in group 91 and before
// group 75, and the elevation point stands ahead of it because the path uses groups 10 and 20
// again for its vertices.
Dxf Hatch(bool solid, std::string_view path) {
  Dxf d;
  d.G(0, "HATCH").G(8, "0").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(210, 0.0).G(220, 0.0).G(230, 1.0).G(2, "X");
  d.G(70, solid ? 1 : 0).G(71, 0).G(91, 1).Raw(path).G(75, 1).G(76, 1);
  // One family of level, unbroken lines: base point (0, 0.5), offset (0, 1), no dashes. On a
  // square of 10 that is ten lines, at 0.5 to 9.5.
  if (!solid) d.G(52, 0.0).G(41, 1.0).G(77, 0).G(78, 1).G(53, 0.0).G(43, 0.0).G(44, 0.5).G(45, 0.0).G(46, 1.0).G(79, 0);
  return d.G(98, 0);
}

std::string SquarePath(double size) {
  Dxf d;
  // A polyline path without bulges, marked closed by group 73, so four vertices are enough and the
  // fourth side is implied.
  d.G(92, 2).G(72, 0).G(73, 1).G(93, 4);
  d.G(10, 0.0).G(20, 0.0).G(10, size).G(20, 0.0).G(10, size).G(20, size).G(10, 0.0).G(20, size);
  return d.G(97, 0).Text();
}

TEST_F(CurvesTest, ASolidHatchIsFilledWithFacesAndAPatternHatchHasItsLines) {
  struct Case {
    std::string_view name;
    bool solid;
    std::string_view keys;
    std::size_t polygons;
    std::size_t lines;
  };
  const Case cases[] = {
      {"solid, version A", true, "AY", 1, 4},
      {"solid, version C: the outline stands for the fill", true, "CY", 0, 4},
      {"pattern: ten lines one unit apart", false, "AY", 0, 4 + 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    const std::vector<std::string> body = Body(Translate(DxfFile(Hatch(c.solid, SquarePath(10)), kLayers), c.keys));
    // A square is a single band and so a single face. Its four sides are drawn as lines in all
    // three cases, which is why the line counts start from 4.
    EXPECT_EQ(StatementsOf(body, "POLYGON").size(), c.polygons);
    EXPECT_EQ(StatementsOf(body, "LINE").size(), c.lines);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
    shell::ResetErrors();
  }
}

TEST_F(CurvesTest, MalformedCurvesAreReportedAndDrawNothingWrong) {
  Dxf open_path;
  // Two lines that leave a gap: the outline is drawn, the area is not filled.
  open_path.G(92, 1).G(93, 2).G(72, 1).G(10, 0.0).G(20, 0.0).G(11, 5.0).G(21, 0.0);
  // The second line ends at (5, 5) and not at the start (0, 0), so the path stays open.
  open_path.G(72, 1).G(10, 5.0).G(20, 0.0).G(11, 5.0).G(21, 5.0).G(97, 0);
  Dxf dense_path;
  // At one unit apart this square would take a million pattern lines, far over the bound; the four
  // sides are counted on top of the pieces that are kept.
  dense_path.Raw(SquarePath(1e6));
  struct Case {
    std::string_view name;
    Dxf entity;
    ReportedError report;
    std::size_t lines;
  };
  Case cases[] = {
      {"ellipse of ratio 0",
       Dxf().G(0, "ELLIPSE").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(40, 0.0),
       {shell::msg::kCurveNotDrawn, "ELLIPSE", "ratio of its axes not above 0"},
       0},
      {"ellipse without a major axis",
       Dxf().G(0, "ELLIPSE").G(8, "0").G(10, 1.0).G(20, 1.0).G(40, 0.5),
       {shell::msg::kCurveNotDrawn, "ELLIPSE", "major axis of no length"},
       0},
      {"spline with too few knots",
       Dxf()
           .G(0, "SPLINE")
           .G(8, "0")
           .G(71, 3)
           .G(40, 0.0)
           .G(40, 1.0)
           .G(10, 0.0)
           .G(20, 0.0)
           .G(10, 1.0)
           .G(20, 1.0)
           .G(10, 2.0)
           .G(20, 0.0)
           .G(10, 3.0)
           .G(20, 1.0),
       {shell::msg::kCurveNotDrawn, "SPLINE", "too few knots"},
       0},
      {"spline with a control point that is no number",
       Dxf()
           .G(0, "SPLINE")
           .G(8, "0")
           .G(71, 1)
           .G(40, 0.0)
           .G(40, 0.0)
           .G(40, 1.0)
           .G(40, 1.0)
           .G(10, 0.0)
           .G(20, "nan")
           .G(10, 1.0)
           .G(20, 1.0),
       {shell::msg::kCurveNotDrawn, "SPLINE", "value not a number"},
       0},
      {"hatch path that never closes",
       Hatch(true, open_path.Text()),
       {shell::msg::kCurveDrawnInPart, "HATCH", "a boundary path not closed, not filled"},
       2},
      {"hatch of millions of pattern lines",
       Hatch(false, dense_path.Text()),
       {shell::msg::kCurveDrawnInPart, "HATCH", "pattern of over 100000 lines cut"},
       4 + kMostPatternPieces},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    std::vector<ReportedError> reports;
    test_support::CollectedReports collected_reports(&reports);
    // Run() keeps a plain pointer to this local collector, so it must be reset before the
    // collector goes out of scope at the end of the round.
    shell::Run().reports = &collected_reports;
    const std::vector<std::string> body = Body(Translate(DxfFile(c.entity, kLayers), "AY"));
    shell::Run().reports = nullptr;
    EXPECT_EQ(StatementsOf(body, "LINE").size(), c.lines);
    EXPECT_EQ(StatementsOf(body, "POLYGON").size(), 0u);
    // Calling back() on an empty vector is undefined, so the case must stop here if nothing was
    // reported.
    ASSERT_FALSE(reports.empty());
    // Compares the last report alone; earlier ones in the same translation would not fail the
    // case.
    EXPECT_EQ(reports.back(), c.report);
    shell::ResetErrors();
  }
}

}  // namespace
}  // namespace dxf_test
