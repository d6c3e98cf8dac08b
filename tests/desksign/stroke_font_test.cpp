// The font tables and TextWidth.
#include "desksign/stroke_font.h"

#include <gtest/gtest.h>

#include <string>

namespace desksign {
namespace {

// Checks the stroke font from the character code through to the measured width. A code picks a
// glyph index, the index picks a row in the metrics, point and line tables, and the advances in
// the metrics add up to what TextWidth returns in units of the capital height, 120. Structural
// rules are tested over the whole tables, while totals and a few glyphs written out in full pin
// the data itself. The tests share no state and can run in any order.
TEST(CharGlyph, MapsTheSupportedCharacters) {
  EXPECT_EQ(GlyphOf(' '), 1);
  EXPECT_EQ(GlyphOf('"'), 2);
  EXPECT_EQ(GlyphOf('\''), 3);
  EXPECT_EQ(GlyphOf(','), 4);
  EXPECT_EQ(GlyphOf('-'), 5);
  EXPECT_EQ(GlyphOf('.'), 6);
  for (int d = 0; d < 10; ++d) EXPECT_EQ(GlyphOf(static_cast<char>('0' + d)), 7 + d);
  for (int l = 0; l < 26; ++l) {
    EXPECT_EQ(GlyphOf(static_cast<char>('A' + l)), 17 + l);
    EXPECT_EQ(GlyphOf(static_cast<char>('a' + l)), 17 + l);
  }
}

TEST(CharGlyph, EveryOtherCodeIsGlyphZero) {
  const std::string supported = " \"',-.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  int others = 0;
  for (int code = 0; code < 256; ++code) {
    const char c = static_cast<char>(code);
    // A search for code 0 finds nothing, because std::string compares only its own characters and
    // not the terminator, so NUL counts among the others.
    if (supported.find(c) != std::string::npos) continue;
    // Indexed by the int, since c may be negative for codes from 128 up where char is signed.
    EXPECT_EQ(CharGlyph[static_cast<std::size_t>(code)], 0) << "code " << code;
    ++others;
  }
  // 6 signs, 10 digits and 52 letters make 68; a character missing from or doubled in the string
  // above would change the count.
  EXPECT_EQ(others, 256 - 68);
  EXPECT_EQ(GlyphOf('#'), 0);
  EXPECT_EQ(GlyphOf('/'), 0);
  EXPECT_EQ(GlyphOf('\xE4'), 0);
}

TEST(GlyphTables, SlotsBeyondTheCountsAreZeroAndLinesStayInsideTheGlyph) {
  for (int g = 0; g < kGlyphCount; ++g) {
    const auto gi = static_cast<std::size_t>(g);
    const GlyphMetrics& info = GlyphInfo[gi];
    // ASSERT rather than EXPECT: the loops below index by these counts and must not run with one
    // that is too large.
    ASSERT_LE(info.point_count, kMaxGlyphPoints);
    ASSERT_LE(info.line_count, kMaxGlyphLines);
    for (int j = info.point_count; j < kMaxGlyphPoints; ++j) {
      EXPECT_EQ(GlyphPoints[gi][static_cast<std::size_t>(j)].x, 0) << "glyph " << g;
      EXPECT_EQ(GlyphPoints[gi][static_cast<std::size_t>(j)].y, 0) << "glyph " << g;
    }
    // Lines name their points from 1, so slot 0 stays unused and the highest number still fits.
    bool used[kMaxGlyphPoints + 1] = {};
    for (int j = 0; j < kMaxGlyphLines; ++j) {
      const FontLine& line = GlyphLines[gi][static_cast<std::size_t>(j)];
      if (j >= info.line_count) {
        EXPECT_EQ(line.from, 0) << "glyph " << g;
        EXPECT_EQ(line.to, 0) << "glyph " << g;
        continue;
      }
      EXPECT_GE(line.from, 1) << "glyph " << g;
      EXPECT_LE(line.from, info.point_count) << "glyph " << g;
      EXPECT_GE(line.to, 1) << "glyph " << g;
      EXPECT_LE(line.to, info.point_count) << "glyph " << g;
      EXPECT_NE(line.from, line.to) << "glyph " << g;
      used[line.from] = used[line.to] = true;
    }
    // Every point of the font is the end of some stroke.
    for (int p = 1; p <= info.point_count; ++p) EXPECT_TRUE(used[p]) << "glyph " << g << " point " << p;
    // Nothing of a glyph lies above the capital height.
    for (int j = 0; j < info.point_count; ++j) EXPECT_LE(GlyphPoints[gi][static_cast<std::size_t>(j)].y, 120);
  }
}

TEST(GlyphTables, CountsOfTheWholeFont) {
  // Totals over the whole font: a quick check that no glyph was lost or doubled.
  int points = 0, lines = 0, advance = 0;
  for (const GlyphMetrics& info : GlyphInfo) {
    points += info.point_count;
    lines += info.line_count;
    advance += info.advance;
  }
  EXPECT_EQ(points, 192);
  EXPECT_EQ(lines, 143);
  EXPECT_EQ(advance, 5250);
  EXPECT_EQ(GlyphInfo[0].point_count, 0);
  EXPECT_EQ(GlyphInfo[1].line_count, 0);
  EXPECT_EQ(GlyphInfo[25].advance, 30);   // I
  EXPECT_EQ(GlyphInfo[39].advance, 190);  // W
}

TEST(GlyphTables, SomeGlyphsInFull) {
  // Comma: the only glyph with a point below the baseline besides Q.
  EXPECT_EQ(GlyphPoints[4][4].x, 10);
  EXPECT_EQ(GlyphPoints[4][4].y, -20);
  // Line ends count from 1 but the point table from 0: 4 to 1 runs from GlyphPoints[4][3] to
  // GlyphPoints[4][0].
  EXPECT_EQ(GlyphLines[4][0].from, 4);
  EXPECT_EQ(GlyphLines[4][0].to, 1);
  // Q's tail.
  EXPECT_EQ(GlyphPoints[33][5].x, 80);
  EXPECT_EQ(GlyphPoints[33][5].y, -10);
  // R: seven points, the leg 6-7.
  EXPECT_EQ(GlyphInfo[34].point_count, 7);
  EXPECT_EQ(GlyphPoints[34][6].x, 90);
  EXPECT_EQ(GlyphPoints[34][6].y, 0);
  EXPECT_EQ(GlyphLines[34][4].from, 6);
  EXPECT_EQ(GlyphLines[34][4].to, 7);
}

// The five advances sum to 645 font units, and 645 / 120 = 5.375.
TEST(TextWidth, OfHello) { EXPECT_DOUBLE_EQ(TextWidth("HELLO"), 5.375); }

TEST(TextWidth, EmptyTextIsZero) { EXPECT_EQ(TextWidth(""), 0.0); }

TEST(TextWidth, LowerCaseEqualsUpperCase) {
  EXPECT_EQ(TextWidth("Hello, World - 2024."), TextWidth("HELLO, WORLD - 2024."));
  EXPECT_EQ(TextWidth("abcdefghijklmnopqrstuvwxyz"), TextWidth("ABCDEFGHIJKLMNOPQRSTUVWXYZ"));
}

TEST(TextWidth, UnsupportedCharactersCountLikeBlanks) {
  // Glyph 0 draws nothing but has the blank's advance of 80, so unsupported characters keep their
  // place in the line.
  EXPECT_EQ(TextWidth("#"), 80.0 / 120);
  EXPECT_EQ(TextWidth("A/B"), TextWidth("A B"));
  EXPECT_EQ(TextWidth("     "), 400.0 / 120);
}

TEST(TextWidth, SumsTheAdvances) {
  // 300 units give 2.5. The exact comparison suits a sum of whole advances divided once; dividing
  // each advance first could round differently.
  EXPECT_EQ(TextWidth("\"',-."), (60 + 40 + 40 + 120 + 40) / 120.0);
  EXPECT_EQ(TextWidth("0123456789"), 1300 / 120.0);
  EXPECT_EQ(TextWidth("IW"), 220 / 120.0);
}

}  // namespace
}  // namespace desksign
