// The state of one DXF-to-TVRL translation: the user's options, the grouping counters,
// the polyline state and the entity record, the layer table, the source reader's state,
// the block files and the working storage of the insert expansion. A Translation is made
// for each translation and gone with it, so nothing carries over from one to the next.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dxf_to_tvrl/answers.h"
#include "dxf_to_tvrl/block_file_copies.h"
#include "dxf_to_tvrl/block_file_names.h"
#include "dxf_to_tvrl/block_file_writer.h"
#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/layer_table.h"
#include "platform/own_files.h"
#include "platform/scoped_current.h"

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

// Whether the depth limit was met in the current top-level insert. A block that inserts
// itself more than once would otherwise be expanded 2^40 times before every branch meets
// the limit; once the limit is known to be met, a further insert of a block that is
// already open is reported at once.
struct ExpansionState {
  bool depth_limit_met = false;
};

// The records a block's entries are read into, one per insert level (each level reads its
// own while the levels below it are expanded), so that no entry builds a record of its own.
struct ExpansionRecords {
  DxfEntity nested_insert;
  std::array<DxfEntity, kMaxInsertDepth + 1> entry;
};

// The cosine and sine of the angles met again and again: every record of a block is
// carried through the rotation of each open insert, and the records of a block repeat
// their own angles at every insert of it. The values are those the functions give, kept
// by the bits of the angle.
struct SinCosEntry {
  std::uint64_t angle_bits = 0;
  double cos = 1;  // of angle 0, which the zero bits stand for
  double sin = 0;
};
struct SinCosCache {
  std::array<SinCosEntry, 64> entries{};
};

// The kinds of later releases met that have no TVRL statement, with their counts.
struct KindCount {
  std::string name;
  int count = 0;
};
struct LaterEntityState {
  std::vector<KindCount> not_translated;  // at most one entry per name of kNotTranslated
};

// The vertex of a light polyline whose groups are being read; it is handed on when the
// next one begins or the entity ends, once all of its groups (its bulge follows its point)
// are known.
struct PendingVertex {
  bool present = false;
  double x = 0;
  double y = 0;
  double z = 0;
  double bulge = 0;
};

struct Translation {
  explicit Translation(Answers& answers_of_run) : answers(answers_of_run) {}
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  // The block files: each name is claimed before its file is made (false when an entry of
  // that name is on the drive: the name is the user's) and registered once made. Registered
  // with the current drive while the translation lives; first, so that the files of the
  // other members are closed before it erases what is left of them.
  platform::OwnFileTable own_files;
  TranslationState state;
  LayerState layers;
  SourceState source;
  BlockFileState block_file;
  BlockFileNames block_names;
  BlockCopies block_copies;
  ExpansionState expansion;
  ExpansionRecords insert_records;
  SinCosCache sin_cos;
  LaterEntityState later;
  // Vertices of a light polyline held until its extrusion is known; the storage is kept.
  std::vector<PendingVertex> held_vertices;
  Answers& answers;  // asked the questions (not owned)
};

// The translation under way: set by a CurrentTranslation for as long as it lives, so that
// the modules reach the translation's state without its being passed through every call.
using CurrentTranslation = platform::ScopedCurrent<Translation>;
inline Translation& Current() { return CurrentTranslation::Object(); }

// Sets TvrlVersion and Grouping from the answers.
void AskTvrlOptions();
// Sets TextFont from the answers; asked at the first text of a translation.
void AskTextFont();

}  // namespace dxf_to_tvrl
