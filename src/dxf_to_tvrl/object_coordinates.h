// The object coordinate system of an entity of a later release whose extrusion direction
// (groups 210, 220, 230) is not (0, 0, 1): its points are in a plane of that normal, with
// axes found by the arbitrary axis algorithm of the format. These carry them to world
// coordinates, which the TVRL statements are written in.
#pragma once

namespace dxf_to_tvrl {

struct Vector3 {
  double x = 0;
  double y = 0;
  double z = 0;
};

class ObjectCoordinates {
 public:
  // The axes of the plane of normal n (made a unit vector); a normal of length 0 or one
  // that is not finite stands for (0, 0, 1).
  explicit ObjectCoordinates(Vector3 normal);
  // True for the normal (0, 0, 1), whose coordinates are the world's.
  bool IsWorld() const { return world_; }
  // True when the plane is seen from below (normal z < 0): it draws mirrored, so arcs run
  // the other way round and bulges change their sign.
  bool Mirrored() const { return normal_.z < 0; }
  Vector3 ToWorld(Vector3 p) const;
  // The world direction, in degrees in the XY plane, of the object direction `degrees`.
  double WorldAngle(double degrees) const;

 private:
  Vector3 ax_{1, 0, 0};
  Vector3 ay_{0, 1, 0};
  Vector3 normal_{0, 0, 1};
  bool world_ = true;
};

}  // namespace dxf_to_tvrl
