// The state of one TVRL-to-DXF translation: the options that its answers set, the TVRL
// program's current settings, the drawing extents, views and levels, the temporary files,
// the reading counters and the working storage of the arc segments. A Translation is made
// for each translation and gone with it, so nothing carries over from one to the next.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "platform/text_writer.h"
#include "platform/own_files.h"
#include "platform/scoped_current.h"
#include "tvrl_to_dxf/answers.h"
#include "tvrl_to_dxf/array_store.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/one_based.h"

namespace tvrl_to_dxf {

inline constexpr int kLevelCount = 256;
inline constexpr int kMaxViews = 100;
inline constexpr int kMaxArrayDimensions = 10;

// What the answers to the translation's questions set.
struct DxfOptions {
  char DxfVersion = 'A';                       // 'A' Version 2.6/Release 9, 'B' Version 2.5, 'C' before 2.5
  int OutputDimensions = 4;                    // 2 = 2D, 3 = 3D, 4 = 2D with elevation groups
  bool UsePolylines = false;                   // curves and polygons as POLYLINE runs, not single lines
  char ArcsToSegments = 'N';                   // 'Y': view 1 circles and arcs are cut into segments too
  bool TranslateViewDependentText = false;     // translate text given in a view other than 1
  bool TranslateViewDependentDrawing = false;  // the same for drawing entities
  char TextBlend = 'A';                        // 'A' source order, 'B' text after graphics, 'C' graphics after text
  int SplineSegments = 0;                      // segments per spline span, 1 to 5; 0 = not asked yet
  // Version A in the form of Release 12 (AC1009), which current software reads whole:
  // LINE with its z values for 3DLINE, 3D polylines in 3D output, $ACADVER in the HEADER.
  bool Release12 = false;
};

// The TVRL program's current attribute settings and text defaults.
struct CurrentSettings {
  int CurrentView = 1;
  int CurrentColour = 1;  // any integer: SET COLOR is not checked
  int CurrentLevel = 1;
  int CurrentLineType = 1;  // any integer: SET LINETYPE is not checked
  int CurrentPen = 1;
  int CurrentLineWidth = 1;
  double DefaultTextHeight = 1.0;
  double DefaultTextAspect = 1.0;
  double DefaultTextAngle = 0.0;  // degrees
  int DefaultTextFont = 1;
};

struct ExtentCorner {
  std::string Name;  // "$EXTMIN" or "$EXTMAX"
  double X = 0.0;
  double Y = 0.0;
};

struct ViewDefinition {
  int Number = 0;
  OneBased<double, 9> Matrix;  // row by row
};

// What the first pass collects for the HEADER and TABLES sections, and the views.
struct DrawingTables {
  DrawingTables() {
    Extents[1] = {"$EXTMIN", 1.0, 1.0};
    Extents[2] = {"$EXTMAX", 0.0, 0.0};
    LevelUsed.Fill('O');
  }
  // [1] minimum, [2] maximum corner; minimum X above maximum X means no point yet.
  OneBased<ExtentCorner, 2> Extents;
  OneBased<char, kLevelCount> LevelUsed;  // 'O' no LAYER entry yet, 'X' written
  OneBased<ViewDefinition, kMaxViews> ViewTable;
  int ViewCount = 0;
};

// The temporary files "TABLE.TMP" (TABLES section and BLOCKS opening) and "DIM_BLK.TMP"
// (dimension blocks), the names that this translation chose for its temporary files (a
// file of the usual name that is already on the drive is the user's, so the translation
// takes a numbered name instead and keeps to it until it ends), and the arrays held in
// memory in place of array files.
struct TemporaryFiles {
  platform::TextWriter TableFile;
  platform::TextWriter DimensionFile;
  int TableFileStatus = 1;  // 0 while "TABLE.TMP" takes LAYER entries
  bool DimensionFileOpen = false;
  std::string TableFileName;      // with the drive; empty until chosen
  std::string DimensionFileName;  // with the drive; empty until chosen
  // The file of each array defined so far, by the array's own file name (ArrayFileName).
  std::unordered_map<std::string, std::string> ArrayFileNames;
  // Every name chosen, in upper case, so that no two temporary files share one.
  std::unordered_set<std::string> NamesTaken;
  // The small arrays, held in memory.
  ArrayStore Arrays;
};

// Counters and flags of the statement reader and of the statements that span passes.
struct ReadingState {
  // Statements read in the counted run; negative while nothing is counted or shown. Wider
  // than the counter of old so that a long program does not wrap it negative and stop
  // the count at 32767.
  int StatementCounter = -1;
  bool TextSeen = false;
  bool GraphicsSeen = false;
  int DimensionBlockCounter = 0;      // number of the next dimension block
  // The text height of the first dimension block; 0 while there is none.
  double DimensionTextHeight = 0.0;
  // The records of the ENTITIES section written, vertices and sequence ends included:
  // the entity count of a translation's report.
  long EntitiesWritten = 0;
  std::string DefinedArrayName;       // the ARRAY statement being read
  OneBased<int, kMaxArrayDimensions> ArrayDims;
};

// Cosine and sine of an angle in degrees, remembered for the angles last met: the
// segments of every circle meet the same 41 angles, so a drawing of many circles computes
// them once rather than twice per point and pass.
struct CosineSine {
  double cosine;
  double sine;
};
struct AngleCache {
  struct Entry {
    std::uint64_t key = 0;
    bool used = false;
    CosineSine value{};
  };
  static constexpr std::size_t kEntries = 1024;  // indexed by the top 10 bits of a 64-bit hash
  std::array<Entry, kEntries> entries{};
};

// The working storage of the arc segments.
struct ArcScratch {
  // One working record for every arc: its strings keep their buffers from arc to arc.
  EntityRecord Work;
  AngleCache Angles;
};

struct Translation {
  // held_array_budget: the bytes of arrays held in memory (0 sends every array to its file).
  explicit Translation(Answers& answers_of_run, std::size_t held_array_budget = kHeldArrayBudget)
      : answers(answers_of_run) {
    files.Arrays.Budget = held_array_budget;
  }
  Translation(const Translation&) = delete;
  Translation& operator=(const Translation&) = delete;

  // The temporary files: each name is claimed before its file is made (false when an entry of
  // that name is on the drive: the name is the user's) and registered once made. Registered
  // with the current drive while the translation lives; first, so that the files of the
  // other members are closed before it erases what is left of them.
  platform::OwnFileTable own_files;
  DxfOptions options;
  CurrentSettings settings;
  DrawingTables tables;
  TemporaryFiles files;
  ReadingState reading;
  ArcScratch arcs;
  Answers& answers;  // asked the questions (not owned)
};

// The translation under way: set by a CurrentTranslation for as long as it lives, so that
// the modules reach the translation's state without its being passed through every call.
using CurrentTranslation = platform::ScopedCurrent<Translation>;
inline Translation& Current() { return CurrentTranslation::Object(); }

// Text height and aspect 1, angle 0, font 1.
void ResetTextDefaults();

}  // namespace tvrl_to_dxf
