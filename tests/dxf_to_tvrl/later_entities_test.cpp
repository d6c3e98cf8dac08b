// Entities of later releases known by their names: MTEXT drawn as its TEXT lines, and the
// kinds that TVRL cannot draw counted and reported once per kind.
#include "block_drawing.h"
#include "dxf_fixture.h"
#include "dxf_to_tvrl/multiline_text.h"
#include "dxf_to_tvrl/translation_state.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

class LaterKindsTest : public DxfTest {};

TEST_F(LaterKindsTest, KindsThatCannotBeDrawnAreReportedOncePerKindWithTheirCount) {
  Dxf in_block;
  in_block.G(0, "WIPEOUT").G(8, "0").G(10, 1.0).G(20, 1.0);
  Line(in_block, 0, 0, 1, 0);
  Dxf entities;
  // An IMAGE has a group 10 and no block name: read as the INSERT its letters make of it,
  // it would ask for a block file.
  for (int i = 0; i < 3; ++i) entities.G(0, "IMAGE").G(5, "2A").G(100, "AcDbRasterImage").G(10, 1.0).G(20, 2.0).G(340, "3F");
  entities.G(0, "WIPEOUT").G(10, 0.0).G(20, 0.0);
  entities.G(0, "XLINE").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0);
  entities.G(0, "3DSOLID").G(1, "ACIS data").G(3, "more ACIS data");
  Line(entities, 5, 5, 6, 6);
  const auto program = Translate(DrawingWithBlocks({{"B", in_block}}, entities));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Entity kind WIPEOUT not translated (2)", "Entity kind IMAGE not translated (3)",
                                                   "Entity kind XLINE not translated (1)", "Entity kind 3DSOLID not translated (1)"}));
  EXPECT_EQ(Body(program), std::vector<std::string>{
                               "LINE    5.000000, 5.000000, 0.000000, 6.000000, 6.000000, 0.000000, 15, 0, 1, 0, 0"});
  EXPECT_EQ(result_.EntityCount, 1);
}

TEST_F(LaterKindsTest, FormattingCodesAreTakenOutOfAMultiLineText) {
  struct Case {
    std::string_view text;
    std::vector<std::string> paragraphs;
  };
  const Case cases[] = {
      {"plain", {"plain"}},
      {"one\\Ptwo\\P\\Pfour", {"one", "two", "", "four"}},
      {"{\\fArial|b1|i0|c0|p34;Bold} and {\\H2.5x;big}\\W0.8;narrow", {"Bold and bignarrow"}},
      {"\\C1;red \\c255;true \\A1;mid \\Q15;slant \\T1.2;wide \\pxi-3,l3;para", {"red true mid slant wide para"}},
      {"\\Lunder\\l \\Oover\\o \\Kstrike\\k", {"under over strike"}},
      {"1\\S1/2; and \\Sx^y; and \\S3#4;", {"11/2 and x/y and 3/4"}},
      {"a\\~b \\\\ \\{braces\\}", {"a b \\ {braces}"}},
      {"45\\U+00B0 \\U+00B1 \\U+2205 \\U+00E9 \\U+041A", {"45%%d %%p %%c \x82 ?"}},
      {"%%d stays for the text writer", {"%%d stays for the text writer"}},
      {"line\\Xbelow", {"line", "below"}},
      {"tab^Iand^Jbreak", {"tab and", "break"}},
      {"unfinished \\H2.5", {"unfinished "}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MTextParagraphs(c.text), c.paragraphs);
  }
}

TEST_F(LaterKindsTest, ParagraphsWrapOnWordsAtTheReferenceWidth) {
  // Height 1: a character is 0.65 wide, so a width of 6.5 holds 10 characters.
  EXPECT_EQ(WrapParagraph("one two three four", 6.5, 1), (std::vector<std::string>{"one two", "three four"}));
  EXPECT_EQ(WrapParagraph("unbreakableword x", 6.5, 1), (std::vector<std::string>{"unbreakableword", "x"}));
  EXPECT_EQ(WrapParagraph("one two three four", 0, 1), (std::vector<std::string>{"one two three four"}));
  const std::string long_line(100, 'a');
  EXPECT_EQ(WrapParagraph(long_line, 0, 1), (std::vector<std::string>{std::string(79, 'a'), std::string(21, 'a')}));
}

TEST_F(LaterKindsTest, AMultiLineTextIsItsLinesPlacedByAttachmentRotationAndSpacing) {
  const auto mtext = [](int attachment, double rotation, std::string_view text) {
    Dxf d;
    d.G(0, "MTEXT").G(8, "0").G(10, 10.0).G(20, 20.0).G(30, 0.0).G(40, 0.6).G(71, attachment);
    if (rotation != 0) d.G(50, rotation);
    // A long text comes in chunks of group 3 before its last, group 1.
    d.G(3, text.substr(0, 4)).G(1, text.substr(4));
    return d;
  };
  struct Case {
    int attachment;
    double rotation;
    std::vector<std::string> texts;
  };
  // Two lines 1 apart (0.6 * 5/3); "ab" is 2 * 0.65 * 0.6 = 0.78 wide.
  const Case cases[] = {
      {1, 0, {"TEXT    10.000000, 19.400000, `ab", "TEXT    10.000000, 18.400000, `cd"}},
      {7, 0, {"TEXT    10.000000, 21.000000, `ab", "TEXT    10.000000, 20.000000, `cd"}},
      {5, 0, {"TEXT    9.610000, 20.200000, `ab", "TEXT    9.610000, 19.200000, `cd"}},
      {3, 90, {"TEXT    10.600000, 19.220000, `ab", "TEXT    11.600000, 19.220000, `cd"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.attachment);
    const auto texts = Statements(Translate(DxfFile(mtext(c.attachment, c.rotation, "{\\fArial;ab}\\Pcd"))), "TEXT");
    EXPECT_EQ(texts, c.texts);
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
  // Height, rotation and the width of a text of factor 1 on the second line of a statement.
  const auto program = Translate(DxfFile(mtext(1, 30, "abcd")));
  ASSERT_EQ(Body(program).size(), 2u);
  EXPECT_EQ(Body(program)[1], "`, 30.000000, 0.600000, 0.750000, 1, 15, 0, 1, 0, 0");
}

TEST_F(LaterKindsTest, TheDirectionVectorSetsTheRotationAndTheWidthWrapsTheLines) {
  Dxf d;
  d.G(0, "MTEXT").G(8, "0").G(10, 0.0).G(20, 5.0).G(40, 1.0).G(41, 6.5).G(71, 1).G(44, 2.0)
      .G(1, "one two three four").G(11, 0.0).G(21, 1.0).G(31, 0.0);
  const auto texts = Statements(Translate(DxfFile(d)), "TEXT");
  // Turned 90 degrees; the lines 2 * 5/3 apart along the X axis.
  EXPECT_EQ(texts, (std::vector<std::string>{"TEXT    1.000000, 5.000000, `one two", "TEXT    4.333333, 5.000000, `three four"}));
}

TEST_F(LaterKindsTest, InABlockAMultiLineTextIsRecordedAsItsTextLines) {
  Dxf block;
  block.G(0, "MTEXT").G(8, "0").G(10, 1.0).G(20, 1.0).G(40, 0.5).G(71, 7).G(1, "x\\Py");
  Dxf entities;
  Insert(entities, "B", 10, 0, 2, 2);
  const auto texts = Statements(Translate(DrawingWithBlocks({{"B", block}}, entities)), "TEXT");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0], "TEXT    12.000000, 3.666666, `x");
  EXPECT_EQ(texts[1], "TEXT    12.000000, 2.000000, `y");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

}  // namespace
}  // namespace dxf_test

namespace dxf_test {
namespace {

// A header that names a release after Release 9.
Dxf LaterHeader() { return Dxf().G(9, "$ACADVER").G(1, "AC1015"); }

TEST_F(LaterKindsTest, AMirroredPlaneCarriesPointsAndTurnsArcsTheOtherWay) {
  Dxf d;
  d.G(0, "ARC").G(8, "0").G(10, 2.0).G(20, 3.0).G(30, 1.0).G(40, 1.0).G(50, 10.0).G(51, 100.0)
      .G(210, 0.0).G(220, 0.0).G(230, -1.0);
  d.G(0, "CIRCLE").G(8, "0").G(10, 2.0).G(20, 3.0).G(40, 1.0).G(230, -1.0);
  d.G(0, "TEXT").G(8, "0").G(10, 2.0).G(20, 3.0).G(40, 1.0).G(50, 30.0).G(1, "t").G(230, -1.0);
  d.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 0).G(10, 1.0).G(20, 0.0).G(42, 1.0).G(10, 3.0).G(20, 0.0)
      .G(210, 0.0).G(220, 0.0).G(230, -1.0);
  const auto body = Body(Translate(DxfFile(d)));
  // x becomes -x and z -z; the arc from 10 to 100 runs from 80 to 170; the text's
  // direction 30 becomes 150; the half circle below its way from (1, 0) to (3, 0) stays below.
  EXPECT_EQ(body[0], "ARC     -2.000000, 3.000000, -1.000000, 1.000000, 80.000000, 170.000000, 1, 15, 0, 1, 0, 0");
  EXPECT_EQ(body[1].substr(0, 46), "CIRCLE  -2.000000, 3.000000, 0.000000, 1.00000");
  EXPECT_EQ(body[2], "TEXT    -2.000000, 3.000000, `t");
  EXPECT_EQ(body[3].substr(0, 26), "`, 150.000000, 1.000000, 0");
  EXPECT_EQ(body[6].substr(0, 70), "ARC     -2.000000, 0.000000, 0.000000, 1.000000, 180.000000, 0.000000,");
}

TEST_F(LaterKindsTest, AMirroredInsertIsMirroredAndTurned) {
  Dxf block;
  Line(block, 0, 0, 1, 0);
  Dxf entities;
  entities.G(0, "INSERT").G(8, "0").G(2, "B").G(10, 5.0).G(20, 0.0).G(50, 90.0).G(230, -1.0);
  const auto lines = Statements(Translate(DrawingWithBlocks({{"B", block}}, entities)), "LINE");
  ASSERT_EQ(lines.size(), 1u);
  // In its plane the line runs from (5, 0) up to (5, 1); seen from above, x is -x.
  EXPECT_EQ(lines[0].substr(0, 56), "LINE    -5.000000, 0.000000, 0.000000, -5.000000, 1.0000");
}

TEST_F(LaterKindsTest, AttributesOfLaterReleasesAreTextsAtTheirPlacesAndHiddenOnesDrawNothing) {
  Dxf block;
  Line(block, 0, 0, 1, 0);
  block.G(0, "ATTDEF").G(8, "0").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(1, "default").G(2, "TAG").G(70, 0);
  Dxf entities;
  Insert(entities, "B", 10, 10, 2, 2);
  entities.G(66, 1);
  entities.G(0, "ATTRIB").G(8, "0").G(10, 11.0).G(20, 9.0).G(40, 0.5).G(1, "R12").G(2, "TAG").G(70, 0);
  entities.G(0, "ATTRIB").G(8, "0").G(10, 11.0).G(20, 8.0).G(40, 0.5).G(1, "secret").G(2, "HIDE").G(70, 1);
  entities.G(0, "SEQEND").G(8, "0");
  const auto later = Translate(DrawingWithBlocks({{"B", block}}, entities, Dxf{}, LaterHeader()));
  EXPECT_EQ(Statements(later, "TEXT"), std::vector<std::string>{"TEXT    11.000000, 9.000000, `R12"});
  // In the attribute's insert group.
  EXPECT_NE(later[std::size_t(std::find(later.begin(), later.end(), "TEXT    11.000000, 9.000000, `R12") - later.begin()) + 1]
                .find(", 1, 1"), std::string::npos);
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // Release 9 drops attribute values.
  EXPECT_EQ(Statements(Translate(DrawingWithBlocks({{"B", block}}, entities)), "TEXT"), std::vector<std::string>{});
}

TEST_F(LaterKindsTest, EveryCopyOfAMinsertGridIsDrawnTurnedWithTheInsertAndAbsurdGridsAreCut) {
  Dxf block;
  Line(block, 0, 0, 1, 0);
  Dxf entities;
  // 3 columns 10 apart, 2 rows 5 apart, turned 90 degrees.
  Insert(entities, "B", 0, 0, 1, 1, 90).G(70, 3).G(71, 2).G(44, 10.0).G(45, 5.0);
  auto lines = Statements(Translate(DrawingWithBlocks({{"B", block}}, entities, Dxf{}, LaterHeader())), "LINE");
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[1].substr(0, 28), "LINE    0.000000, 10.000000,");
  EXPECT_EQ(lines[3].substr(0, 28), "LINE    -5.000000, 0.000000,");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // In a block, as its copies' insert records.
  Dxf outer;
  Insert(outer, "B", 0, 0).G(70, 2).G(44, 3.0);
  Dxf nested;
  Insert(nested, "OUTER", 100, 0);
  lines = Statements(Translate(DrawingWithBlocks({{"B", block}, {"OUTER", outer}}, nested, Dxf{}, LaterHeader())), "LINE");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].substr(0, 28), "LINE    103.000000, 0.000000");
  // 32000 by 32000 copies are cut, with a message.
  Dxf absurd;
  Insert(absurd, "B", 0, 0).G(70, 32000).G(71, 32000).G(44, 1.0).G(45, 1.0);
  lines = Statements(Translate(DrawingWithBlocks({{"B", block}}, absurd, Dxf{}, LaterHeader())), "LINE");
  EXPECT_EQ(lines.size(), 10000u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"MINSERT B drawn in part: 10000 of 1024000000 copies"});
}

TEST_F(LaterKindsTest, ADimensionOfALaterReleaseKeepsItsArrowheadInserts) {
  Dxf arrow;
  arrow.G(0, "SOLID").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, -1.0).G(21, 0.2).G(12, -1.0).G(22, -0.2);
  Dxf dimension;
  Line(dimension, 0, 0, 10, 0);
  Insert(dimension, "_ARROW", 10, 0);
  dimension.G(0, "MTEXT").G(8, "0").G(10, 5.0).G(20, 0.5).G(40, 0.25).G(71, 8).G(1, "10");
  dimension.G(0, "POINT").G(8, "0").G(10, 0.0).G(20, 0.0);
  Dxf entities;
  entities.G(0, "DIMENSION").G(8, "0").G(2, "*D1").G(70, 32);
  for (const std::string keys : {"AY1", "CY1"}) {
    SCOPED_TRACE(keys);
    const auto program = Translate(DrawingWithBlocks({{"_ARROW", arrow}, {"*D1", dimension}}, entities, Dxf{}, LaterHeader()), keys);
    // The arrowhead: a polygon (A) or the lines of its outline (C), where the insert put it.
    const auto faces = keys[0] == 'A' ? Statements(program, "      10.000000, 0.000000") : Statements(program, "LINE    10.000000, 0.000000");
    EXPECT_FALSE(faces.empty());
    EXPECT_EQ(Messages(), std::vector<std::string>{});
  }
  // Release 9 dimensions keep the form they always had.
  const auto old = Translate(DrawingWithBlocks({{"_ARROW", arrow}, {"*D1", dimension}}, entities));
  EXPECT_TRUE(Statements(old, "REM    Begin Block").empty());
}

}  // namespace
}  // namespace dxf_test

namespace dxf_test {
namespace {

TEST_F(LaterKindsTest, AMalformedMultiLineTextDrawsWhatItCanAndAnEndlessOneIsCut) {
  // No height, an attachment that is none, codes left open: its one line at height 1.
  Dxf odd;
  odd.G(0, "MTEXT").G(8, "0").G(10, 1.0).G(20, 1.0).G(40, 0.0).G(71, 12).G(1, "{\\H2;ok\\S1/");
  EXPECT_EQ(Statements(Translate(DxfFile(odd)), "TEXT"), std::vector<std::string>{"TEXT    1.000000, 0.000000, `ok1"});
  EXPECT_EQ(Messages(), std::vector<std::string>{});
  // Over 64 KiB of text: the first 64 KiB drawn, with a message.
  Dxf endless;
  endless.G(0, "MTEXT").G(8, "0").G(40, 1.0);
  for (int i = 0; i < 300; ++i) endless.G(3, std::string(249, 'a') + " ");
  endless.G(1, "end");
  const auto texts = Statements(Translate(DxfFile(endless)), "TEXT");
  // 262 whole words of 249 characters, each broken into 4 text lines, and the first 36
  // characters of the next.
  EXPECT_EQ(texts.size(), 262u * 4u + 1u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"MTEXT drawn in part: text beyond 65536 characters"});
}

}  // namespace
}  // namespace dxf_test

namespace dxf_test {
namespace {

TEST_F(LaterKindsTest, ADimensionBlockThatHoldsItsOwnDimensionEnds) {
  // Found by fuzzing: each copy of the block's rest drew the dimension again, twice, 40
  // levels deep.
  Dxf dimension;
  Line(dimension, 0, 0, 10, 0);
  Insert(dimension, "*D1", 1, 1);
  dimension.G(0, "DIMENSION").G(8, "0").G(2, "*D1").G(70, 0);
  dimension.G(0, "DIMENSION").G(8, "0").G(2, "*D1").G(70, 0);
  Dxf entities;
  entities.G(0, "DIMENSION").G(8, "0").G(2, "*D1").G(70, 0);
  const auto program = Translate(DrawingWithBlocks({{"*D1", dimension}}, entities, Dxf{}, LaterHeader()));
  EXPECT_LT(program.size(), 2000u);
}

}  // namespace
}  // namespace dxf_test
