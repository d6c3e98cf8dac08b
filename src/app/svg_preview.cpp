// Previews as SVG: the DXF drawing read into entities, inserts and dimensions expanded
// through their blocks, every curve cut into short segments (so that an insert's
// transformation applies to it exactly), and the whole fitted into the picture by its own
// extents.
#include "app/svg_preview.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string_view>
#include <vector>

#include "platform/terminal.h"

namespace app {

namespace fs = std::filesystem;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Inserts nest at most this deep, as in the translator; and a drawing whose inserts
// would multiply beyond these many points drawn or entities visited (a block inserting
// itself twice doubles at every level) is drawn up to there.
constexpr int kMaxInsertDepth = 40;
constexpr std::size_t kMaxPoints = 1'000'000;
constexpr std::size_t kMaxVisits = 10'000'000;
// The picture: the drawing fitted into a square of this many pixels, a margin around it
// and the caption below.
constexpr double kDrawingSize = 1000;
constexpr double kMargin = 20;
constexpr double kCaptionHeight = 30;
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

struct Point {
  double x = 0;
  double y = 0;
};

struct Vertex {
  Point at;
  double bulge = 0;
};

// One DXF record of the ENTITIES or a BLOCKS section, with the groups a picture needs.
struct Entity {
  std::string kind;
  std::string layer = "0";
  int colour = kByLayer;
  Point p[4];          // groups 10/20 to 13/23
  bool has_p[4] = {false, false, false, false};
  double size = 0;     // 40: radius, text height
  double scale_x = 1;  // 41
  double scale_y = 1;  // 42: insert Y scale
  double bulge = 0;    // 42 of a vertex
  double angle = 0;    // 50
  double end_angle = 360;  // 51
  int flags = 0;       // 70
  int align = 0;       // 72: text justification
  std::string text;    // 1
  std::string name;    // 2: block of an insert or a dimension
  std::vector<Vertex> vertices;
};

struct Block {
  Point base;
  std::vector<Entity> entities;
};

struct Drawing {
  std::map<std::string, int> layer_colours;
  std::map<std::string, Block> blocks;
  std::vector<Entity> entities;
  long records = 0;  // every record of the ENTITIES section, vertices included
};

double Real(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || !std::isfinite(value)) return 0;
  return value;
}

int Integer(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  return result.ec == std::errc() ? value : 0;
}

void Trim(std::string& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n')) text.pop_back();
}

void SetGroup(Entity& e, int code, const std::string& value) {
  if (code >= 10 && code <= 13) {
    e.p[code - 10].x = Real(value);
    e.has_p[code - 10] = true;
  } else if (code >= 20 && code <= 23) {
    e.p[code - 20].y = Real(value);
    e.has_p[code - 20] = true;
  } else {
    switch (code) {
      case 1: e.text = value; break;
      case 2: e.name = value; break;
      case 8: e.layer = value; break;
      case 40: e.size = Real(value); break;
      case 41: e.scale_x = Real(value); break;
      case 42: e.scale_y = e.bulge = Real(value); break;
      case 50: e.angle = Real(value); break;
      case 51: e.end_angle = Real(value); break;
      case 62: e.colour = Integer(value); break;
      case 70: e.flags = Integer(value); break;
      case 72: e.align = Integer(value); break;
      default: break;
    }
  }
}

// Reads the file group by group; every reading loop ends at the end of the file.
Drawing ReadDrawing(const fs::path& file) {
  Drawing drawing;
  std::ifstream in(file, std::ios::binary);
  std::string code_line;
  std::string value;
  std::string section;
  bool section_name_next = false;
  // The record being read, and where it goes once complete.
  Entity record;
  bool in_record = false;
  std::vector<Entity>* list = nullptr;  // the ENTITIES or the open block's list
  Block* open_block = nullptr;
  std::string layer_name;
  int layer_colour = 7;
  bool in_layer = false;

  const auto finish_record = [&]() {
    if (in_layer) drawing.layer_colours[layer_name] = std::abs(layer_colour);
    in_layer = false;
    if (!in_record) return;
    in_record = false;
    if (record.kind == "BLOCK") {
      open_block = &drawing.blocks[record.name];
      open_block->base = record.p[0];
      open_block->entities.clear();
      list = &open_block->entities;
      return;
    }
    if (record.kind == "ENDBLK") {
      open_block = nullptr;
      list = nullptr;
      return;
    }
    if (list == nullptr) return;
    if (record.kind == "VERTEX") {
      if (!list->empty() && list->back().kind == "POLYLINE") list->back().vertices.push_back({record.p[0], record.bulge});
      return;
    }
    if (record.kind == "SEQEND" || record.kind == "ATTRIB") return;
    list->push_back(std::move(record));
  };

  while (std::getline(in, code_line) && std::getline(in, value)) {
    Trim(code_line);
    Trim(value);
    const int code = Integer(code_line);
    if (code == 0) {
      finish_record();
      if (value == "SECTION") {
        section_name_next = true;
        continue;
      }
      if (value == "ENDSEC") {
        section.clear();
        list = nullptr;
        continue;
      }
      if (value == "EOF") break;
      if (section == "ENTITIES") ++drawing.records;
      if (section == "TABLES" && value == "LAYER") {
        in_layer = true;
        layer_name.clear();
        layer_colour = 7;
      } else if (section == "ENTITIES" || section == "BLOCKS") {
        record = Entity{};
        record.kind = value;
        in_record = true;
      }
      continue;
    }
    if (section_name_next && code == 2) {
      section = value;
      section_name_next = false;
      if (section == "ENTITIES") list = &drawing.entities;
      continue;
    }
    if (in_layer) {
      if (code == 2) layer_name = value;
      if (code == 62) layer_colour = Integer(value);
    } else if (in_record) {
      SetGroup(record, code, value);
    }
  }
  finish_record();
  return drawing;
}

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
  double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
  Point operator()(Point p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  Affine Then(const Affine& outer) const {  // outer after this
    return {outer.a * a + outer.c * b, outer.b * a + outer.d * b, outer.a * c + outer.c * d,
            outer.b * c + outer.d * d, outer.a * e + outer.c * f + outer.e, outer.b * e + outer.d * f + outer.f};
  }
  double Scale() const { return std::sqrt(std::abs(a * d - b * c)); }
  double Rotation() const { return std::atan2(b, a) * 180 / kPi; }
};

// What the picture is made of, in drawing coordinates.
struct Piece {
  enum Kind { kPath, kPolygon, kDot, kText } kind = kPath;
  int colour = 7;
  bool closed = false;
  std::vector<Point> points;
  double height = 0;  // text
  double angle = 0;   // text, degrees
  int anchor = 0;     // text: 0 starts, 1 is centred on, 2 ends at its point
  std::string text;
};

// A text's capital letters are this part of the font size; each letter of the monospace
// font advances 0.6 of it.
constexpr double kCapHeight = 0.72;
constexpr double kAdvance = 0.6 / kCapHeight;

class Renderer {
 public:
  explicit Renderer(const Drawing& drawing) : drawing_(drawing) {}

  void DrawAll() {
    for (const Entity& e : drawing_.entities) Draw(e, Affine{}, 7, "0", 0);
  }
  std::vector<Piece>& Pieces() { return pieces_; }

 private:
  int LayerColour(const std::string& layer) const {
    const auto found = drawing_.layer_colours.find(layer);
    return found == drawing_.layer_colours.end() ? 7 : found->second;
  }
  // The colour of an entity: its own, the insert's for BYBLOCK, its layer's for BYLAYER
  // (layer "0" inside a block taking the insert's).
  int Resolve(const Entity& e, int inherited, const std::string& inherited_layer, std::string& layer) const {
    layer = e.layer == "0" ? inherited_layer : e.layer;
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
      const double dx = w.at.x - v.at.x;
      const double dy = w.at.y - v.at.y;
      const double chord = std::hypot(dx, dy);
      if (chord == 0) continue;
      const double included = 4 * std::atan(v.bulge);
      const double radius = chord / (2 * std::sin(std::abs(included) / 2));
      // The centre lies off the chord's midpoint, on the left for a positive bulge.
      const double off = radius * std::cos(included / 2) * (v.bulge > 0 ? 1 : -1);
      const Point mid{(v.at.x + w.at.x) / 2, (v.at.y + w.at.y) / 2};
      const Point centre{mid.x - dy / chord * off, mid.y + dx / chord * off};
      const double start = std::atan2(v.at.y - centre.y, v.at.x - centre.x);
      const int steps = std::max(2, static_cast<int>(std::ceil(std::abs(included) * 180 / kPi / 5)));
      for (int k = 1; k < steps; ++k) {
        const double t = start + included * k / steps;
        points.push_back({centre.x + std::abs(radius) * std::cos(t), centre.y + std::abs(radius) * std::sin(t)});
      }
    }
    return points;
  }

  void AddPath(std::vector<Point> points, const Affine& m, int colour, bool closed, Piece::Kind kind = Piece::kPath) {
    Piece piece;
    piece.kind = kind;
    piece.colour = colour;
    piece.closed = closed;
    for (Point& p : points) p = m(p);
    piece.points = std::move(points);
    Add(std::move(piece));
  }

  void Draw(const Entity& e, const Affine& m, int inherited, const std::string& inherited_layer, int depth) {
    if (Full()) return;
    ++visits_;
    std::string layer;
    const int colour = Resolve(e, inherited, inherited_layer, layer);
    const std::string& k = e.kind;
    if (k == "LINE" || k == "3DLINE") {
      AddPath({e.p[0], e.p[1]}, m, colour, false);
    } else if (k == "POINT") {
      AddPath({e.p[0]}, m, colour, false, Piece::kDot);
    } else if (k == "CIRCLE") {
      std::vector<Point> points;
      ArcPoints(points, e.p[0], e.size, 0, 360);
      AddPath(std::move(points), m, colour, true);
    } else if (k == "ARC") {
      std::vector<Point> points;
      ArcPoints(points, e.p[0], e.size, e.angle, e.end_angle);
      AddPath(std::move(points), m, colour, false);
    } else if (k == "SOLID" || k == "TRACE") {
      // Corners 3 and 4 swap places: a solid's outline runs 1, 2, 4, 3.
      const Point fourth = e.has_p[3] ? e.p[3] : e.p[2];
      AddPath({e.p[0], e.p[1], fourth, e.p[2]}, m, colour, true, Piece::kPolygon);
    } else if (k == "3DFACE") {
      const Point fourth = e.has_p[3] ? e.p[3] : e.p[2];
      AddPath({e.p[0], e.p[1], e.p[2], fourth}, m, colour, true);
    } else if (k == "POLYLINE") {
      const bool closed = (e.flags & 1) != 0;
      AddPath(PolylinePoints(e.vertices, closed), m, colour, closed);
    } else if (k == "TEXT" || k == "ATTDEF") {
      if (k == "ATTDEF") return;  // a definition, not shown in the drawing
      Piece piece;
      piece.kind = Piece::kText;
      piece.colour = colour;
      piece.points = {m(e.p[0])};
      // A justified text stands at its alignment point: centred (1, 4), right (2), or
      // between both points when aligned or fitted (3, 5).
      if (e.has_p[1] && e.align >= 1 && e.align <= 5) {
        if (e.align == 3 || e.align == 5) {
          piece.points = {m({(e.p[0].x + e.p[1].x) / 2, (e.p[0].y + e.p[1].y) / 2})};
        } else {
          piece.points = {m(e.p[1])};
        }
        piece.anchor = e.align == 2 ? 2 : 1;
      }
      piece.height = (e.size > 0 ? e.size : 1) * m.Scale();
      piece.angle = e.angle + m.Rotation();
      piece.text = e.text;
      Add(std::move(piece));
    } else if (k == "INSERT" || k == "DIMENSION") {
      if (depth >= kMaxInsertDepth) return;
      const auto found = drawing_.blocks.find(e.name);
      if (found == drawing_.blocks.end()) return;
      const Block& block = found->second;
      Affine local;
      if (k == "INSERT") {
        const double t = e.angle * kPi / 180;
        const double sx = e.scale_x == 0 ? 1 : e.scale_x;
        const double sy = e.scale_y == 0 ? 1 : e.scale_y;
        // translate(insertion) . rotate . scale . translate(-base)
        local.a = std::cos(t) * sx;
        local.b = std::sin(t) * sx;
        local.c = -std::sin(t) * sy;
        local.d = std::cos(t) * sy;
        local.e = e.p[0].x - (local.a * block.base.x + local.c * block.base.y);
        local.f = e.p[0].y - (local.b * block.base.x + local.d * block.base.y);
      }
      const Affine combined = local.Then(m);
      for (const Entity& inner : block.entities) Draw(inner, combined, colour, layer, depth + 1);
    }
  }

  const Drawing& drawing_;
  std::vector<Piece> pieces_;
  std::size_t points_ = 0;
  std::size_t visits_ = 0;
};

const char* StandardColour(int n) {
  // The standard seven, with yellow, green and cyan deepened to show on white; white
  // draws black.
  static constexpr const char* kStandard[] = {"#000000", "#ff0000", "#c8b400", "#00a000", "#00a8a8", "#0000ff", "#c000c0", "#000000"};
  return n >= 1 && n <= 7 ? kStandard[n] : nullptr;
}

// Colours 8 to 255 from a fixed palette: hues spread by the golden angle, darker shades
// for the higher half.
std::string PaletteColour(int n) {
  if (const char* standard = StandardColour(n)) return standard;
  const double hue = std::fmod(n * 137.508, 360.0);
  const double value = n < 128 ? 0.8 : 0.55;
  const double saturation = 0.85;
  const double c = value * saturation;
  const double x = c * (1 - std::abs(std::fmod(hue / 60, 2) - 1));
  double r = 0, g = 0, b = 0;
  if (hue < 60) { r = c; g = x; } else if (hue < 120) { r = x; g = c; } else if (hue < 180) { g = c; b = x; }
  else if (hue < 240) { g = x; b = c; } else if (hue < 300) { r = x; b = c; } else { r = c; b = x; }
  const double mm = value - c;
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", static_cast<int>((r + mm) * 255), static_cast<int>((g + mm) * 255),
                static_cast<int>((b + mm) * 255));
  return text;
}

// Text for XML: markup characters escaped, controls dropped, bytes of the PC character
// set turned into the UTF-8 of the character they show.
std::string XmlText(std::string_view bytes, bool utf8_input) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto ch = static_cast<unsigned char>(bytes[i]);
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch == '"') {
      out += "&quot;";
    } else if (ch < 32 || ch == 127) {
      continue;
    } else if (ch < 128) {
      out += static_cast<char>(ch);
    } else if (utf8_input) {
      // Host names are UTF-8; a byte that does not start a well-formed sequence shows '?'.
      const int length = ch >= 0xF0 && ch < 0xF5 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 && ch < 0xE0 ? 2 : 0;
      bool ok = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
      for (int k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
      if (ok) {
        out.append(bytes.substr(i, static_cast<std::size_t>(length)));
        i += static_cast<std::size_t>(length) - 1;
      } else {
        out += '?';
      }
    } else {
      out += platform::ScreenGlyph(ch);
    }
  }
  return out;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

}  // namespace

long WriteSvgPreview(const fs::path& dxf, const std::string& caption, std::ostream& svg) {
  const Drawing drawing = ReadDrawing(dxf);
  Renderer renderer(drawing);
  renderer.DrawAll();
  std::vector<Piece>& pieces = renderer.Pieces();

  // The drawing's own extents: every point drawn, a text's run along its baseline too.
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool any = false;
  const auto widen = [&](Point p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    if (!any) {
      min_x = max_x = p.x;
      min_y = max_y = p.y;
      any = true;
    }
    min_x = std::min(min_x, p.x);
    max_x = std::max(max_x, p.x);
    min_y = std::min(min_y, p.y);
    max_y = std::max(max_y, p.y);
  };
  for (const Piece& piece : pieces) {
    for (const Point& p : piece.points) widen(p);
    if (piece.kind == Piece::kText && !piece.points.empty()) {
      const double t = piece.angle * kPi / 180;
      const double run = piece.height * kAdvance * static_cast<double>(piece.text.size());
      const double before = piece.anchor == 0 ? 0 : piece.anchor == 1 ? run / 2 : run;
      const Point at{piece.points[0].x - before * std::cos(t), piece.points[0].y - before * std::sin(t)};
      widen(at);
      widen({at.x + run * std::cos(t), at.y + run * std::sin(t)});
      widen({at.x - piece.height * std::sin(t), at.y + piece.height * std::cos(t)});
    }
  }
  double width = max_x - min_x;
  double height = max_y - min_y;
  if (!any || (width <= 0 && height <= 0)) {
    width = height = 1;
    min_x -= 0.5;
    min_y -= 0.5;
    max_y += 0.5;
  }
  const double scale = kDrawingSize / std::max(width, height);
  const double picture_width = std::max(width * scale, 200.0) + 2 * kMargin;
  const double drawing_height = height * scale;
  const double picture_height = drawing_height + 2 * kMargin + kCaptionHeight;
  const auto X = [&](double x) { return kMargin + (x - min_x) * scale; };
  const auto Y = [&](double y) { return kMargin + (max_y - y) * scale; };

  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(picture_width) << "\" height=\""
      << Number(picture_height) << "\" viewBox=\"0 0 " << Number(picture_width) << ' ' << Number(picture_height) << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  for (const Piece& piece : pieces) {
    const std::string colour = PaletteColour(piece.colour);
    if (piece.points.empty()) continue;
    if (piece.kind == Piece::kDot) {
      svg << "<circle cx=\"" << Number(X(piece.points[0].x)) << "\" cy=\"" << Number(Y(piece.points[0].y))
          << "\" r=\"1.5\" fill=\"" << colour << "\"/>\n";
    } else if (piece.kind == Piece::kText) {
      const double x = X(piece.points[0].x);
      const double y = Y(piece.points[0].y);
      svg << "<text x=\"" << Number(x) << "\" y=\"" << Number(y) << "\" font-family=\"monospace\" font-size=\""
          << Number(std::max(piece.height / kCapHeight * scale, 0.5)) << "\" fill=\"" << colour << "\"";
      if (piece.anchor != 0) svg << " text-anchor=\"" << (piece.anchor == 1 ? "middle" : "end") << "\"";
      if (piece.angle != 0) svg << " transform=\"rotate(" << Number(-piece.angle) << ' ' << Number(x) << ' ' << Number(y) << ")\"";
      svg << ">" << XmlText(piece.text, false) << "</text>\n";
    } else {
      svg << (piece.kind == Piece::kPolygon ? "<polygon" : piece.closed ? "<polygon" : "<polyline") << " points=\"";
      for (std::size_t i = 0; i < piece.points.size(); ++i) {
        svg << (i == 0 ? "" : " ") << Number(X(piece.points[i].x)) << ',' << Number(Y(piece.points[i].y));
      }
      svg << "\" stroke=\"" << colour << '"';
      if (piece.kind == Piece::kPolygon) svg << " fill=\"" << colour << '"';
      svg << "/>\n";
    }
  }
  svg << "</g>\n"
      << "<text x=\"" << Number(kMargin) << "\" y=\"" << Number(picture_height - 10)
      << "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">" << XmlText(caption, true) << " \xe2\x80\x94 "
      << drawing.records << (drawing.records == 1 ? " entity" : " entities") << "</text>\n"
      << "</svg>\n";
  return drawing.records;
}

FileOutcome MakePreviewInScratch(const fs::path& source, const std::string& caption, const fs::path& scratch) {
  FileOutcome outcome;
  fs::path dxf = source;
  std::string extension = source.extension().string();
  for (char& c : extension) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
  if (extension == ".TVR") {
    // A TVRL program is seen through the DXF file that the dialogs' defaults make of it.
    BatchOptions defaults;
    defaults.command = Command::kToDxf;
    outcome = TranslateInScratch(Command::kToDxf, defaults, source, scratch);
    if (!outcome.ok) return outcome;
    dxf = scratch / ScratchTargetName(Command::kToDxf);
  }
  std::ofstream svg(scratch / kPreviewScratchName, std::ios::binary);
  outcome.entities = WriteSvgPreview(dxf, caption, svg);
  svg.close();
  if (!svg) {
    outcome.ok = false;
    outcome.reason = "preview cannot be written on the scratch drive";
    return outcome;
  }
  outcome.ok = true;
  outcome.reason.clear();
  return outcome;
}

}  // namespace app
