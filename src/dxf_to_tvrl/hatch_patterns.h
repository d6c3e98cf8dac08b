// The pattern lines of a hatch, from the pattern definition that the HATCH carries (each
// line's angle, base point, offset between repeats and dashes), clipped to the area that
// its boundary paths enclose taken together by the even-odd rule, so islands stay empty.
#pragma once

#include <cstddef>
#include <vector>

namespace dxf_to_tvrl {

// A straight edge of a boundary path, in the hatch's own plane.
struct FlatEdge {
  double x0, y0, x1, y1;
};

// One line of a pattern definition (groups 53, 43, 44, 45, 46 and the 49 dashes): a
// positive dash is drawn, a negative one is a gap, 0 is a dot. No dashes: a solid line.
struct PatternLine {
  double angle = 0;  // degrees
  double base_x = 0;
  double base_y = 0;
  double offset_x = 0;
  double offset_y = 0;
  std::vector<double> dashes;
};

// Receives each drawn piece of a pattern line (a dot has equal ends).
class PatternSink {
 public:
  virtual void Piece(double x0, double y0, double x1, double y1) = 0;

 protected:
  ~PatternSink() = default;
};

// A pattern keeps at most this many lines, and a line this many dashes (the definitions
// that drawing programs write have a few of each).
inline constexpr std::size_t kMostPatternLines = 1000;
inline constexpr std::size_t kMostDashes = 1000;

// A hatch draws at most this many pieces of pattern line, and the clipping looks at most
// this many edges along the way: a bound on the work, whatever the size of the drawing.
inline constexpr std::size_t kMostPatternPieces = 100000;
inline constexpr std::size_t kMostPatternEdgeVisits = 20000000;

// Hands the pattern's pieces inside the edges to the sink; false when the work bound
// cut the pattern short (what was handed on is correct, only the rest is missing).
bool HatchPatternPieces(const std::vector<FlatEdge>& edges, const std::vector<PatternLine>& pattern, PatternSink& sink);

}  // namespace dxf_to_tvrl
