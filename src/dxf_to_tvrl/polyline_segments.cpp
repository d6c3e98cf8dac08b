// Polyline segments and bulge arcs.
#include "dxf_to_tvrl/polyline_segments.h"

#include <cmath>

#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// These rounded values, not full-precision ones, because the written angles carry them.
constexpr double kPi = 3.141592654;

}  // namespace

double VertexAngle(const DxfEntity& e, int i) {
  const auto k = static_cast<std::size_t>(i);
  const double sy = (e.Y[k] - e.W[2]) / e.Size;
  const double sx = (e.X[k] - e.W[1]) / e.Size;
  double degrees = 0.0;
  if (sx == 0.0) {
    degrees = sy < 0.0 ? -90.0 : 90.0;
  } else {
    degrees = std::atan(sy / sx) * shell::kDegreesPerRadian;
    if (sx < 0.0) degrees += 180.0;
  }
  shell::NormalizeAngle(degrees);
  return degrees;
}

void MakeSegment(DxfEntity& e) {
  const double bulge = e.W[4];
  e.Kind = EntityKind::kLine;
  if (bulge == 0.0) return;
  const bool counter_clockwise = bulge > 0.0;
  const double theta = 4.0 * std::atan(std::fabs(bulge));  // the included angle
  const double h = theta <= kPi ? (kPi - theta) / 2.0 : (theta - kPi) / 2.0;
  const double chord = shell::Hypot(e.X[2] - e.X[1], e.Y[2] - e.Y[1]);
  const double radius = std::sqrt(chord * chord / ((1.0 - std::cos(theta)) * 2.0));
  if (chord == 0.0 || !std::isfinite(radius)) return;
  const double s = std::sin(h) * radius;  // from the chord's midpoint to the centre
  const double mx = (e.X[2] + e.X[1]) / 2.0;
  const double my = (e.Y[2] + e.Y[1]) / 2.0;
  const double dx = e.X[1] - e.X[2];
  const double dy = e.Y[1] - e.Y[2];
  double phi = 0.0;
  if (dx == 0.0) {
    phi = (kPi / 2.0) * (dy / std::fabs(dy));
  } else {
    phi = std::atan(dy / dx);
    if (dx < 0.0) phi += kPi;
  }
  const double k = (counter_clockwise && theta > kPi) || (!counter_clockwise && theta < kPi) ? -1.0 : 1.0;
  e.Kind = EntityKind::kArc;
  e.W[1] = mx - k * std::sin(phi) * s;
  e.W[2] = my + k * std::cos(phi) * s;
  e.Size = radius;
  // The arc always runs counter-clockwise: from the start for a positive bulge, from the
  // end for a negative one.
  e.Angle1 = VertexAngle(e, counter_clockwise ? 2 : 1);
  e.Angle2 = theta * shell::kDegreesPerRadian + e.Angle1;
  shell::NormalizeAngle(e.Angle2);
  e.X[4] = e.X[1];
  e.Y[4] = e.Y[1];
  e.X[1] = e.W[1];
  e.Y[1] = e.W[2];
}

}  // namespace dxf_to_tvrl
