// Geometry helpers.
#include "shell/geometry.h"

#include <cmath>

namespace shell {

double Hypot(double a, double b) { return std::sqrt(a * a + b * b); }

void NormalizeAngle(double& degrees) {
  constexpr double kTurn = 360.0;
  if (!std::isfinite(degrees)) {
    degrees = 0.0;  // no turn count brings an infinity into range
    return;
  }
  // Stepping one turn at a time would make a huge angle read from a file cost millions of
  // steps. Far outside the range every step is exact, so the remainder of the division,
  // itself exact, gives the same value as the steps would.
  if (std::fabs(degrees) > 4 * kTurn) {
    const double remainder = std::fmod(degrees, kTurn);
    if (degrees > 0.0) {
      degrees = remainder == 0.0 ? kTurn : remainder;
    } else {
      degrees = remainder == 0.0 ? 0.0 : remainder + kTurn;
    }
    return;
  }
  while (degrees > kTurn) degrees -= kTurn;
  while (degrees < 0.0) degrees += kTurn;
}

void LineAngle(double xa, double ya, double xb, double yb, double& degrees) {
  const double dx = xa - xb;
  const double dy = ya - yb;
  double radians = 0.0;
  if (dx != 0.0) {
    radians = std::atan(dy / dx);
  } else if (dy != 0.0) {
    radians = (dy / std::fabs(dy)) * 90.0 * kRadiansPerDegree;
  }
  degrees = radians * kDegreesPerRadian;
  if (dx < 0.0) degrees += 180.0;
  NormalizeAngle(degrees);
}

}  // namespace shell
