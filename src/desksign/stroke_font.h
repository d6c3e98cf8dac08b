// The stroke font of the desk sign (43 glyphs) and the width of a line of text.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace desksign {

// Font units: capital height 120, baseline y = 0, y upwards, x from the left of the cell.
inline constexpr int kGlyphCount = 43;
inline constexpr int kMaxGlyphPoints = 7;
inline constexpr int kMaxGlyphLines = 6;
inline constexpr int kCapitalHeight = 120;

struct GlyphMetrics {
  std::uint8_t point_count;  // 0 to 7
  std::uint8_t line_count;   // 0 to 6
  std::uint8_t advance;      // advance width in font units
};

struct FontPoint {
  std::int16_t x;
  std::int16_t y;
};

struct FontLine {
  std::uint8_t from;  // 1-based point numbers within the glyph
  std::uint8_t to;
};

// The four constant tables of the font. Slots beyond a glyph's counts are zero.
extern const std::array<std::uint8_t, 256> CharGlyph;
extern const std::array<GlyphMetrics, kGlyphCount> GlyphInfo;
extern const std::array<std::array<FontPoint, kMaxGlyphPoints>, kGlyphCount> GlyphPoints;
extern const std::array<std::array<FontLine, kMaxGlyphLines>, kGlyphCount> GlyphLines;

// Glyph number (0 to 42) of a character; every character outside the font gives 0.
inline int GlyphOf(char c) { return CharGlyph[static_cast<unsigned char>(c)]; }

// Sum of the advance widths of all characters of text, divided by 120 (capital heights).
// An unsupported character counts 80 like a blank; an empty text gives 0.
double TextWidth(std::string_view text);

}  // namespace desksign
