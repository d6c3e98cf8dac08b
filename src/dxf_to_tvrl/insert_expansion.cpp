// INSERT expansion and transformation.
#include "dxf_to_tvrl/insert_expansion.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>

#include "dxf_to_tvrl/block_file_reader.h"
#include "dxf_to_tvrl/dimensions.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/faces.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/statement_writers.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"
#include "shell/geometry.h"
#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

DxfEntity& Level(int k) { return Current().state.InsertStack[static_cast<std::size_t>(k)]; }

// Each open level from the innermost to the outermost.
template <typename Step>
void ForEachLevel(Step step) {
  for (int k = Current().state.InsertDepth; k >= 1; --k) step(Level(k));
}

void ShowInsertDepth(int depth) {
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt(" Insert depth: ", shell::kLightCyan, 1, 4, shell::kLightGreen);
  shell::Write(FormatInteger(depth, 4).View());
  shell::WriteLine();
}

void PutDepthRemark(std::string_view what, int depth) {
  Put(what);
  PutInteger(depth);
}

bool BlockIsOpen(std::string_view block_name, int depth) {
  for (int k = 1; k <= depth; ++k) {
    if (Level(k).BlockName == block_name) return true;
  }
  return false;
}

// A record of the block file that is one of the drawing entities.
void WriteRecord(BlockFileReader& reader, int kind, DxfEntity& e) {
  const int group = Current().state.GroupCount;
  switch (kind) {
    case 1:
      e.Kind = EntityKind::kLine;
      reader.ReadRecord(kind, e);
      CarryPoints(e, 2);
      WriteTvrlLine(e, group);
      break;
    case 2:
      e.Kind = EntityKind::kPoint;
      reader.ReadRecord(kind, e);
      CarryPoints(e, 1);
      WriteTvrlPoint(e, Current().state.GroupCount);
      break;
    case 3:
    case 4: {
      const EntityKind circle_or_arc = kind == 3 ? EntityKind::kCircle : EntityKind::kArc;
      e.Kind = circle_or_arc;
      reader.ReadRecord(kind, e);
      CarryCircleOrArc(e);
      WriteTvrlCircleOrArc(e, group);
      break;
    }
    case 5:
    case 6:
    case block_record::k3dFace:
      e.Kind = FaceKindOfRecord(kind);
      reader.ReadRecord(kind, e);
      // The file keeps TRACE and SOLID corners in DXF order, 1, 2, 4, 3 around the face.
      if (kind != block_record::k3dFace) {
        std::swap(e.X[3], e.X[4]);
        std::swap(e.Y[3], e.Y[4]);
        std::swap(e.Z[3], e.Z[4]);
      }
      WriteFaceForVersion(e, group);
      break;
    case 9:
      e.Kind = EntityKind::kText;
      reader.ReadRecord(kind, e);
      CarryText(e);
      WriteTvrlText(e, group);
      break;
    case 16:
      PutLine("REM    Begin Polyline in block");
      break;
    case 14:
      PutLine("REM    End   Polyline in block");
      break;
    case 18:
      e.Kind = EntityKind::kDimension;
      reader.ReadRecord(kind, e);
      WriteDimension(e, group);
      break;
    default:
      reader.SkipRecord(kind);
      break;
  }
}

// Record kind 11 read at level d: the nested block is expanded while the block file of
// level d stays open at its place (at most one file per level, 41 in all), so that an
// insert costs no reopening and rereading of every block above it.
void ExpandNestedInsert(BlockFileReader& reader, int depth) {
  TranslationState& t = Current().state;
  // The nested insert is read into the scratch record and passed on to its level; the
  // levels keep their records, so the copy costs no storage of its own.
  DxfEntity& nested_insert = Current().insert_records.nested_insert;
  nested_insert.Kind = EntityKind::kInsert;
  ClearDxfEntity(nested_insert);
  reader.ReadRecord(block_record::kInsertRecord, nested_insert);
  const bool recursive = Current().expansion.depth_limit_met && BlockIsOpen(nested_insert.BlockName, depth);
  if (depth >= kMaxInsertDepth || recursive) {
    Current().expansion.depth_limit_met = true;
    Report(shell::msg::kBlockNesting, " ", " ");
    return;
  }
  t.InsertDepth = depth + 1;
  Level(depth + 1) = nested_insert;
  ExpandInsert();
  t.InsertDepth = depth;
}

// The cosine and sine of an angle, from the translation's cache (SinCosCache) when there
// is a translation; the same values computed afresh outside one.
void CosSin(double angle, double& cos, double& sin) {
  if (!CurrentTranslation::AnyCurrent()) {
    cos = std::cos(angle);
    sin = std::sin(angle);
    return;
  }
  std::uint64_t bits = 0;
  std::memcpy(&bits, &angle, sizeof bits);
  std::array<SinCosEntry, 64>& entries = Current().sin_cos.entries;
  SinCosEntry& entry = entries[(bits ^ (bits >> 29) ^ (bits >> 47)) % entries.size()];
  if (entry.angle_bits != bits) {
    entry.angle_bits = bits;
    entry.cos = std::cos(angle);
    entry.sin = std::sin(angle);
  }
  cos = entry.cos;
  sin = entry.sin;
}

}  // namespace

void TransformPoint(double& x_out, double& y_out, double x, double y, const DxfEntity& insert) {
  const double dx = (x - insert.X[3]) * insert.ScaleX;
  const double dy = (y - insert.Y[3]) * insert.ScaleY;
  double cos = 0;
  double sin = 0;
  CosSin(insert.Angle1 * shell::kRadiansPerDegree, cos, sin);
  x_out = dx * cos - dy * sin + insert.X[1];
  y_out = dx * sin + dy * cos + insert.Y[1];
}

double TransformZ(double z, const DxfEntity& insert) { return insert.ScaleZ * z + insert.Elevation; }

void ApplyInsertLayer(DxfEntity& e, const DxfEntity& insert) {
  if (insert.Layer == "0") return;
  ApplyLayerDefaults(insert.Layer, e);
}

void CarryPoints(DxfEntity& e, int points) {
  ForEachLevel([&](const DxfEntity& insert) {
    for (std::size_t k = 1; k <= static_cast<std::size_t>(points); ++k) {
      TransformPoint(e.X[k], e.Y[k], e.X[k], e.Y[k], insert);
      e.Z[k] = TransformZ(e.Z[k], insert);
    }
    ApplyInsertLayer(e, insert);
  });
}

void CarryCircleOrArc(DxfEntity& e) {
  ForEachLevel([&](const DxfEntity& insert) {
    double cos = 0;
    double sin = 0;
    CosSin(e.Angle1 * shell::kRadiansPerDegree, cos, sin);
    double qx = e.X[1] + cos * e.Size;
    double qy = e.Y[1] + sin * e.Size;
    TransformPoint(e.X[1], e.Y[1], e.X[1], e.Y[1], insert);
    TransformPoint(qx, qy, qx, qy, insert);
    e.Size = shell::Hypot(qx - e.X[1], qy - e.Y[1]);
    // A mirrored arc runs the other way round: its ends change places.
    const bool mirror_x = insert.ScaleX < 0;
    const bool mirror_y = insert.ScaleY < 0;
    if (mirror_x && !mirror_y) {
      e.Angle1 = 180 - e.Angle1;
      e.Angle2 = 180 - e.Angle2;
      std::swap(e.Angle1, e.Angle2);
    } else if (!mirror_x && mirror_y) {
      e.Angle1 = -e.Angle1;
      e.Angle2 = -e.Angle2;
      std::swap(e.Angle1, e.Angle2);
    } else if (mirror_x && mirror_y) {
      e.Angle1 = 180 + e.Angle1;
      e.Angle2 = 180 + e.Angle2;
    }
    e.Angle1 += insert.Angle1;
    e.Angle2 += insert.Angle1;
    shell::NormalizeAngle(e.Angle1);
    shell::NormalizeAngle(e.Angle2);
    e.Z[1] = TransformZ(e.Z[1], insert);
    ApplyInsertLayer(e, insert);
  });
}

void CarryText(DxfEntity& e) {
  ForEachLevel([&](const DxfEntity& insert) {
    const double sx = std::fabs(insert.ScaleX);
    const double sy = std::fabs(insert.ScaleY);
    double cos = 0;
    double sin = 0;
    CosSin(e.Angle1 * shell::kRadiansPerDegree, cos, sin);
    // The scales along the text's base line and across it: the height grows with the
    // one across, the width factor (width over height) with their ratio.
    const double along = shell::Hypot(cos * sx, sin * sy);
    const double across = shell::Hypot(sin * sx, cos * sy);
    if (across != 0) e.ScaleX = e.ScaleX * along / across;
    e.Size = e.Size * across;
    // Unequal scales turn a slanted base line; texts are never mirrored.
    if (sx != sy) e.Angle1 = std::atan2(sin * sy, cos * sx) * shell::kDegreesPerRadian;
    TransformPoint(e.X[1], e.Y[1], e.X[1], e.Y[1], insert);
    // Two negative scales are no mirror but a half turn, which the text takes as well.
    if (insert.ScaleX < 0 && insert.ScaleY < 0) e.Angle1 += 180;
    e.Angle1 = insert.Angle1 + e.Angle1;
    shell::NormalizeAngle(e.Angle1);
    ApplyInsertLayer(e, insert);
  });
}

void TransformLine(DxfEntity e, int group) {
  CarryPoints(e, 2);
  WriteTvrlLine(e, group);
}

void TransformPointEntity(DxfEntity e) {
  CarryPoints(e, 1);
  WriteTvrlPoint(e, Current().state.GroupCount);
}

void TransformCircleOrArc(DxfEntity e, EntityKind kind, int group) {
  CarryCircleOrArc(e);
  e.Kind = kind;
  WriteTvrlCircleOrArc(e, group);
}

void TransformText(DxfEntity e, int group) {
  CarryText(e);
  WriteTvrlText(e, group);
}

void WriteBlockRecord(BlockFileReader& reader, int kind, int depth) {
  if (kind == block_record::kInsertRecord) {
    ExpandNestedInsert(reader, depth);
    return;
  }
  // Every entry starts from a record of no kind, as a new one.
  DxfEntity& e = Current().insert_records.entry[static_cast<std::size_t>(depth)];
  e.Kind = EntityKind::kNotRecognised;
  ClearDxfEntity(e);
  WriteRecord(reader, kind, e);
}

void ExpandInsert() {
  TranslationState& t = Current().state;
  const int depth = t.InsertDepth;
  if (depth == 1) Current().expansion = ExpansionState{};
  ShowInsertDepth(depth);
  BlockFileReader reader;
  if (!reader.Open(Level(depth).BlockName)) {
    Report(shell::msg::kOpenBlockFile, ShownName(Level(depth).BlockName), " ");
    return;
  }
  PutDepthRemark("REM    Begin Block ", depth);
  PutLine(" of Insert.");
  int kind = 0;
  while (reader.ReadKind(kind)) {
    if (kind == block_record::kBaseX) {
      Level(depth).X[3] = reader.ReadRealLine();
    } else if (kind == block_record::kBaseY) {
      Level(depth).Y[3] = reader.ReadRealLine();
    } else {
      WriteBlockRecord(reader, kind, depth);
    }
  }
  PutDepthRemark("REM    End   Block ", depth);
  EndLine();
  reader.Close();
}

}  // namespace dxf_to_tvrl
