// Splines (SPLINE, and the spline edges of hatch boundaries) cut into straight segments:
// a rational B-spline of any degree from its control points, knots and weights, or the
// interpolating cubic through its fit points.
#pragma once

#include <cstddef>
#include <vector>

#include "dxf_to_tvrl/curve_output.h"

namespace dxf_to_tvrl {

// A spline keeps at most this many knots, weights, control points and fit points.
inline constexpr std::size_t kMostSplineValues = 100000;
// Degrees beyond this are refused: each point would cost the square of it.
inline constexpr int kMostSplineDegree = 64;

struct SplineData {
  int degree = 3;
  std::vector<double> knots;
  std::vector<CurvePoint> control;
  std::vector<double> weights;  // empty: all 1
  std::vector<CurvePoint> fit;
  bool has_start_tangent = false;
  bool has_end_tangent = false;
  CurvePoint start_tangent;
  CurvePoint end_tangent;
  bool too_many = false;  // more values were given than are kept
  bool not_a_number = false;

  void AddKnot(double knot);
  void AddWeight(double weight);
  // Control and fit points come one coordinate group at a time, X first.
  void AddControlX(double x);
  void AddFitX(double x);
  // The last control or fit point's Y or Z, or a tangent's coordinate.
  static void SetCoordinate(std::vector<CurvePoint>& points, int axis, double value);
  void Check(double value);
};

// Hands the spline's points to the sink, in order, both ends included; nullptr, or the
// reason why the spline cannot be drawn (then nothing was handed on).
const char* SplinePoints(const SplineData& spline, PointSink& sink);

// Reads the groups of a SPLINE, up to and including the next group code 0.
void ReadSplineValues(GroupSource& groups, SplineData& spline);

// Reads a SPLINE, up to and including the next group code 0, and draws it as a polyline;
// a spline that cannot be drawn is reported with the reason.
void ReadSpline(DxfEntity& entity, const CurveSteps& steps);

}  // namespace dxf_to_tvrl
