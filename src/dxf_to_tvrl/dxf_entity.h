// The entity record that every part of this translator works on, the classification of an
// entity by its name, and the reading of one entity's groups into the record.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace dxf_to_tvrl {

// Entity kinds; the numbers are also the record kinds of the block files.
enum class EntityKind : int {
  kNotRecognised = 0,
  kLine = 1,
  kPoint = 2,
  kCircle = 3,
  kArc = 4,
  kTrace = 5,
  kSolid = 6,
  kText = 9,
  kShape = 10,
  kInsert = 11,
  kAttdef = 12,
  kAttrib = 13,
  kSeqend = 14,
  kEndblk = 15,
  kPolyline = 16,
  kVertex = 17,
  kDimension = 18,
  k3dLine = 19,
  k3dFace = 20,
};

// Points are indexed 1 to 7 (index 0 is not used by the reader): point k is
// (X[k], Y[k], Z[k]).
inline constexpr std::size_t kPointSlots = 8;

struct DxfEntity {
  std::string Layer = "0";           // 8: layer name
  std::string LineTypeName = "X";    // 6: line-type name; "X" matches no line type
  double Elevation = 0;              // 38: added to the Z values of flat entities
  double Thickness = 0;              // 39: read, not used
  int Level = 0;                     // TVRL level: index of the layer in the layer table
  int LineType = 0;                  // TVRL line type 1 to 4; 0 = not yet known
  int Colour = 0;                    // 62: DXF colour; 0 = not given
  int View = 1;                      // TVRL view of circles, arcs and texts
  std::array<double, kPointSlots> X{};  // 10..16
  std::array<double, kPointSlots> Y{};  // 20..26
  std::array<double, kPointSlots> Z{};  // 30..36
  std::array<double, kPointSlots> W{};  // work values: W[4] bulge, W[1], W[2] arc centre
  double Size = 0;                   // 40: radius, text height
  double Angle1 = 0;                 // 50: start angle, rotation (degrees)
  double Angle2 = 0;                 // 51: end angle (degrees)
  double ScaleX = 0;                 // 41: X scale, relative text width
  double ScaleY = 0;                 // 42: Y scale; the bulge of a vertex
  double ScaleZ = 0;                 // 43: Z scale
  int VertexCount = 0;               // vertices of the current polyline seen so far
  int FollowFlag = 0;                // 66: read, not used
  int Flags = 0;                     // 70: polyline and vertex flags, dimension type
  int Flags71 = 0;                   // 71, 72, 73: read, not used
  int Flags72 = 0;
  int Flags73 = 0;
  double ColumnSpacing = 0;          // 44, 45: the grid of a MINSERT (70 columns, 71 rows)
  double RowSpacing = 0;
  std::array<double, 3> Extrusion{0, 0, 1};  // 210, 220, 230: normal of the entity's plane
  int PolylineFlags = 0;             // Flags of the POLYLINE that owns the current vertices
  EntityKind Kind = EntityKind::kNotRecognised;  // set by ClassifyEntity, kept by a clear
  std::string BlockName;             // 2: block of an INSERT, DIMENSION or BLOCK, whole
  std::string Name3;                 // 3: read, not used
  std::string StyleName = "STANDARD";  // 7: read, not used
  std::string Text;                  // 1: text value, at most 79 characters

  bool operator==(const DxfEntity&) const = default;
};

// Sets the kind from a few characters of the name (so any name beginning with L is a LINE).
// The first TEXT of a translation asks the translation's answers for the text font.
void ClassifyEntity(std::string_view name, EntityKind& kind);

// The defaults of every field, according to the entity's kind; Kind is kept.
void ClearDxfEntity(DxfEntity& entity);

// Reads the groups of one entity, up to and including the next group code 0, then
// resolves its layer, colour and line type. A VERTEX or SEQEND is read without clearing,
// so it keeps what its POLYLINE or the vertex before it gave; but a VERTEX without a bulge
// group has bulge 0, as DXF writers leave the group out for straight segments.
void ReadEntityGroups(DxfEntity& entity);

}  // namespace dxf_to_tvrl
