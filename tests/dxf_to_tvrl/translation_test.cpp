// Whole translations: the questions, the framing of the program, the ENTITIES section with
// its per-kind statements, polylines bracketed and grouped, inserts' group lines, and the
// sections of files that later releases wrote or that end early.
#include "block_drawing.h"
#include "dxf_fixture.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/option_dialogs.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// The programs compared here all start with this line, whatever the drawing or version. After the
// leading 1 come nine values that form an identity matrix, row by row.
constexpr std::string_view kViewLine =
    "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000";

// Builds small DXF files, runs the whole translation with queued answers and compares the lines of
// the program. Entities drops the framing lines, so tests that care about the view line, the SET
// lines or the closing lines call Translate instead. Besides the program, the tests look at the
// messages in the error window, the screens saved at each question and the state kept in result_.
class DxfTranslationTest : public DxfTest {
 protected:
  // Layer 0 is level 1 (colour 7, TVRL 15), WALLS level 2 (colour 1, TVRL 12, DASHED 2).
  static Dxf Layers() { return Dxf().LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 1, "DASHED"}}); }
  // The keys answer version, grouping and font, in this order. The font is asked only when a text
  // comes up, so drawings without text are run with two keys or leave the third unasked.
  std::vector<std::string> Entities(const Dxf& entities, std::string_view keys = "AY1") {
    return Body(Translate(DxfFile(entities, Layers()), keys));
  }
  static Dxf Vertex(double x, double y) { return Dxf().G(0, "VERTEX").G(8, "WALLS").G(10, x).G(20, y).G(30, 0.0); }
  // The polyline and its vertices are on WALLS, so segments come out with colour 12, level 2 and
  // line type 2. Flag 1 closes the outline; the SEQEND that ends the sequence is part of the
  // result, so a test of an unfinished polyline has to build it by hand.
  static Dxf Polyline(int flags, const std::vector<std::pair<double, double>>& points) {
    Dxf d;
    d.G(0, "POLYLINE").G(8, "WALLS").G(66, 1).G(70, flags).G(10, 0.0).G(20, 0.0).G(30, 0.0);
    for (const auto& [x, y] : points) d.Raw(Vertex(x, y).Text());
    return d.G(0, "SEQEND").G(8, "WALLS");
  }
};

TEST_F(DxfTranslationTest, TheOptionsDialogAsksVersionThenGrouping) {
  Translate(DxfFile(Dxf()), "XY");
  // The screen is saved each time a key is waited for. Two waits mean two questions, as a drawing
  // without text does not ask for a font.
  ASSERT_EQ(keys_.waits.size(), 2u);
  const platform::VirtualScreen& version = keys_.waits[0];
  const std::vector<std::string> rows = {
      "For which TOLVERA TVRL version", "is this file being written?", " A - Version 3.02 and later",
      " B - Version 3.01",              " C - Version 2.1x",           " D - Version 2.0x",
      "Enter your choice (A-D): [A]"};
  for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(InputRow(version, static_cast<int>(i) + 1), rows[i]);
  // A key outside A to D is version A, echoed, and the grouping question follows.
  const platform::VirtualScreen& grouping = keys_.waits[1];
  // The second screen still holds the first dialog, now with the A that the unusable X was turned
  // into.
  EXPECT_EQ(InputRow(grouping, 7), "Enter your choice (A-D): [A] A");
  EXPECT_EQ(InputRow(grouping, 8), "Group the individual blocks and");
  EXPECT_EQ(InputRow(grouping, 9), "polylines (Y/N)? [Y]");
  EXPECT_EQ(result_.TvrlVersion, 'A');
  EXPECT_TRUE(result_.Grouping);
  // Checked on the screen after the translation, not on a saved one, as this row is no part of the
  // dialog.
  EXPECT_EQ(InputRow(console_.Screen(), 1), "The target file is in 3D notation.");
}

TEST_F(DxfTranslationTest, VersionAndGroupingAnswers) {
  struct Case {
    std::string keys;
    char version;
    bool grouping;
    std::size_t questions;
  };
  // Answers count in either case. The x is neither yes nor no and leaves grouping at its default,
  // yes; version D does not ask and never groups.
  const Case cases[] = {{"BN", 'B', false, 2}, {"cx", 'C', true, 2}, {"D", 'D', false, 1}, {"an", 'A', false, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    keys_.waits.clear();
    keys_.Append(c.keys);
    // The options of the case before would otherwise still be in the state when AskTvrlOptions
    // runs.
    FreshTranslation();
    AskTvrlOptions();
    EXPECT_EQ(Current().state.TvrlVersion, c.version);
    EXPECT_EQ(Current().state.Grouping, c.grouping);
    EXPECT_EQ(keys_.waits.size(), c.questions);
  }
}

TEST_F(DxfTranslationTest, TheFontDialogComesAtTheFirstTextAndSetsTheFontField) {
  Dxf texts;
  // The second text gives nothing but its string, so its height is 0 while the width keeps its
  // 0.75, and it must take the font chosen for the first without a new question.
  texts.G(0, "TEXT").G(10, 1.0).G(20, 1.0).G(40, 0.25).G(1, "A").G(0, "TEXT").G(1, "B");
  struct Case {
    std::string keys;
    std::string font_field;
  };
  // Versions C and D write the sixth font as 5, and a key that is no digit leaves the default 1.
  const Case cases[] = {{"AY6", "6"}, {"CY6", "5"}, {"D6", "5"}, {"AYx", "1"}, {"BY9", "0"}, {"AY1", "1"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    keys_.waits.clear();
    const std::vector<std::string> body = Body(Translate(DxfFile(texts), c.keys));
    // A text statement takes two lines, broken before the closing backquote, so the font fields
    // stand in the second and fourth line. These drawings have no layers, hence level 0.
    ASSERT_EQ(body.size(), 4u);
    EXPECT_EQ(body[1], "`, 0.000000, 0.250000, 0.750000, 1, 15, 0, " + c.font_field + ", 0, 0");
    EXPECT_EQ(body[3], "`, 0.000000, 0.000000, 0.750000, 1, 15, 0, " + c.font_field + ", 0, 0");
    // Each key answers exactly one question, also for D6, where the grouping question is left out.
    ASSERT_EQ(keys_.waits.size(), c.keys.size());  // asked once, at the first text
    const platform::VirtualScreen& font = keys_.waits.back();
    const std::vector<std::string> rows = {"Select the font for all text data:", " 1 - Box", " 2 - Slant", " 3 - Bold",
                                           " 4 - S Bold", " 5 - Bold2", " 6 - S Bold2", "Enter your choice (1-6): [1]"};
    for (std::size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(InputRow(font, static_cast<int>(i) + 1), rows[i]);
  }
  // A drawing without texts never asks.
  keys_.waits.clear();
  Translate(DxfFile(Dxf().G(0, "LINE")), "AY");
  EXPECT_EQ(keys_.waits.size(), 2u);
}

// Traces the order of a whole program: view line, settings of the current layer, entities, closing
// lines. WALLS is the second layer with colour 3, so the settings are level 2, CENTER as 3 and
// TVRL colour 10. The level count is written last because entities can still add layers: three are
// defined, but LEVELS ends in 4.
TEST_F(DxfTranslationTest, TheProgramIsFramedByTheViewLineAndTheClosingLines) {
  Dxf header;
  header.G(9, "$CLAYER").G(8, "WALLS");
  Dxf tables = Dxf().LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 3, "CENTER"}, {"DOORS", 4, "DASHED"}});
  // An entity on a fourth, undefined layer makes it level 4, colour (4 mod 16) + 1 = 5.
  const std::vector<std::string> program = Translate(DxfFile(Dxf().G(0, "POINT").G(8, "NEW"), tables, header), "AN");
  EXPECT_EQ(program, (std::vector<std::string>{std::string(kViewLine), "SET LEVEL, 2", "SET LINETYPE, 3",
                                                "SET COLOR, 10",
                                                "POINT   0.000000, 0.000000, 0.000000, 9, 4, 0, 0",
                                                "LEVELS  1, 1, 4", "AUTO   ", "REDRAW "}));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Undefined layer referenced (NEW)"});
  // Both files must be closed by the translation itself, as the next one opens them again through
  // the same run.
  EXPECT_FALSE(shell::run.SourceFile.IsOpen());
  EXPECT_FALSE(shell::run.TargetFile.IsOpen());
}

// The current layer comes from $CLAYER in the header but can only be resolved once the layer table
// is read. Version D has its own shorter statement names for the same three values.
TEST_F(DxfTranslationTest, CurrentLayerSettingsByVersion) {
  struct Case {
    std::string current_layer;
    std::string keys;
    std::vector<std::string> settings;
  };
  const Case cases[] = {
      {"0", "AY", {"SET LEVEL, 1", "SET LINETYPE, 1", "SET COLOR, 15"}},
      {"WALLS", "D", {"SETLEV  2", "SETTYP  2", "SETCOL  12"}},
      {"OTHER", "AY", {}},  // not a layer: nothing
      {"", "AY", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.current_layer);
    Dxf header;
    // The empty case leaves the variable out of the header altogether, which is not the same as an
    // unknown name.
    if (!c.current_layer.empty()) header.G(9, "$CLAYER").G(8, c.current_layer);
    const std::vector<std::string> program = Translate(DxfFile(Dxf(), Layers(), header), c.keys);
    std::vector<std::string> expected{std::string(kViewLine)};
    expected.insert(expected.end(), c.settings.begin(), c.settings.end());
    expected.insert(expected.end(), {"LEVELS  1, 1, 2", "AUTO   ", "REDRAW "});
    EXPECT_EQ(program, expected);
  }
}

TEST_F(DxfTranslationTest, EachKindBecomesItsStatementWithFlatEntitiesElevated) {
  Dxf d;
  // The elevation in group 38 is added to the Z values of a flat entity: 3 + 2 = 5 and 6 + 2 = 8.
  // The 3DLINE below has its own Z values and ignores the 38, so its 3 and 6 stay.
  d.G(0, "LINE").G(8, "WALLS").G(38, 2.0).G(10, 1.0).G(20, 2.0).G(30, 3.0).G(11, 4.0).G(21, 5.0).G(31, 6.0);
  d.G(0, "3DLINE").G(8, "WALLS").G(38, 2.0).G(10, 1.0).G(30, 3.0).G(31, 6.0);
  d.G(0, "POINT").G(38, 1.0).G(10, 7.0).G(20, 8.0).G(30, 0.5).G(62, 5);
  // Without a group 30 the Z is 0, so the elevation 1 is all that is written.
  d.G(0, "CIRCLE").G(8, "WALLS").G(38, 1.0).G(10, 1.0).G(20, 1.0).G(40, 2.0).G(62, 256);
  // The line type DASHED does not reach the statement, where an arc has 1, and the end angle 450
  // is written as 90.
  d.G(0, "ARC").G(38, 1.0).G(10, 1.0).G(20, 1.0).G(40, 2.0).G(50, 270.0).G(51, 450.0).G(6, "DASHED");
  // A text statement has no Z, so neither the 9 nor the elevation 3 appears. The width factor 2
  // gives 2 * 0.75 = 1.5.
  d.G(0, "TEXT").G(38, 3.0).G(10, 1.0).G(20, 2.0).G(30, 9.0).G(40, 0.5).G(41, 2.0).G(50, 30.0).G(1, "45%%d `x`");
  // These three kinds are recognised and counted but write nothing, which makes 9 entities for the
  // six statements below and leaves no message.
  d.G(0, "SHAPE").G(10, 1.0).G(0, "ATTDEF").G(1, "tag").G(0, "ENDBLK");
  const std::vector<std::string> body = Entities(d, "AY1");
  EXPECT_EQ(body, (std::vector<std::string>{
      "LINE    1.000000, 2.000000, 5.000000, 4.000000, 5.000000, 8.000000, 12, 2, 2, 0, 0",
      "LINE    1.000000, 0.000000, 3.000000, 0.000000, 0.000000, 6.000000, 12, 2, 2, 0, 0",
      "POINT   7.000000, 8.000000, 1.500000, 9, 1, 0, 0",
      "CIRCLE  1.000000, 1.000000, 1.000000, 2.000000, 1, 15, 2, 2, 0, 0",
      "ARC     1.000000, 1.000000, 1.000000, 2.000000, 270.000000, 90.000000, 1, 15, 1, 1, 0, 0",
      "TEXT    1.000000, 2.000000, `45\xF8 'x'",
      "`, 30.000000, 0.500000, 1.500000, 1, 15, 1, 1, 0, 0",
  }));
  EXPECT_EQ(ErrorCount(), 0);
  EXPECT_EQ(result_.EntityCount, 9);
  EXPECT_EQ(InputRow(console_.Screen(), 3), "Entity count:     9");
}

TEST_F(DxfTranslationTest, AnEntityNotRecognisedIsReportedAndItsGroupsSkipped) {
  Dxf d;
  // The value LINE under group code 1 must not start an entity; only group code 0 does. Skipping
  // therefore goes on to the next code 0, and the POINT after two unknown kinds is translated as
  // usual.
  d.G(0, "MARKER").G(8, "WALLS").G(10, 5.0).G(1, "LINE").G(0, "GLYPH").G(10, 1.0).G(0, "POINT").G(10, 2.0);
  const std::vector<std::string> body = Entities(d);
  EXPECT_EQ(body, std::vector<std::string>{"POINT   2.000000, 0.000000, 0.000000, 15, 1, 0, 0"});
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid entity (MARKER) in Entity Section",
                                                   "Invalid entity (GLYPH) in Entity Section"}));
  // Only recognised entities are counted, so the two unknown ones are left out.
  EXPECT_EQ(result_.EntityCount, 1);
}

TEST_F(DxfTranslationTest, APolylineIsBracketedAndGrouped) {
  // Three vertices make two segments and the closing one. All of them carry the tail of the group
  // opened by the GROUP line before them, 1, 1, and the next polyline gets group 2.
  Dxf d = Polyline(1, {{0, 0}, {4, 0}, {4, 3}});
  d.Raw(Polyline(0, {{9, 9}, {8, 8}}).Text());
  const std::vector<std::string> body = Entities(d, "AY");
  // Each segment is written from the vertex it ends at back to the one before; a closed
  // polyline ends with the segment from its first vertex to its last.
  EXPECT_EQ(body, (std::vector<std::string>{
      "REM    Begin Polyline definition",
      "GROUP \"POLY_1\", 1, 1",
      "LINE    4.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 12, 2, 2, 1, 1",
      "LINE    4.000000, 3.000000, 0.000000, 4.000000, 0.000000, 0.000000, 12, 2, 2, 1, 1",
      "LINE    0.000000, 0.000000, 0.000000, 4.000000, 3.000000, 0.000000, 12, 2, 2, 1, 1",
      "REM    End   Polyline definition",
      "REM    Begin Polyline definition",
      "GROUP \"POLY_2\", 2, 1",
      "LINE    8.000000, 8.000000, 0.000000, 9.000000, 9.000000, 0.000000, 12, 2, 2, 2, 1",
      "REM    End   Polyline definition",
  }));
  EXPECT_EQ(ErrorCount(), 0);
  // Without grouping: no group line and the empty group tail.
  const std::vector<std::string> ungrouped = Entities(Polyline(0, {{9, 9}, {8, 8}}), "AN");
  EXPECT_EQ(ungrouped, (std::vector<std::string>{
      "REM    Begin Polyline definition",
      "LINE    8.000000, 8.000000, 0.000000, 9.000000, 9.000000, 0.000000, 12, 2, 2, 0, 0",
      "REM    End   Polyline definition",
  }));
}

// The polyline's Z and elevation give the first vertex 1 + 5 = 6, and the second keeps this 6. The
// third gives its own Z of 2, to which the elevation is not added, so the last line runs from Z 2
// back to Z 6. The bulge is reset at each vertex; if it were kept like Z, the last segment would
// be an arc too.
TEST_F(DxfTranslationTest, PolylineVerticesKeepWhatTheyDoNotGiveButNotTheBulge) {
  Dxf d;
  d.G(0, "POLYLINE").G(8, "WALLS").G(38, 5.0).G(70, 0).G(30, 1.0);
  d.G(0, "VERTEX").G(10, 0.0).G(20, 0.0).G(42, 1.0);  // a half circle to (2, 0)
  d.G(0, "VERTEX").G(10, 2.0).G(20, 0.0);             // no bulge: straight on
  d.G(0, "VERTEX").G(10, 2.0).G(20, 5.0).G(30, 2.0);
  d.G(0, "SEQEND");
  const std::vector<std::string> body = Entities(d, "AN");
  ASSERT_EQ(body.size(), 4u);
  // The first vertex takes the polyline's Z and elevation; later ones keep the Z before
  // them unless they give their own.
  EXPECT_EQ(body[1].substr(0, 8), "ARC     ");
  EXPECT_EQ(body[2], "LINE    2.000000, 5.000000, 2.000000, 2.000000, 0.000000, 6.000000, 12, 2, 2, 0, 0");
  EXPECT_EQ(body[3], "REM    End   Polyline definition");
}

// A SEQEND must end something: a polyline or a run of attributes. A polyline that starts while
// another is open is reported, yet translation goes on and the program still ends with the closing
// remark.
TEST_F(DxfTranslationTest, SequencesOutOfOrderAreReported) {
  Dxf d;
  d.G(0, "SEQEND");                                       // 31
  d.G(0, "ATTRIB").G(1, "v").G(0, "SEQEND");             // attributes: fine
  d.G(0, "POLYLINE").G(8, "WALLS").Raw(Vertex(1, 1).Text());  // no SEQEND
  d.Raw(Polyline(0, {{2, 2}, {3, 3}}).Text());                 // a polyline while one is open: 30
  const std::vector<std::string> body = Entities(d, "AN");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Seqend without a beginning entity",
                                                   "Polyline and/or Attributes nested"}));
  EXPECT_EQ(body.back(), "REM    End   Polyline definition");
}

// The closing segment needs a first and a last vertex. With none read, only the two remarks may be
// written.
TEST_F(DxfTranslationTest, AClosedPolylineWithoutVerticesHasNothingToClose) {
  EXPECT_EQ(Entities(Polyline(1, {}), "AN"),
            (std::vector<std::string>{"REM    Begin Polyline definition", "REM    End   Polyline definition"}));
}

TEST_F(DxfTranslationTest, TheClosedBitClosesAPolylineWhateverElseItsFlagsSay) {
  // 9 a closed 3D polyline, 129 closed with the line type run along it.
  const std::pair<int, std::size_t> cases[] = {{0, 2}, {1, 3}, {9, 3}, {129, 3}, {8, 2}, {128, 2}};
  for (const auto& [flags, lines] : cases) {
    SCOPED_TRACE(flags);
    EXPECT_EQ(Entities(Polyline(flags, {{0, 0}, {4, 0}, {4, 3}}), "AN").size(), lines + 2);
  }
}

TEST_F(DxfTranslationTest, SplineFramePointsAreNotVertices) {
  Dxf d;
  d.G(0, "POLYLINE").G(8, "WALLS").G(70, 4);
  // Vertex flag 16 marks a control point of the spline frame and 8 a point of the fitted curve.
  // Only (1, 1) and (2, 1) are left, so there is a single segment, and the frame point (5, 5)
  // between them must not break it.
  d.Raw(Vertex(0, 0).G(70, 16).Text()).Raw(Vertex(1, 1).G(70, 8).Text()).Raw(Vertex(5, 5).G(70, 16).Text());
  d.Raw(Vertex(2, 1).G(70, 8).Text()).G(0, "SEQEND");
  const std::vector<std::string> body = Entities(d, "AN");
  EXPECT_EQ(body, (std::vector<std::string>{
      "REM    Begin Polyline definition",
      "LINE    2.000000, 1.000000, 0.000000, 1.000000, 1.000000, 0.000000, 12, 2, 2, 0, 0",
      "REM    End   Polyline definition",
  }));
  // Closed (5), with a frame point of a 3D spline (48): the frame is still no outline.
  Dxf closed;
  closed.G(0, "POLYLINE").G(8, "WALLS").G(70, 5);
  // 48 is 32 + 16, so the frame bit has to be tested alone and not by comparing the whole value.
  // The first vertex kept is (1, 1), and the closing segment goes there and not to the frame point
  // (0, 0): two segments and two remarks make four lines.
  closed.Raw(Vertex(0, 0).G(70, 48).Text()).Raw(Vertex(1, 1).G(70, 8).Text()).Raw(Vertex(5, 5).G(70, 16).Text());
  closed.Raw(Vertex(2, 1).G(70, 8).Text()).G(0, "SEQEND");
  EXPECT_EQ(Entities(closed, "AN").size(), 4u);
}

// Each insert uses up one group number even though no block B exists, which brings the first
// polyline to number 128. Opening that group switches Grouping off, so its own segments already
// have the empty tail 0, 0.
TEST_F(DxfTranslationTest, GroupingStopsAtTheHundredTwentyEighthGroup) {
  Dxf d;
  for (int i = 0; i < 127; ++i) d.G(0, "INSERT").G(2, "B");
  d.Raw(Polyline(0, {{0, 0}, {1, 0}}).Text());  // group 128: its line is written, no more
  d.Raw(Polyline(0, {{0, 0}, {1, 0}}).Text());
  const std::vector<std::string> body = Entities(d, "AY");
  // The 127 group lines are followed by four lines of the first polyline (remark, group, segment,
  // remark) and three of the second, which has no group line. Indices 129 and 132 are thus the two
  // segments.
  ASSERT_EQ(body.size(), 127u + 4 + 3);
  EXPECT_EQ(body[0], "GROUP \"B_1\", 1, 1");
  EXPECT_EQ(body[126], "GROUP \"B_127\", 127, 1");
  EXPECT_EQ(body[128], "GROUP \"POLY_128\", 128, 1");
  EXPECT_EQ(body[129], "LINE    1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 12, 2, 2, 0, 0");
  EXPECT_EQ(body[132], "LINE    1.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 12, 2, 2, 0, 0");
  EXPECT_FALSE(result_.Grouping);
}

// The limit is reached by opening group 128, whose line is still a statement. After that Grouping
// is off, and an insert's group line is kept as a remark with the number going on.
TEST_F(DxfTranslationTest, TheHundredTwentyNinthInsertsGroupLineIsARemark) {
  Dxf d;
  for (int i = 0; i < 129; ++i) d.G(0, "INSERT").G(2, "B");
  const std::vector<std::string> body = Entities(d, "AY");
  ASSERT_EQ(body.size(), 129u);
  EXPECT_EQ(body[127], "GROUP \"B_128\", 128, 1");
  EXPECT_EQ(body[128], "REM    GROUP \"B_129\", 129, 1");
}

// A group name is the first six characters of the block name, an underscore and the group number.
// The number keeps names apart that are cut to the same start.
TEST_F(DxfTranslationTest, InsertsOpenAGroupNamedAfterTheBlock) {
  Dxf d;
  d.G(0, "INSERT").G(2, "DOOR").G(0, "INSERT").G(2, "WINDOWFRAME").G(0, "INSERT").G(2, "ABCDEFG");
  EXPECT_EQ(Entities(d, "AY"), (std::vector<std::string>{"GROUP \"DOOR_1\", 1, 1", "GROUP \"WINDOW_2\", 2, 1",
                                                          "GROUP \"ABCDEF_3\", 3, 1"}));
  // Without grouping the group line stays as a remark.
  EXPECT_EQ(Entities(Dxf().G(0, "INSERT").G(2, "DOOR"), "AN"),
            std::vector<std::string>{"REM    GROUP \"DOOR_1\", 1, 1"});
}

TEST_F(DxfTranslationTest, SectionsOfLaterReleasesAreSkippedWhole) {
  Dxf file;
  // A comment group may come before the first section and must not be taken for the start of one.
  file.G(999, "written by a later release");  // a comment heads the file
  file.Section("HEADER").G(9, "$CLAYER").G(8, "WALLS").EndSection();
  file.Section("CLASSES").EndSection();  // empty, as some writers leave it
  file.Section("TABLES").Raw(Layers().Text()).EndSection();
  file.Section("BLOCKS").EndSection();
  file.Section("ENTITIES").G(0, "POINT").G(8, "WALLS").EndSection();
  // Its contents are no entities: DICTIONARY would be reported as an invalid entity if the section
  // were read like ENTITIES, and the check for no errors would fail.
  file.Section("OBJECTS").G(0, "DICTIONARY").G(5, "C").G(3, "ACAD_GROUP").G(350, "D").EndSection();
  file.Section("THUMBNAILIMAGE").G(90, 0).EndSection();
  file.G(0, "EOF");
  const std::vector<std::string> program = Translate(file.Text(), "AN");
  EXPECT_EQ(program, (std::vector<std::string>{std::string(kViewLine), "SET LEVEL, 2", "SET LINETYPE, 2",
                                                "SET COLOR, 12", "POINT   0.000000, 0.000000, 0.000000, 12, 2, 0, 0",
                                                "LEVELS  1, 1, 2", "AUTO   ", "REDRAW "}));
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Messages());
}

TEST_F(DxfTranslationTest, NewerTableHeadsAreReadInStep) {
  Dxf tables;
  // Handle, owner and class marker stand between the table's name and its count, and reading has
  // to go past them to the 70. Taking them for the count would throw the layer entry out of step,
  // and WALLS would lose its level 1 and colour 1.
  tables.G(0, "TABLE").G(2, "LAYER").G(5, "2").G(330, "0").G(100, "AcDbSymbolTable").G(70, 1)
      .G(0, "LAYER").G(2, "WALLS").G(70, 0).G(62, 1).G(6, "DASHED").G(0, "ENDTAB");
  // Without the 70, the 0 of the first entry is met in its place. This is reported, but the
  // entities after the table are still translated.
  tables.G(0, "TABLE").G(2, "STYLE").G(0, "STYLE").G(2, "S").G(0, "ENDTAB");  // no count at all
  const std::vector<std::string> program = Translate(DxfFile(Dxf().G(0, "POINT").G(8, "WALLS"), tables), "AN");
  EXPECT_EQ(program[1], "POINT   0.000000, 0.000000, 0.000000, 12, 1, 0, 0");
  EXPECT_EQ(Messages(), std::vector<std::string>{"Group code 70 expected, 0 read"});
}

// Each of the three sections that come before ENTITIES is reported as it is looked for and not
// found, without using up the ENTITIES head itself. With no layer table the point gets level 0 and
// colour 15, the level count is 0, and there are no SET lines.
TEST_F(DxfTranslationTest, AFileOfEntitiesOnlyIsTranslated) {
  Dxf file;
  file.Section("ENTITIES").G(0, "POINT").G(10, 1.0).EndSection().G(0, "EOF");
  const std::vector<std::string> program = Translate(file.Text(), "AN");
  EXPECT_EQ(program, (std::vector<std::string>{std::string(kViewLine), "POINT   1.000000, 0.000000, 0.000000, 15, 0, 0, 0",
                                                "LEVELS  1, 1, 0", "AUTO   ", "REDRAW "}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"HEADER expected, ENTITIES read", "TABLES expected, ENTITIES read",
                                                   "BLOCKS expected, ENTITIES read"}));
}

TEST_F(DxfTranslationTest, ATruncatedFileEndsWithAMessageAndAClosedProgram) {
  const std::string whole = DxfFile(Polyline(1, {{0, 0}, {1, 0}, {1, 1}}), Layers(), Dxf().G(9, "$CLAYER").G(8, "0"));
  // Cut in the middle of every section and of a value line.
  for (const std::string_view cut_after : {"$", "LAYER\r\n", "BLOCKS", "VERTEX\r\n  8\r\nWAL", "SEQEND"}) {
    SCOPED_TRACE(cut_after);
    // Messages reads the error window, so it is emptied before each cut; otherwise a message of
    // the cut before could satisfy the check.
    shell::SelectWindow(shell::kErrorWindow);
    shell::ClearWindow();
    const std::size_t at = whole.find(cut_after);
    ASSERT_NE(at, std::string::npos);
    const std::vector<std::string> program = Translate(whole.substr(0, at + cut_after.size()), "AN");
    // The smallest program is the view line and the three closing lines, which also makes the
    // access to the last but one line valid.
    ASSERT_GE(program.size(), 4u);
    EXPECT_EQ(program.front(), kViewLine);
    EXPECT_EQ(program[program.size() - 2], "AUTO   ");
    EXPECT_EQ(program.back(), "REDRAW ");
    ASSERT_FALSE(Messages().empty());
    // Only the last message is checked, as a cut may cause others before it.
    EXPECT_NE(Messages().back().find("expected, end of file read"), std::string::npos) << Messages().back();
    EXPECT_FALSE(shell::run.TargetFile.IsOpen());
  }
}

// Nothing of a translation outlives it: a drawing translated after a busy one (blocks,
// layers, inserts, texts, kinds of a later release, a header that changes the reading)
// gives the program, the messages and the questions of the first translation of the
// process, and so does the busy one after the other.
TEST_F(DxfTranslationTest, ATranslationAfterAnotherGivesWhatItGivesAlone) {
  Dxf block;
  Line(block, 0, 0, 1, 1).G(0, "TEXT").G(8, "WALLS").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(1, "in block");
  // The block contains an insert of itself, so expanding it has to be stopped by a limit on the
  // depth. The level reached must not be left in the state for the next drawing.
  Insert(block, "DOOR", 1, 1);  // inserts itself: the depth limit is met
  Dxf entities;
  Insert(entities, "DOOR", 5, 5, 2, 2, 30, "WALLS");
  entities.Raw(Polyline(1, {{0, 0}, {1, 0}, {1, 1}}).Text());
  entities.G(0, "LWPOLYLINE").G(8, "0").G(90, 2).G(70, 1).G(10, 0.0).G(20, 0.0).G(42, 1.0).G(10, 4.0).G(20, 0.0);
  entities.G(0, "MTEXT").G(8, "WALLS").G(10, 1.0).G(20, 1.0).G(40, 2.0).G(1, "a\\Pb");
  entities.G(0, "IMAGE").G(10, 1.0).G(20, 2.0);
  entities.G(0, "SOLID").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(12, 0.0).G(22, 1.0).G(13, 1.0).G(23, 1.0);
  const Dxf header = Dxf().G(9, "$ACADVER").G(1, "AC1015").G(9, "$CLAYER").G(8, "WALLS").G(9, "$FILLMODE").G(70, 0);
  const std::string busy = DrawingWithBlocks({{"DOOR", block, 1, 1}}, entities, Layers(), header);
  Dxf others;
  // If the blocks of the busy drawing were kept, this insert would find DOOR and write its
  // contents.
  Insert(others, "DOOR", 0, 0);  // no such block in this drawing
  others.G(0, "TEXT").G(8, "NEW").G(10, 2.0).G(20, 2.0).G(40, 1.0).G(1, "alone");
  // The same solid as in the busy drawing, but without a header that sets $FILLMODE to 0, so a
  // setting carried over could change how it is written.
  others.G(0, "SOLID").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(12, 0.0).G(22, 1.0).G(13, 1.0).G(23, 1.0);
  others.G(0, "POINT").G(8, "WALLS").G(10, 3.0);
  // WALLS is level 1 here and level 2 in the busy drawing, with another colour and line type, so a
  // layer table left over would show in the point's fields.
  const std::string other = DxfFile(others, Dxf().LayerTable({{"WALLS", 3, "CENTER"}}));
  struct Run {
    std::vector<std::string> program;
    std::vector<std::string> messages;
    std::size_t questions;
    // Compares all three members, so a difference in messages or number of questions fails the
    // test even when the programs are equal.
    bool operator==(const Run&) const = default;
  };
  // Window and saved screens are emptied first, so that messages and questions belong to this run
  // alone. The translation state is not reset here; that has to be the work of Translate.
  const auto run = [&](const std::string& dxf, std::string_view keys) {
    shell::SelectWindow(shell::kErrorWindow);
    shell::ClearWindow();
    keys_.waits.clear();
    Run r;
    r.program = Translate(dxf, keys);
    r.messages = Messages();
    r.questions = keys_.waits.size();
    return r;
  };
  // The order is other, busy, other, busy: the second run of each drawing follows a run of the
  // other one and must equal its first.
  const Run other_first = run(other, "AY3");
  const Run busy_first = run(busy, "BY2");
  EXPECT_EQ(run(other, "AY3"), other_first);
  EXPECT_EQ(run(busy, "BY2"), busy_first);
  // What the runs compare is there to compare: each drawing's texts, groups and messages.
  EXPECT_EQ(Statements(other_first.program, "TEXT").size(), 1u);
  // Two empty results would be equal as well, so these checks make sure that the runs had
  // something to compare.
  EXPECT_FALSE(other_first.messages.empty());
  EXPECT_FALSE(Statements(busy_first.program, "GROUP").empty());
  EXPECT_GE(Statements(busy_first.program, "TEXT").size(), 3u);
  EXPECT_FALSE(busy_first.messages.empty());
}

}  // namespace
}  // namespace dxf_test
