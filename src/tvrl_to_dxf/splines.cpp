// Splines as line segments.
#include "tvrl_to_dxf/splines.h"

#include <array>

#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

struct Point3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// What one spline writes: pieces from point 1 to point 2 of the working record.
class SplineWriter {
 public:
  SplineWriter(GroupSink& target, EntityRecord& rec, int mode)
      : target_(target), rec_(rec), first_pass_(mode == 0), polylines_(Current().options.UsePolylines) {}

  bool FirstPass() const { return first_pass_; }

  // 2D data lie in the view at the spline's depth; 3D data are world coordinates.
  void Place(Point3 p, int slot) {
    if (TwoD()) {
      p.z = rec_.W[1];
      TransformByView(p.x, p.y, p.z, rec_.View);
    }
    rec_.X[slot] = p.x;
    rec_.Y[slot] = p.y;
    rec_.Z[slot] = p.z;
  }
  bool TwoD() const { return rec_.SplineType.size() > 1 && rec_.SplineType[1] == '2'; }

  void Start() {
    if (first_pass_ || !polylines_) return;
    WritePolylineStart(target_, rec_);
    started_ = true;
  }
  void Emit() {
    if (first_pass_) {
      UpdateExtents(rec_.X[2], rec_.Y[2]);
    } else if (polylines_) {
      WriteVertex(target_, rec_);
    } else {
      WriteLine(target_, rec_, 3);
    }
  }
  // The last vertex and the SEQEND, for a polyline that was started.
  void Finish() {
    if (started_) WriteLastVertex(target_, rec_);
  }

 private:
  GroupSink& target_;
  EntityRecord& rec_;
  bool first_pass_;
  bool polylines_;
  bool started_ = false;
};

int Segments() {
  const int n = Current().options.SplineSegments;
  return n >= 1 ? n : 1;
}

// 'P': straight spans between nodes, each cut into equal pieces.
void ConvertNodes(ArrayReader& array, EntityRecord& rec, SplineWriter& out) {
  const bool two_d = out.TwoD();
  const auto read_node = [&](int slot) {
    Point3 p;
    array.Read(p.x);
    array.Read(p.y);
    if (!two_d) array.Read(p.z);
    out.Place(p, slot);
    return Point3{rec.X[slot], rec.Y[slot], rec.Z[slot]};
  };
  // Node 1 goes to slot 2 only, so that the head of a polyline is written from the
  // record's untouched point 1, and a spline of a single node ends on that node.
  if (array.AtEnd()) return;  // no node: nothing to draw
  Point3 p0 = read_node(2);
  if (out.FirstPass()) UpdateExtents(p0.x, p0.y);
  out.Start();
  const int n = Segments();
  for (int node = 2; node <= rec.Count && !array.AtEnd(); ++node) {
    const Point3 p1 = read_node(2);
    if (out.FirstPass()) {
      UpdateExtents(p1.x, p1.y);
    } else {
      const Point3 d{(p1.x - p0.x) / n, (p1.y - p0.y) / n, (p1.z - p0.z) / n};
      for (int k = 0; k < n; ++k) {
        rec.X[1] = p0.x + k * d.x;
        rec.Y[1] = p0.y + k * d.y;
        rec.Z[1] = p0.z + k * d.z;
        rec.X[2] = p0.x + (k + 1) * d.x;
        rec.Y[2] = p0.y + (k + 1) * d.y;
        rec.Z[2] = p0.z + (k + 1) * d.z;
        out.Emit();
      }
    }
    p0 = p1;
  }
  out.Finish();
}

// 'C': cubic spans x(t) = a3 t^3 + a2 t^2 + a1 t + a0 (and y, z), each span cut at
// equal steps of t from its own start.
void ConvertCubics(ArrayReader& array, EntityRecord& rec, SplineWriter& out) {
  const bool two_d = out.TwoD();
  const int n = Segments();
  std::array<double, 12> a{};  // x3 x2 x1 x0, y3 y2 y1 y0, z3 z2 z1 z0
  const auto at = [&a](int axis, double t) {
    const double* c = &a[static_cast<std::size_t>(axis) * 4];
    return c[0] * t * t * t + c[1] * t * t + c[2] * t + c[3];
  };
  for (int span = 1; span <= rec.Count && !array.AtEnd(); ++span) {
    a.fill(0.0);
    array.Read(std::span<double>(a.data(), two_d ? 8 : 12));
    const double dt = 1.0 / n;
    double t = 0.0;
    out.Place(Point3{a[3], a[7], a[11]}, 1);
    if (out.FirstPass()) UpdateExtents(rec.X[1], rec.Y[1]);
    if (span == 1) out.Start();
    for (int k = 1; k <= n; ++k) {
      t += dt;
      out.Place(Point3{at(0, t), at(1, t), at(2, t)}, 2);
      out.Emit();
      CopyPoint(rec, 1, 2);
    }
  }
  out.Finish();
}

}  // namespace

void ConvertSpline(GroupSink& target, EntityRecord rec, int mode) {
  ArrayReader array;
  if (!array.Open(rec.ArrayName, stmt::kSpline)) return;
  SplineWriter out(target, rec, mode);
  if (!rec.SplineType.empty() && rec.SplineType[0] == 'P') {
    ConvertNodes(array, rec, out);
  } else {
    ConvertCubics(array, rec, out);
  }
  array.CloseAndErase();
}

}  // namespace tvrl_to_dxf
