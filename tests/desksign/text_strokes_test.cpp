// DrawTextLine, its placement matrix, constant axes and PointCounter.
#include "desksign/text_strokes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "desksign/compact_number.h"
#include "viewer_lines.h"

namespace desksign {
namespace {

// The desk sign's call: scales 1000, angles -40, 0, 0.
void DeskCall(ViewerFile& file, double x0, double y0, double z0, const std::string& text, int colour = 2) {
  DrawTextLine(file, colour, 1000, 1000, -40, 0, 0, x0, y0, z0, text);
}

TEST(DrawTextLine, HelloAtTheDeskSignsPlacement) {
  ViewerFile file;
  DeskCall(file, -2604.1666666666665, 824.5333323392335, 1374.8783169514438, "HELLO");
  const auto lines = Lines(file.text);
  ASSERT_EQ(lines.size(), 2u + 22u + 1u + 15u);
  EXPECT_EQ(lines[0], "Set Color 2");  // all three axes vary: no constant-axis clause
  EXPECT_EQ(lines[1], "EndpointList X Y Z Name");
  // The left stem of H.
  EXPECT_EQ(lines[2], "-2604.2 824.53 1374.9 S1");
  EXPECT_EQ(lines[3], "-2604.2 1207.6 1053.5 S2");
  EXPECT_EQ(lines[4], "-2604.2 1590.6 732.09 S3");
  EXPECT_EQ(lines[23], "2520.8 824.53 1374.9 S22");  // last point of O
  EXPECT_EQ(lines[24], "LineList From To");
  EXPECT_EQ(lines[25], "S1 S3");  // left stem of H
  EXPECT_EQ(lines[28], "S7 S9");  // the strokes of E start at S7
  EXPECT_EQ(lines[39], "S22 S19");
  EXPECT_EQ(file.point_counter, 22);
}

TEST(DrawTextLine, DeskCallMapsFontPointsOntoTheSlope) {
  // A glyph point (px, py) lands at X = x0 + px' * 1000/120, Y = y0 + py cos40 * 1000/120,
  // Z = z0 - py sin40 * 1000/120, px' including the advance.
  ViewerFile file;
  const double x0 = 100, y0 = 2000, z0 = 3000;
  DeskCall(file, x0, y0, z0, "IA");
  const auto lines = Lines(file.text);
  const double k = 1000.0 / 120;
  const double c40 = std::cos(40 * std::numbers::pi / 180), s40 = std::sin(40 * std::numbers::pi / 180);
  struct P {
    double px, py;
  };
  const P font_points[] = {{0, 0}, {0, 120}, {30 + 0, 0}, {30 + 60, 120}, {30 + 120, 0}, {30 + 20, 40}, {30 + 100, 40}};
  ASSERT_EQ(lines.size(), 2u + 7u + 1u + 4u);
  for (int i = 0; i < 7; ++i) {
    const P& p = font_points[i];
    const std::string expected = CompactNumber(x0 + p.px * k) + " " + CompactNumber(y0 + p.py * c40 * k) + " " +
                                 CompactNumber(z0 - p.py * s40 * k) + " S" + std::to_string(i + 1);
    EXPECT_EQ(lines[2 + static_cast<std::size_t>(i)], expected);
  }
  EXPECT_EQ(lines[9], "LineList From To");
  EXPECT_EQ(lines[10], "S1 S2");
  EXPECT_EQ(lines[11], "S3 S4");
  EXPECT_EQ(lines[12], "S4 S5");
  EXPECT_EQ(lines[13], "S6 S7");
}

TEST(DrawTextLine, AllAnglesZeroMakesZConstant) {
  ViewerFile file;
  DrawTextLine(file, 7, 1000, 1000, 0, 0, 0, 10, 20, 30.5, "I");
  EXPECT_EQ(file.text,
            "Set Color 7 Z 30.5\r\n"
            "EndpointList X Y Name\r\n"
            "10 20 S1\r\n"
            "10 1020 S2\r\n"
            "LineList From To\r\n"
            "S1 S2\r\n");
}

TEST(DrawTextLine, GlyphTablesThroughDrawnCharacters) {
  // Comma, Q and R at scale 120 (font units) with all angles 0: the points come out as
  // the font's own coordinates plus the advance, the strokes in the font's order.
  ViewerFile file;
  DrawTextLine(file, 1, 120, 120, 0, 0, 0, 0, 0, 0, ",QR");
  EXPECT_EQ(file.text,
            "Set Color 1 Z 0\r\n"
            "EndpointList X Y Name\r\n"
            "0 0 S1\r\n0 10 S2\r\n10 10 S3\r\n10 0 S4\r\n10 -20 S5\r\n"  // comma, advance 40
            "40 0 S6\r\n40 120 S7\r\n160 120 S8\r\n160 0 S9\r\n105 15 S10\r\n120 -10 S11\r\n"  // Q, 150
            "190 0 S12\r\n190 120 S13\r\n280 120 S14\r\n280 60 S15\r\n190 60 S16\r\n250 60 S17\r\n"
            "280 0 S18\r\n"  // R
            "LineList From To\r\n"
            "S4 S1\r\nS1 S2\r\nS2 S3\r\nS3 S5\r\n"
            "S6 S7\r\nS7 S8\r\nS8 S9\r\nS9 S6\r\nS10 S11\r\n"
            "S12 S13\r\nS13 S14\r\nS14 S15\r\nS15 S16\r\nS17 S18\r\n");
  EXPECT_EQ(file.point_counter, 18);
}

TEST(DrawTextLine, BlanksAndUnsupportedCharactersAdvanceButDrawNothing) {
  ViewerFile file;
  DrawTextLine(file, 1, 120, 120, 0, 0, 0, 0, 0, 0, "I #/I");
  const auto lines = Lines(file.text);
  ASSERT_EQ(lines.size(), 2u + 4u + 1u + 2u);
  EXPECT_EQ(lines[2], "0 0 S1");
  EXPECT_EQ(lines[4], "270 0 S3");  // 30 + 3 x 80
  EXPECT_EQ(lines[8], "S3 S4");
}

TEST(DrawTextLine, ALineOfBlanksWritesNothingAndKeepsTheNumbers) {
  ViewerFile file;
  file.point_counter = 5;
  DeskCall(file, 0, 0, 0, "     ");
  DeskCall(file, 0, 0, 0, "");
  DeskCall(file, 0, 0, 0, "#/ ~");
  EXPECT_EQ(file.text, "");
  EXPECT_EQ(file.point_counter, 5);
}

TEST(DrawTextLine, PointNumbersContinueAcrossLines) {
  ViewerFile file;
  DeskCall(file, 0, 0, 0, "HELLO");
  const std::size_t first_block = file.text.size();
  DeskCall(file, 0, -1000, 1000, "HELLO");
  const auto lines = Lines(file.text.substr(first_block));
  ASSERT_EQ(lines.size(), 40u);
  EXPECT_EQ(lines[2].substr(lines[2].rfind(' ')), " S23");
  EXPECT_EQ(lines[23].substr(lines[23].rfind(' ')), " S44");
  EXPECT_EQ(lines[25], "S23 S25");
  EXPECT_EQ(lines[39], "S44 S41");
  EXPECT_EQ(file.point_counter, 44);
}

TEST(DrawTextLine, UpperAndLowerCaseWriteIdenticalBlocks) {
  ViewerFile upper, lower;
  DeskCall(upper, -1, 2, 3, "JACK'S \"BEST\" 1-2, 3.");
  DeskCall(lower, -1, 2, 3, "jack's \"best\" 1-2, 3.");
  EXPECT_EQ(upper.text, lower.text);
}

TEST(DrawTextLine, ConstantXKeepsTheBlankBeforeY) {
  // Scale along 0 with all angles 0: only Y varies. The colour record names the constant
  // axes X and Z; the blank before Y is written although X is left out.
  ViewerFile file;
  DrawTextLine(file, 4, 0, 120, 0, 0, 0, 1.5, -2, 0.00001, "I");
  EXPECT_EQ(file.text,
            "Set Color 4 X 1.5 Z 1.0E-5\r\n"
            "EndpointList Y Name\r\n"
            " -2 S1\r\n"
            " 118 S2\r\n"
            "LineList From To\r\n"
            "S1 S2\r\n");
}

TEST(DrawTextLine, AllAxesConstant) {
  ViewerFile file;
  DrawTextLine(file, 9, 0, 0, -40, 0, 0, 1, 2, 3, "-");
  EXPECT_EQ(file.text,
            "Set Color 9 X 1 Y 2 Z 3\r\n"
            "EndpointList Name\r\n"
            " S1\r\n"
            " S2\r\n"
            "LineList From To\r\n"
            "S1 S2\r\n");
}

TEST(DrawTextLine, RotationAboutZAndScales) {
  // Angle 3 = 30 degrees with angles 1 and 2 zero: text along (cos30, sin30), up along
  // (-sin30, cos30); Z constant. Scale along 240 doubles u, scale up 60 halves v.
  ViewerFile file;
  DrawTextLine(file, 3, 240, 60, 0, 0, 30, 0, 0, 7, "L");
  const double c = std::cos(30 * std::numbers::pi / 180), s = std::sin(30 * std::numbers::pi / 180);
  const auto lines = Lines(file.text);
  ASSERT_EQ(lines.size(), 2u + 3u + 1u + 2u);
  EXPECT_EQ(lines[0], "Set Color 3 Z 7");
  EXPECT_EQ(lines[1], "EndpointList X Y Name");
  // L point 1 is (0, 120): u = 0, v = 120 -> (-s * 60, c * 60).
  EXPECT_EQ(lines[2], CompactNumber(-s * 60) + " " + CompactNumber(c * 60) + " S1");
  // L point 3 is (90, 0): u = 90 -> (c * 180, s * 180).
  EXPECT_EQ(lines[4], CompactNumber(c * 180) + " " + CompactNumber(s * 180) + " S3");
  EXPECT_EQ(lines[6], "S1 S2");
  EXPECT_EQ(lines[7], "S2 S3");
}

TEST(DrawTextLine, AngleTwoTiltsTheTextOutOfThePlane) {
  // Angle 2 alone: the text direction leaves the XY plane (Z row u entry = sin a2).
  ViewerFile file;
  DrawTextLine(file, 1, 120, 120, 0, 90, 0, 0, 0, 0, "-");
  const auto lines = Lines(file.text);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "Set Color 1");  // cos 90 degrees is not exactly 0: X still varies
  EXPECT_EQ(lines[1], "EndpointList X Y Z Name");
  EXPECT_EQ(lines[3], CompactNumber(100 * std::cos(std::numbers::pi / 2)) + " 60 100 S2");
}

}  // namespace
}  // namespace desksign
