// The preview's geometry: every entity drawn in drawing coordinates, inserts and dimensions
// expanded through their blocks, every curve cut into short segments (so that an insert's
// transformation applies to it exactly). Points and texts are carried through the open
// inserts as the translation's insert expansion carries them, innermost first.
#include "app/preview_renderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "app/dxf_colours.h"
#include "app/preview_later_kinds.h"
#include "dxf_to_tvrl/insert_expansion.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "shell/geometry.h"

namespace app::preview {

namespace {

constexpr double kPi = 3.14159265358979323846;
// Inserts nest at most this deep, as in the translator; and a drawing whose inserts
// would multiply beyond these many points drawn or entities visited (a block inserting
// itself twice doubles at every level) is drawn up to there.
constexpr int kMaxInsertDepth = 40;
constexpr std::size_t kMaxPoints = 1'000'000;
constexpr std::size_t kMaxVisits = 10'000'000;

}  // namespace

class Renderer::Drawer {
 public:
  explicit Drawer(const Drawing& drawing) : drawing_(drawing) {}

  const std::vector<Piece>& DrawOne(const Entity& e) {
    pieces_.clear();
    Draw(e, 0, kDxfWhite, "0", 0);
    return pieces_;
  }

 private:
  int LayerColour(const std::string& layer) const {
    const auto found = drawing_.layer_colours.find(layer);
    return found == drawing_.layer_colours.end() ? kDxfWhite : found->second;
  }
  // The colour of an entity on its layer: its own, the insert's for BYBLOCK, its layer's
  // for BYLAYER.
  int Resolve(const Entity& e, int inherited, const std::string& layer) const {
    if (e.colour == kByBlock) return inherited;
    if (e.colour == kByLayer || e.colour < 0 || e.colour > 255) return LayerColour(layer);
    return e.colour;
  }

  bool Full() const { return points_ >= kMaxPoints || visits_ >= kMaxVisits; }

  void Add(Piece piece) {
    if (Full()) return;
    points_ += piece.points.size();
    pieces_.push_back(std::move(piece));
  }

  // An arc of the circle (centre, radius) from a0 to a1 degrees counter-clockwise.
  static void ArcPoints(std::vector<Point>& points, Point centre, double radius, double a0, double a1) {
    double sweep = a1 - a0;
    // Far from a turn, adding a turn no longer changes the angle: such a sweep is brought
    // near first, in one step.
    if (std::abs(sweep) > 720) sweep = std::fmod(sweep, 360);
    while (sweep <= 0) sweep += 360;
    while (sweep > 360) sweep -= 360;
    const int steps = std::max(4, static_cast<int>(std::ceil(sweep / 5)));
    for (int i = 0; i <= steps; ++i) {
      const double t = (a0 + sweep * i / steps) * kPi / 180;
      points.push_back({centre.x + radius * std::cos(t), centre.y + radius * std::sin(t)});
    }
  }

  // The points of a polyline, each bulge an arc between its vertex and the next.
  static std::vector<Point> PolylinePoints(const std::vector<Vertex>& vertices, bool closed) {
    std::vector<Point> points;
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
      const Vertex& v = vertices[i];
      points.push_back(v.at);
      if (i + 1 == n && !closed) break;
      const Vertex& w = vertices[(i + 1) % n];
      if (v.bulge == 0 || (i + 1 == n && n < 2)) continue;
      // The segment's arc as the translation makes it: its centre, radius and the span
      // that runs counter-clockwise from one end (the vertex for a positive bulge).
      dxf_to_tvrl::DxfEntity segment;
      segment.X[2] = v.at.x;
      segment.Y[2] = v.at.y;
      segment.X[1] = w.at.x;
      segment.Y[1] = w.at.y;
      segment.W[4] = v.bulge;
      dxf_to_tvrl::MakeSegment(segment);
      if (segment.Kind != dxf_to_tvrl::EntityKind::kArc) continue;
      // The span from the bulge itself, as the translation adds it to the start: a span
      // taken back from the two angles would turn a tiny one into a whole turn.
      const double sweep = 4 * std::atan(std::abs(v.bulge)) * shell::kDegreesPerRadian;
      const double start = v.bulge > 0 ? segment.Angle1 : segment.Angle2;
      const double turn = v.bulge > 0 ? sweep : -sweep;
      const int steps = std::max(2, static_cast<int>(std::ceil(sweep / 5)));
      for (int k = 1; k < steps; ++k) {
        const double t = (start + turn * k / steps) / shell::kDegreesPerRadian;
        points.push_back({segment.W[1] + segment.Size * std::cos(t), segment.W[2] + segment.Size * std::sin(t)});
      }
    }
    return points;
  }

  // A point of the innermost of `levels` open inserts in drawing coordinates.
  Point Carry(Point p, int levels) const {
    for (auto k = static_cast<std::size_t>(levels); k >= 1; --k) {
      dxf_to_tvrl::TransformTurnedPoint(p.x, p.y, p.x, p.y, levels_[k].insert, levels_[k].cos, levels_[k].sin);
    }
    return p;
  }

  void AddPath(std::vector<Point> points, int levels, int colour, bool closed, Piece::Kind kind = Piece::kPath) {
    Piece piece;
    piece.kind = kind;
    piece.colour = colour;
    piece.closed = closed;
    for (Point& p : points) p = Carry(p, levels);
    piece.points = std::move(points);
    Add(std::move(piece));
  }

  // The entity in the innermost of `levels` open inserts (levels_[1] to levels_[levels]),
  // nested `depth` deep in blocks.
  void Draw(const Entity& e, int levels, int inherited, const std::string& inherited_layer, int depth) {
    if (Full()) return;
    ++visits_;
    // Layer "0" inside a block takes the insert's.
    const std::string& layer = e.layer == "0" ? inherited_layer : e.layer;
    const int colour = Resolve(e, inherited, layer);
    const std::string& k = e.kind;
    if (k == "LINE" || k == "3DLINE") {
      AddPath({e.p[0], e.p[1]}, levels, colour, false);
    } else if (k == "POINT") {
      AddPath({e.p[0]}, levels, colour, false, Piece::kDot);
    } else if (k == "CIRCLE") {
      std::vector<Point> points;
      ArcPoints(points, e.p[0], e.size, 0, 360);
      AddPath(std::move(points), levels, colour, true);
    } else if (k == "ARC") {
      std::vector<Point> points;
      ArcPoints(points, e.p[0], e.size, e.angle, e.end_angle);
      AddPath(std::move(points), levels, colour, false);
    } else if (k == "SOLID" || k == "TRACE") {
      // Corners 3 and 4 swap places: a solid's outline runs 1, 2, 4, 3.
      const Point fourth = e.has_p[3] ? e.p[3] : e.p[2];
      AddPath({e.p[0], e.p[1], fourth, e.p[2]}, levels, colour, true, Piece::kPolygon);
    } else if (k == "3DFACE") {
      const Point fourth = e.has_p[3] ? e.p[3] : e.p[2];
      AddPath({e.p[0], e.p[1], e.p[2], fourth}, levels, colour, true);
    } else if (k == "POLYLINE" || k == "LWPOLYLINE") {
      const bool closed = (e.flags & 1) != 0;
      AddPath(PolylinePoints(e.vertices, closed), levels, colour, closed);
    } else if (k == "LEADER") {
      std::vector<Point> points;
      for (const Vertex& v : e.vertices) points.push_back(v.at);
      AddPath(std::move(points), levels, colour, false);
    } else if (k == "TEXT" || k == "ATTRIB") {
      // A justified text stands at its alignment point: centred (1, 4), right (2), or
      // between both points when aligned or fitted (3, 5).
      Point at = e.p[0];
      int anchor = 0;
      if (e.has_p[1] && e.align >= 1 && e.align <= 5) {
        at = e.align == 3 || e.align == 5 ? Point{(e.p[0].x + e.p[1].x) / 2, (e.p[0].y + e.p[1].y) / 2} : e.p[1];
        anchor = e.align == 2 ? 2 : 1;
      }
      AddText(at, anchor, e.size, e.scale_x, e.angle, e.text, levels, colour);
    } else if (!e.parts.empty()) {
      // The parts of a later kind: outlines and pattern lines, filled faces, text lines.
      for (const Part& part : e.parts) {
        if (part.kind == Part::kText) {
          AddText(part.points[0], 0, part.height, 1, part.angle, part.text, levels, colour);
        } else {
          AddPath(part.points, levels, colour, part.kind == Part::kFace, part.kind == Part::kFace ? Piece::kPolygon : Piece::kPath);
        }
      }
    } else if (k == "INSERT" || k == "DIMENSION") {
      if (depth >= kMaxInsertDepth) return;
      const auto found = drawing_.blocks.find(e.name);
      if (found == drawing_.blocks.end()) return;
      const Block& block = found->second;
      if (k == "DIMENSION") {
        for (const Entity& inner : block.entities) Draw(inner, levels, colour, layer, depth + 1);
        return;
      }
      // Each copy of the grid is a level of its own: the block's base moved to the copy's
      // place, scaled and turned.
      ForEachInsertCopy(e, drawing_.later_release, [&](const InsertPlacement& placed) {
        if (Full()) return;
        Level& level = levels_[static_cast<std::size_t>(levels + 1)];
        level.insert.X[1] = placed.at.x;
        level.insert.Y[1] = placed.at.y;
        level.insert.X[3] = block.base.x;
        level.insert.Y[3] = block.base.y;
        level.insert.ScaleX = placed.scale_x;
        level.insert.ScaleY = placed.scale_y;
        level.insert.Angle1 = placed.rotation;
        level.cos = std::cos(placed.rotation * kPi / 180);
        level.sin = std::sin(placed.rotation * kPi / 180);
        for (const Entity& inner : block.entities) Draw(inner, levels + 1, colour, layer, depth + 1);
      });
    }
  }

  void AddText(Point at, int anchor, double size, double width_factor, double angle, const std::string& text,
               int levels, int colour) {
    // The text's point, height, width factor and rotation, as the translation carries a
    // text through its inserts: the height grows with the scale across its base line, the
    // width factor with the scale along it, and it is never mirrored.
    dxf_to_tvrl::DxfEntity carried;
    carried.X[1] = at.x;
    carried.Y[1] = at.y;
    carried.Size = size > 0 ? size : 1;
    carried.ScaleX = width_factor > 0 ? width_factor : 1;
    carried.Angle1 = angle;
    for (auto k = static_cast<std::size_t>(levels); k >= 1; --k) {
      dxf_to_tvrl::CarryTextThrough(carried, levels_[k].insert, levels_[k].cos, levels_[k].sin);
    }
    Piece piece;
    piece.kind = Piece::kText;
    piece.colour = colour;
    piece.points = {{carried.X[1], carried.Y[1]}};
    piece.anchor = anchor;
    piece.height = carried.Size;
    // Each character advances the height times the width factor, as in the drawing.
    piece.advance = piece.height * carried.ScaleX;
    // Turned from its own angle by at most a half turn either way (the carried angle is
    // brought into 0 to 360).
    piece.angle = levels == 0 ? angle : angle + std::remainder(carried.Angle1 - angle, 360.0);
    piece.text = DxfTextCharacters(text);
    Add(std::move(piece));
  }

  const Drawing& drawing_;
  // The open inserts as the translation's insert stack holds them (insertion point 1,
  // block base 3, scales and rotation), each turned by its exact rotation: the picture
  // carries nothing of the translation's rounded degree. Entry 0 is not used.
  struct Level {
    dxf_to_tvrl::DxfEntity insert;
    double cos = 1;
    double sin = 0;
  };
  std::array<Level, kMaxInsertDepth + 1> levels_{};
  std::vector<Piece> pieces_;
  std::size_t points_ = 0;
  std::size_t visits_ = 0;
};

Renderer::Renderer(const Drawing& drawing) : drawer_(std::make_unique<Drawer>(drawing)) {}
Renderer::~Renderer() = default;

const std::vector<Piece>& Renderer::Draw(const Entity& entity) { return drawer_->DrawOne(entity); }

}  // namespace app::preview
