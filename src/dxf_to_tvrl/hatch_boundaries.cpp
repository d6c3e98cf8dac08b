// Hatch boundaries, outlines and solid fill.
#include "dxf_to_tvrl/hatch_boundaries.h"

#include <algorithm>
#include <cmath>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/ellipse_segments.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "dxf_to_tvrl/spline_curves.h"
#include "dxf_to_tvrl/translation_state.h"

namespace dxf_to_tvrl {

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;
constexpr double kThinnestBand = 1e-5;

// Boundary path flag: the path is a polyline (else it is made of edges).
constexpr int kPolylinePath = 2;
enum EdgeType { kLineEdge = 1, kArcEdge = 2, kEllipseEdge = 3, kSplineEdge = 4 };

// One edge of an edge path as its groups give it.
struct Edge {
  int type = 0;
  double x = 0, y = 0;    // 10, 20: start, centre
  double x1 = 0, y1 = 0;  // 11, 21: end, major axis end (from the centre)
  double size = 0;        // 40: radius, ratio of the axes
  double start = 0;       // 50, 51: angles (degrees)
  double end = 360;
  bool counter_clockwise = true;  // 73
  SplineData spline;
};

struct Vertex {
  double x = 0, y = 0, bulge = 0;
};

void Check(HatchShape& h, double value) {
  if (!Finite(value)) h.not_a_number = true;
}

double Real(GroupSource& groups, HatchShape& h) {
  const double value = groups.Real();
  Check(h, value);
  return value;
}

// The points of the arc from `from` to `to` of that bulge, `from` left out.
void BulgePoints(const Vertex& from, const Vertex& to, PointSink& sink) {
  const double dx = to.x - from.x;
  const double dy = to.y - from.y;
  const double b = from.bulge;
  if (b == 0 || (dx == 0 && dy == 0) || !Finite(b)) {
    sink.Add({to.x, to.y, 0});
    return;
  }
  const double angle = 4 * std::atan(b);  // signed: counter-clockwise when positive
  const double f = (1 - b * b) / (4 * b);
  const double cx = (from.x + to.x) / 2 - dy * f;
  const double cy = (from.y + to.y) / 2 + dx * f;
  const int segments = EllipseSegments(std::fabs(angle), 1);
  const double rx = from.x - cx;
  const double ry = from.y - cy;
  for (int i = 1; i < segments; ++i) {
    const double t = angle * i / segments;
    sink.Add({cx + rx * std::cos(t) - ry * std::sin(t), cy + rx * std::sin(t) + ry * std::cos(t), 0});
  }
  sink.Add({to.x, to.y, 0});
}

// A polyline path: always closed, as the area it bounds is.
void PolylinePath(HatchShape& h, const std::vector<Vertex>& vertices, HatchPoints& points) {
  if (vertices.empty()) return;
  PointList list(points, kMostHatchPoints - std::min(h.points, kMostHatchPoints));
  list.Add({vertices[0].x, vertices[0].y, 0});
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const Vertex& next = vertices[(i + 1) % vertices.size()];
    if (i + 1 == vertices.size() && next.x == vertices[i].x && next.y == vertices[i].y) break;
    BulgePoints(vertices[i], next, list);
  }
  if (list.full()) h.fault = "more than 250000 boundary points";
}

// An arc or elliptic arc edge: its angles run counter-clockwise as stored; a clockwise
// edge stores the angles mirrored (360 - angle), and runs the other way.
void EllipticEdge(const Edge& e, PointSink& sink, HatchPoints& scratch) {
  double start = e.start;
  double end = e.end;
  if (!e.counter_clockwise) {
    start = 360 - e.end;
    end = 360 - e.start;
  }
  const bool whole = std::fabs(std::fabs(end - start) - 360) < 1e-9 || std::fabs(end - start) > 360;
  EllipseArc arc;
  arc.centre = {e.x, e.y, 0};
  double ratio = 1;
  if (e.type == kArcEdge) {
    arc.major = {e.size, 0, 0};
    arc.minor = {0, e.size, 0};
    arc.start = start * kRadiansPerDegree;
    arc.span = whole ? 2 * 3.141592653589793 : CounterClockwiseSpan(arc.start, end * kRadiansPerDegree);
  } else {
    ratio = e.size;
    arc.major = {e.x1, e.y1, 0};
    arc.minor = {-e.y1 * ratio, e.x1 * ratio, 0};
    // The angles are those of the points seen from the centre in the ellipse's own axes.
    const auto parameter = [ratio](double degrees) {
      const double a = degrees * kRadiansPerDegree;
      return std::atan2(std::sin(a) / ratio, std::cos(a));
    };
    arc.start = parameter(start);
    arc.span = whole ? 2 * 3.141592653589793 : CounterClockwiseSpan(arc.start, parameter(end));
  }
  if (e.counter_clockwise) {
    EllipsePoints(arc, ratio, sink);
    return;
  }
  scratch.clear();
  PointList list(scratch, kMostHatchPoints);
  EllipsePoints(arc, ratio, list);
  for (auto p = scratch.rbegin(); p != scratch.rend(); ++p) sink.Add(*p);
}

const char* EdgeFault(const Edge& e) {
  switch (e.type) {
    case kLineEdge:
      return nullptr;
    case kArcEdge:
      return e.size > 0 ? nullptr : "arc edge of radius 0";
    case kEllipseEdge:
      if (!(e.size > 0)) return "ellipse edge of ratio 0";
      return e.x1 != 0 || e.y1 != 0 ? nullptr : "ellipse edge of no size";
    case kSplineEdge:
      return nullptr;
    default:
      return "edge of unknown type";
  }
}

double Gap(const CurvePoint& a, const CurvePoint& b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The edges of an edge path joined end to end into its outline; an edge that does not
// begin where the one before it ended (or end there, run the other way) starts a new
// piece. The path is closed when each piece ends where it began.
class EdgeChain {
 public:
  explicit EdgeChain(HatchShape& h) : h_(h) {}
  void Add(const Edge& e) {
    if (h_.fault) return;
    if (const char* fault = EdgeFault(e)) {
      h_.fault = fault;
      return;
    }
    edge_.clear();
    PointList list(edge_, kMostHatchPoints);
    if (e.type == kLineEdge) {
      list.Add({e.x, e.y, 0});
      list.Add({e.x1, e.y1, 0});
    } else if (e.type == kSplineEdge) {
      if (const char* reason = SplinePoints(e.spline, list)) {
        h_.fault = reason;
        return;
      }
    } else {
      EllipticEdge(e, list, scratch_);
    }
    h_.points += edge_.size();
    if (list.full() || h_.points > kMostHatchPoints) {
      h_.fault = "more than 250000 boundary points";
      return;
    }
    if (!edge_.empty()) edges_.push_back(edge_);
  }
  // The path's outline pieces; `closed` when they make one closed loop.
  void Finish(std::vector<HatchPoints>& pieces, bool& closed) {
    double low_x = 0, low_y = 0, high_x = 0, high_y = 0;
    bool any = false;
    for (const HatchPoints& edge : edges_) {
      for (const CurvePoint& p : edge) {
        if (!any) {
          low_x = high_x = p.x;
          low_y = high_y = p.y;
          any = true;
        }
        low_x = std::min(low_x, p.x);
        low_y = std::min(low_y, p.y);
        high_x = std::max(high_x, p.x);
        high_y = std::max(high_y, p.y);
      }
    }
    // Writers round the ends of edges that meet: a gap this much smaller than the path is
    // none.
    const double near = std::max(std::hypot(high_x - low_x, high_y - low_y) * 1e-4, 1e-9);
    closed = true;
    std::size_t in_piece = 0;
    for (HatchPoints& edge : edges_) {
      if (pieces.empty()) {
        pieces.push_back(edge);
        in_piece = 1;
        continue;
      }
      HatchPoints& piece = pieces.back();
      if (Gap(piece.back(), edge.back()) <= near && Gap(piece.back(), edge.front()) > near) {
        std::reverse(edge.begin(), edge.end());
      } else if (in_piece == 1 && Gap(piece.back(), edge.front()) > near &&
                 (Gap(piece.front(), edge.front()) <= near || Gap(piece.front(), edge.back()) <= near)) {
        // The first edge ran the other way.
        std::reverse(piece.begin(), piece.end());
        if (Gap(piece.back(), edge.front()) > near) std::reverse(edge.begin(), edge.end());
      }
      if (Gap(piece.back(), edge.front()) <= near) {
        piece.insert(piece.end(), edge.begin() + 1, edge.end());
        ++in_piece;
      } else {
        pieces.push_back(edge);
        in_piece = 1;
      }
    }
    // A path may hold several loops one after another; each of them must close.
    for (HatchPoints& piece : pieces) {
      if (Gap(piece.front(), piece.back()) > near) {
        closed = false;
      } else {
        piece.back() = piece.front();
      }
    }
  }

 private:
  HatchShape& h_;
  std::vector<HatchPoints> edges_;
  HatchPoints edge_;
  HatchPoints scratch_;
};

bool IsPolylinePathCode(int code) {
  return code == 72 || code == 73 || code == 93 || code == 10 || code == 20 || code == 42 || code == 97 || code == 330;
}

bool IsEdgePathCode(int code) {
  switch (code) {
    case 72:
    case 93:
    case 97:
    case 330:
    case 10:
    case 20:
    case 11:
    case 21:
    case 40:
    case 50:
    case 51:
    case 73:
    case 94:
    case 74:
    case 95:
    case 96:
    case 42:
    case 12:
    case 22:
    case 13:
    case 23:
      return true;
    default:
      return false;
  }
}

// The groups of one edge that follow its type (72).
void EdgeGroup(GroupSource& groups, HatchShape& h, Edge& e) {
  const int code = groups.Code();
  if (e.type == kSplineEdge) {
    SplineData& s = e.spline;
    switch (code) {
      case 94:
        s.degree = groups.Integer();
        return;
      case 40:
        s.AddKnot(groups.Real());
        return;
      case 10:
        s.AddControlX(groups.Real());
        return;
      case 20:
        SplineData::SetCoordinate(s.control, 1, Real(groups, h));
        return;
      case 42:
        s.AddWeight(groups.Real());
        return;
      case 11:
        s.AddFitX(groups.Real());
        return;
      case 21:
        SplineData::SetCoordinate(s.fit, 1, Real(groups, h));
        return;
      case 12:
        s.has_start_tangent = true;
        s.start_tangent.x = Real(groups, h);
        return;
      case 22:
        s.start_tangent.y = Real(groups, h);
        return;
      case 13:
        s.has_end_tangent = true;
        s.end_tangent.x = Real(groups, h);
        return;
      case 23:
        s.end_tangent.y = Real(groups, h);
        return;
      default:
        groups.Other();
        return;  // rational, periodic, counts
    }
  }
  switch (code) {
    case 10:
      e.x = Real(groups, h);
      return;
    case 20:
      e.y = Real(groups, h);
      return;
    case 11:
      e.x1 = Real(groups, h);
      return;
    case 21:
      e.y1 = Real(groups, h);
      return;
    case 40:
      e.size = Real(groups, h);
      return;
    case 50:
      e.start = Real(groups, h);
      return;
    case 51:
      e.end = Real(groups, h);
      return;
    case 73:
      e.counter_clockwise = groups.Integer() != 0;
      return;
    default:
      groups.Other();
      return;
  }
}

void AddEdges(HatchShape& h, const HatchPoints& loop) {
  for (std::size_t i = 0; i + 1 < loop.size(); ++i) {
    h.edges.push_back({loop[i].x, loop[i].y, loop[i + 1].x, loop[i + 1].y});
  }
  if (loop.size() > 1 && (loop.back().x != loop.front().x || loop.back().y != loop.front().y)) {
    h.edges.push_back({loop.back().x, loop.back().y, loop.front().x, loop.front().y});
  }
}

// One boundary path, from its flags (92) up to the first group that is none of its own.
void ReadPath(GroupSource& groups, HatchShape& h) {
  const int flags = groups.Integer();
  if ((flags & kPolylinePath) != 0) {
    std::vector<Vertex> vertices;
    while (IsPolylinePathCode(groups.Code())) {
      switch (groups.Code()) {
        case 10:
          if (vertices.size() >= kMostHatchPoints) {
            h.fault = "more than 250000 boundary points";
            groups.Other();
            break;
          }
          vertices.push_back({Real(groups, h), 0, 0});
          break;
        case 20: {
          const double y = Real(groups, h);
          if (!vertices.empty()) vertices.back().y = y;
          break;
        }
        case 42: {
          const double bulge = Real(groups, h);
          if (!vertices.empty()) vertices.back().bulge = bulge;
          break;
        }
        default:
          groups.Other();  // bulge and closed flags, count, source objects
          break;
      }
    }
    if (h.fault || h.not_a_number) return;
    HatchPoints loop;
    PolylinePath(h, vertices, loop);
    h.points += loop.size();
    if (h.points > kMostHatchPoints) h.fault = "more than 250000 boundary points";
    if (h.fault || loop.size() < 2) return;
    if (loop.back().x != loop.front().x || loop.back().y != loop.front().y) loop.push_back(loop.front());
    AddEdges(h, loop);
    h.outlines.push_back(std::move(loop));
    return;
  }
  EdgeChain chain(h);
  Edge edge;
  bool in_edge = false;
  while (IsEdgePathCode(groups.Code())) {
    if (groups.Code() == 72) {
      if (in_edge && !h.not_a_number) chain.Add(edge);
      edge = Edge{};
      edge.type = groups.Integer();
      in_edge = true;
    } else if (in_edge) {
      EdgeGroup(groups, h, edge);
    } else {
      groups.Other();
    }
  }
  if (in_edge && !h.not_a_number) chain.Add(edge);
  if (h.fault || h.not_a_number) return;
  std::vector<HatchPoints> pieces;
  bool closed = false;
  chain.Finish(pieces, closed);
  if (!closed) h.open_path = true;
  for (HatchPoints& piece : pieces) {
    if (closed) AddEdges(h, piece);
    h.outlines.push_back(std::move(piece));
  }
}

}  // namespace

void ReadHatchShape(GroupSource& groups, HatchShape& h) {
  bool paths_begun = false;
  while (!groups.AtEnd()) {
    const int code = groups.Code();
    if (code == 92) {
      paths_begun = true;
      ReadPath(groups, h);
    } else if (code == 30 && !paths_begun) {
      h.elevation = Real(groups, h);
    } else if (code == 210 || code == 220 || code == 230) {
      h.normal[(code - 210) / 10] = Real(groups, h);
    } else if (code == 70) {
      h.solid = groups.Integer() == 1;
    } else if (code == 53) {
      if (h.pattern.size() < kMostPatternLines) {
        h.pattern.emplace_back();
        h.pattern.back().angle = Real(groups, h);
      } else {
        h.pattern_cut = true;
        groups.Other();
      }
    } else if ((code == 43 || code == 44 || code == 45 || code == 46 || code == 49) && !h.pattern.empty()) {
      PatternLine& line = h.pattern.back();
      const double value = Real(groups, h);
      switch (code) {
        case 43:
          line.base_x = value;
          break;
        case 44:
          line.base_y = value;
          break;
        case 45:
          line.offset_x = value;
          break;
        case 46:
          line.offset_y = value;
          break;
        default:
          if (line.dashes.size() < kMostDashes) {
            line.dashes.push_back(value);
          } else {
            h.pattern_cut = true;
          }
          break;
      }
    } else {
      // Style, pattern type, name, angle and scale (the definition is stored with them
      // applied), seed points, gradient.
      groups.Other();
    }
  }
}

namespace {

// The parts in world coordinates.
class WorldParts final : public PatternSink {
 public:
  WorldParts(HatchParts& parts, const ObjectCoordinates& axes, double elevation)
      : parts_(parts), axes_(axes), elevation_(elevation) {}
  CurvePoint World(double x, double y) const {
    const Vector3 p = axes_.ToWorld({x, y, elevation_});
    return {p.x, p.y, p.z};
  }
  void Outline(const HatchPoints& points) {
    world_.clear();
    for (const CurvePoint& p : points) world_.push_back(World(p.x, p.y));
    parts_.Outline(world_);
  }
  void Piece(double x0, double y0, double x1, double y1) override { parts_.Line(World(x0, y0), World(x1, y1)); }
  void Band(const FillBand& b) {
    const CurvePoint corners[4] = {World(b.x00, b.y0), World(b.x10, b.y0), World(b.x11, b.y1), World(b.x01, b.y1)};
    parts_.Face(corners);
  }

 private:
  HatchParts& parts_;
  const ObjectCoordinates& axes_;
  double elevation_;
  HatchPoints world_;
};

// The translation's parts: outlines as polylines, faces and lines as the steps make them.
class TranslatedParts final : public HatchParts {
 public:
  TranslatedParts(DxfEntity& e, const CurveSteps& steps) : e_(e), steps_(steps) {}
  void Outline(const HatchPoints& points) override {
    PolylineOutput output(e_, steps_);
    for (const CurvePoint& p : points) output.Add(p);
    output.End();
  }
  void Face(const CurvePoint (&corners)[4]) override { PutCurveFace(e_, corners, steps_); }
  void Line(const CurvePoint& from, const CurvePoint& to) override { PutCurveLine(e_, from, to, steps_); }
  void DrawnInPart(const char* reason) override { ReportDrawnInPart("HATCH", reason); }

 private:
  DxfEntity& e_;
  const CurveSteps& steps_;
};

}  // namespace

bool FillBands(const std::vector<FlatEdge>& edges, std::vector<FillBand>& bands) {
  bands.clear();
  struct Rising {
    double y0, x0, y1, x1;
    double At(double y) const { return x0 + (y - y0) / (y1 - y0) * (x1 - x0); }
  };
  std::vector<Rising> rising;
  std::vector<double> heights;
  rising.reserve(edges.size());
  heights.reserve(edges.size() * 2);
  for (const FlatEdge& e : edges) {
    if (e.y0 == e.y1) continue;  // a level edge bounds no band
    rising.push_back(e.y0 < e.y1 ? Rising{e.y0, e.x0, e.y1, e.x1} : Rising{e.y1, e.x1, e.y0, e.x0});
    heights.push_back(e.y0);
    heights.push_back(e.y1);
  }
  std::sort(rising.begin(), rising.end(), [](const Rising& a, const Rising& b) { return a.y0 < b.y0; });
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  std::vector<const Rising*> active;
  std::vector<std::pair<double, const Rising*>> across;
  std::size_t next = 0;
  std::size_t visits = 0;
  for (std::size_t s = 0; s + 1 < heights.size(); ++s) {
    const double y0 = heights[s];
    const double y1 = heights[s + 1];
    const double middle = (y0 + y1) / 2;
    while (next < rising.size() && rising[next].y0 <= y0) active.push_back(&rising[next++]);
    std::size_t kept = 0;
    across.clear();
    for (const Rising* r : active) {
      if (r->y1 <= y0) continue;
      active[kept++] = r;
      across.emplace_back(r->At(middle), r);
    }
    active.resize(kept);
    visits += kept + 1;
    if (visits > kMostFillEdgeVisits) {
      bands.clear();
      return false;
    }
    std::sort(across.begin(), across.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i + 1 < across.size(); i += 2) {
      const Rising& left = *across[i].second;
      const Rising& right = *across[i + 1].second;
      const FillBand band{y0, y1, left.At(y0), left.At(y1), right.At(y0), right.At(y1)};
      // A band thinner than a few steps of the six decimals that coordinates are written
      // with would come out as a face of two corners; there is nothing of it to see.
      const bool wide = band.x10 - band.x00 > kThinnestBand || band.x11 - band.x01 > kThinnestBand;
      if (!wide || !(y1 - y0 > kThinnestBand)) continue;
      if (bands.size() >= kMostFillBands) {
        bands.clear();
        return false;
      }
      bands.push_back(band);
    }
  }
  return true;
}

const char* HatchFault(const HatchShape& h) {
  if (h.not_a_number || !Finite(h.elevation)) return "value not a number";
  return h.fault;
}

void DrawHatch(const HatchShape& h, bool faces, HatchParts& parts) {
  const ObjectCoordinates axes({h.normal[0], h.normal[1], h.normal[2]});
  WorldParts output(parts, axes, h.elevation);
  for (const HatchPoints& outline : h.outlines) output.Outline(outline);
  if (h.open_path) {
    if (h.solid || !h.pattern.empty()) parts.DrawnInPart("a boundary path not closed, not filled");
    return;
  }
  if (h.solid && faces) {
    // The bands are drawn once all are known, so that a fill beyond the bounds is left
    // out whole rather than drawn in part.
    std::vector<FillBand> bands;
    if (FillBands(h.edges, bands)) {
      for (const FillBand& band : bands) output.Band(band);
    } else {
      parts.DrawnInPart("fill of too many faces left out");
    }
  }
  if (!h.solid && h.pattern_cut) parts.DrawnInPart("pattern definition of over 1000 lines or dashes cut");
  if (!h.solid && !HatchPatternPieces(h.edges, h.pattern, output)) parts.DrawnInPart("pattern of over 100000 lines cut");
}

void ReadHatch(DxfEntity& e, const CurveSteps& steps) {
  CurveGroups groups(e);
  HatchShape h;
  ReadHatchShape(groups, h);
  ResolveEntityLayer(e);
  if (const char* reason = HatchFault(h)) return ReportNotDrawn("HATCH", reason);
  // The TVRL versions without polygons would show the faces as outlines of bands: the
  // boundary stands for the fill there.
  const bool polygons = Current().state.TvrlVersion == 'A' || Current().state.TvrlVersion == 'B';
  TranslatedParts parts(e, steps);
  DrawHatch(h, polygons, parts);
}

}  // namespace dxf_to_tvrl
