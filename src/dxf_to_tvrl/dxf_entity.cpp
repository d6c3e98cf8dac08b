// DXF entity record, classification and group reading.
#include "dxf_to_tvrl/dxf_entity.h"

#include <cstring>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/translation_state.h"

namespace dxf_to_tvrl {

namespace {

// Character at a 1-based position, or 0 beyond the end of the name (which matches no letter).
char At(std::string_view name, std::size_t position) {
  return position <= name.size() ? name[position - 1] : '\0';
}

// Tests only the letters that tell the supported names apart, so ARC is found by its third letter
// C, while ATTDEF and ATTRIB share a T there and are split by the fourth, D or R. A name that
// passes no test falls out of the switch to kNotRecognised.
EntityKind KindOfName(std::string_view name) {
  const char c1 = At(name, 1);
  const char c2 = At(name, 2);
  const char c3 = At(name, 3);
  const char c4 = At(name, 4);
  switch (c1) {
    case '3':
      if (c3 == 'L') return EntityKind::k3dLine;
      if (c3 == 'F') return EntityKind::k3dFace;
      break;
    case 'A':
      if (c3 == 'C') return EntityKind::kArc;
      if (c3 == 'T' && c4 == 'D') return EntityKind::kAttdef;
      if (c3 == 'T' && c4 == 'R') return EntityKind::kAttrib;
      break;
    case 'C':
      return EntityKind::kCircle;
    case 'D':
      return EntityKind::kDimension;
    case 'I':
      return EntityKind::kInsert;
    case 'L':
      return EntityKind::kLine;
    case 'V':
      return EntityKind::kVertex;
    case 'E':
      // The fourth letter keeps ENDBLK (B) apart from ENDSEC (S), which stays unrecognised.
      if (c4 == 'R' || c4 == 'B') return EntityKind::kEndblk;
      break;
    case 'P':
      if (c3 == 'I') return EntityKind::kPoint;
      if (c3 == 'L') return EntityKind::kPolyline;
      break;
    case 'S':
      if (c2 == 'O') return EntityKind::kSolid;
      if (c2 == 'H') return EntityKind::kShape;
      if (c2 == 'E') return EntityKind::kSeqend;
      break;
    case 'T':
      if (c2 == 'R') return EntityKind::kTrace;
      if (c2 == 'E') return EntityKind::kText;
      break;
    default:
      break;
  }
  return EntityKind::kNotRecognised;
}

// Index 1 to 7 of a point group (10..16, 20..26 or 30..36).
std::size_t PointIndex(int code, int first) { return static_cast<std::size_t>(code - first + 1); }

// Takes one value for the code just read. Codes and values alternate in the source, so each path
// has to consume its value before the next code is read.
void ReadGroupValue(DxfEntity& e, int code) {
  if (code >= group::kFirstX && code <= group::kLastX) {
    // The index is the code's distance from the first of its range plus one: code 12 gives 12 - 10
    // + 1 = 3, so it lands in X[3], where the dimension writer looks for its offset.
    e.X[PointIndex(code, group::kFirstX)] = ReadReal();
    return;
  }
  if (code >= group::kFirstY && code <= group::kLastY) {
    e.Y[PointIndex(code, group::kFirstY)] = ReadReal();
    return;
  }
  if (code >= group::kFirstZ && code <= group::kLastZ) {
    e.Z[PointIndex(code, group::kFirstZ)] = ReadReal();
    return;
  }
  switch (code) {
    case group::kLineTypeName: ReadNameInto(e.LineTypeName); break;
    case group::kLayer: ReadNameInto(e.Layer); break;
    case group::kName: ReadBlockNameInto(e.BlockName); break;
    case group::kSecondName: ReadNameInto(e.Name3); break;
    case group::kStyleName: ReadNameInto(e.StyleName); break;
    case group::kText: e.Text = ReadText(); break;
    case group::kElevation: e.Elevation = ReadReal(); break;
    case group::kThickness: e.Thickness = ReadReal(); break;
    case group::kSize: e.Size = ReadReal(); break;
    case group::kScaleX: e.ScaleX = ReadReal(); break;
    // A vertex has its bulge in this same field, which is why ReadEntityGroups resets it for each
    // vertex.
    case group::kScaleY: e.ScaleY = ReadReal(); break;
    case group::kScaleZ: e.ScaleZ = ReadReal(); break;
    case group::kAngle: e.Angle1 = ReadReal(); break;
    case group::kEndAngle: e.Angle2 = ReadReal(); break;
    case group::kColour: e.Colour = ReadInteger(); break;
    case group::kEntitiesFollow: e.FollowFlag = ReadInteger(); break;
    case group::kFlags: e.Flags = ReadInteger(); break;
    case group::kFlags71: e.Flags71 = ReadInteger(); break;
    case group::kFlags72: e.Flags72 = ReadInteger(); break;
    case group::kFlags73: e.Flags73 = ReadInteger(); break;
    case group::kColumnSpacing: e.ColumnSpacing = ReadReal(); break;
    case group::kRowSpacing: e.RowSpacing = ReadReal(); break;
    case group::kExtrusionX: e.Extrusion[0] = ReadReal(); break;
    case group::kExtrusionY: e.Extrusion[1] = ReadReal(); break;
    case group::kExtrusionZ: e.Extrusion[2] = ReadReal(); break;
    // An unused code still has a value line; left unread, it would be taken for the next group
    // code.
    default:
      // Handles, subclass markers, owner references, extended data and comments of
      // newer files: nothing here uses them.
      SkipValue();
      break;
  }
}

// Most entities leave a default name as it was (no style, no line type), so the
// comparison saves the assignment.
template <std::size_t N>
void AssignShort(std::string& name, const char (&text)[N]) {
  // N counts the closing zero of the literal, so "STANDARD" compares 8 characters. The size test
  // comes first and keeps memcmp inside the name.
  if (name.size() == N - 1 && std::memcmp(name.data(), text, N - 1) == 0) return;
  name.assign(text, N - 1);
}

}  // namespace

void ClassifyEntity(std::string_view name, EntityKind& kind) {
  kind = KindOfName(name);
  if (kind == EntityKind::kText && Current().state.TextFont == kFontNotChosen) AskTextFont();
}

// Kind must be set before the call, since the switch at the end picks the defaults by it. A field
// added to DxfEntity needs a line here too, or it carries the previous entity's value into the
// next one.
void ClearDxfEntity(DxfEntity& entity) {
  // Field by field, as DxfEntity{} gives them, Kind apart: once per entity, and the strings
  // keep their storage this way.
  AssignShort(entity.Layer, "0");
  AssignShort(entity.LineTypeName, "X");
  entity.Elevation = 0;
  entity.Thickness = 0;
  entity.Level = 0;
  entity.LineType = 0;
  entity.Colour = 0;
  entity.View = 1;
  entity.X.fill(0);
  entity.Y.fill(0);
  entity.Z.fill(0);
  entity.W.fill(0);
  entity.Size = 0;
  entity.Angle1 = 0;
  entity.Angle2 = 0;
  entity.ScaleX = 0;
  entity.ScaleY = 0;
  entity.ScaleZ = 0;
  entity.VertexCount = 0;
  entity.FollowFlag = 0;
  entity.Flags = 0;
  entity.Flags71 = 0;
  entity.Flags72 = 0;
  entity.Flags73 = 0;
  entity.ColumnSpacing = 0;
  entity.RowSpacing = 0;
  entity.Extrusion = {0, 0, 1};
  entity.PolylineFlags = 0;
  entity.BlockName.clear();
  entity.Name3.clear();
  AssignShort(entity.StyleName, "STANDARD");
  entity.Text.clear();
  switch (entity.Kind) {
    case EntityKind::kArc:
      // With the start angle at 0, an arc that gives no angles is a full turn.
      entity.Angle2 = 360;
      break;
    case EntityKind::kText:
      entity.ScaleX = 1;
      entity.X[2] = 1;
      entity.Y[2] = 1;
      break;
    case EntityKind::kShape:
    case EntityKind::kAttdef:
    case EntityKind::kAttrib:
      entity.ScaleX = 1;
      break;
    // An insert without scale groups is drawn at full size; a scale of 0 would collapse its block
    // to a point.
    case EntityKind::kInsert:
      entity.ScaleX = 1;
      entity.ScaleY = 1;
      entity.ScaleZ = 1;
      break;
    default:
      break;
  }
}

void ReadEntityGroups(DxfEntity& entity) {
  int code = 0;
  ReadGroupCode(code);
  // The record must still hold the polyline's or previous vertex's values when a VERTEX or SEQEND
  // arrives, so the caller has to pass the same record for the whole sequence.
  if (entity.Kind != EntityKind::kSeqend && entity.Kind != EntityKind::kVertex) ClearDxfEntity(entity);
  if (entity.Kind == EntityKind::kVertex) entity.ScaleY = 0;
  // Stops with the next entity's name still unread, for the caller to take. The end of the source
  // and a code line without a number also read as code 0, so a truncated file ends the loop too.
  while (code != group::kStart) {
    ReadGroupValue(entity, code);
    ReadGroupCode(code);
  }
  // Done after the loop because the layer, colour and line type groups can come in any order.
  ResolveEntityLayer(entity);
}

}  // namespace dxf_to_tvrl
