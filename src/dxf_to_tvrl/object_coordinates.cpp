// Object coordinates to world coordinates by the arbitrary axis algorithm.
#include "dxf_to_tvrl/object_coordinates.h"

#include <cmath>
#include <utility>

#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// The format's bound for a normal near the world Z axis.
constexpr double kNearZ = 1.0 / 64.0;

// The order of the arguments matters: swapping them reverses the result, and with it the axes
// built below.
Vector3 Cross(Vector3 a, Vector3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Divides by the length without a check, so the vector must not be zero.
Vector3 Unit(Vector3 v) {
  const double length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return {v.x / length, v.y / length, v.z / length};
}

}  // namespace

ObjectCoordinates::ObjectCoordinates(Vector3 normal) {
  const double length = std::sqrt(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z);
  // A zero, NaN or infinite normal gives no plane; the object stays as its members were
  // initialised.
  if (!(length > 0) || !std::isfinite(length)) return;
  normal_ = Unit(normal);
  // Any normal straight up, such as (0, 0, 5), is the world plane, where points and angles pass
  // through unchanged and without rounding.
  if (normal_.x == 0 && normal_.y == 0 && normal_.z > 0) {
    normal_ = {0, 0, 1};
    return;
  }
  world_ = false;
  const bool near_z = std::fabs(normal_.x) < kNearZ && std::fabs(normal_.y) < kNearZ;
  // The helper axis must not be nearly parallel to the normal, or the cross product would shrink
  // towards zero. For the normal (0, 0, -1), Y is used and the axes become (-1, 0, 0) and (0, 1,
  // 0), so that (3, 2, 0) goes to (-3, 2, 0).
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
  // The z part is left out: the angle is that of the direction seen from above. With the normal
  // (0, 0, -1), 30 degrees becomes 150.
  const double x = std::cos(a) * ax_.x + std::sin(a) * ay_.x;
  const double y = std::cos(a) * ax_.y + std::sin(a) * ay_.y;
  double world = std::atan2(y, x) * shell::kDegreesPerRadian;
  shell::NormalizeAngle(world);
  return world;
}

namespace {

ObjectCoordinates PlaneOf(const DxfEntity& e) { return ObjectCoordinates({e.Extrusion[0], e.Extrusion[1], e.Extrusion[2]}); }

void CarryPoint(const ObjectCoordinates& plane, DxfEntity& e, std::size_t k, double elevation) {
  // Elevation runs along the normal, so it is added before the point is carried: under (0, 0, -1)
  // an elevation of 5 ends at world Z -5.
  const Vector3 world = plane.ToWorld({e.X[k], e.Y[k], e.Z[k] + elevation});
  e.X[k] = world.x;
  e.Y[k] = world.y;
  e.Z[k] = world.z;
}

// The world image, in the XY plane, of the unit vector of the object direction `degrees`.
void WorldDirection(const ObjectCoordinates& plane, double degrees, double& x, double& y) {
  const double a = degrees * shell::kRadiansPerDegree;
  const Vector3 tip = plane.ToWorld({std::cos(a), std::sin(a), 0});
  x = tip.x;
  y = tip.y;
}

// DXF flags of 3D polylines, polygon meshes and polyface meshes, whose vertices are already in
// world coordinates.
constexpr int k3dPolylineBits = 8 | 16 | 64;

}  // namespace

void WorldArcAngles(const ObjectCoordinates& plane, double& start, double& end) {
  start = plane.WorldAngle(start);
  end = plane.WorldAngle(end);
  // Arcs run counterclockwise, and a mirrored plane reverses that. Under (0, 0, -1), 0 to 90
  // becomes 180 and 90, swapped to 90 to 180.
  if (plane.Mirrored()) std::swap(start, end);
}

void WorldInsertPlacement(const ObjectCoordinates& plane, double& rotation, double& scale_x, double& scale_y) {
  double ux = 0, uy = 0, vx = 0, vy = 0;
  WorldDirection(plane, rotation, ux, uy);
  WorldDirection(plane, rotation + 90, vx, vy);
  double world = std::atan2(uy, ux) * shell::kDegreesPerRadian;
  shell::NormalizeAngle(world);
  // Negative when the carried axes have changed their handedness. Rotation cannot express that, so
  // the Y scale takes the sign: under (0, 0, -1), rotation 0 becomes 180 with scale_y negated.
  const double turn = ux * vy - uy * vx;
  rotation = world;
  // In a tilted plane the axes look shorter from above, and the scales shrink by the same factor.
  scale_x *= std::hypot(ux, uy);
  scale_y *= std::hypot(vx, vy) * (turn < 0 ? -1 : 1);
}

bool InWorldPlane(const DxfEntity& e) { return PlaneOf(e).IsWorld(); }

void CarryToWorld(DxfEntity& e) {
  // Settles the usual normal before any plane is built.
  if (e.Extrusion[0] == 0 && e.Extrusion[1] == 0 && e.Extrusion[2] == 1) return;
  const ObjectCoordinates plane = PlaneOf(e);
  if (plane.IsWorld()) return;
  const double elevation = e.Elevation;
  switch (e.Kind) {
    case EntityKind::kCircle:
      CarryPoint(plane, e, 1, elevation);
      break;
    case EntityKind::kArc:
      CarryPoint(plane, e, 1, elevation);
      WorldArcAngles(plane, e.Angle1, e.Angle2);
      break;
    case EntityKind::kText:
    case EntityKind::kAttrib:
      CarryPoint(plane, e, 1, elevation);
      CarryPoint(plane, e, 2, elevation);
      e.Angle1 = plane.WorldAngle(e.Angle1);
      break;
    case EntityKind::kInsert:
      CarryPoint(plane, e, 1, elevation);
      WorldInsertPlacement(plane, e.Angle1, e.ScaleX, e.ScaleY);
      break;
    case EntityKind::kSolid:
    case EntityKind::kTrace:
      for (std::size_t k = 1; k <= 4; ++k) CarryPoint(plane, e, k, elevation);
      break;
    // Other kinds keep their coordinates and their elevation.
    default:
      return;
  }
  // The elevation is now part of Z and must not be added again. The extrusion stays, so a second
  // call on the same record would carry it twice.
  e.Elevation = 0;
}

void CarryVertexToWorld(DxfEntity& e) {
  if ((e.PolylineFlags & k3dPolylineBits) != 0) return;
  if (e.Extrusion[0] == 0 && e.Extrusion[1] == 0 && e.Extrusion[2] == 1) return;
  const ObjectCoordinates plane = PlaneOf(e);
  if (plane.IsWorld()) return;
  // The record's elevation is neither added nor cleared here.
  CarryPoint(plane, e, 1, 0);
  // For a vertex, ScaleY holds the bulge of the segment, not a scale.
  e.ScaleY = WorldBulge(plane, e.ScaleY);
}

}  // namespace dxf_to_tvrl
