// The state of one DXF-to-TVRL translation: the user's options, the grouping counters,
// the polyline state and the entity record, all reset at the start of each translation.
#pragma once

#include <array>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// TextFont before the font dialog has run.
inline constexpr int kFontNotChosen = 1;
// Groups a TVRL program can hold; grouping is switched off beyond.
inline constexpr int kMaxGroups = 128;
// Inserts nest at most this deep.
inline constexpr int kMaxInsertDepth = 40;

struct TranslationState {
  char TvrlVersion = 'A';     // 'A' 3.02 and later, 'B' 3.01, 'C' 2.1x, 'D' 2.0x
  bool Grouping = false;      // group statements and group numbers are written
  int GroupCount = 0;         // groups opened so far
  int GroupMember = 1;        // second value of the group tail
  int DimensionGroupTag = 255;  // group * 256 + member of the open dimension group
  int TextFont = kFontNotChosen;  // after the font dialog: the chosen font, encoded
  char EntityState = 'X';     // 'X' outside, 'P' inside a POLYLINE, 'A' after an ATTRIB
  int InsertDepth = 0;        // current insert nesting depth
  int PolylineGroup = 0;      // group of the polyline being read; 0 = none
  int EntityCount = 0;        // recognised entities of the ENTITIES section so far
  int BlockCount = 0;         // blocks of the BLOCKS section so far
  // The HEADER's $ACADVER names a release after Release 9: attributes and the grids of
  // MINSERTs are drawn, as the programs of those releases show them.
  bool LaterRelease = false;
  int AttributeGroup = 0;     // group of the insert whose attributes are being read
  // The record every section reads into; VERTEX and SEQEND see what was read before them.
  DxfEntity entity;
  // The open inserts, levels 1 to kMaxInsertDepth (level 0 unused).
  std::array<DxfEntity, kMaxInsertDepth + 1> InsertStack;
};

extern TranslationState translation;

// A fresh state for a translation: this one, the layer table and the source reader.
void InitDxfTranslation();

}  // namespace dxf_to_tvrl
