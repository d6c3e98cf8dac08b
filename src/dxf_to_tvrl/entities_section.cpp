// ENTITIES section and grouping.
#include "dxf_to_tvrl/entities_section.h"

#include <utility>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/block_file_names.h"
#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/dimensions.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/faces.h"
#include "dxf_to_tvrl/insert_expansion.h"
#include "dxf_to_tvrl/insert_grid.h"
#include "dxf_to_tvrl/later_entities.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "dxf_to_tvrl/statement_writers.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"
#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

constexpr std::size_t kGroupNameLength = 8;
constexpr std::string_view kRemark = "REM    ";

void CountEntity(TranslationState& t) {
  ++t.EntityCount;
  shell::ShowCount("Entity count: ", t.EntityCount);
}

void Elevate(DxfEntity& e, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) e.Z[k] += e.Elevation;
}

// One polyline segment from point 2 to point 1 as a LINE or an ARC; point 1 is the
// segment's end again afterwards.
void WriteSegment(DxfEntity& e, int group) {
  MakeSegment(e);
  if (e.Kind == EntityKind::kArc) {
    WriteTvrlCircleOrArc(e, group);
    e.X[1] = e.X[4];
    e.Y[1] = e.Y[4];
  } else {
    WriteTvrlLine(e, group);
  }
}

void BeginPolyline(TranslationState& t, DxfEntity& e) {
  PutLine("REM    Begin Polyline definition");
  if (t.Grouping && t.GroupCount < kMaxGroups) {
    ++t.GroupCount;
    t.PolylineGroup = t.GroupCount;
    if (t.GroupCount >= kMaxGroups) t.Grouping = false;
    WriteGroupStatement("POLY_" + std::string(FormatInteger(t.PolylineGroup).View()), t.PolylineGroup, 1);
  } else {
    t.PolylineGroup = 0;
  }
  e.PolylineFlags = e.Flags;
  if (t.EntityState != 'X') Report(shell::msg::kPolylineNested, " ", " ");
  t.EntityState = 'P';
}

void AddVertex(TranslationState& t, DxfEntity& e) {
  PolylineVertex(
      e, [](DxfEntity& v) { Elevate(v, 1, 2); }, [&t](DxfEntity& v) { WriteSegment(v, t.PolylineGroup); });
}

void EndSequence(TranslationState& t, DxfEntity& e) {
  if (t.EntityState != 'A' && t.EntityState != 'P') {
    Report(shell::msg::kSeqendWithoutBeginning, " ", " ");
  }
  if (t.EntityState == 'P') {
    ClosePolyline(e, [&t](DxfEntity& v) { WriteSegment(v, t.PolylineGroup); });
    PutLine("REM    End   Polyline definition");
  }
  t.EntityState = 'X';
  t.AttributeGroup = 0;
}

void BeginInsert(TranslationState& t, DxfEntity& e) {
  if (e.ScaleX == 0) e.ScaleX = 1;
  if (e.ScaleY == 0) e.ScaleY = 1;
  t.InsertDepth = 1;
  ++t.GroupCount;
  if (t.GroupCount > kMaxGroups) t.Grouping = false;
  // Without grouping the group line stays in the program as a remark.
  if (!t.Grouping) Put(kRemark);
  WriteGroupStatement(InsertGroupName(e.BlockName, t.GroupCount), t.GroupCount, 1);
  // The copies of a MINSERT's grid share the insert's group; so do the attributes after it.
  // A block that was not defined is reported once, not for every copy.
  const bool grid = t.LaterRelease && !BlockFileName(e.BlockName).empty();
  ForEachGridCopy(e, grid, [&t](const DxfEntity& copy) {
    t.InsertStack[1] = copy;
    t.InsertDepth = 1;
    ExpandInsert();
  });
  t.AttributeGroup = t.GroupCount;
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt(" ", shell::kWhite, 1, 4, shell::kWhite);
  t.InsertDepth = 0;
}

// A light polyline is drawn exactly as the POLYLINE with VERTEXes that it stands for.
const PolylineSteps kDrawnPolyline = {
    [](DxfEntity& e) { BeginPolyline(Current().state, e); },
    [](DxfEntity& e) { AddVertex(Current().state, e); },
    [](DxfEntity& e) { EndSequence(Current().state, e); },
};

// A line of a later kind's text (MTEXT) as a TEXT.
void DrawTextLine(DxfEntity& e) { WriteTvrlText(e, 0); }

// Each line of a LEADER as a LINE of its own.
void DrawLeaderLine(DxfEntity& e) {
  Elevate(e, 1, 2);
  WriteTvrlLine(e, 0);
}

// Ellipses, splines and hatches: their outlines drawn as polylines, fills as faces.
const CurveSteps kDrawnCurves = {kDrawnPolyline, [](DxfEntity& e) { WriteFace(e, 0); }, DrawLeaderLine};

void ActOnEntity(TranslationState& t, DxfEntity& e) {
  // An insert is carried copy by copy, after its place in its grid.
  if (e.Kind != EntityKind::kInsert) CarryToWorld(e);
  switch (e.Kind) {
    case EntityKind::kLine:
      Elevate(e, 1, 2);
      WriteTvrlLine(e, 0);
      break;
    case EntityKind::k3dLine:
      WriteTvrlLine(e, 0);
      break;
    case EntityKind::kPoint:
      Elevate(e, 1, 1);
      WriteTvrlPoint(e, 0);
      break;
    case EntityKind::kCircle:
    case EntityKind::kArc:
      Elevate(e, 1, 1);
      WriteTvrlCircleOrArc(e, 0);
      break;
    case EntityKind::kTrace:
    case EntityKind::kSolid:
      // DXF stores these corners in the order 1, 2, 4, 3.
      std::swap(e.X[3], e.X[4]);
      std::swap(e.Y[3], e.Y[4]);
      std::swap(e.Z[3], e.Z[4]);
      Elevate(e, 1, 4);
      WriteFaceForVersion(e, 0);
      break;
    case EntityKind::k3dFace:
      Elevate(e, 1, 4);
      WriteFaceForVersion(e, 0);
      break;
    case EntityKind::kText:
      WriteTvrlText(e, 0);
      break;
    case EntityKind::kInsert:
      BeginInsert(t, e);
      break;
    case EntityKind::kAttrib:
      t.EntityState = 'A';
      // Release 9 drops the values; later releases show them, each at its own place.
      if (IsShownAttribute(t, e)) WriteTvrlText(e, t.AttributeGroup);
      break;
    case EntityKind::kPolyline:
      BeginPolyline(t, e);
      break;
    case EntityKind::kVertex:
      // Outside a polyline the name is one of a later release that begins with V (such
      // as VIEWPORT), which has no vertex to give.
      if (t.EntityState == 'P') AddVertex(t, e);
      break;
    case EntityKind::kSeqend:
      EndSequence(t, e);
      break;
    case EntityKind::kDimension:
      WriteDimension(e, 0);
      break;
    case EntityKind::kShape:
    case EntityKind::kAttdef:
    case EntityKind::kEndblk:
    case EntityKind::kNotRecognised:
      break;
  }
}

}  // namespace

std::string InsertGroupName(std::string_view block_name, int group_number) {
  const std::string suffix = "_" + std::string(FormatInteger(group_number).View());
  const std::size_t room = suffix.size() < kGroupNameLength ? kGroupNameLength - suffix.size() : 0;
  return std::string(block_name.substr(0, room)) + suffix;
}

void ReadEntities() {
  TranslationState& t = Current().state;
  DxfEntity& e = t.entity;
  t.EntityCount = 0;
  int code = 0;
  ExpectGroupCode(group::kStart, code);
  std::string word = ReadName();
  // As a view, the comparison looks at the lengths first (no call for a different one).
  while (std::string_view(word) != "ENDSEC") {
    if (SourceEnded()) {
      NoteSourceEnd("ENDSEC");
      return;
    }
    ClassifyEntity(word, e.Kind);
    switch (ReadingOf(word, e.Kind)) {
      case EntityReading::kNotRecognised:
        Report(shell::msg::kInvalidEntity, word, " ");
        SkipEntityGroups();
        break;
      case EntityReading::kNotTranslated:
        // Counted, and reported once for its kind at the end.
        SkipNotTranslated(word, e);
        break;
      case EntityReading::kMText:
        ReadMTextEntity(e, DrawTextLine);
        CountEntity(t);
        break;
      case EntityReading::kCurve:
        CountEntity(t);
        ReadCurveEntity(word, e, kDrawnCurves);
        break;
      case EntityReading::kLightPolyline:
        CountEntity(t);
        ReadLightPolyline(e, kDrawnPolyline);
        break;
      case EntityReading::kLeader:
        CountEntity(t);
        ReadLeader(e, DrawLeaderLine);
        break;
      case EntityReading::kByKind:
        CountEntity(t);
        ReadEntityGroups(e);
        ActOnEntity(t, e);
        break;
    }
    ReadNameInto(word);
  }
}

}  // namespace dxf_to_tvrl
