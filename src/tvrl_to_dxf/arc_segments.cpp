// Circles and arcs as DXF entities or as segments.
#include "tvrl_to_dxf/arc_segments.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "shell/geometry.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr double kTurn = 360.0;

// The working record of the segments: the input's attributes, everything else cleared.
void PrepareWork(EntityRecord& work, const EntityRecord& rec) {
  InitEntityRecord(work);
  work.Layer = rec.Layer;
  work.LineTypeName = rec.LineTypeName;
  work.View = rec.View;
  work.Colour = rec.Colour;
  work.Level = rec.Level;
  work.LineType = rec.LineType;
  work.Spare1 = rec.Spare1;
  work.Spare2 = rec.Spare2;
  work.Pen = rec.Pen;
  work.LineWidth = rec.LineWidth;
}

// Cosine and sine of an angle in degrees, brought into one turn first, remembered for the
// angles last met. The values are those of the plain computation, bit for bit.
CosineSine CosineSineOfDegrees(double degrees) {
  AngleCache& cache = Current().arcs.Angles;
  const auto key = std::bit_cast<std::uint64_t>(degrees);
  AngleCache::Entry& entry = cache.entries[(key * 0x9E3779B97F4A7C15U) >> 54];  // the high bits mix every bit
  if (!entry.used || entry.key != key) {
    double a = degrees;
    shell::NormalizeAngle(a);
    const double r = a * shell::kRadiansPerDegree;
    entry.value = {std::cos(r), std::sin(r)};
    entry.key = key;
    entry.used = true;
  }
  return entry.value;
}

// The view that an arc's points are mapped through: its matrix is looked up once while
// the view stays defined; an undefined one goes through TransformByView, which reports it
// and turns it into the current view for the points that follow.
struct ArcView {
  int number;
  const OneBased<double, 9>* matrix = nullptr;
  int matrix_of = -1;  // the view number that matrix belongs to
};

// Point `slot` of work at angle a on the input's circle, mapped through the arc's view.
void AddArcPoint(EntityRecord& work, const EntityRecord& rec, double a, int slot, ArcView& view, int pass) {
  const CosineSine cs = CosineSineOfDegrees(a);
  double x = rec.X[2] * cs.cosine + rec.X[1];
  double y = rec.X[2] * cs.sine + rec.Y[1];
  double z = rec.Z[1];
  if (view.matrix_of != view.number || view.number == 0) {
    view.matrix = view.number == 0 ? nullptr : FindViewMatrix(view.number);
    view.matrix_of = view.number;
  }
  if (view.matrix != nullptr) {
    TransformByMatrix(x, y, z, *view.matrix);
  } else {
    TransformByView(x, y, z, view.number);
  }
  work.X[slot] = x;
  work.Y[slot] = y;
  work.Z[slot] = z;
  if (pass == 1) UpdateExtents(x, y);
}

}  // namespace

ArcSpan ComputeArcSpan(const EntityRecord& rec) {
  ArcSpan arc;
  if (rec.Command == 3) {
    arc.start = 0.0;
    arc.end = kTurn;
  } else {
    arc.start = rec.Y[2];
    arc.end = rec.Z[2];
    if (arc.end < arc.start) arc.end += kTurn;
  }
  double span = arc.end - arc.start;
  if (span == 0.0) return arc;
  if (span < 0.0 || span > kTurn) {
    shell::NormalizeAngle(arc.start);
    shell::NormalizeAngle(arc.end);
    if (arc.start == kTurn) arc.start = 0.0;
    if (arc.end == kTurn) arc.end = 0.0;
    if (arc.end <= arc.start) arc.end += kTurn;
    span = arc.end - arc.start;
  }
  int n = static_cast<int>(span / kMaxSegmentDegrees);
  if (span - kMaxSegmentDegrees * n != 0.0) ++n;
  arc.segments = n;
  return arc;
}

bool ArcWithinExtents(const EntityRecord& rec) {
  const ExtentCorner& low = Current().tables.Extents[1];
  const ExtentCorner& high = Current().tables.Extents[2];
  if (!(low.X < high.X && low.Y < high.Y)) return false;  // not yet a box to be inside
  const int view = rec.View == 0 ? Current().settings.CurrentView : rec.View;
  const OneBased<double, 9>* const found = FindViewMatrix(view);
  if (found == nullptr) return false;
  const OneBased<double, 9>& m = *found;
  const double cx = rec.X[1];
  const double cy = rec.Y[1];
  const double cz = rec.Z[1];
  const double r = std::fabs(rec.X[2]);
  // Every point is r cos a + cx, r sin a + cy, cz with cos and sin within [-1, 1], so it
  // lies in the circle's box; through the view the box's centre moves and its reach is
  // the sum of the rows' x and y weights. The allowance covers the rounding of the
  // points and of this test many times over (each is a few units of 1e-16 of `scale`).
  constexpr double kRoundingAllowance = 1e-9;
  const auto reach = [&](double a, double b, double c) {
    const double scale = std::fabs(a) * (std::fabs(cx) + r) + std::fabs(b) * (std::fabs(cy) + r) + std::fabs(c) * std::fabs(cz);
    return (std::fabs(a) + std::fabs(b)) * r + scale * kRoundingAllowance + kRoundingAllowance;
  };
  const double x = m[1] * cx + m[2] * cy + m[3] * cz;
  const double y = m[4] * cx + m[5] * cy + m[6] * cz;
  const double reach_x = reach(m[1], m[2], m[3]);
  const double reach_y = reach(m[4], m[5], m[6]);
  // Comparisons with a NaN or an infinity fail, so such a circle is drawn point by point.
  return x - reach_x > low.X && x + reach_x < high.X && y - reach_y > low.Y && y + reach_y < high.Y &&
         std::isfinite(reach_x) && std::isfinite(reach_y);
}

int ConvertCircleOrArc(GroupSink& file, const EntityRecord& rec, int pass) {
  const DxfOptions& options = Current().options;
  if (rec.View == 1 && pass == 2 && options.ArcsToSegments == 'N') {
    WriteCircleOrArc(file, rec);
    return rec.View;
  }
  // The first pass computes the points only for the extents.
  if (pass == 1 && ArcWithinExtents(rec)) return rec.View;
  const ArcSpan arc = ComputeArcSpan(rec);
  if (arc.segments == 0) return rec.View;
  const double step = (arc.end - arc.start) / arc.segments;
  const bool write = pass == 2;

  EntityRecord& work = Current().arcs.Work;
  PrepareWork(work, rec);
  ArcView view{rec.View};
  if (write && options.UsePolylines) WritePolylineStart(file, work);
  AddArcPoint(work, rec, arc.start, 1, view, pass);
  for (int i = 1; i <= arc.segments; ++i) {
    const double a = i == arc.segments ? arc.end : arc.start + i * step;
    AddArcPoint(work, rec, a, 2, view, pass);
    if (write) {
      if (options.UsePolylines) {
        WriteVertex(file, work);
      } else {
        WriteLine(file, work, 3);
      }
    }
    CopyPoint(work, 1, 2);
  }
  if (write && options.UsePolylines) WriteLastVertex(file, work);
  return view.number;
}

}  // namespace tvrl_to_dxf
