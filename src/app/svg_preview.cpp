// Previews as SVG: the drawing read and drawn (preview_drawing, preview_renderer) and the
// whole fitted into the picture by its own extents.
#include "app/svg_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string_view>
#include <vector>

#include "app/dxf_colours.h"
#include "app/markup_text.h"
#include "app/preview_drawing.h"
#include "app/preview_renderer.h"
#include "app/source_tree.h"
#include "platform/drive.h"
#include "platform/text_reader.h"

namespace app {

namespace fs = std::filesystem;

namespace {

using preview::Piece;
using preview::Point;

constexpr double kPi = 3.14159265358979323846;
// The picture: the drawing fitted into a square of this many pixels, a margin around it
// and the caption below.
constexpr double kDrawingSize = 1000;
constexpr double kMargin = 20;
constexpr double kCaptionHeight = 30;
// A text's capital letters are this part of the font size of the monospace font, and each
// of its characters advances this part of it.
constexpr double kCapHeight = 0.72;
constexpr double kMonospaceAdvance = 0.6;

// The characters of UTF-8 text.
std::size_t CharacterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

std::string Factor(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", value);
  return text;
}

// A piece whose numbers have overflowed (a point carried through inserts of scale 1e300,
// say) has no place in the picture: the extents pass it over, and an SVG reader would
// refuse the element written with "inf" or "nan", so it is left out.
bool CanBePlaced(const Piece& piece) {
  for (const Point& p : piece.points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return piece.kind != Piece::kText ||
         (std::isfinite(piece.height) && std::isfinite(piece.angle) && std::isfinite(piece.advance));
}

// The drawing's own extents: every point drawn, a text's run along its baseline too.
struct Extents {
  double min_x = 0, min_y = 0, max_x = 0, max_y = 0;
  bool any = false;

  void Widen(Point p) {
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
  }

  void Widen(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces) {
      for (const Point& p : piece.points) Widen(p);
      if (piece.kind == Piece::kText && !piece.points.empty()) {
        const double t = piece.angle * kPi / 180;
        const double run = piece.advance * static_cast<double>(CharacterCount(piece.text));
        const double before = piece.anchor == 0 ? 0 : piece.anchor == 1 ? run / 2 : run;
        const Point at{piece.points[0].x - before * std::cos(t), piece.points[0].y - before * std::sin(t)};
        Widen(at);
        Widen({at.x + run * std::cos(t), at.y + run * std::sin(t)});
        Widen({at.x - piece.height * std::sin(t), at.y + piece.height * std::cos(t)});
      }
    }
  }
};

// The drawing's extents fitted into the picture.
struct Frame {
  double min_x = 0;
  double max_y = 0;
  double scale = 1;
  double X(double x) const { return kMargin + (x - min_x) * scale; }
  double Y(double y) const { return kMargin + (max_y - y) * scale; }
};

void WritePieces(const std::vector<Piece>& pieces, const Frame& frame, std::ostream& svg) {
  const double scale = frame.scale;
  for (const Piece& piece : pieces) {
    const std::string colour = DxfColourOnWhite(piece.colour);
    if (piece.points.empty() || !CanBePlaced(piece)) continue;
    if (piece.kind == Piece::kDot) {
      svg << "<circle cx=\"" << Number(frame.X(piece.points[0].x)) << "\" cy=\"" << Number(frame.Y(piece.points[0].y))
          << "\" r=\"1.5\" fill=\"" << colour << "\"/>\n";
    } else if (piece.kind == Piece::kText) {
      const double x = frame.X(piece.points[0].x);
      const double y = frame.Y(piece.points[0].y);
      const double font_size = std::max(piece.height / kCapHeight * scale, 0.5);
      // Each character is widened or narrowed from the font's own advance to the one the
      // drawing gives it: by a scale, which every SVG reader follows, and by the text's
      // length, which corrects a monospace font of another advance where it is supported.
      const std::size_t characters = CharacterCount(piece.text);
      const double stretch = piece.advance > 0 ? piece.advance * scale / (kMonospaceAdvance * font_size) : 1;
      svg << "<text transform=\"translate(" << Number(x) << ' ' << Number(y) << ')';
      if (piece.angle != 0) svg << " rotate(" << Number(-piece.angle) << ')';
      svg << " scale(" << Factor(stretch) << " 1)\" font-family=\"monospace\" font-size=\"" << Number(font_size)
          << "\" fill=\"" << colour << "\"";
      if (piece.anchor != 0) svg << " text-anchor=\"" << (piece.anchor == 1 ? "middle" : "end") << "\"";
      if (characters > 0) {
        svg << " textLength=\"" << Number(kMonospaceAdvance * font_size * static_cast<double>(characters))
            << "\" lengthAdjust=\"spacingAndGlyphs\"";
      }
      svg << ">" << XmlText(piece.text, true) << "</text>\n";
    } else {
      svg << (piece.kind == Piece::kPolygon ? "<polygon" : piece.closed ? "<polygon" : "<polyline") << " points=\"";
      for (std::size_t i = 0; i < piece.points.size(); ++i) {
        svg << (i == 0 ? "" : " ") << Number(frame.X(piece.points[i].x)) << ',' << Number(frame.Y(piece.points[i].y));
      }
      svg << "\" stroke=\"" << colour << '"';
      if (piece.kind == Piece::kPolygon) svg << " fill=\"" << colour << '"';
      svg << "/>\n";
    }
  }
}

}  // namespace

long WriteSvgPreview(std::string_view dxf, const std::string& caption, std::ostream& svg) {
  // The picture's frame needs the extents of all the entities before the first is written,
  // and the entities are not kept: they are drawn once for the extents, while the header,
  // the layers and the blocks are read, and again as they are written. A drawing whose
  // blocks or release come after its entities is drawn once more for the extents, on the
  // drawing complete.
  platform::TextReader in;
  const bool opened = in.Open(dxf);
  preview::Drawing drawing;
  Extents extents;
  if (opened) {
    preview::Renderer renderer(drawing);
    preview::ReadDrawing(in, drawing, [&](const preview::Entity& e) { extents.Widen(renderer.Draw(e)); });
  }
  if (opened && drawing.completed_after_entities) {
    extents = Extents{};
    preview::Renderer renderer(drawing);
    preview::ReadEntities(in, [&](const preview::Entity& e) { extents.Widen(renderer.Draw(e)); });
  }
  double width = extents.max_x - extents.min_x;
  double height = extents.max_y - extents.min_y;
  if (!extents.any || (width <= 0 && height <= 0)) {
    width = height = 1;
    extents.min_x -= 0.5;
    extents.min_y -= 0.5;
    extents.max_y += 0.5;
  }
  Frame frame;
  frame.min_x = extents.min_x;
  frame.max_y = extents.max_y;
  frame.scale = kDrawingSize / std::max(width, height);
  const double picture_width = std::max(width * frame.scale, 200.0) + 2 * kMargin;
  const double drawing_height = height * frame.scale;
  const double picture_height = drawing_height + 2 * kMargin + kCaptionHeight;

  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << Number(picture_width) << "\" height=\""
      << Number(picture_height) << "\" viewBox=\"0 0 " << Number(picture_width) << ' ' << Number(picture_height) << "\">\n"
      << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n"
      << "<g fill=\"none\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
  if (opened) {
    preview::Renderer renderer(drawing);
    preview::ReadEntities(in, [&](const preview::Entity& e) { WritePieces(renderer.Draw(e), frame, svg); });
  }
  svg << "</g>\n"
      << "<text x=\"" << Number(kMargin) << "\" y=\"" << Number(picture_height - 10)
      << "\" font-family=\"sans-serif\" font-size=\"14\" fill=\"#000000\">" << XmlText(caption, true) << " \xe2\x80\x94 "
      << drawing.entity_count << (drawing.entity_count == 1 ? " entity" : " entities") << "</text>\n"
      << "</svg>\n";
  return drawing.entity_count;
}

FileOutcome MakePreviewInScratch(const fs::path& source, const std::string& caption, const fs::path& scratch) {
  FileOutcome outcome;
  std::string dxf = ScratchSourceName(Command::kToTvrl);
  if (IsTvrlProgram(source)) {
    // A TVRL program is seen through the DXF file that the dialogs' defaults make of it.
    BatchOptions defaults;
    defaults.command = Command::kToDxf;
    outcome = TranslateInScratch(Command::kToDxf, defaults, source, scratch);
    if (!outcome.ok) return outcome;
    dxf = ScratchTargetName(Command::kToDxf);
  } else {
    outcome.reason = PutOnScratchDrive(source, scratch, dxf);
    if (!outcome.reason.empty()) return outcome;
  }
  platform::Drive drive(scratch.string());
  const platform::CurrentDrive current_drive(drive);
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
