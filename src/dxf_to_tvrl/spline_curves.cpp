// Spline evaluation and interpolation.
#include "dxf_to_tvrl/spline_curves.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "dxf_to_tvrl/layer_table.h"

namespace dxf_to_tvrl {

namespace {

// A chord may stray from the curve by this part of the spline's size (the diagonal of
// the box around its control or fit points): about what arcs cut into 9 degree segments
// stray from a circle of that diagonal.
constexpr double kStrayOfSize = 1e-3;
// Each knot span is cut into this many pieces first, so that a turn within the span is
// not missed, and each piece is halved again at most this many times.
constexpr int kFirstPieces = 4;
constexpr int kMostHalvings = 6;

double Size(const std::vector<CurvePoint>& points) {
  double low[3] = {points[0].x, points[0].y, points[0].z};
  double high[3] = {low[0], low[1], low[2]};
  for (const CurvePoint& p : points) {
    const double c[3] = {p.x, p.y, p.z};
    for (std::size_t k = 0; k < 3; ++k) {
      low[k] = std::min(low[k], c[k]);
      high[k] = std::max(high[k], c[k]);
    }
  }
  return std::sqrt((high[0] - low[0]) * (high[0] - low[0]) + (high[1] - low[1]) * (high[1] - low[1]) +
                   (high[2] - low[2]) * (high[2] - low[2]));
}

double Distance(const CurvePoint& a, const CurvePoint& b) {
  return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// How far the point lies from the middle of the chord: the stray of a chord at its middle.
double Stray(const CurvePoint& a, const CurvePoint& b, const CurvePoint& middle) {
  return Distance({(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}, middle);
}

// Cuts a curve given by a point function into pieces, from `from` to `to`; the point at
// `from` has been handed on already.
template <class Evaluate>
void Subdivide(const Evaluate& at, double from, const CurvePoint& start, double to, const CurvePoint& end,
               double tolerance, int halvings, PointSink& sink) {
  const double middle = (from + to) / 2;
  const CurvePoint mid = at(middle);
  if (halvings > 0 && Stray(start, end, mid) > tolerance) {
    Subdivide(at, from, start, middle, mid, tolerance, halvings - 1, sink);
    Subdivide(at, middle, mid, to, end, tolerance, halvings - 1, sink);
  } else {
    sink.Add(end);
  }
}

template <class Evaluate>
void Pieces(const Evaluate& at, double from, double to, int pieces, double tolerance, PointSink& sink) {
  CurvePoint start = at(from);
  for (int i = 1; i <= pieces; ++i) {
    const double next = i == pieces ? to : from + (to - from) * i / pieces;
    const CurvePoint end = at(next);
    Subdivide(at, i == 1 ? from : from + (to - from) * (i - 1) / pieces, start, next, end, tolerance, kMostHalvings,
              sink);
    start = end;
  }
}

// ---- control points ----

struct Homogeneous {
  double x, y, z, w;
};

class DeBoor {
 public:
  explicit DeBoor(const SplineData& s) : s_(s), p_(static_cast<std::size_t>(s.degree)), d_(p_ + 1) {}
  // The point at u within knot span j (knots[j] <= u <= knots[j + 1]).
  CurvePoint At(std::size_t j, double u) const {
    const std::vector<double>& k = s_.knots;
    for (std::size_t i = 0; i <= p_; ++i) {
      const std::size_t c = j - p_ + i;
      const double w = s_.weights.empty() ? 1.0 : s_.weights[c];
      const CurvePoint& q = s_.control[c];
      d_[i] = {q.x * w, q.y * w, q.z * w, w};
    }
    for (std::size_t r = 1; r <= p_; ++r) {
      for (std::size_t i = p_; i >= r; --i) {
        const double low = k[i + j - p_];
        const double high = k[i + 1 + j - r];
        const double a = high > low ? (u - low) / (high - low) : 0.0;
        Homogeneous& h = d_[i];
        const Homogeneous& g = d_[i - 1];
        h = {(1 - a) * g.x + a * h.x, (1 - a) * g.y + a * h.y, (1 - a) * g.z + a * h.z, (1 - a) * g.w + a * h.w};
      }
    }
    const Homogeneous& h = d_[p_];
    return {h.x / h.w, h.y / h.w, h.z / h.w};
  }

 private:
  const SplineData& s_;
  std::size_t p_;
  mutable std::vector<Homogeneous> d_;
};

const char* ControlPointReason(const SplineData& s) {
  if (s.degree < 1) return "degree below 1";
  if (s.degree > kMostSplineDegree) return "degree above 64";
  const std::size_t n = s.control.size();
  const std::size_t p = static_cast<std::size_t>(s.degree);
  if (n < p + 1) return "too few control points";
  // Each point costs the square of the degree, and each knot span gives several points.
  constexpr double kMostWork = 2e8;
  if (static_cast<double>(p + 1) * static_cast<double>(p + 1) * static_cast<double>(n) > kMostWork) {
    return "too many control points for its degree";
  }
  if (s.knots.size() < n + p + 1) return "too few knots";
  if (s.knots.size() > n + p + 1) return "too many knots";
  for (std::size_t i = 1; i < s.knots.size(); ++i) {
    if (s.knots[i] < s.knots[i - 1]) return "knots out of order";
  }
  if (!(s.knots[n] > s.knots[p])) return "knots of no span";
  if (!s.weights.empty() && s.weights.size() != n) return "weights not one per control point";
  for (double w : s.weights) {
    if (!(w > 0)) return "weight not above 0";
  }
  return nullptr;
}

const char* ControlPointSpline(const SplineData& s, PointSink& sink) {
  if (const char* reason = ControlPointReason(s)) return reason;
  const double size = Size(s.control);
  if (!(size > 0)) return "of no size";
  const double tolerance = size * kStrayOfSize;
  const DeBoor curve(s);
  const std::size_t p = static_cast<std::size_t>(s.degree);
  const std::size_t n = s.control.size();
  bool first = true;
  for (std::size_t j = p; j < n; ++j) {
    const double from = s.knots[j];
    const double to = s.knots[j + 1];
    if (!(to > from)) continue;
    const auto at = [&curve, j](double u) { return curve.At(j, u); };
    if (first) sink.Add(at(from));
    first = false;
    Pieces(at, from, to, p == 1 ? 1 : kFirstPieces, tolerance, sink);
  }
  return nullptr;
}

// ---- fit points ----

CurvePoint Minus(const CurvePoint& a, const CurvePoint& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
CurvePoint Times(const CurvePoint& a, double f) { return {a.x * f, a.y * f, a.z * f}; }
CurvePoint Plus(const CurvePoint& a, const CurvePoint& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
double Length(const CurvePoint& a) { return std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }
double CrossLength(const CurvePoint& a, const CurvePoint& b) {
  return Length({a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x});
}
CurvePoint Unit(const CurvePoint& a) {
  const double length = Length(a);
  return length > 0 ? Times(a, 1 / length) : CurvePoint{};
}

// The directions of the curve at its ends where none are given: the five-point estimate,
// which weighs the chords on either side of an end by how sharply the next ones turn.
// The chords beyond the ends are continued straight.
void EstimateEndTangents(const std::vector<CurvePoint>& p, CurvePoint& start, CurvePoint& end) {
  const std::size_t n = p.size();
  if (n < 3) {
    start = end = Minus(p[n - 1], p[0]);
    return;
  }
  const auto chord = [&p](std::size_t k) { return Minus(p[k + 1], p[k]); };  // q[k + 1]
  const auto weigh = [](const CurvePoint& before, const CurvePoint& q0, const CurvePoint& q1, const CurvePoint& after) {
    const double v1 = CrossLength(before, q0);
    const double v2 = CrossLength(q1, after);
    const double alpha = v1 + v2 > 0 ? v1 / (v1 + v2) : 0.5;
    return Plus(Times(q0, 1 - alpha), Times(q1, alpha));
  };
  const CurvePoint q1 = chord(0);
  const CurvePoint q2 = chord(1);
  const CurvePoint q0 = Minus(Times(q1, 2), q2);
  const CurvePoint q_minus = Minus(Times(q0, 2), q1);
  start = weigh(q_minus, q0, q1, q2);
  const CurvePoint last = chord(n - 2);
  const CurvePoint before_last = chord(n - 3);
  const CurvePoint beyond = Minus(Times(last, 2), before_last);
  const CurvePoint further = Minus(Times(beyond, 2), last);
  end = weigh(before_last, last, beyond, further);
}

const char* FitPointSpline(const SplineData& s, PointSink& sink) {
  std::vector<CurvePoint> p;
  for (const CurvePoint& q : s.fit) {
    if (p.empty() || Distance(p.back(), q) > 0) p.push_back(q);
  }
  if (p.size() < 2) return "fit points of no size";
  const double size = Size(p);
  const double tolerance = size * kStrayOfSize;
  const std::size_t n = p.size();
  // Parameters by chord length, so the derivative at a fit point is a direction of
  // unit length.
  std::vector<double> h(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) h[i] = Distance(p[i], p[i + 1]);
  CurvePoint start;
  CurvePoint end;
  EstimateEndTangents(p, start, end);
  if (s.has_start_tangent && s.has_end_tangent && Length(s.start_tangent) > 0 && Length(s.end_tangent) > 0) {
    start = s.start_tangent;
    end = s.end_tangent;
  }
  // The derivatives at the fit points of the cubic with continuous curvature that passes
  // through them with those end directions: a tridiagonal system, solved forward and back.
  std::vector<CurvePoint> d(n);
  d[0] = Unit(start);
  d[n - 1] = Unit(end);
  if (n > 2) {
    std::vector<double> upper(n);
    std::vector<CurvePoint> right(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
      const double below = h[i];
      const double diagonal = 2 * (h[i - 1] + h[i]);
      const double above = h[i - 1];
      CurvePoint r =
          Plus(Times(Minus(p[i], p[i - 1]), 3 * h[i] / h[i - 1]), Times(Minus(p[i + 1], p[i]), 3 * h[i - 1] / h[i]));
      if (i == 1) r = Minus(r, Times(d[0], below));
      if (i + 2 == n) r = Minus(r, Times(d[n - 1], above));
      const double pivot = i == 1 ? diagonal : diagonal - below * upper[i - 1];
      upper[i] = i + 2 == n ? 0 : above / pivot;
      right[i] = i == 1 ? Times(r, 1 / pivot) : Times(Minus(r, Times(right[i - 1], below)), 1 / pivot);
    }
    for (std::size_t i = n - 2; i >= 1; --i) {
      d[i] = i + 2 == n ? right[i] : Minus(right[i], Times(d[i + 1], upper[i]));
    }
  }
  sink.Add(p[0]);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const CurvePoint& a = p[i];
    const CurvePoint& b = p[i + 1];
    const CurvePoint ta = Times(d[i], h[i]);
    const CurvePoint tb = Times(d[i + 1], h[i]);
    const auto at = [&](double u) {
      const double u2 = u * u;
      const double u3 = u2 * u;
      return Plus(Plus(Times(a, 2 * u3 - 3 * u2 + 1), Times(ta, u3 - 2 * u2 + u)),
                  Plus(Times(b, -2 * u3 + 3 * u2), Times(tb, u3 - u2)));
    };
    Pieces(at, 0.0, 1.0, kFirstPieces, tolerance, sink);
  }
  return nullptr;
}

// Keeps `value` while there is room for it; `read` is the number it was given as.
template <typename Value>
void Add(SplineData& s, std::vector<Value>& values, double read, const Value& value) {
  s.Check(read);
  if (values.size() < kMostSplineValues) {
    values.push_back(value);
  } else {
    s.too_many = true;
  }
}

}  // namespace

void SplineData::Check(double value) {
  if (!Finite(value)) not_a_number = true;
}

void SplineData::AddKnot(double knot) { Add(*this, knots, knot, knot); }

void SplineData::AddWeight(double weight) { Add(*this, weights, weight, weight); }

void SplineData::AddControlX(double x) { Add(*this, control, x, CurvePoint{x, 0, 0}); }

void SplineData::AddFitX(double x) { Add(*this, fit, x, CurvePoint{x, 0, 0}); }

void SplineData::SetCoordinate(std::vector<CurvePoint>& points, int axis, double value) {
  if (points.empty()) return;
  (axis == 1 ? points.back().y : points.back().z) = value;
}

const char* SplinePoints(const SplineData& s, PointSink& sink) {
  if (s.not_a_number) return "value not a number";
  if (s.too_many) return "more than 100000 points or knots";
  if (!s.control.empty()) return ControlPointSpline(s, sink);
  if (!s.fit.empty()) return FitPointSpline(s, sink);
  return "no control points and no fit points";
}

void ReadSplineValues(GroupSource& groups, SplineData& s) {
  while (!groups.AtEnd()) {
    const int code = groups.Code();
    switch (code) {
      case 71:
        s.degree = groups.Integer();
        break;
      case 40:
        s.AddKnot(groups.Real());
        break;
      case 41:
        s.AddWeight(groups.Real());
        break;
      case 10:
        s.AddControlX(groups.Real());
        break;
      case 20:
      case 30: {
        const double v = groups.Real();
        s.Check(v);
        SplineData::SetCoordinate(s.control, code / 10 - 1, v);
        break;
      }
      case 11:
        s.AddFitX(groups.Real());
        break;
      case 21:
      case 31: {
        const double v = groups.Real();
        s.Check(v);
        SplineData::SetCoordinate(s.fit, code / 10 - 1, v);
        break;
      }
      case 12:
      case 22:
      case 32:
      case 13:
      case 23:
      case 33: {
        const double v = groups.Real();
        s.Check(v);
        CurvePoint& t = code % 10 == 2 ? s.start_tangent : s.end_tangent;
        (code % 10 == 2 ? s.has_start_tangent : s.has_end_tangent) = true;
        (code < 20 ? t.x : code < 30 ? t.y : t.z) = v;
        break;
      }
      default:
        // Flags, counts (the lists themselves say how many), tolerances, the normal.
        groups.Other();
        break;
    }
  }
}

void ReadSpline(DxfEntity& e, const CurveSteps& steps) {
  CurveGroups groups(e);
  SplineData s;
  ReadSplineValues(groups, s);
  ResolveEntityLayer(e);
  // The points are drawn as they are made, so a spline of many costs no memory for them;
  // a reason is known before the first point is handed on.
  PolylineOutput output(e, steps);
  if (const char* reason = SplinePoints(s, output)) ReportNotDrawn("SPLINE", reason);
  output.End();
}

}  // namespace dxf_to_tvrl
