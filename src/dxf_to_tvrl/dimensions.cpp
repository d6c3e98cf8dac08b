// DIMENSION to GENDIM.
#include "dxf_to_tvrl/dimensions.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "dxf_to_tvrl/block_file_reader.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/faces.h"
#include "dxf_to_tvrl/insert_expansion.h"
#include "dxf_to_tvrl/statement_writers.h"
#include "dxf_to_tvrl/text_conversion.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"
#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

constexpr double kPi = 3.141592654;
constexpr int kMostLines = 6;
constexpr int kMostArcs = 2;
constexpr int kMostSolids = 2;
constexpr std::size_t kMostTexts = 5;
constexpr int kMembersPerGroup = 256;
constexpr int kLastMember = 255;
constexpr double kTextAspect = 0.75;

struct Counts {
  int lines = 0;
  int arcs = 0;
  int solids = 0;
  int texts = 0;
};

struct TextItem {
  double X = 0;
  double Y = 0;
  double Dist = 0;
  std::string Text;
  char Flag = '0';  // '$': the next item's text goes on a new line
};

// The last text of the block gives the GENDIM's rotation, height and width.
struct LastText {
  double angle = 0;
  double height = 0;
  double width = 0;
};

bool OldVersion() { return Current().state.TvrlVersion == 'C' || Current().state.TvrlVersion == 'D'; }

int TypeCode(int flags) {
  switch (flags % 128) {
    case 2: return 53;  // angular
    case 3: return 52;  // diameter
    case 4: return 51;  // radius
    default: return 50;  // linear, aligned, angular 3-point, ordinate
  }
}

// The dimension's offset (groups 12, 22) added to the first n points.
void Offset(DxfEntity& e, const DxfEntity& d, std::size_t n) {
  for (std::size_t k = 1; k <= n; ++k) {
    e.X[k] += d.X[3];
    e.Y[k] += d.Y[3];
  }
}

void DefaultColour(DxfEntity& e, const DxfEntity& d) {
  if (e.Colour == 0 && d.Colour != 0) e.Colour = d.Colour;
}

// The entity kind a dimension record holds, for the reader's record clearing.
EntityKind KindOfRecord(int kind) {
  switch (kind) {
    case 1: return EntityKind::kLine;
    case 4: return EntityKind::kArc;
    case 6: return EntityKind::kSolid;
    case 9: return EntityKind::kText;
    default: return EntityKind::kNotRecognised;
  }
}

// Reads the next record of the block file; false at its end.
bool NextRecord(BlockFileReader& reader, int& kind, DxfEntity& e) {
  if (!reader.ReadKind(kind)) return false;
  // A record of the kind with every field at its default, as a new one.
  e.Kind = KindOfRecord(kind);
  ClearDxfEntity(e);
  if (e.Kind == EntityKind::kNotRecognised) {
    reader.SkipRecord(kind);
  } else {
    reader.ReadRecord(kind, e);
  }
  return true;
}

// Versions C and D outside an insert: the dimension joins the open dimension group, or
// opens the next one after its 255th member. Sets the group its statements carry.
void JoinDimensionGroup(int& group) {
  TranslationState& t = Current().state;
  if (t.DimensionGroupTag % kMembersPerGroup == kLastMember) {
    ++t.GroupCount;
    t.DimensionGroupTag = t.GroupCount * kMembersPerGroup + 1;
    if (t.GroupCount > kMaxGroups) t.Grouping = false;
    if (!t.Grouping) Put("REM    ");
    WriteGroupStatement("DIM#_" + std::string(FormatInteger(t.GroupCount).View()), t.GroupCount, kLastMember);
  } else {
    ++t.DimensionGroupTag;
  }
  t.GroupMember = t.DimensionGroupTag % kMembersPerGroup;
  group = t.DimensionGroupTag / kMembersPerGroup;
}

// The first reading: versions C and D write the block's statements, A and B count.
Counts FirstPass(BlockFileReader& reader, const DxfEntity& d, int group) {
  Counts counts;
  const bool write = OldVersion();
  int kind = 0;
  DxfEntity e;
  while (NextRecord(reader, kind, e)) {
    switch (kind) {
      case 1:
        if (write) {
          DefaultColour(e, d);
          Offset(e, d, 2);
          // The record is read anew for the next one, so it is carried in place.
          CarryPoints(e, 2);
          WriteTvrlLine(e, group);
        } else if (counts.lines < kMostLines) {
          ++counts.lines;
        }
        break;
      case 4:
        if (write) {
          DefaultColour(e, d);
          Offset(e, d, 1);
          CarryCircleOrArc(e);
          e.Kind = EntityKind::kArc;
          WriteTvrlCircleOrArc(e, group);
        } else if (counts.arcs < kMostArcs) {
          ++counts.arcs;
        }
        break;
      case 6:
        if (write) {
          // An arrowhead as the three edges of its triangle.
          DefaultColour(e, d);
          Offset(e, d, 4);
          static constexpr std::array<std::array<std::size_t, 2>, 3> kEdges = {{{1, 2}, {1, 4}, {2, 4}}};
          for (const auto& edge : kEdges) {
            DxfEntity line = e;
            line.X[1] = e.X[edge[0]];
            line.Y[1] = e.Y[edge[0]];
            line.Z[1] = e.Z[edge[0]];
            line.X[2] = e.X[edge[1]];
            line.Y[2] = e.Y[edge[1]];
            line.Z[2] = e.Z[edge[1]];
            TransformLine(line, group);
          }
        } else if (counts.solids < kMostSolids) {
          ++counts.solids;
        }
        break;
      case 9:
        if (e.Text.empty()) break;
        if (write) {
          // The text writer converts the control codes.
          DefaultColour(e, d);
          Offset(e, d, 1);
          CarryText(e);
          WriteTvrlText(e, group);
        } else {
          ++counts.texts;
        }
        break;
      default:
        break;
    }
  }
  return counts;
}

// Direction in degrees from an arrowhead's point (corner 4) to the middle of its base.
double ArrowDirection(const DxfEntity& e) {
  const double dx = (e.X[1] + e.X[2]) / 2 - e.X[4];
  const double dy = (e.Y[1] + e.Y[2]) / 2 - e.Y[4];
  double radians = 0;
  if (dx == 0) {
    if (dy != 0) radians = (kPi / 2) * (std::fabs(dy) / dy);
  } else {
    radians = std::atan(dy / dx);
    if (dx < 0) radians += kPi;
  }
  double degrees = radians * shell::kDegreesPerRadian;
  shell::NormalizeAngle(degrees);
  return degrees;
}

// One value pass: the first `wanted` records of the kind, from the beginning of the file.
template <typename Values>
void ValuePass(BlockFileReader& reader, const DxfEntity& d, int wanted_kind, int wanted, Values values) {
  if (wanted <= 0) return;
  reader.Open(d.BlockName);
  int kind = 0;
  int taken = 0;
  DxfEntity e;
  while (taken < wanted && NextRecord(reader, kind, e)) {
    if (kind != wanted_kind) continue;
    if (kind == 9 && e.Text.empty()) continue;  // an empty text is no text
    values(e);
    ++taken;
  }
}

void Cut(std::string& text) {
  if (text.size() > kTextLength) text.resize(kTextLength);
}

// The text items in order of their distance from the reference corner.
void SortByDistance(std::vector<TextItem>& items, double angle) {
  double min_x = items[0].X, max_x = items[0].X, min_y = items[0].Y, max_y = items[0].Y;
  for (const TextItem& item : items) {
    min_x = std::min(min_x, item.X);
    max_x = std::max(max_x, item.X);
    min_y = std::min(min_y, item.Y);
    max_y = std::max(max_y, item.Y);
  }
  // The corner where the text reading starts, for the quadrant of the text rotation.
  double corner_x = min_x, corner_y = min_y;
  if (angle < 90) {
  } else if (angle < 180) {
    corner_x = max_x;
  } else if (angle < 270) {
    corner_x = max_x;
    corner_y = max_y;
  } else {
    corner_y = max_y;
  }
  for (TextItem& item : items) item.Dist = shell::Hypot(item.X - corner_x, item.Y - corner_y);
  std::stable_sort(items.begin(), items.end(), [](const TextItem& a, const TextItem& b) { return a.Dist < b.Dist; });
}

void Swap(std::vector<TextItem>& items, std::size_t i) {
  std::swap(items[i].X, items[i + 1].X);
  std::swap(items[i].Y, items[i + 1].Y);
  std::swap(items[i].Text, items[i + 1].Text);
}

void JoinAll(std::vector<TextItem>& items) {
  std::string& head = items[0].Text;
  for (std::size_t i = 1; i < items.size(); ++i) {
    std::string_view next = items[i].Text;
    if (!head.empty() && head.back() == ' ' && !next.empty() && next.front() == ' ') next.remove_prefix(1);
    head += next;
    Cut(head);
  }
}

void Append(std::string& text, std::string_view more) {
  text += more;
  Cut(text);
}

// Puts the dimension's texts (nearest the reference corner first) into the GENDIM form:
// one text, or lines of text where they stand above each other.
void JoinTexts(std::vector<TextItem>& items, int count, double angle) {
  if (items.size() < 2 || count >= 6) return;
  double direction = 0;
  shell::LineAngle(items[1].X, items[1].Y, items[0].X, items[0].Y, direction);
  const bool along = std::fabs(10 * direction - 10 * angle) < 1;
  switch (count) {
    case 2:
      if (along) {
        JoinAll(items);
      } else {
        items[0].Flag = '$';
        Swap(items, 0);
      }
      break;
    case 3: {
      double across = angle + 90;
      shell::NormalizeAngle(across);
      if (along) {
        JoinAll(items);
      } else if (std::fabs(10 * direction - 10 * across) < 1) {
        Swap(items, 0);
        Append(items[0].Text, "/");
        items[0].X = (items[0].X + items[1].X) / 2;
        items[0].Y = (items[0].Y + items[1].Y) / 2;
        JoinAll(items);
      } else {
        Swap(items, 1);
        items[0].Flag = '$';
        items[1].Flag = '$';
      }
      break;
    }
    case 4:
      Swap(items, 1);
      Append(items[1].Text, "/");
      JoinAll(items);
      break;
    default:  // 1 and 5
      JoinAll(items);
      break;
  }
}

void WriteGendim(BlockFileReader& reader, const DxfEntity& d, const Counts& counts, int group) {
  Put("ARRAY GENDAT[");
  PutInteger(4 * counts.lines + 5 * counts.arcs + 3 * counts.solids);
  Put("]={");
  ArrayValues values;
  ValuePass(reader, d, 1, counts.lines, [&](DxfEntity& e) {
    Offset(e, d, 2);
    CarryPoints(e, 2);
    for (double v : {e.X[1], e.Y[1], e.X[2], e.Y[2]}) values.Put(v);
  });
  ValuePass(reader, d, 4, counts.arcs, [&](DxfEntity& e) {
    Offset(e, d, 1);
    CarryCircleOrArc(e);
    for (double v : {e.X[1], e.Y[1], e.Size, e.Angle1, e.Angle2}) values.Put(v);
  });
  ValuePass(reader, d, 6, counts.solids, [&](DxfEntity& e) {
    Offset(e, d, 4);
    CarryPoints(e, 4);
    for (double v : {e.X[4], e.Y[4], ArrowDirection(e)}) values.Put(v);
  });
  EndLine();
  PutLine("}");
  std::vector<TextItem> items;
  LastText last;
  ValuePass(reader, d, 9, counts.texts, [&](DxfEntity& e) {
    Offset(e, d, 1);
    DefaultColour(e, d);
    CarryText(e);
    last = {e.Angle1, e.Size, e.ScaleX};
    if (items.size() >= kMostTexts) return;
    ConvertText(e.Text);
    items.push_back({e.X[1], e.Y[1], 0, e.Text, '0'});
  });
  if (!items.empty()) {
    SortByDistance(items, last.angle);
    JoinTexts(items, counts.texts, last.angle);
  }
  Put("GENDIM ");
  PutInteger(TypeCode(d.Flags));
  for (int count : {counts.lines, counts.arcs, counts.solids}) {
    PutSeparator();
    PutInteger(count);
  }
  Put(", GENDAT, 1, ");
  PutCoordinate(items.empty() ? 0 : items[0].X);
  PutSeparator();
  PutCoordinate(items.empty() ? 0 : items[0].Y);
  PutSeparator();
  Put("`");
  if (!items.empty()) {
    Put(items[0].Text);
    for (std::size_t i = 0; i + 1 < items.size() && items[i].Flag == '$'; ++i) {
      EndLine();
      Put(items[i + 1].Text);
    }
  }
  Put("`");
  PutSeparator();
  PutCoordinate(last.angle);
  PutSeparator();
  PutCoordinate(last.height);
  PutSeparator();
  PutCoordinate(last.width * kTextAspect);
  Put(", 1, ");
  WriteColour(d.Colour);
  WriteLevel(d.Level);
  WriteLineTypeAndGroup(Current().state.TextFont, group);
}

// A dimension of a later release may carry more in its block than the dimension form
// takes: arrowheads as inserts of arrow blocks, circles, faces and polylines, and lines,
// arcs, solids and texts beyond those counted. All of it is written as an insert of the
// block writes it, through a level that adds the dimension's offset; `counts` are the
// records of the four kinds already written (the first ones of each), or none at all for
// versions C and D, whose first pass wrote every one of them.
void WriteRest(BlockFileReader& reader, const DxfEntity& d, const Counts& counts, bool all_written) {
  TranslationState& t = Current().state;
  const int depth = t.InsertDepth + 1;
  if (depth > kMaxInsertDepth || !reader.Open(d.BlockName)) return;
  DxfEntity& level = t.InsertStack[static_cast<std::size_t>(depth)];
  level.Kind = EntityKind::kInsert;
  ClearDxfEntity(level);
  level.X[1] = d.X[3];
  level.Y[1] = d.Y[3];
  level.BlockName = d.BlockName;
  // Outside an insert the dimension is in no group of its own.
  const bool grouping = t.Grouping;
  if (t.InsertDepth == 0) t.Grouping = false;
  t.InsertDepth = depth;
  Counts seen;
  int kind = 0;
  DxfEntity text;
  while (reader.ReadKind(kind)) {
    bool written = false;
    switch (kind) {
      case 1: written = all_written || seen.lines++ < counts.lines; break;
      case 4: written = all_written || seen.arcs++ < counts.arcs; break;
      case 6: written = all_written || seen.solids++ < counts.solids; break;
      case 9:
        text.Kind = EntityKind::kText;
        ClearDxfEntity(text);
        reader.ReadRecord(kind, text);
        if (!text.Text.empty() && !all_written && seen.texts++ >= static_cast<int>(kMostTexts)) {
          DefaultColour(text, d);
          CarryText(text);
          WriteTvrlText(text, t.GroupCount);
        }
        continue;
      // Defining points draw nothing; a dimension inside a dimension's block is none of
      // its picture (and one that holds itself would be expanded without end).
      case 2: case 18: case block_record::kBaseX: case block_record::kBaseY:
        written = true;
        break;
      default:
        break;
    }
    if (written) {
      reader.SkipRecord(kind);
    } else {
      WriteBlockRecord(reader, kind, depth);
    }
  }
  t.InsertDepth = depth - 1;
  t.Grouping = grouping;
  reader.Close();
}

}  // namespace

void WriteDimension(const DxfEntity& d, int group) {
  BlockFileReader reader;
  if (!reader.Open(d.BlockName)) {
    Report(shell::msg::kOpenDimensionFile, ShownName(d.BlockName), " ");
    return;
  }
  if (OldVersion() && group == 0) JoinDimensionGroup(group);
  const Counts counts = FirstPass(reader, d, group);
  Current().state.GroupMember = 1;
  if (!OldVersion()) WriteGendim(reader, d, counts, group);
  reader.Close();
  if (Current().state.LaterRelease) WriteRest(reader, d, counts, OldVersion());
}

}  // namespace dxf_to_tvrl
