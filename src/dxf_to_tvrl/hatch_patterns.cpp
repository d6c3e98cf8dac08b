// Hatch pattern lines.
#include "dxf_to_tvrl/hatch_patterns.h"

#include <algorithm>
#include <cmath>

namespace dxf_to_tvrl {

namespace {

constexpr double kRadiansPerDegree = 3.141592653589793 / 180.0;

// The edges in the frame of one family of pattern lines: u along the lines, v across,
// measured from the family's base point; each edge from its lower v to its higher one.
struct FrameEdge {
  double v0, u0, v1, u1;
};

struct Work {
  std::size_t pieces = 0;
  std::size_t visits = 0;
  bool cut = false;
};

// The dashes of one line between u = from and u = to; the pattern repeats from u = phase.
void Dashes(const PatternLine& line, double phase, double from, double to, double period,
            void (*put)(void*, double, double), void* context, Work& work) {
  if (line.dashes.empty() || !(period > 0)) {
    if (work.pieces >= kMostPatternPieces) {
      work.cut = true;
      return;
    }
    put(context, from, to);
    ++work.pieces;
    return;
  }
  double u = phase + std::floor((from - phase) / period) * period;
  while (u < to) {
    // A pattern of gaps only, or of dashes too short to move u, still ends.
    if (++work.visits > kMostPatternEdgeVisits) {
      work.cut = true;
      return;
    }
    for (double dash : line.dashes) {
      const double length = std::fabs(dash);
      if (dash >= 0) {
        const double a = std::max(u, from);
        const double b = std::min(u + length, to);
        if (b > a || (dash == 0 && u >= from && u <= to)) {
          if (work.pieces >= kMostPatternPieces) {
            work.cut = true;
            return;
          }
          put(context, a, dash == 0 ? a : b);
          ++work.pieces;
        }
      }
      u += length;
      if (u >= to) break;
    }
  }
}

struct Family {
  double cos, sin;  // direction of the lines
  double base_x, base_y;
  PatternSink* sink;
  double v;
  static void Put(void* context, double a, double b) {
    const Family& f = *static_cast<const Family*>(context);
    // Point at (u, v) of the frame.
    const auto x = [&f](double u) { return f.base_x + u * f.cos - f.v * f.sin; };
    const auto y = [&f](double u) { return f.base_y + u * f.sin + f.v * f.cos; };
    f.sink->Piece(x(a), y(a), x(b), y(b));
  }
};

void DrawFamily(const std::vector<FlatEdge>& edges, const PatternLine& line, PatternSink& sink, Work& work) {
  const double angle = line.angle * kRadiansPerDegree;
  Family family{std::cos(angle), std::sin(angle), line.base_x, line.base_y, &sink, 0};
  // The offset between repeats, across the lines (their spacing) and along them (the
  // shift of each repeat's dash pattern).
  const double spacing = -line.offset_x * family.sin + line.offset_y * family.cos;
  const double shift = line.offset_x * family.cos + line.offset_y * family.sin;
  if (!std::isfinite(spacing) || std::fabs(spacing) < 1e-12) return;
  double period = 0;
  for (double dash : line.dashes) period += std::fabs(dash);
  // Turning the edges into the family's frame is work too.
  work.visits += edges.size();
  if (work.visits > kMostPatternEdgeVisits) {
    work.cut = true;
    return;
  }
  std::vector<FrameEdge> frame;
  frame.reserve(edges.size());
  double low = 0;
  double high = 0;
  for (const FlatEdge& e : edges) {
    const double dx0 = e.x0 - line.base_x;
    const double dy0 = e.y0 - line.base_y;
    const double dx1 = e.x1 - line.base_x;
    const double dy1 = e.y1 - line.base_y;
    FrameEdge f{-dx0 * family.sin + dy0 * family.cos, dx0 * family.cos + dy0 * family.sin,
                -dx1 * family.sin + dy1 * family.cos, dx1 * family.cos + dy1 * family.sin};
    if (f.v0 == f.v1) continue;  // along the lines: crosses none
    if (f.v0 > f.v1) f = {f.v1, f.u1, f.v0, f.u0};
    if (frame.empty()) {
      low = f.v0;
      high = f.v1;
    }
    low = std::min(low, f.v0);
    high = std::max(high, f.v1);
    frame.push_back(f);
  }
  if (frame.empty()) return;
  std::sort(frame.begin(), frame.end(), [](const FrameEdge& a, const FrameEdge& b) { return a.v0 < b.v0; });
  const double step = std::fabs(spacing);
  const double first = std::ceil(low / step);
  const double last = std::floor(high / step);
  if (!(last - first < 1e15)) {
    work.cut = true;
    return;
  }
  std::vector<const FrameEdge*> active;
  std::vector<double> crossings;
  std::size_t next = 0;
  for (double k = first; k <= last; ++k) {
    const double v = k * step;
    while (next < frame.size() && frame[next].v0 <= v) active.push_back(&frame[next++]);
    crossings.clear();
    std::size_t kept = 0;
    for (const FrameEdge* f : active) {
      if (f->v1 < v) continue;
      active[kept++] = f;
      // Half-open, so a line through a vertex crosses one of its two edges, not both.
      if (f->v1 > v) crossings.push_back(f->u0 + (v - f->v0) / (f->v1 - f->v0) * (f->u1 - f->u0));
    }
    active.resize(kept);
    work.visits += kept + 1;
    if (work.visits > kMostPatternEdgeVisits) {
      work.cut = true;
      return;
    }
    std::sort(crossings.begin(), crossings.end());
    // The repeat k of the line (k spacings across, counted with the spacing's sign).
    const double repeat = spacing > 0 ? k : -k;
    family.v = v;
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      if (crossings[i + 1] <= crossings[i]) continue;
      Dashes(line, repeat * shift, crossings[i], crossings[i + 1], period, Family::Put, &family, work);
      if (work.cut) return;
    }
  }
}

}  // namespace

bool HatchPatternPieces(const std::vector<FlatEdge>& edges, const std::vector<PatternLine>& pattern,
                        PatternSink& sink) {
  Work work;
  for (const PatternLine& line : pattern) {
    DrawFamily(edges, line, sink, work);
    if (work.cut) return false;
  }
  return true;
}

}  // namespace dxf_to_tvrl
