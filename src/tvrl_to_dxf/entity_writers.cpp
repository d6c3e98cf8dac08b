// DXF entities from entity records.
#include "tvrl_to_dxf/entity_writers.h"

#include <cmath>
#include <string_view>

#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

// Writes a filled entity record as the groups of one DXF entity. The coordinates are taken as they
// are, so any view transformation and attribute resolution must come first. The output options in
// the shared state decide what happens to z: it is written with the points, written as one
// elevation, or left out. A polyline takes several calls in order: WritePolylineStart, WriteVertex
// for the leading points, then WriteLastVertex, which also ends the sequence.
constexpr double kRadiansPerDegree = 0.0174532925;
constexpr double kLineSpacing = 1.6;       // text lines, in text heights
constexpr double kReferenceAspect = 0.75;  // the aspect that DXF width factor 1 stands for

bool Elevated() { return Current().options.OutputDimensions == 4; }
bool ThreeD() { return Current().options.OutputDimensions == 3; }
// Release 12 form in 3D output: every polyline is a 3D polyline, its vertices with z.
bool ThreeDPolylines() { return Current().options.Release12 && ThreeD(); }

constexpr int kClosedPolyline = 1;
constexpr int kThreeDPolyline = 8;
constexpr int kThreeDVertex = 32;

void WriteVertexPoint(GroupSink& file, const EntityRecord& rec, int k) {
  WriteGroupString(file, group::kStart, "VERTEX");
  WriteGroupString(file, group::kLayer, rec.Layer);
  WriteGroupReal(file, group::kFirstX, rec.X[k]);
  WriteGroupReal(file, group::kFirstY, rec.Y[k]);
  if (ThreeDPolylines()) {
    WriteGroupReal(file, group::kFirstZ, rec.Z[k]);
    WriteGroupInteger(file, group::kFlags, kThreeDVertex);
  }
}

// Group 8, and group 6 for the kinds that carry a line type.
void WriteLayerAndLineType(GroupSink& file, const EntityRecord& rec) {
  WriteGroupString(file, group::kLayer, rec.Layer);
  WriteGroupString(file, group::kLineTypeName, rec.LineTypeName);
}

// An elevation of zero is the DXF default and is left out.
void WriteElevation(GroupSink& file, double z) {
  if (Elevated() && z != 0.0) WriteGroupReal(file, group::kElevation, z);
}

// Point k (1-based) of the record as groups 10 + k - 1, 20 + k - 1 and, in 3D, 30 + k - 1.
void WritePointGroups(GroupSink& file, const EntityRecord& rec, int k, bool with_z) {
  WriteGroupReal(file, group::kFirstX + k - 1, rec.X[k]);
  WriteGroupReal(file, group::kFirstY + k - 1, rec.Y[k]);
  if (with_z) WriteGroupReal(file, group::kFirstZ + k - 1, rec.Z[k]);
}

// The replacement goes in before the byte is taken out, and the line is held to 79
// characters in between: near the end of a full line the insertion pushes the tail (and
// perhaps the byte itself) out, and the removal then takes only what is still there.
void ReplaceAll(std::string& text, char byte, std::string_view replacement, std::size_t removed) {
  // Each search starts again at the front. This ends because the replacements do not contain the
  // byte, and each round either erases it or pushes it off the end.
  for (std::size_t at = text.find(byte); at != std::string::npos; at = text.find(byte)) {
    text.insert(at, replacement);
    if (text.size() > kTextLineLength) text.resize(kTextLineLength);
    // The insertion has moved the byte right by the replacement's length. With the byte at index 2
    // and "%%127" put in, it now stands at index 7.
    const std::size_t old_at = at + replacement.size();
    if (old_at < text.size()) text.erase(old_at, removed);
  }
}

}  // namespace

void WriteLine(GroupSink& file, const EntityRecord& rec, int lineDims) {
  const bool three_d_line = Current().options.DxfVersion == 'A' && lineDims == 3;
  // Release 12 reads a LINE with z as a line in space: the kind that current software
  // knows, with the groups of the 3DLINE.
  WriteGroupString(file, group::kStart, three_d_line && !Current().options.Release12 ? "3DLINE" : "LINE");
  WriteLayerAndLineType(file, rec);
  if (!three_d_line) WriteElevation(file, rec.Z[1]);
  WriteGroupInteger(file, group::kColour, rec.Colour);
  const bool with_z = ThreeD() || three_d_line;
  WritePointGroups(file, rec, 1, with_z && rec.Z[1] != 0.0);
  WritePointGroups(file, rec, 2, with_z && rec.Z[2] != 0.0);
}

void WritePoint(GroupSink& file, const EntityRecord& rec) {
  WriteGroupString(file, group::kStart, "POINT");
  WriteGroupString(file, group::kLayer, rec.Layer);
  WriteElevation(file, rec.Z[1]);
  WriteGroupInteger(file, group::kColour, rec.Colour);
  WritePointGroups(file, rec, 1, ThreeD());
}

void WriteCircleOrArc(GroupSink& file, const EntityRecord& rec) {
  // Command decides both the name and the fields: 3 is a circle with only the radius in X[2],
  // while a higher code adds the start and end angles from Y[2] and Z[2]. A caller with another
  // kind of statement must set Command accordingly.
  WriteGroupString(file, group::kStart, rec.Command == 3 ? "CIRCLE" : "ARC");
  WriteLayerAndLineType(file, rec);
  WriteElevation(file, rec.Z[1]);
  WriteGroupInteger(file, group::kColour, rec.Colour);
  WritePointGroups(file, rec, 1, ThreeD());
  WriteGroupReal(file, group::kSize, rec.X[2]);
  if (rec.Command > 3) {
    WriteGroupReal(file, group::kAngle, rec.Y[2]);
    WriteGroupReal(file, group::kEndAngle, rec.Z[2]);
  }
}

void WriteText(GroupSink& file, const EntityRecord& rec) {
  const double width_factor = rec.W[1] / kReferenceAspect;
  const double spacing = kLineSpacing * rec.Z[1];
  const double angle = rec.W[2] * kRadiansPerDegree;
  std::string line;
  for (int i = 0; i <= rec.Count && i < kTextLines; ++i) {
    WriteGroupString(file, group::kStart, "TEXT");
    WriteLayerAndLineType(file, rec);
    WriteGroupInteger(file, group::kColour, rec.Colour);
    WriteElevation(file, rec.Z[2]);
    WriteGroupReal(file, group::kFirstX, rec.X[1] + i * spacing * std::sin(angle));
    WriteGroupReal(file, group::kFirstY, rec.Y[1] - i * spacing * std::cos(angle));
    WriteGroupReal(file, group::kSize, rec.Z[1]);
    if (rec.W[2] != 0.0) WriteGroupReal(file, group::kAngle, rec.W[2]);
    if (width_factor != 1.0) WriteGroupReal(file, group::kScaleX, width_factor);
    line = rec.Text[static_cast<std::size_t>(i)];
    ConvertSpecialCharacters(line);
    if (Current().options.Release12) NameControlCodes(line);
    WriteGroupLongString(file, group::kText, line);
  }
}

// Four points are always written. For a triangle such as an arrowhead, the caller repeats point 3
// as point 4.
void WriteSolid(GroupSink& file, const EntityRecord& rec) {
  WriteGroupString(file, group::kStart, "SOLID");
  WriteLayerAndLineType(file, rec);
  WriteGroupInteger(file, group::kColour, rec.Colour);
  WriteElevation(file, rec.Z[2]);
  for (int k = 1; k <= 4; ++k) WritePointGroups(file, rec, k, ThreeD());
}

void WritePolylineStart(GroupSink& file, const EntityRecord& rec, bool closed) {
  WriteGroupString(file, group::kStart, "POLYLINE");
  WriteLayerAndLineType(file, rec);
  WriteElevation(file, rec.Z[1]);
  WriteGroupInteger(file, group::kColour, rec.Colour);
  WriteGroupInteger(file, group::kEntitiesFollow, 1);
  const int flags = (closed ? kClosedPolyline : 0) | (ThreeDPolylines() ? kThreeDPolyline : 0);
  if (flags != 0) WriteGroupInteger(file, group::kFlags, flags);
}

void WriteVertex(GroupSink& file, const EntityRecord& rec) { WriteVertexPoint(file, rec, 1); }

void WriteLastVertex(GroupSink& file, const EntityRecord& rec) {
  WriteVertexPoint(file, rec, 2);
  WriteGroupString(file, group::kStart, "SEQEND");
  WriteGroupString(file, group::kLayer, rec.Layer);
}

void ConvertSpecialCharacters(std::string& text) {
  ReplaceAll(text, static_cast<char>(248), "%%127", 1);
  ReplaceAll(text, static_cast<char>(241), "%%128", 1);
  // Here two characters are removed, the byte and the one after it; if the byte is last, only it
  // goes. The replacements are plain ASCII, so none of these calls can match what another has
  // inserted.
  ReplaceAll(text, static_cast<char>(174), "%%129", 2);
}

void NameControlCodes(std::string& text) {
  static constexpr std::string_view kNamed[][2] = {{"%%127", "%%d"}, {"%%128", "%%p"}, {"%%129", "%%c"}};
  for (const auto& [numbered, named] : kNamed) {
    for (std::size_t at = text.find(numbered); at != std::string::npos; at = text.find(numbered, at + named.size())) {
      text.replace(at, numbered.size(), named);
    }
  }
}

}  // namespace tvrl_to_dxf
