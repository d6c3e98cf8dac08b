// HATCH: its boundary paths (polylines with bulges, and edges of lines, arcs, elliptic
// arcs and splines) drawn as their outlines; a solid fill as faces that cover the area
// the paths enclose by the even-odd rule (islands stay open); a pattern fill as its
// pattern lines clipped to that area.
#pragma once

#include <cstddef>
#include <vector>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/hatch_patterns.h"

namespace dxf_to_tvrl {

// The points of all the boundary paths of one hatch, after cutting their curves.
inline constexpr std::size_t kMostHatchPoints = 250000;
// The fill looks at most this many edges in all its bands.
inline constexpr std::size_t kMostFillEdgeVisits = 20000000;

// A face of the fill in the hatch's plane: the band between y0 and y1 from the left edge
// (at x00 on y0, x01 on y1) to the right one (x10, x11).
struct FillBand {
  double y0, y1, x00, x01, x10, x11;
};

// A fill gives at most this many bands: a bound on the work, whatever the drawing's size.
inline constexpr std::size_t kMostFillBands = 100000;

// Cuts the area inside the closed paths' edges (even-odd) into bands between the heights
// of their vertices; false (and no bands) when that takes more than the bounds allow.
bool FillBands(const std::vector<FlatEdge>& edges, std::vector<FillBand>& bands);

using HatchPoints = std::vector<CurvePoint>;

// What the groups of a HATCH give, in its own plane.
struct HatchShape {
  double elevation = 0;
  double normal[3] = {0, 0, 1};
  bool solid = false;
  std::vector<HatchPoints> outlines;  // each boundary path's outline pieces
  std::vector<FlatEdge> edges;        // every closed path's edges, for the fill and the pattern
  std::vector<PatternLine> pattern;
  std::size_t points = 0;
  const char* fault = nullptr;  // why nothing can be drawn
  bool open_path = false;       // a path that never closes: no fill, no pattern
  bool not_a_number = false;
  bool pattern_cut = false;  // a definition of more lines or dashes than are kept
};

// Reads the groups of a HATCH, up to and including the next group code 0.
void ReadHatchShape(GroupSource& groups, HatchShape& hatch);

// Nullptr, or the reason why the hatch draws nothing.
const char* HatchFault(const HatchShape& hatch);

// What a hatch is drawn as, in world coordinates, and the reasons it is drawn in part.
class HatchParts {
 public:
  virtual void Outline(const HatchPoints& points) = 0;
  virtual void Face(const CurvePoint (&corners)[4]) = 0;  // corners in order around
  virtual void Line(const CurvePoint& from, const CurvePoint& to) = 0;
  virtual void DrawnInPart(const char* reason) = 0;

 protected:
  ~HatchParts() = default;
};

// Hands the hatch's parts on: every outline, then a solid fill as faces (when `faces`),
// or the pieces of its pattern lines.
void DrawHatch(const HatchShape& hatch, bool faces, HatchParts& parts);

// Reads a HATCH, up to and including the next group code 0, and draws it.
void ReadHatch(DxfEntity& entity, const CurveSteps& steps);

}  // namespace dxf_to_tvrl
