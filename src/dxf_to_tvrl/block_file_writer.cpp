// Block file records written while the BLOCKS section is read.
#include "dxf_to_tvrl/block_file_writer.h"

#include <utility>

#include "dxf_to_tvrl/block_file_copies.h"
#include "dxf_to_tvrl/block_file_names.h"
#include "dxf_to_tvrl/block_records.h"
#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/insert_grid.h"
#include "dxf_to_tvrl/later_entities.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {

// Turns the entities of a block definition into records of the current block file, in the line
// layout that BlockFileReader expects. WriteBlockEntity reads an entity and either passes it to
// AppendRecord or hands a specialised reader the steps that write its parts. The file, the block's
// elevation and EntityState are shared through Current(); EntityState ties a POLYLINE or ATTRIB to
// the SEQEND that arrives in a later call. OpenBlockFile must come first, and its open flag
// decides whether entities are recorded or only read.
platform::TextWriter& Out() { return Current().block_file.file; }

void WriteReal(double value) {
  char room[kSixDecimalsRoom];
  NumberText general;
  Out().Write(CoordinateText(value, room, general));
}
// The blank after the number keeps the line open, so that further reals or the closing integers
// join the same data line.
void PutReal(double value) {
  WriteReal(value);
  Out().Put(' ');
}
void PutLastReal(double value) {
  WriteReal(value);
  Out().NewLine();
}
// Ends the data line; blanks stand only between the values, so 7, 0 and 1 give "7 0 1".
void PutIntegers(std::initializer_list<int> values) {
  bool first = true;
  for (int value : values) {
    if (!first) Out().Put(' ');
    Out().Write(FormatInteger(value).View());
    first = false;
  }
  Out().NewLine();
}
void PutKind(int kind) { Out().WriteLine(FormatInteger(kind).View()); }
void PutPoint(const DxfEntity& e, std::size_t k) {
  PutReal(e.X[k]);
  PutReal(e.Y[k]);
  PutReal(e.Z[k]);
}
void PutAttributes(const DxfEntity& e) { PutIntegers({e.Colour, e.Level, e.LineType}); }

void PutLineRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kLine));
  PutPoint(e, 1);
  PutPoint(e, 2);
  PutAttributes(e);
}

void PutArcRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kArc));
  PutPoint(e, 1);
  PutReal(e.Size);
  PutReal(e.Angle1);
  PutReal(e.Angle2);
  PutAttributes(e);
}

// The kind is a parameter because a 3D face goes under its block_record number. The line must
// break after point 2, where the reader fetches its second line.
void PutFaceRecord(const DxfEntity& e, int kind) {
  PutKind(kind);
  PutPoint(e, 1);
  PutReal(e.X[2]);
  PutReal(e.Y[2]);
  PutLastReal(e.Z[2]);
  PutPoint(e, 3);
  PutPoint(e, 4);
  PutAttributes(e);
}

// Changes the entity itself, so each point may be lifted only once on its way to a record: Z 1
// with elevation 2 in a block of elevation 3 becomes 6, and a second call would make it 11.
void Lift(DxfEntity& e, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) e.Z[k] += e.Elevation + Current().block_file.BlockElevation;
}

// A polyline segment from point 2 to point 1; point 1 is the segment's end again after.
void AppendSegment(DxfEntity& e) {
  MakeSegment(e);
  WriteBlockSegment(e);
  // An arc's record uses point 1 for itself, so the segment's end, kept in point 4, goes back
  // there for the next segment to start from.
  if (e.Kind == EntityKind::kArc) {
    e.X[1] = e.X[4];
    e.Y[1] = e.Y[4];
  }
}

void AddVertex(DxfEntity& e) {
  // WriteBlockSegment puts the Z values as they are, so the elevations have to be added by the
  // step given here.
  PolylineVertex(e, [](DxfEntity& v) { Lift(v, 1, 2); }, AppendSegment);
}

void BeginPolyline(DxfEntity& e) {
  // Right-aligned in two columns, which is the same text.
  PutKind(static_cast<int>(EntityKind::kPolyline));
  // Kept apart from Flags, which belongs to whichever entity is being read, so that the polyline's
  // own flags outlast its vertices.
  e.PolylineFlags = e.Flags;
  Current().state.EntityState = 'P';
}

void EndSequence(DxfEntity& e) {
  TranslationState& t = Current().state;
  if (t.EntityState != 'A' && t.EntityState != 'P') {
    Report(shell::msg::kSeqendWithoutBeginning, " ", " ");
  }
  // Only a polyline gets an end record, after its closing segment if it has one; the SEQEND after
  // attributes merely resets the state. 'X' then makes a second SEQEND in a row a reported error.
  if (t.EntityState == 'P') {
    ClosePolyline(e, AppendSegment);
    PutKind(static_cast<int>(EntityKind::kSeqend));
  }
  t.EntityState = 'X';
}

void AppendRecord(DxfEntity& e);

// A light polyline is recorded exactly as the POLYLINE with VERTEXes that it stands for.
const PolylineSteps kRecordedPolyline = {BeginPolyline, AddVertex, EndSequence};
// In a block whose file could not be made, nothing is recorded.
void RecordNothing(DxfEntity&) {}
// The readers still run with these steps, so the entity's groups are consumed and the next
// entity's name is found where it should be.
const PolylineSteps kUnrecordedPolyline = {RecordNothing, RecordNothing, RecordNothing};

// A line of a later kind's text (MTEXT) as a TEXT record.
void AppendTextLine(DxfEntity& e) { AppendRecord(e); }

// Each line of a LEADER as a LINE record of its own.
void AppendLeaderLine(DxfEntity& e) {
  // Leader lines do not pass through AppendRecord, so they are lifted here.
  Lift(e, 1, 2);
  PutLineRecord(e);
}

// A face of a curve's fill as a SOLID record, which keeps its corners in DXF order.
void AppendCurveFace(DxfEntity& e) {
  // The corners come in order round the face, while a SOLID crosses over: (0,0), (1,0), (1,1),
  // (0,1) is recorded as (0,0), (1,0), (0,1), (1,1).
  std::swap(e.X[3], e.X[4]);
  std::swap(e.Y[3], e.Y[4]);
  std::swap(e.Z[3], e.Z[4]);
  Lift(e, 1, 4);
  PutFaceRecord(e, static_cast<int>(EntityKind::kSolid));
}
const CurveSteps kRecordedCurves = {kRecordedPolyline, AppendCurveFace, AppendLeaderLine};
const CurveSteps kUnrecordedCurves = {kUnrecordedPolyline, RecordNothing, RecordNothing};

void PutTextRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kText));
  PutReal(e.X[1]);
  PutReal(e.Y[1]);
  PutReal(e.Size);
  PutReal(e.Angle1);
  PutReal(e.ScaleX);
  PutReal(e.X[2]);
  PutAttributes(e);
  // The text has a line to itself, since it may hold blanks that would split it among the numbers.
  Out().WriteLine(e.Text);
}

void PutInsertRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kInsert));
  PutReal(e.X[1]);
  PutReal(e.Y[1]);
  // An X or Y scale of 0 is recorded as 1, so the insert does not collapse; the Z scale goes out
  // unchanged.
  PutReal(e.ScaleX == 0 ? 1 : e.ScaleX);
  PutReal(e.ScaleY == 0 ? 1 : e.ScaleY);
  PutReal(e.ScaleZ);
  PutReal(e.Angle1);
  // An insert has one elevation in place of point Z values, so the block's elevation is added here
  // and not by Lift.
  PutReal(e.Elevation + Current().block_file.BlockElevation);
  PutAttributes(e);
  Out().WriteLine(e.BlockName);
  Out().WriteLine(e.Layer);
}

void AppendRecord(DxfEntity& e) {
  // The other kinds are carried to world coordinates before Lift adds the elevations to the
  // resulting Z values.
  if (e.Kind != EntityKind::kInsert) CarryToWorld(e);
  switch (e.Kind) {
    case EntityKind::kLine:
      Lift(e, 1, 2);
      PutLineRecord(e);
      break;
    case EntityKind::k3dLine:
      // Its points have Z values of their own and are not lifted; the record is the same kind 1 as
      // a flat line's.
      PutLineRecord(e);
      break;
    case EntityKind::kPoint:
      Lift(e, 1, 1);
      PutKind(static_cast<int>(EntityKind::kPoint));
      PutPoint(e, 1);
      PutIntegers({e.Colour, e.Level});
      break;
    case EntityKind::kCircle:
      Lift(e, 1, 1);
      PutKind(static_cast<int>(EntityKind::kCircle));
      PutPoint(e, 1);
      PutReal(e.Size);
      PutAttributes(e);
      break;
    case EntityKind::kArc:
      Lift(e, 1, 1);
      PutArcRecord(e);
      break;
    case EntityKind::kTrace:
    case EntityKind::kSolid:
      Lift(e, 1, 4);
      PutFaceRecord(e, static_cast<int>(e.Kind));
      break;
    case EntityKind::k3dFace:
      PutFaceRecord(e, block_record::k3dFace);
      break;
    case EntityKind::kText:
      PutTextRecord(e);
      break;
    case EntityKind::kInsert:
      // A MINSERT's grid as one insert record a copy.
      ForEachGridCopy(e, Current().state.LaterRelease, PutInsertRecord);
      break;
    case EntityKind::kDimension:
      PutKind(static_cast<int>(EntityKind::kDimension));
      Out().WriteLine(e.BlockName);
      PutIntegers({e.Flags, e.Colour});
      break;
    case EntityKind::kAttrib:
      // Set for a hidden attribute too, or the SEQEND that follows would be reported as having no
      // beginning.
      Current().state.EntityState = 'A';
      if (IsShownAttribute(Current().state, e)) PutTextRecord(e);
      break;
    case EntityKind::kPolyline:
      BeginPolyline(e);
      break;
    case EntityKind::kVertex:
      // Outside a polyline the name is one of a later release that begins with V (such
      // as VIEWPORT), which has no vertex to give.
      if (Current().state.EntityState == 'P') AddVertex(e);
      break;
    case EntityKind::kSeqend:
      EndSequence(e);
      break;
    // These leave no record. The caller learns of an ENDBLK from the name that WriteBlockEntity
    // returns.
    case EntityKind::kShape:
    case EntityKind::kAttdef:
    case EntityKind::kEndblk:
    case EntityKind::kNotRecognised:
      break;
  }
}

}  // namespace

void OpenBlockFile() {
  Current().block_file.open = false;
  const std::string file_name = NameBlockFile(Current().block_file.BlockName);
  // The copy must go before the file is emptied, or inserts would still read the lines of the
  // earlier definition.
  if (!file_name.empty()) ForgetCopy(file_name);
  if (!file_name.empty() && Current().block_file.file.Create(file_name)) {
    Current().own_files.Register(file_name);
    Current().block_file.open = true;
    return;
  }
  Report(shell::msg::kWriteBlockFile, ShownName(Current().block_file.BlockName), " ");
}

void CloseBlockFile() {
  if (Current().block_file.open) Current().block_file.file.Close();
  Current().block_file.open = false;
}

void WriteBlockBase(double base_x, double base_y) {
  // Each coordinate is a record of its own, a kind line and one value line, which ReadRealLine
  // reads back.
  PutKind(block_record::kBaseX);
  Out().WriteLine(FormatCoordinate(base_x).View());
  PutKind(block_record::kBaseY);
  Out().WriteLine(FormatCoordinate(base_y).View());
}

std::string WriteBlockEntity() {
  DxfEntity& e = Current().state.entity;
  std::string word = ReadName();
  ClassifyEntity(word, e.Kind);
  const bool recording = Current().block_file.open;
  switch (ReadingOf(word, e.Kind)) {
    case EntityReading::kMText:
      ReadMTextEntity(e, recording ? AppendTextLine : RecordNothing);
      return word;
    case EntityReading::kNotTranslated:
      SkipNotTranslated(word, e);
      return word;
    case EntityReading::kLightPolyline:
      ReadLightPolyline(e, recording ? kRecordedPolyline : kUnrecordedPolyline);
      return word;
    case EntityReading::kCurve:
      ReadCurveEntity(word, e, recording ? kRecordedCurves : kUnrecordedCurves);
      return word;
    case EntityReading::kLeader:
      ReadLeader(e, recording ? AppendLeaderLine : RecordNothing);
      return word;
    case EntityReading::kByKind:
    case EntityReading::kNotRecognised:
      break;
  }
  // Read even when nothing is recorded, so that the input stays in step with the entities.
  ReadEntityGroups(e);
  if (!Current().block_file.open) return word;
  if (e.Kind == EntityKind::kNotRecognised) {
    Report(shell::msg::kInvalidEntityInBlock, word, ShownName(Current().block_file.BlockName));
    return word;
  }
  AppendRecord(e);
  return word;
}

// Writes the points as they stand, already lifted by the caller; whatever is not an arc goes out
// as a line.
void WriteBlockSegment(const DxfEntity& e) {
  if (!Current().block_file.open) return;
  if (e.Kind == EntityKind::kArc) {
    PutArcRecord(e);
  } else {
    PutLineRecord(e);
  }
}

}  // namespace dxf_to_tvrl
