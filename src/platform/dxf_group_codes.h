// DXF group codes by meaning: the codes that the DXF reader looks for and the DXF writer
// writes are the same codes, so both translations name them here.
#pragma once

namespace platform::dxf_group {

inline constexpr int kStart = 0;            // entity, table entry or section word
inline constexpr int kText = 1;             // text value
inline constexpr int kName = 2;             // block, table, entry or section name
inline constexpr int kSecondName = 3;       // line type description, second text
inline constexpr int kLineTypeName = 6;
inline constexpr int kStyleName = 7;
inline constexpr int kLayer = 8;
inline constexpr int kVariableName = 9;     // HEADER variable
inline constexpr int kFirstX = 10;          // X of point k is 9 + k, k = 1 to 7
inline constexpr int kLastX = 16;
inline constexpr int kFirstY = 20;
inline constexpr int kLastY = 26;
inline constexpr int kFirstZ = 30;
inline constexpr int kLastZ = 36;
inline constexpr int kElevation = 38;
inline constexpr int kThickness = 39;
inline constexpr int kSize = 40;            // radius, text height, pattern length
inline constexpr int kScaleX = 41;          // also the width factor of a text
inline constexpr int kScaleY = 42;          // also the bulge of a vertex
inline constexpr int kScaleZ = 43;
inline constexpr int kColumnSpacing = 44;   // of a MINSERT's grid
inline constexpr int kRowSpacing = 45;
inline constexpr int kDashLength = 49;      // of a line type
inline constexpr int kAngle = 50;           // rotation, start angle
inline constexpr int kEndAngle = 51;
inline constexpr int kColour = 62;
inline constexpr int kEntitiesFollow = 66;
inline constexpr int kFlags = 70;
inline constexpr int kFlags71 = 71;
inline constexpr int kFlags72 = 72;         // also the alignment of a text or line type
inline constexpr int kFlags73 = 73;         // also the dash count of a line type
inline constexpr int kExtrusionX = 210;     // normal of the object coordinate system
inline constexpr int kExtrusionY = 220;
inline constexpr int kExtrusionZ = 230;
inline constexpr int kComment = 999;

}  // namespace platform::dxf_group
