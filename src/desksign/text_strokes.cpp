// The text strokes writer.
#include "desksign/text_strokes.h"

#include <charconv>
#include <cmath>
#include <numbers>

#include "desksign/compact_number.h"
#include "desksign/stroke_font.h"

namespace desksign {

void ViewerFile::PutInt(long long value) {
  char digits[24];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  text.append(digits, result.ptr);
}

void DrawTextLine(ViewerFile& file, int colour, double scale_along, double scale_up, double angle1,
                  double angle2, double angle3, double x0, double y0, double z0, std::string_view text) {
  // 1. Nothing to draw: no block, no point numbers used.
  bool visible = false;
  for (const char c : text) {
    if (GlyphOf(c) > 1) {
      visible = true;
      break;
    }
  }
  if (!visible) return;

  // 2. Angles in radians.
  const double a1 = angle1 * std::numbers::pi / 180;
  const double a2 = angle2 * std::numbers::pi / 180;
  const double a3 = angle3 * std::numbers::pi / 180;
  const double c1 = std::cos(a1), s1 = std::sin(a1);
  const double c2 = std::cos(a2), s2 = std::sin(a2);
  const double c3 = std::cos(a3), s3 = std::sin(a3);

  // 3. Placement matrix: rows X, Y, Z; columns u (along the text) and v (upwards).
  const double along = scale_along / kCapitalHeight;
  const double up = scale_up / kCapitalHeight;
  const double m[3][2] = {
      {c3 * c2 * along, (c3 * (-s2 * s1) - s3 * c1) * up},
      {s3 * c2 * along, (s3 * (-s2 * s1) + c3 * c1) * up},
      {s2 * along, (c2 * s1) * up},
  };
  const double origin[3] = {x0, y0, z0};
  static constexpr const char* kAxisNames[3] = {"X", "Y", "Z"};

  // 4. An axis varies when one of its entries is non-zero.
  bool varies[3];
  for (int axis = 0; axis < 3; ++axis) varies[axis] = m[axis][0] != 0 || m[axis][1] != 0;

  // 5. Colour record with the constant axes.
  file.Put("Set Color ");
  file.PutInt(colour);
  for (int axis = 0; axis < 3; ++axis) {
    if (varies[axis]) continue;
    file.Put(" ");
    file.Put(kAxisNames[axis]);
    file.Put(" ");
    file.Put(CompactNumber(origin[axis]));
  }
  file.EndLine();

  // 6. Point header with the varying axes.
  file.Put("EndpointList");
  for (int axis = 0; axis < 3; ++axis) {
    if (!varies[axis]) continue;
    file.Put(" ");
    file.Put(kAxisNames[axis]);
  }
  file.Put(" Name");
  file.EndLine();

  // 7. Points, numbered on from PointCounter.
  const long first_number = file.point_counter;
  double advance = 0;
  for (const char c : text) {
    const auto g = static_cast<std::size_t>(GlyphOf(c));
    for (int j = 0; j < GlyphInfo[g].point_count; ++j) {
      ++file.point_counter;
      const double u = GlyphPoints[g][static_cast<std::size_t>(j)].x + advance;
      const double v = GlyphPoints[g][static_cast<std::size_t>(j)].y;
      if (varies[0]) file.Put(CompactNumber(u * m[0][0] + v * m[0][1] + x0));
      if (varies[1]) {
        file.Put(" ");  // also when X is constant: readers split on single blanks
        file.Put(CompactNumber(u * m[1][0] + v * m[1][1] + y0));
      }
      if (varies[2]) {
        file.Put(" ");
        file.Put(CompactNumber(u * m[2][0] + v * m[2][1] + z0));
      }
      file.Put(" S");
      file.PutInt(file.point_counter);
      file.EndLine();
    }
    advance += GlyphInfo[g].advance;
  }

  // 8. and 9. Strokes between the points of each glyph.
  file.Put("LineList From To");
  file.EndLine();
  long n = first_number;
  for (const char c : text) {
    const auto g = static_cast<std::size_t>(GlyphOf(c));
    for (int j = 0; j < GlyphInfo[g].line_count; ++j) {
      const FontLine& line = GlyphLines[g][static_cast<std::size_t>(j)];
      file.Put("S");
      file.PutInt(n + line.from);
      file.Put(" S");
      file.PutInt(n + line.to);
      file.EndLine();
    }
    n += GlyphInfo[g].point_count;
  }
}

}  // namespace desksign
