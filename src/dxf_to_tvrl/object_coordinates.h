// The object coordinate system of an entity of a later release whose extrusion direction
// (groups 210, 220, 230) is not (0, 0, 1): its points are in a plane of that normal, with
// axes found by the arbitrary axis algorithm of the format. These carry them to world
// coordinates, which the TVRL statements are written in.
#pragma once

#include "dxf_to_tvrl/dxf_entity.h"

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

// An arc's start and end angles (degrees) in the world: each direction turned, and in a
// mirrored plane the two exchanged, as the arc then runs the other way round.
void WorldArcAngles(const ObjectCoordinates& plane, double& start, double& end);
// An insert's rotation (degrees) and scales in the world: the rotation turned, the scales
// taken by the plane's axes, a mirror folded into the Y scale.
void WorldInsertPlacement(const ObjectCoordinates& plane, double& rotation, double& scale_x, double& scale_y);
// The bulge of a polyline's segment in the world: a mirrored plane changes its sign.
inline double WorldBulge(const ObjectCoordinates& plane, double bulge) { return plane.Mirrored() ? -bulge : bulge; }

// True when the entity's extrusion is (0, 0, 1), or none that makes a plane.
bool InWorldPlane(const DxfEntity& entity);

// The points of an ARC, CIRCLE, TEXT, ATTRIB, INSERT, SOLID or TRACE in world coordinates,
// its elevation (38) taken into its Z first and then 0: centres and corners carried, an
// arc's angles measured in the world (a mirrored plane runs it the other way round, so
// (0, 0, -1) makes the angles 180 - a and exchanges them), a text's rotation turned (texts
// are never mirrored), an insert's rotation turned and a mirror folded into its Y scale.
// Entities of other kinds, and those in the world plane, are left as they are.
void CarryToWorld(DxfEntity& entity);

// A vertex of a 2D polyline (flags without the 3D, mesh and polyface bits) in world
// coordinates by its polyline's extrusion, which the vertex record keeps: point 1 carried
// and, for a mirrored plane, the bulge's sign changed.
void CarryVertexToWorld(DxfEntity& vertex);

}  // namespace dxf_to_tvrl
