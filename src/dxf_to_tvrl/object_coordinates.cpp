// Object coordinates to world coordinates by the arbitrary axis algorithm.
#include "dxf_to_tvrl/object_coordinates.h"

#include <cmath>

#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// The format's bound for a normal near the world Z axis.
constexpr double kNearZ = 1.0 / 64.0;

Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vector3 Unit(Vector3 v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

ObjectCoordinates::ObjectCoordinates(Vector3 normal) {
  const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  if (!(length > 0) || !std::isfinite(length)) return;
  normal_ = Unit(normal);
  if (normal_.x == 0 && normal_.y == 0 && normal_.z > 0) {
    normal_ = {0, 0, 1};
    return;
  }
  world_ = false;
  const bool near_z = std::fabs(normal_.x) < kNearZ && std::fabs(normal_.y) < kNearZ;
  ax_ = Unit(Cross(near_z ? Vector3{0, 1, 0} : Vector3{0, 0, 1}, normal_));
  ay_ = Unit(Cross(normal_, ax_));
}

Vector3 ObjectCoordinates::ToWorld(Vector3 p) const {
  if (world_) return p;
  return {p.x * ax_.x + p.y * ay_.x + p.z * normal_.x, p.x * ax_.y + p.y * ay_.y + p.z * normal_.y,
          p.x * ax_.z + p.y * ay_.z + p.z * normal_.z};
}

double ObjectCoordinates::WorldAngle(double degrees) const {
  if (world_) return degrees;
  const double a = degrees * shell::kRadiansPerDegree;
  const double x = std::cos(a) * ax_.x + std::sin(a) * ay_.x;
  const double y = std::cos(a) * ax_.y + std::sin(a) * ay_.y;
  double world = std::atan2(y, x) * shell::kDegreesPerRadian;
  shell::NormalizeAngle(world);
  return world;
}

}  // namespace dxf_to_tvrl
