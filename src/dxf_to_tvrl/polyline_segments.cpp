// Polyline segments and bulge arcs; light polylines and leaders.
#include "dxf_to_tvrl/polyline_segments.h"

#include <cmath>
#include <vector>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "dxf_to_tvrl/translation_state.h"
#include "shell/error_window.h"
#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// These rounded values, not full-precision ones, because the written angles carry them.
constexpr double kPi = 3.141592654;

// The groups that every entity has, as ReadEntityGroups takes them; false for another code.
bool ReadCommonGroup(DxfEntity& e, int code) {
  switch (code) {
    case group::kLayer: e.Layer = ReadName(); return true;
    case group::kLineTypeName: e.LineTypeName = ReadName(); return true;
    case group::kColour: e.Colour = ReadInteger(); return true;
    case group::kElevation: e.Elevation = ReadReal(); return true;
    default: return false;
  }
}

// Vertices of a light polyline held at most before they are handed on in parts.
constexpr std::size_t kMostHeldVertices = 65536;

}  // namespace

bool IsLightPolyline(std::string_view name, EntityKind kind) {
  return kind == EntityKind::kLine && name == "LWPOLYLINE";
}

bool IsLeader(std::string_view name, EntityKind kind) { return kind == EntityKind::kLine && name == "LEADER"; }

void ReadLightPolyline(DxfEntity& e, const PolylineSteps& steps) {
  e.Kind = EntityKind::kPolyline;
  ClearDxfEntity(e);
  bool begun = false;
  PendingVertex vertex;
  const auto begin = [&] {
    if (begun) return;
    begun = true;
    // The only bit of a light polyline's flags that its drawing depends on; the others
    // (such as 128, the line-type pattern run along the whole polyline) would keep a
    // POLYLINE with them from being closed.
    e.Flags &= kClosedPolyline;
    ResolveEntityLayer(e);
    steps.begin(e);
  };
  // The vertices are held until the entity ends, as its extrusion (which carries them to
  // world coordinates) comes after them; a polyline of very many is handed on in parts.
  std::vector<PendingVertex>& held = Current().held_vertices;
  held.clear();
  bool handed_early = false;
  // As a VERTEX without a 30 group: point 1 keeps the Z it had.
  const auto flush = [&] {
    for (const PendingVertex& v : held) {
      e.Kind = EntityKind::kVertex;
      e.X[1] = v.x;
      e.Y[1] = v.y;
      e.ScaleY = v.bulge;
      steps.vertex(e);
    }
    held.clear();
  };
  const auto hand_on = [&] {
    if (!vertex.present) return;
    held.push_back(vertex);
    vertex = PendingVertex{};
    if (held.size() >= kMostHeldVertices) {
      handed_early = true;
      flush();
    }
  };
  int code = 0;
  ReadGroupCode(code);
  while (code != group::kStart) {
    if (code == group::kFirstX) {
      begin();
      hand_on();
      vertex.present = true;
      vertex.x = ReadReal();
    } else if (code == group::kFirstY && vertex.present) {
      vertex.y = ReadReal();
    } else if (code == group::kScaleY && vertex.present) {
      vertex.bulge = ReadReal();
    } else if (code == group::kFlags && !begun) {
      e.Flags = ReadInteger();
    } else if (code >= group::kExtrusionX && code <= group::kExtrusionZ && code % 10 == 0) {
      e.Extrusion[static_cast<std::size_t>((code - group::kExtrusionX) / 10)] = ReadReal();
    } else if (!ReadCommonGroup(e, code)) {
      // Vertex count, widths, vertex identifiers, thickness, extrusion, handles: nothing
      // here draws them.
      SkipValue();
    }
    ReadGroupCode(code);
  }
  begin();
  hand_on();
  if (handed_early && !InWorldPlane(e)) {
    Report(shell::msg::kCurveDrawnInPart, "LWPOLYLINE", "vertices before its extrusion not carried");
  }
  flush();
  e.Kind = EntityKind::kSeqend;
  steps.end(e);
}

void ReadLeader(DxfEntity& e, void (*line)(DxfEntity& entity)) {
  e.Kind = EntityKind::kLine;
  ClearDxfEntity(e);
  bool resolved = false;
  PendingVertex previous;
  PendingVertex vertex;
  const auto hand_on = [&] {
    if (!vertex.present) return;
    if (previous.present) {
      if (!resolved) ResolveEntityLayer(e);
      resolved = true;
      e.Kind = EntityKind::kLine;
      e.X[1] = previous.x;
      e.Y[1] = previous.y;
      e.Z[1] = previous.z;
      e.X[2] = vertex.x;
      e.Y[2] = vertex.y;
      e.Z[2] = vertex.z;
      line(e);
    }
    previous = vertex;
    vertex = PendingVertex{};
  };
  int code = 0;
  ReadGroupCode(code);
  while (code != group::kStart) {
    if (code == group::kFirstX) {
      hand_on();
      vertex.present = true;
      vertex.x = ReadReal();
    } else if (code == group::kFirstY && vertex.present) {
      vertex.y = ReadReal();
    } else if (code == group::kFirstZ && vertex.present) {
      vertex.z = ReadReal();
    } else if (!ReadCommonGroup(e, code)) {
      // Dimension style, arrow and hook-line flags, text sizes, directions and offsets.
      SkipValue();
    }
    ReadGroupCode(code);
  }
  hand_on();
  if (!resolved) ResolveEntityLayer(e);
}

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
