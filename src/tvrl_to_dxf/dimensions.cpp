// GENDIM graphics, dimension blocks and DIMENSION entities.
#include "tvrl_to_dxf/dimensions.h"

#include <cmath>
#include <span>

#include "shell/geometry.h"
#include "tvrl_to_dxf/arc_segments.h"
#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_writers.h"
#include "tvrl_to_dxf/leaders.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"

namespace tvrl_to_dxf {

namespace {

// Reals per item of the array file.
constexpr int kLineReals = 4;   // x1, y1, x2, y2
constexpr int kArcReals = 5;    // centre x, y, radius, start, end angle
constexpr int kArrowReals = 3;  // tip x, y, direction

// Groups of the definition points.
constexpr int kDefinitionPoint = 0;    // 10/20
constexpr int kTextMiddle = 1;         // 11/21
constexpr int kFirstExtension = 3;     // 13/23
constexpr int kSecondExtension = 4;    // 14/24
constexpr int kDefinitionPoint2 = 5;   // 15/25
constexpr int kArcDefinition = 6;      // 16/26

// The dimension's array file, read item by item. A file that ends inside an item ends
// every list that follows: the item is dropped, and nothing further is read.
class ArrayItems {
 public:
  explicit ArrayItems(ArrayReader& file) : file_(file) {}
  bool Read(std::span<double> values) {
    if (!ended_ && !file_.Read(values)) ended_ = true;
    return !ended_;
  }

 private:
  ArrayReader& file_;
  bool ended_ = false;
};

void MapPoint(EntityRecord& rec, int i) { TransformByView(rec.X[i], rec.Y[i], rec.Z[i], rec.View); }

void WritePair(GroupSink& out, int offset, double x, double y) {
  WriteGroupReal(out, group::kX + offset, x);
  WriteGroupReal(out, group::kY + offset, y);
}

void EndBlock(GroupSink& out, const EntityRecord& rec) {
  WriteGroupString(out, group::kStart, "ENDBLK");
  WriteGroupString(out, group::kLayer, rec.Layer);
}

// The definition points that the lines of a dimension give, from line i of n (points 1
// and 2, mapped).
void LineDefinitionPoints(EntityRecord& rec, int i, int n) {
  const double x1 = rec.X[1], y1 = rec.Y[1];
  const double x2 = rec.X[2], y2 = rec.Y[2];
  switch (rec.Ints[1]) {
    case kLinearDimension:
      if (i == n) {
        rec.X[5] = x2;
        rec.Y[5] = y2;
        double a = 0.0;
        shell::LineAngle(x1, y1, x2, y2, a);  // from point 2 back to point 1
        a *= shell::kRadiansPerDegree;
        rec.X[8] = x2 + 2.0 * rec.W[4] * std::sin(a);
        rec.Y[8] = y2 - 2.0 * rec.W[4] * std::cos(a);
        const double d = 2.0 * shell::Hypot(x1 - x2, y1 - y2) + rec.W[3];
        rec.X[7] = rec.X[8] - d * std::cos(a);
        rec.Y[7] = rec.Y[8] - d * std::sin(a);
      }
      break;
    case kRadiusDimension:
      if ((n == 2 && i == 1) || (n == 3 && i == 3)) {
        rec.X[5] = x1;
        rec.Y[5] = y1;
      }
      if ((n == 2 || n == 3) && i == 2) {
        rec.W[5] = x2;
        rec.W[6] = y2;
      }
      break;
    case kDiameterDimension:
      if (n == 1 || ((n == 2 || n == 4) && i == n - 1)) {
        rec.X[5] = x1;
        rec.Y[5] = y1;
      }
      if (n == 1 || ((n == 2 || n == 4) && i == n)) {
        rec.W[5] = x2;
        rec.W[6] = y2;
      }
      break;
    default:
      break;
  }
}

// The definition points of an angular dimension from its arc (centre cx, cy, radius r)
// between the angles s and e, in degrees, as read from the array.
void AngularDefinitionPoints(EntityRecord& rec, double cx, double cy, double r, double s, double e) {
  const double h = rec.W[4];
  const double cs = std::cos(s * shell::kRadiansPerDegree), ss = std::sin(s * shell::kRadiansPerDegree);
  const double ce = std::cos(e * shell::kRadiansPerDegree), se = std::sin(e * shell::kRadiansPerDegree);
  rec.W[7] = cx + r * cs;
  rec.W[8] = cy + r * ss;
  const double r1 = r + h;
  rec.X[7] = cx + r1 * cs;
  rec.Y[7] = cy + r1 * ss;
  rec.X[5] = cx + r1 * ce;
  rec.Y[5] = cy + r1 * se;
  const double r2 = r1 - 3.0 * h;
  rec.X[8] = cx + r2 * cs;
  rec.Y[8] = cy + r2 * ss;
  rec.W[5] = cx + r2 * ce;
  rec.W[6] = cy + r2 * se;
}

void WriteDimensionEntity(GroupSink& out, const EntityRecord& rec) {
  const int kind = rec.Ints[1];
  WriteGroupString(out, group::kStart, "DIMENSION");
  WriteGroupString(out, group::kLayer, rec.Layer);
  WriteGroupString(out, group::kName, rec.Text[0]);
  WritePair(out, kDefinitionPoint, rec.X[5], rec.Y[5]);
  WritePair(out, kTextMiddle, rec.X[6], rec.Y[6]);
  WriteGroupInteger(out, group::kFlags, DimensionTypeCode(kind));
  if (kind == kLinearDimension || kind == kAngularDimension) {
    WritePair(out, kFirstExtension, rec.X[7], rec.Y[7]);
    WritePair(out, kSecondExtension, rec.X[8], rec.Y[8]);
  }
  if (kind != kLinearDimension) WritePair(out, kDefinitionPoint2, rec.W[5], rec.W[6]);
  if (kind == kAngularDimension) WritePair(out, kArcDefinition, rec.W[7], rec.W[8]);
}

}  // namespace

int DimensionTypeCode(int kind) {
  switch (kind) {
    case kRadiusDimension: return 4;
    case kDiameterDimension: return 3;
    case kAngularDimension: return 2;
    default: return 0;
  }
}

void ConvertGendim(GroupSink& out, EntityRecord rec, int mode) {
  const bool first_pass = mode == 0;
  const bool block = rec.Flag;
  ArrayReader file;
  if (!file.Open(rec.ArrayName, stmt::kGendim)) {
    // The block head and text are already written: end the block all the same, so that
    // the BLOCKS section stays whole and the DIMENSION still names a complete block.
    if (first_pass && block) EndBlock(out, rec);
    return;
  }
  ArrayItems items(file);
  double item[kArcReals] = {};
  const std::span<double> v(item);

  const int lines = rec.Ints[2];
  for (int i = 1; i <= lines && items.Read(v.first(kLineReals)); ++i) {
    rec.X[1] = v[0];
    rec.Y[1] = v[1];
    rec.X[2] = v[2];
    rec.Y[2] = v[3];
    rec.Z[1] = 0.0;
    rec.Z[2] = 0.0;
    MapPoint(rec, 1);
    MapPoint(rec, 2);
    if (first_pass) {
      UpdateExtents(rec.X[1], rec.Y[1]);
      UpdateExtents(rec.X[2], rec.Y[2]);
      if (block) WriteLine(out, rec, 2);
    } else if (!block) {
      WriteLine(out, rec, 2);
    } else {
      LineDefinitionPoints(rec, i, lines);
    }
  }

  const int arcs = rec.Ints[3];
  double first_start = 0.0;  // an angular dimension of two arcs spans from the first's start
  for (int i = 1; i <= arcs && items.Read(v.first(kArcReals)); ++i) {
    rec.X[1] = v[0];
    rec.Y[1] = v[1];
    rec.Z[1] = 0.0;
    rec.X[2] = v[2];
    rec.Y[2] = v[3];
    rec.Z[2] = v[4];
    if (first_pass) {
      ConvertCircleOrArc(out, rec, 1);
      if (block) ConvertCircleOrArc(out, rec, 2);
    } else if (!block) {
      ConvertCircleOrArc(out, rec, 2);
    } else if (rec.Ints[1] == kAngularDimension) {
      if (i == 1) first_start = v[3];
      if (arcs == 1) AngularDefinitionPoints(rec, v[0], v[1], v[2], v[3], v[4]);
      if (arcs == 2 && i == 2) AngularDefinitionPoints(rec, v[0], v[1], v[2], first_start, v[4]);
    }
  }

  const int arrowheads = rec.Ints[4];
  for (int i = 1; i <= arrowheads && items.Read(v.first(kArrowReals)); ++i) {
    rec.X[3] = v[0];
    rec.Y[3] = v[1];
    const Barbs barbs = ArrowheadBarbs(v[0], v[1], v[2], rec.W[2]);
    rec.X[1] = barbs.x1;
    rec.Y[1] = barbs.y1;
    rec.X[2] = barbs.x2;
    rec.Y[2] = barbs.y2;
    for (int k = 1; k <= 3; ++k) {
      rec.Z[k] = 0.0;
      MapPoint(rec, k);
    }
    CopyPoint(rec, 4, 3);
    if (first_pass) {
      for (int k = 1; k <= 3; ++k) UpdateExtents(rec.X[k], rec.Y[k]);
      if (block) WriteSolid(out, rec);
    } else if (!block) {
      WriteSolid(out, rec);
    }
  }

  if (first_pass && block) EndBlock(out, rec);
  if (!first_pass && block) WriteDimensionEntity(out, rec);
  file.CloseAndErase();
}

}  // namespace tvrl_to_dxf
