// Real-number helpers shared by both translators: vector length, angle reduction and the
// direction of a line, all in degrees.
#pragma once

namespace shell {

// These rounded values, not full-precision ones, because translated files carry their
// effect.
inline constexpr double kRadiansPerDegree = 0.0174532925;
inline constexpr double kDegreesPerRadian = 57.29577951;

// Square root of a*a + b*b.
double Hypot(double a, double b);
// Brings the angle into 0..360, both ends included (360 stays 360).
void NormalizeAngle(double& degrees);
// Direction in degrees (0..360) of the vector from point B to point A.
void LineAngle(double xa, double ya, double xb, double yb, double& degrees);

}  // namespace shell
