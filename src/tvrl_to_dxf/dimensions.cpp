// GENDIM graphics, dimension blocks and DIMENSION entities.
#include "tvrl_to_dxf/dimensions.h"

#include <cmath>
#include <span>
#include <string>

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
  WriteGroupReal(out, group::kFirstX + offset, x);
  WriteGroupReal(out, group::kFirstY + offset, y);
}

void EndBlock(GroupSink& out, const EntityRecord& rec) {
  WriteGroupString(out, group::kStart, "ENDBLK");
  WriteGroupString(out, group::kLayer, rec.Layer);
}

// A line of the dimension, its points mapped.
struct Segment {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
};

// What the second pass gathers from a dimension's items for its definition points.
struct DimensionItems {
  Segment lines[2];  // the first two lines: the extension lines of a linear dimension
  Segment last;      // the last line: a linear dimension's dimension line
  int line_count = 0;
  bool tip = false;  // the first arrowhead's tip, mapped
  double tip_x = 0.0, tip_y = 0.0;
};

// A linear dimension measures the distance between its extension lines' origins along
// its dimension line, the last line. With both extension lines (the first two of three or
// more lines) each origin is the end farther from the dimension line; without them the
// dimension line's ends stand for them. The definition point is where the second
// extension line meets the dimension line, and the angle is the dimension line's, 0 up to
// 180 degrees. Returns the angle.
double LinearDefinitionPoints(EntityRecord& rec, const DimensionItems& items) {
  const Segment& d = items.last;
  double ux = d.x2 - d.x1, uy = d.y2 - d.y1;
  const double length = shell::Hypot(ux, uy);
  if (length == 0.0) {
    ux = 1.0;
    uy = 0.0;
  } else {
    ux /= length;
    uy /= length;
  }
  double o[2][2] = {{d.x1, d.y1}, {d.x2, d.y2}};
  if (items.line_count >= 3) {
    for (int k = 0; k < 2; ++k) {
      const Segment& e = items.lines[k];
      const double off1 = std::fabs((e.x1 - d.x1) * uy - (e.y1 - d.y1) * ux);
      const double off2 = std::fabs((e.x2 - d.x1) * uy - (e.y2 - d.y1) * ux);
      o[k][0] = off1 >= off2 ? e.x1 : e.x2;
      o[k][1] = off1 >= off2 ? e.y1 : e.y2;
    }
  }
  rec.X[7] = o[0][0];
  rec.Y[7] = o[0][1];
  rec.X[8] = o[1][0];
  rec.Y[8] = o[1][1];
  const double along = (o[1][0] - d.x1) * ux + (o[1][1] - d.y1) * uy;
  rec.X[5] = d.x1 + along * ux;
  rec.Y[5] = d.y1 + along * uy;
  double angle = std::atan2(uy, ux) / shell::kRadiansPerDegree;
  if (angle < 0.0) angle += 180.0;
  if (angle >= 180.0 - 1e-9) angle -= 180.0;
  return std::fabs(angle) < 1e-9 ? 0.0 : angle;
}

// The definition points that the lines of a radius or diameter dimension give, from line
// i of n (points 1 and 2, mapped): the centre (radius) or the first end (diameter), and
// the point on the circle.
void LineDefinitionPoints(EntityRecord& rec, int i, int n) {
  const double x1 = rec.X[1], y1 = rec.Y[1];
  const double x2 = rec.X[2], y2 = rec.Y[2];
  switch (rec.Ints[1]) {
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
// between the angles s and e, in degrees, as read from the array: two lines along the
// arc's end directions, each from the vertex side outwards (13 to 14 and 15 to 10), and
// the middle of the arc (16), mapped through the dimension's view like its block.
void AngularDefinitionPoints(EntityRecord& rec, double cx, double cy, double r, double s, double e) {
  const double h = rec.W[4];
  const double cs = std::cos(s * shell::kRadiansPerDegree), ss = std::sin(s * shell::kRadiansPerDegree);
  const double ce = std::cos(e * shell::kRadiansPerDegree), se = std::sin(e * shell::kRadiansPerDegree);
  double middle = e < s ? (s + e + 360.0) / 2.0 : (s + e) / 2.0;
  const double cm = std::cos(middle * shell::kRadiansPerDegree), sm = std::sin(middle * shell::kRadiansPerDegree);
  const double outer = r + h;
  const double inner = r - 2.0 * h;
  struct Target {
    double& x;
    double& y;
    double radius, c, s;
  };
  const Target targets[] = {
      {rec.X[7], rec.Y[7], inner, cs, ss}, {rec.X[8], rec.Y[8], outer, cs, ss},
      {rec.W[5], rec.W[6], inner, ce, se}, {rec.X[5], rec.Y[5], outer, ce, se},
      {rec.W[7], rec.W[8], r, cm, sm},
  };
  for (const Target& t : targets) {
    double x = cx + t.radius * t.c, y = cy + t.radius * t.s, z = 0.0;
    TransformByView(x, y, z, rec.View);
    t.x = x;
    t.y = y;
  }
}

// The dimension's text as its block shows it, lines joined by the paragraph break that
// DIMENSION text takes; a blank for no text, since an empty text stands for the measured
// value. The degree, plus/minus and diameter signs take the control codes that readers
// of dimension text know by name, where a Release 9 block's texts number them as its
// font does.
std::string DimensionText(const EntityRecord& rec) {
  std::string text;
  for (int i = 0; i <= rec.Count && i + 1 < kTextLines; ++i) {
    std::string line = rec.Text[static_cast<std::size_t>(i + 1)];
    ConvertSpecialCharacters(line);
    NameControlCodes(line);
    if (i > 0) text += "\\P";
    text += line;
  }
  return text.empty() ? std::string(" ") : text;
}

void WriteDimensionEntity(GroupSink& out, const EntityRecord& rec, double linear_angle) {
  const int kind = rec.Ints[1];
  WriteGroupString(out, group::kStart, "DIMENSION");
  WriteGroupString(out, group::kLayer, rec.Layer);
  WriteGroupString(out, group::kName, rec.Text[0]);
  WritePair(out, kDefinitionPoint, rec.X[5], rec.Y[5]);
  WritePair(out, kTextMiddle, rec.X[6], rec.Y[6]);
  WriteGroupInteger(out, group::kFlags, DimensionTypeCode(kind));
  WriteGroupLongString(out, group::kText, DimensionText(rec));
  if (kind == kLinearDimension || kind == kAngularDimension) {
    WritePair(out, kFirstExtension, rec.X[7], rec.Y[7]);
    WritePair(out, kSecondExtension, rec.X[8], rec.Y[8]);
  }
  if (kind != kLinearDimension) WritePair(out, kDefinitionPoint2, rec.W[5], rec.W[6]);
  if (kind == kAngularDimension) WritePair(out, kArcDefinition, rec.W[7], rec.W[8]);
  if (kind == kLinearDimension) WriteGroupReal(out, group::kAngle, linear_angle);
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
  DimensionItems found;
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
      const Segment line{rec.X[1], rec.Y[1], rec.X[2], rec.Y[2]};
      if (i <= 2) found.lines[i - 1] = line;
      found.last = line;
      found.line_count = i;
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
    // An undefined view is reported once, at the dimension's first point: the current
    // view stands in for it from there on, for the later arcs too.
    if (first_pass) {
      rec.View = ConvertCircleOrArc(out, rec, 1);
      if (block) rec.View = ConvertCircleOrArc(out, rec, 2);
    } else if (!block) {
      rec.View = ConvertCircleOrArc(out, rec, 2);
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
    } else if (!found.tip) {
      found.tip = true;
      found.tip_x = rec.X[3];
      found.tip_y = rec.Y[3];
    }
  }

  if (first_pass && block) EndBlock(out, rec);
  if (!first_pass && block) {
    double angle = 0.0;
    if (rec.Ints[1] == kLinearDimension && found.line_count > 0) angle = LinearDefinitionPoints(rec, found);
    // A radius dimension's arrow points at the circle: its tip is the point on it.
    if (rec.Ints[1] == kRadiusDimension && found.tip) {
      rec.W[5] = found.tip_x;
      rec.W[6] = found.tip_y;
    }
    WriteDimensionEntity(out, rec, angle);
  }
  file.CloseAndErase();
}

}  // namespace tvrl_to_dxf
