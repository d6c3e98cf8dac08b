// The later kinds and planes of a preview through the translation's geometry.
#include "app/preview_later_kinds.h"

#include <cmath>
#include <limits>
#include <string>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/ellipse_segments.h"
#include "dxf_to_tvrl/group_source.h"
#include "dxf_to_tvrl/hatch_boundaries.h"
#include "dxf_to_tvrl/multiline_text.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "dxf_to_tvrl/spline_curves.h"

namespace app::preview {

namespace {

namespace dt = dxf_to_tvrl;

// The groups of one entity read from the file as the translation's reader hands out those
// of its source: a number that cannot be read is what the translation makes of it (no
// number, or 0 in a multi-line text), and the layer and colour go to the entity.
class EntityGroups final : public dt::GroupSource {
 public:
  // The reader must already stand on the entity's first group code, which is taken here. From then
  // on the code is fetched once after each value, so `Code()` can be asked repeatedly without
  // moving the reader.
  EntityGroups(dt::GroupReader& groups, Entity& entity, dt::UnreadableNumber unreadable)
      : groups_(groups), entity_(entity), unreadable_(unreadable), code_(groups.Code()) {}
  int Code() const override { return code_; }
  // An unreadable number becomes NaN for the kinds read with `kNotANumber`, so that it can't pass
  // for a real coordinate.
  double Real() override {
    double value = 0;
    if (!groups_.Real(value) && unreadable_ == dt::UnreadableNumber::kNotANumber) {
      value = std::numeric_limits<double>::quiet_NaN();
    }
    return Next(value);
  }
  int Integer() override {
    int value = 0;
    groups_.Integer(value);
    return Next(value);
  }
  void Whole(std::string& value) override {
    groups_.Value(value);
    Next(0);
  }
  void Other() override {
    if (code_ == 8) {
      groups_.Value(entity_.layer);
    } else if (code_ == 62) {
      // An unreadable colour becomes 0, which is `kByBlock`: the entity then takes the colour of
      // its insert, or white outside any block.
      if (!groups_.Integer(entity_.colour)) entity_.colour = 0;
    } else {
      // The value of an unused group must still be consumed, or it would be read as the next group
      // code.
      groups_.Skip();
    }
    Next(0);
  }
  void Skip() override {
    groups_.Skip();
    Next(0);
  }

 private:
  // Runs after the value has been consumed, never before, and hands that value through so that a
  // read can return it in one step.
  template <class Value>
  Value Next(Value value) {
    code_ = groups_.Code();
    return value;
  }

  dt::GroupReader& groups_;
  Entity& entity_;
  dt::UnreadableNumber unreadable_;
  int code_ = 0;
};

Point Flat(const dt::CurvePoint& p) { return {p.x, p.y}; }

// The parts of one entity, each taken from the drawing's budget of points while it lasts.
class PartList final : public dt::HatchParts {
 public:
  // The budget is held by reference: what one entity spends is gone for the entities read after
  // it.
  PartList(Entity& e, std::size_t& budget) : e_(e), budget_(budget) {}
  void Outline(const dt::HatchPoints& points) override { Add(Part::kPath, points.data(), points.size()); }
  void Face(const dt::CurvePoint (&corners)[4]) override { Add(Part::kFace, corners, 4); }
  void Line(const dt::CurvePoint& from, const dt::CurvePoint& to) override {
    const dt::CurvePoint ends[2] = {from, to};
    Add(Part::kPath, ends, 2);
  }
  void DrawnInPart(const char*) override {}  // the picture shows what there is
  // A part goes in whole or not at all, so no outline is cut off midway. With 3 points left, a
  // face of 4 is dropped, yet a line of 2 after it still fits and leaves 1.
  void Add(Part::Kind kind, const dt::CurvePoint* points, std::size_t count) {
    if (count == 0 || count > budget_) return;
    budget_ -= count;
    Part part;
    part.kind = kind;
    for (std::size_t i = 0; i < count; ++i) part.points.push_back(Flat(points[i]));
    e_.parts.push_back(std::move(part));
  }

 private:
  Entity& e_;
  std::size_t& budget_;
};

dt::ObjectCoordinates PlaneOf(const Entity& e) { return dt::ObjectCoordinates({e.extrusion[0], e.extrusion[1], e.extrusion[2]}); }

// The height matters although the picture is flat: in a tilted plane it shifts the world x and y.
// Only the world z is dropped. By the DXF axis rule, a normal of (0, 0, -1) takes (3, 2) to (-3,
// 2).
Point ToWorld(const dt::ObjectCoordinates& plane, Point p, double z) {
  const dt::Vector3 world = plane.ToWorld({p.x, p.y, z});
  return {world.x, world.y};
}

// A 2D polyline: not 3D (8), a mesh (16) or a polyface (64).
constexpr int k3dPolylineBits = 8 | 16 | 64;

// The parts of a later kind from its groups; a malformed entity has none.
void ReadParts(dt::GroupSource& source, Entity& e, std::size_t& budget) {
  PartList parts(e, budget);
  std::vector<dt::CurvePoint> points;
  dt::PointList list(points, budget);
  if (e.kind == "ELLIPSE") {
    dt::EllipseValues ellipse;
    dt::ReadEllipseValues(source, ellipse);
    dt::EllipseArc arc;
    // A non-null result is a fault. Returning here leaves the entity without parts; the caller
    // passes over whatever groups remain.
    if (dt::EllipseArcOf(ellipse, arc) != nullptr) return;
    dt::EllipsePoints(arc, ellipse.ratio, list);
    parts.Add(Part::kPath, points.data(), points.size());
  } else if (e.kind == "SPLINE") {
    dt::SplineData spline;
    dt::ReadSplineValues(source, spline);
    if (dt::SplinePoints(spline, list) != nullptr) return;
    parts.Add(Part::kPath, points.data(), points.size());
  } else if (e.kind == "HATCH") {
    dt::HatchShape hatch;
    dt::ReadHatchShape(source, hatch);
    if (dt::HatchFault(hatch) != nullptr) return;
    // The hatch calls back into `parts` for each outline, face and line, so the budget is applied
    // piece by piece and a large hatch may be drawn incompletely.
    dt::DrawHatch(hatch, true, parts);
  } else if (e.kind == "MTEXT") {
    dt::MTextValues mtext;
    dt::ReadMTextValues(source, mtext);
    for (dt::MTextLine& line : dt::MTextLines(mtext)) {
      // A line of text costs one point, whatever its length; once the budget is spent the
      // remaining lines are dropped.
      if (budget == 0) break;
      --budget;
      Part part;
      part.kind = Part::kText;
      part.points = {{line.x, line.y}};
      part.text = std::move(line.text);
      part.height = line.height;
      part.angle = line.angle;
      e.parts.push_back(std::move(part));
    }
  }
}

}  // namespace

// Each kind named here needs its branch in `ReadParts`; without one its groups would be passed
// over and nothing drawn.
bool IsLaterKind(std::string_view kind) {
  return kind == "ELLIPSE" || kind == "SPLINE" || kind == "HATCH" || kind == "MTEXT";
}

void ReadLaterKind(dt::GroupReader& groups, Entity& e, std::size_t& budget) {
  // The translation reads the numbers of a multi-line text as those of the older kinds.
  EntityGroups source(groups, e, e.kind == "MTEXT" ? dt::UnreadableNumber::kZero : dt::UnreadableNumber::kNotANumber);
  // With the budget spent nothing is worked out. Either way the loop below runs on to the end of
  // the entity, also after a fault, so that the next entity starts at its own first group.
  if (budget != 0) ReadParts(source, e, budget);
  while (!source.AtEnd()) source.Skip();
}

// Call this once per entity: the extrusion is left as it was, so a second call would carry the
// points again. Inserts are left out because a copy's grid offset lies in the insert's own plane
// and has to be added before carrying, as `PlaceInsertCopy` does.
void CarryToWorld(Entity& e) {
  if (e.extrusion[0] == 0 && e.extrusion[1] == 0 && e.extrusion[2] == 1) return;
  const dt::ObjectCoordinates plane = PlaneOf(e);
  if (plane.IsWorld()) return;
  const std::string& k = e.kind;
  const auto carry = [&](int n) {
    for (int i = 0; i < n; ++i) e.p[i] = ToWorld(plane, e.p[i], e.z[i] + e.elevation);
  };
  if (k == "CIRCLE") {
    carry(1);
  } else if (k == "ARC") {
    carry(1);
    dt::WorldArcAngles(plane, e.angle, e.end_angle);
  } else if (k == "TEXT" || k == "ATTRIB") {
    // Both the insertion and the alignment point are carried. An absent second point is carried
    // too, but `has_p` stays false and the renderer ignores it; the fourth corner of a solid is
    // treated alike.
    carry(2);
    e.angle = plane.WorldAngle(e.angle);
  } else if (k == "SOLID" || k == "TRACE") {
    carry(4);
  } else if (k == "LWPOLYLINE" || (k == "POLYLINE" && (e.flags & k3dPolylineBits) == 0)) {
    // Flags 1 (closed) is carried, while flags 9 (closed and 3D) contains bit 8 and stays, its
    // vertices being in world coordinates already.
    for (Vertex& v : e.vertices) CarryVertexToWorld(e, v);
  }
}

// The polyline's extrusion and flags must be known before its vertices come here. `v.z` is used as
// the full height, without the polyline's elevation. The bulge goes along with the point because
// an arc that runs counter-clockwise in its plane runs clockwise when that plane is seen from
// behind.
void CarryVertexToWorld(const Entity& polyline, Vertex& v) {
  if ((polyline.flags & k3dPolylineBits) != 0 && polyline.kind == "POLYLINE") return;
  const dt::ObjectCoordinates plane = PlaneOf(polyline);
  if (plane.IsWorld()) return;
  v.at = ToWorld(plane, v.at, v.z);
  v.bulge = dt::WorldBulge(plane, v.bulge);
}

// The offset is added while still in the insert's plane: an insert at (10, 0) with `dx` 5 gives
// (15, 0), which a normal of (0, 0, -1) then takes to (-15, 0). A scale of 0 counts as 1, since it
// would otherwise flatten the block to nothing.
InsertPlacement PlaceInsertCopy(const Entity& insert, double dx, double dy) {
  InsertPlacement placed;
  placed.at = {insert.p[0].x + dx, insert.p[0].y + dy};
  placed.rotation = insert.angle;
  placed.scale_x = insert.scale_x == 0 ? 1 : insert.scale_x;
  placed.scale_y = insert.scale_y == 0 ? 1 : insert.scale_y;
  const dt::ObjectCoordinates plane = PlaneOf(insert);
  if (plane.IsWorld()) return placed;
  placed.at = ToWorld(plane, placed.at, insert.z[0] + insert.elevation);
  dt::WorldInsertPlacement(plane, placed.rotation, placed.scale_x, placed.scale_y);
  return placed;
}

}  // namespace app::preview
