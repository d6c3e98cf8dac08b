// Whole translations: the settings of both passes, views, extents and margins, the LAYER
// entries, text and graphics blends, the statement count, the temporary files, and small
// DXF files compared with expected ones.
#include <algorithm>
#include <cmath>

#include "translator_fixture.h"
#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::ReportedError;
using tvrl_to_dxf::Current;

class TranslationTest : public TranslatorTest {
 protected:
  // Version B, 2D without elevation, lines: plain LINE entities without z groups.
  static Answers PlainLines() {
    Answers answers;
    answers.version = 'B';
    answers.elevate = 'N';
    answers.polylines = 'L';
    return answers;
  }
  std::string Entities(std::string_view tvrl, const Answers& answers = PlainLines(), std::string_view more = "") {
    return EntityGroups(Lines(Translate(tvrl, answers, more)));
  }
  // The groups of the HEADER section's two variables.
  std::string Header(std::string_view tvrl) {
    const std::vector<std::string> lines = Lines(Translate(tvrl, PlainLines()));
    return Groups(lines, 4, 6);
  }
  // The groups of the LAYER table after layer "0", up to its ENDTAB.
  std::string LayerEntries(std::string_view tvrl) {
    const std::vector<std::string> lines = Lines(Translate(tvrl, PlainLines()));
    std::size_t first = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
      if (lines[i] == "  2" && lines[i + 1] == "0") first = i + 8;  // after 2, 70, 62, 6 of layer "0"
    }
    std::size_t end = first;
    while (end + 1 < lines.size() && lines[end + 1] != "ENDTAB") end += 2;
    return Groups(lines, first, (end - first) / 2);
  }
  std::vector<std::string> TemporaryFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
      const std::string ext = entry.path().extension().string();
      if (ext == ".TMP" || ext == ".ARR" || ext == ".tmp") left.push_back(entry.path().filename().string());
    }
    return left;
  }
};

TEST_F(TranslationTest, LineWithEveryAttributeFromTheCurrentSettings) {
  EXPECT_EQ(Entities("LINE 0,0,0,10,10,0\r\n"),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 10.000000\n21 10.000000\n");
  EXPECT_EQ(Entities("CIRCLE 5,5,0,2\r\n"),
            "0 CIRCLE\n8 L1\n6 CONTINUOUS\n62 11\n10 5.000000\n20 5.000000\n40 2.000000\n");
  EXPECT_TRUE(reported_.empty());
}

TEST_F(TranslationTest, LevelsAndLayers) {
  // Level -7 is level 7; level 300 reports and takes the current level.
  EXPECT_EQ(EntityKinds(Lines(Translate("LINE 0,0,0,1,1,0,1,-7\r\n", PlainLines()))), std::vector<std::string>{"LINE"});
  EXPECT_NE(Entities("LINE 0,0,0,1,1,0,1,-7\r\n").find("8 L7\n"), std::string::npos);
  reported_.clear();
  const std::string high = Entities("SETLEV 4\r\nLINE 0,0,0,1,1,0,1,300\r\n");
  EXPECT_NE(high.find("8 L4\n"), std::string::npos);
  EXPECT_EQ(reported_, Errors({{6, "300", " "}}));  // once: the first pass reports nothing

  // The first entity on a level gives its layer the colour and line type; later ones add
  // nothing. TVRL colour 12 (red) is DXF 1, 10 (green) DXF 3, 4 DXF 2.
  EXPECT_EQ(LayerEntries("LINE 0,0,0,1,1,0,12,5\r\nLINE 0,0,0,1,1,0,10,5\r\n"
                         "LINE 0,0,0,1,1,0,4,7,2\r\nLINE 0,0,0,1,1,0,1,7\r\n"),
            "0 LAYER\n2 L5\n70 64\n6 CONTINUOUS\n62 1\n"
            "0 LAYER\n2 L7\n70 64\n6 DASHED\n62 2\n");
  // A program with no entity has layer "0" only, although the table says 257.
  EXPECT_EQ(LayerEntries("SETLEV 3\r\n"), "");
}

TEST_F(TranslationTest, ColourLineTypeAndWidthAreSetInTheSecondPassOnly) {
  // The LAYER entry (first pass) has colour 1, DXF 11; the entity after SET COLOR has 3,
  // DXF 10; SET LINETYPE likewise.
  const std::string tvrl = "SET COLOR, 3\r\nSET LINETYPE, 4\r\nLINE 0,0,0,1,1,0\r\n";
  EXPECT_EQ(LayerEntries(tvrl), "0 LAYER\n2 L1\n70 64\n6 CONTINUOUS\n62 11\n");
  EXPECT_EQ(Entities(tvrl), "0 LINE\n8 L1\n6 HIDDEN\n62 10\n10 0.000000\n20 0.000000\n11 1.000000\n21 1.000000\n");

  // Out-of-range current colour and line type: the entity gets colour 1 and CONTINUOUS,
  // never a colour or an empty line type name that DXF does not know.
  EXPECT_EQ(Entities("SET COLOR, 40\r\nSETTYP\r\nPOINT 1,1\r\nLINE 0,0,0,1,1,0\r\n"),
            "0 POINT\n8 L1\n62 11\n10 1.000000\n20 1.000000\n"
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 1.000000\n21 1.000000\n");

  // Line widths are odd, 1 to 15: 4 becomes 3, 20 leaves the setting as it is.
  platform::TextReader& source = Source("4\r\n4\r\n20\r\n");
  tvrl_to_dxf::ReadSettingStatement(source, tvrl_to_dxf::stmt::kLineWidth, 1);
  EXPECT_EQ(Current().settings.CurrentLineWidth, 1);  // the first pass does not set it
  tvrl_to_dxf::ReadSettingStatement(source, tvrl_to_dxf::stmt::kLineWidth, 2);
  EXPECT_EQ(Current().settings.CurrentLineWidth, 3);
  tvrl_to_dxf::ReadSettingStatement(source, tvrl_to_dxf::stmt::kLineWidth, 2);
  EXPECT_EQ(Current().settings.CurrentLineWidth, 3);
}

TEST_F(TranslationTest, LevelAndViewCarryFromTheFirstPass) {
  // The first pass leaves the level at 9: the leading line with level 0 lies on L9 in the
  // second pass, while its LAYER entry (first pass) was for L1.
  const std::string tvrl = "LINE 0,0,0,1,1,0,1,0\r\nSET LEVEL, 9\r\n";
  EXPECT_NE(Entities(tvrl).find("8 L9\n"), std::string::npos);
  EXPECT_EQ(LayerEntries(tvrl), "0 LAYER\n2 L1\n70 64\n6 CONTINUOUS\n62 11\n");

  // SET LEVEL out of range: error 6 in the second pass, its number cut to 4 characters,
  // an empty field as -1; the level becomes 1.
  reported_.clear();
  const std::string set = Entities("SET LEVEL, 12345\r\nPOINT 0,0\r\nSET LEVEL,\r\nSETLEV 300\r\n");
  EXPECT_NE(set.find("8 L1\n"), std::string::npos);
  EXPECT_EQ(reported_, Errors({{6, "1234", " "}, {6, "-1", " "}, {6, "300", " "}}));
}

TEST_F(TranslationTest, TextDefaultsAreResetWhenTheEntitiesBegin) {
  // (A closing delimiter is one only when a comma follows it on its line.) SETTEXT at the end of the file changed the defaults in the first pass; the second
  // pass starts again from height 1, aspect 1, angle 0. A given field wins over a default.
  EXPECT_EQ(Entities("TEXT 0,0,\"A\",\r\nSETTEXT 2,1.5,30,0\r\nTEXT 0,0,\"B\",\r\nTEXT 0,0,\"C\",45,3,0.75\r\n"
                     "SET TEXTHEIGHT, 5\r\nTEXT 0,0,\"D\",,x\r\n"),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 1.000000\n41 1.333333\n1 A\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 2.000000\n50 30.000000\n"
            "41 2.000000\n1 B\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 3.000000\n50 45.000000\n1 C\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 5.000000\n50 30.000000\n"
            "41 2.000000\n1 D\n");
}

TEST_F(TranslationTest, Views) {
  // View 3 given twice keeps its first matrix (a swap of x and y, z up); a view line and a
  // view point in view 3 are mapped; in the undefined view 7 the point stays as read and
  // error 10 names the view.
  const std::string tvrl =
      "VIEW 3,0,1,0,1,0,0,0,0,1\r\n"
      "VIEW 3,2,0,0,0,2,0,0,0,2\r\n"
      "VLINE 1,2,0,3,4,0,3\r\n"
      "VPOINT 5,6,0,3\r\n"
      "VPOINT 5,6,0,7\r\n";
  EXPECT_EQ(Entities(tvrl),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 1.000000\n11 4.000000\n21 3.000000\n"
            "0 POINT\n8 L1\n62 11\n10 6.000000\n20 5.000000\n"
            "0 POINT\n8 L1\n62 11\n10 5.000000\n20 6.000000\n");
  EXPECT_EQ(reported_, Errors({{10, "7", " "}}));

  // Text outside view 1 is left out unless asked for; with it, it is mapped.
  Answers text_too = PlainLines();
  text_too.text = 'Y';
  EXPECT_EQ(Entities("VIEW 3,0,1,0,1,0,0,0,0,1\r\nTEXT 1,2,\"A\",0,1,0.75,3\r\n"), "");
  EXPECT_EQ(Entities("VIEW 3,0,1,0,1,0,0,0,0,1\r\nTEXT 1,2,\"A\",0,1,0.75,3\r\n", text_too),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 1.000000\n40 1.000000\n1 A\n");

  // A five-digit undefined view is reported with its first four digits.
  reported_.clear();
  Entities("VPOINT 1,1,0,12345\r\n");
  EXPECT_EQ(reported_, Errors({{10, "1234", " "}}));
}

TEST_F(TranslationTest, MoreThanAHundredViews) {
  std::string tvrl;
  for (int view = 1; view <= 101; ++view) tvrl += "VIEW " + std::to_string(view) + ",1,0,0,0,1,0,0,0,1\r\n";
  tvrl += "VIEW 5,9,9,9,9,9,9,9,9,9\r\n";  // already defined: silently kept
  Entities(tvrl);
  EXPECT_EQ(reported_, Errors({{11, "101", " "}}));
}

TEST_F(TranslationTest, ShouldTranslate) {
  using tvrl_to_dxf::ShouldTranslate;
  Current().settings.CurrentView = 1;
  EXPECT_TRUE(ShouldTranslate(1, false));
  EXPECT_TRUE(ShouldTranslate(0, false));
  EXPECT_FALSE(ShouldTranslate(2, false));
  EXPECT_TRUE(ShouldTranslate(2, true));
  Current().settings.CurrentView = 2;
  EXPECT_FALSE(ShouldTranslate(0, false));
  EXPECT_TRUE(ShouldTranslate(0, true));
}

TEST_F(TranslationTest, ExtentsAndMargins) {
  // No point: the reset values, widened by 5 % of the distance 1.
  EXPECT_EQ(Header(""), "9 $EXTMIN\n10 0.950000\n20 0.950000\n9 $EXTMAX\n10 0.050000\n20 0.050000\n");
  // One point: no size, no margin.
  EXPECT_EQ(Header("POINT 2,3\r\n"), "9 $EXTMIN\n10 2.000000\n20 3.000000\n9 $EXTMAX\n10 2.000000\n20 3.000000\n");
  EXPECT_EQ(Header("LINE 0,0,0,10,5,0\r\n"),
            "9 $EXTMIN\n10 -0.500000\n20 -0.250000\n9 $EXTMAX\n10 10.500000\n20 5.250000\n");
  // A circle written as one CIRCLE still spans its segment points: (3, 3) to (7, 7).
  EXPECT_EQ(Header("CIRCLE 5,5,0,2\r\n"),
            "9 $EXTMIN\n10 2.800000\n20 2.800000\n9 $EXTMAX\n10 7.200000\n20 7.200000\n");
  // Points met in falling order widen both corners.
  EXPECT_EQ(Header("POINT 5,5\r\nPOINT 10,10\r\nPOINT 0,0\r\n"),
            "9 $EXTMIN\n10 -0.500000\n20 -0.500000\n9 $EXTMAX\n10 10.500000\n20 10.500000\n");
}

TEST_F(TranslationTest, EstimatedTextExtents) {
  struct Case {
    double angle;
    double min_x, min_y, max_x, max_y;
  };
  // Ten characters of height 2 at (0, 0): the base line is 13 long.
  const Case cases[] = {{0.0, 0.0, 0.0, 13.0, 2.0}, {90.0, -2.0, 0.0, 0.0, 13.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    FreshTranslation();
    tvrl_to_dxf::EntityRecord rec;
    tvrl_to_dxf::InitEntityRecord(rec);
    rec.Command = 9;
    rec.Text[0] = "0123456789";
    rec.Z[1] = 2.0;
    rec.W[2] = c.angle;
    Current().tables.ViewCount = 1;
    Current().tables.ViewTable[1].Number = 1;
    Current().tables.ViewTable[1].Matrix.items = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    tvrl_to_dxf::EstimateTextExtents(rec);
    const auto& e = Current().tables.Extents;
    EXPECT_NEAR(e[1].X, c.min_x, 1e-6);
    EXPECT_NEAR(e[1].Y, c.min_y, 1e-6);
    EXPECT_NEAR(e[2].X, c.max_x, 1e-6);
    EXPECT_NEAR(e[2].Y, c.max_y, 1e-6);
  }
  // An empty line adds the top of the first character only: at 30 degrees and height 2,
  // (-1, 1.732).
  FreshTranslation();
  tvrl_to_dxf::EntityRecord rec;
  tvrl_to_dxf::InitEntityRecord(rec);
  rec.Command = 9;
  rec.Z[1] = 2.0;
  rec.W[2] = 30.0;
  rec.View = 1;
  Current().tables.ViewCount = 1;
  Current().tables.ViewTable[1].Number = 1;
  Current().tables.ViewTable[1].Matrix.items = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  tvrl_to_dxf::EstimateTextExtents(rec);
  EXPECT_NEAR(Current().tables.Extents[1].X, -1.0, 1e-6);
  EXPECT_NEAR(Current().tables.Extents[2].Y, std::sqrt(3.0), 1e-6);
  EXPECT_NEAR(Current().tables.Extents[2].X, 0.0, 1e-6);
}

TEST_F(TranslationTest, Blends) {
  const std::string tvrl = "VIEW 1,1,0,0,0,1,0,0,0,1\r\nTEXT 0,0,\"T1\",\r\nLINE 0,0,0,1,1,0\r\nQQ\r\nTEXT 0,0,\"T2\",\r\nPOINT 1,1\r\n";
  EXPECT_EQ(EntityKinds(Lines(Translate(tvrl, PlainLines(), "A"))),
            (std::vector<std::string>{"TEXT", "LINE", "TEXT", "POINT"}));
  EXPECT_EQ(reported_, Errors({{5, "QQ      ", " "}}));
  // B: text over graphics, so the graphics first; C the other way. Each run reports.
  reported_.clear();
  const std::string b = EntityGroups(Lines(Translate(tvrl, PlainLines(), "b")));
  EXPECT_EQ(EntityKinds(Lines(Translate(tvrl, PlainLines(), "C"))),
            (std::vector<std::string>{"TEXT", "TEXT", "LINE", "POINT"}));
  EXPECT_LT(b.find("0 POINT"), b.find("1 T1"));
  EXPECT_LT(b.find("1 T1"), b.find("1 T2"));
  EXPECT_EQ(reported_.size(), 4U);  // twice for B, twice for C
  // A key outside A to C is A.
  EXPECT_EQ(EntityKinds(Lines(Translate(tvrl, PlainLines(), "x"))),
            (std::vector<std::string>{"TEXT", "LINE", "TEXT", "POINT"}));
  // The question shows the blends.
  const std::vector<std::string> rows = InputWindow(keys_.waits.back());
  EXPECT_EQ(rows[1], "Text and Graphics Blend");
  EXPECT_EQ(rows[6], "Enter your choice (A-B-C): [A]");
}

TEST_F(TranslationTest, TextDefaultsAreResetBeforeTheTextRunOfBlendB) {
  // The graphics run read the SETTEXT; the text run starts again from height 1.
  const std::string tvrl = "TEXT 0,0,\"A\",\r\nSETTEXT 2\r\nLINE 0,0,0,1,1,0\r\n";
  const std::string b = EntityGroups(Lines(Translate(tvrl, PlainLines(), "B")));
  EXPECT_NE(b.find("40 1.000000\n41 1.333333\n1 A"), std::string::npos) << b;
  // Blend C runs the text first and has no reset between the runs.
  const std::string c = EntityGroups(Lines(Translate(tvrl, PlainLines(), "C")));
  EXPECT_NE(c.find("40 1.000000\n41 1.333333\n1 A"), std::string::npos) << c;
}

TEST_F(TranslationTest, OnlyGraphicsAsksNoBlendAndCountsEveryLine) {
  keys_.waits.clear();
  Translate("LINE 0,0,0,1,1,0\r\nREM note\r\n\r\nLINE 1,1,0,2,2,0\r\n", PlainLines());
  EXPECT_EQ(Row(16, 1, 39), "Entity count:     4");
  EXPECT_EQ(keys_.waits.size(), PlainLines().Keys().size());  // no question after the options
  EXPECT_EQ(Row(14, 1, 39), "Executing: Pass2");
}

TEST_F(TranslationTest, ControlCharactersStayOutOfValueLines) {
  // An empty source line inside a TEXT string gives a text line holding CR and LF: the
  // DXF file keeps its two-line groups.
  const std::string dxf = Translate("TEXT 0,0,\"AB\r\n\r\nCD\",0,1,1\r\nLINE 0,0,0,1,1,0\r\n", PlainLines(), "A");
  const std::vector<std::string> lines = Lines(dxf);
  EXPECT_EQ(lines.size() % 2, 0U);
  EXPECT_EQ(std::count(dxf.begin(), dxf.end(), '\n'), static_cast<long>(lines.size()));
  EXPECT_EQ(std::count(dxf.begin(), dxf.end(), '\r'), static_cast<long>(lines.size()));
  EXPECT_EQ(EntityKinds(lines), (std::vector<std::string>{"TEXT", "TEXT", "LINE"}));
  EXPECT_NE(EntityGroups(lines).find("\n1 CD\n"), std::string::npos);
}

TEST_F(TranslationTest, StatementsRunningToTheEndOfTheSource) {
  // A TEXT without its closing delimiter keeps what was read; SET folding without a comma
  // and a last line without a line end stop there too. Each translation ends.
  EXPECT_EQ(EntityKinds(Lines(Translate("LINE 0,0,0,1,1,0\r\nTEXT 0,0,\"AB\r\nCD", PlainLines(), "A"))),
            (std::vector<std::string>{"LINE", "TEXT", "TEXT"}));
  EXPECT_EQ(EntityKinds(Lines(Translate("LINE 0,0,0,1,1,0\r\nSET LEVEL", PlainLines()))),
            std::vector<std::string>{"LINE"});
  EXPECT_EQ(Lines(Translate("POINT 1,1", PlainLines())).back(), "EOF");

  // A text whose closing delimiter is alone on the last line of the statement: its fields
  // take the defaults, and the next statement is read as one.
  EXPECT_EQ(Entities("TEXT 0,0,\"AB\r\n\"\r\nPOINT 1,1\r\n", PlainLines(), "A"),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n40 1.000000\n41 1.333333\n1 AB\n"
            "0 POINT\n8 L1\n62 11\n10 1.000000\n20 1.000000\n");

  // A TEXT of 13 lines writes its first ten; the statement's fields after the text are
  // still read (height 2), and the next statement is read as one.
  std::string text = "TEXT 0,0,\"";
  for (int i = 0; i < 13; ++i) text += "L" + std::to_string(i) + "\r\n";
  text += "\",0,2\r\nPOINT 1,1\r\n";
  const std::vector<std::string> lines = Lines(Translate(text, PlainLines(), "A"));
  std::vector<std::string> kinds(10, "TEXT");
  kinds.push_back("POINT");
  EXPECT_EQ(EntityKinds(lines), kinds);
  const std::string groups = EntityGroups(lines);
  EXPECT_NE(groups.find("1 L9\n0 POINT"), std::string::npos);
  EXPECT_NE(groups.find("40 2.000000"), std::string::npos);
}

TEST_F(TranslationTest, EnterAtEveryQuestion) {
  keys_.waits.clear();
  const std::string dxf = Translate("LINE 0,0,1,1,1,2\r\n");
  EXPECT_EQ(result_.options.DxfVersion, 'A');
  EXPECT_EQ(result_.options.OutputDimensions, 4);
  EXPECT_FALSE(result_.options.UsePolylines);
  EXPECT_EQ(result_.options.ArcsToSegments, 'N');
  EXPECT_FALSE(result_.options.TranslateViewDependentText);
  EXPECT_FALSE(result_.options.TranslateViewDependentDrawing);
  // Version A: the line is a 3DLINE, with its non-zero z.
  EXPECT_EQ(EntityGroups(Lines(dxf)),
            "0 3DLINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n30 1.000000\n"
            "11 1.000000\n21 1.000000\n31 2.000000\n");
  EXPECT_TRUE(TemporaryFilesLeft().empty());

  ASSERT_EQ(keys_.waits.size(), 7U);
  const auto rows = [&](std::size_t i) { return InputWindow(keys_.waits[i]); };
  EXPECT_EQ(rows(0), (std::vector<std::string>{"", "For which AutoCAD DXF version is", "this file being written?",
                                               " A - Version 2.6/Release 9", " B - Version 2.5",
                                               " C - Prior to Version 2.5", "Enter your choice (A-B-C): [A]",
                                               "", "", ""}));
  EXPECT_EQ(rows(1)[2], "file (2 or 3): [2]");
  EXPECT_EQ(rows(2)[2], "file (2 or 3): [2] 2");
  EXPECT_EQ(rows(2)[5], "point height (Y/N)? [Y]");
  EXPECT_EQ(rows(3)[1], "Use Polylines or Lines (P/L)? [L]");
  EXPECT_EQ(rows(4)[1], "Use Polylines or Lines (P/L)? [L] L");
  EXPECT_EQ(rows(4)[4], "lines segments (Y/N)? [N]");
  EXPECT_EQ(rows(5)[2], "  text entities (Y/N)? [N]");
  EXPECT_EQ(rows(6)[2], "  text entities (Y/N)? [N] N");
  EXPECT_EQ(rows(6)[3], "  drawing entities (Y/N)? [N]");
  EXPECT_EQ(keys_.waits[0].At(2, 17).colour, shell::kWhite);      // " A - "
  EXPECT_EQ(keys_.waits[0].At(6, 17).colour, shell::kLightRed);   // "Version 2.6/Release 9"
}

TEST_F(TranslationTest, OtherAnswers) {
  // Version B: polylines by default; 3D skips the elevation question.
  Answers b;
  b.version = 'b';
  b.dimensions = '3';
  Translate("", b);
  EXPECT_EQ(result_.options.DxfVersion, 'B');
  EXPECT_EQ(result_.options.OutputDimensions, 3);
  EXPECT_TRUE(result_.options.UsePolylines);
  EXPECT_TRUE(TemporaryFilesLeft().empty());

  // Version C never asks about polylines; 'N' at the elevation gives plain 2D.
  Answers c;
  c.version = 'C';
  c.elevate = 'N';
  c.arcs = 'y';
  c.text = 'Y';
  c.drawing = 'Y';
  keys_.waits.clear();
  Translate("", c);
  EXPECT_EQ(result_.options.OutputDimensions, 2);
  EXPECT_FALSE(result_.options.UsePolylines);
  EXPECT_EQ(result_.options.ArcsToSegments, 'Y');
  EXPECT_TRUE(result_.options.TranslateViewDependentText);
  EXPECT_TRUE(result_.options.TranslateViewDependentDrawing);
  EXPECT_EQ(keys_.waits.size(), 6U);
  EXPECT_EQ(InputWindow(keys_.waits[3])[3], "Convert View 1 arcs/circles to");
}

// Refuses to create the files whose names start with the prefix (numbered ones too), as
// a full drive would.
class FailingCreate : public platform::FileSystem {
 public:
  explicit FailingCreate(std::string_view prefix) : prefix_(prefix) {}
  int Create(std::string_view dos_name) override {
    if (dos_name.starts_with(prefix_)) return -1;
    return FileSystem::Create(dos_name);
  }

 private:
  std::string_view prefix_;
};

// A table file that cannot be created is left out: error 9, and the output still has a
// BLOCKS section, so that readers take the file.
TEST_F(TranslationTest, TableFileThatCannotBeCreated) {
  FailingCreate files("TABLE");
  const std::vector<std::string> lines = [&] {
    const platform::ScopedFileSystem seam(files);
    return Lines(Translate("POINT 1,1\r\n", PlainLines()));
  }();
  EXPECT_EQ(reported_, Errors({{9, " ", " "}}));
  EXPECT_EQ(Groups(lines, 18, 4), "0 SECTION\n2 BLOCKS\n0 ENDSEC\n0 SECTION\n");
  EXPECT_EQ(EntityKinds(lines), std::vector<std::string>{"POINT"});
}

// Version A without room for the dimension file: no blocks and no report, and the file
// is whole.
TEST_F(TranslationTest, DimensionFileThatCannotBeCreated) {
  FailingCreate files("DIM_B");
  const std::vector<std::string> lines = [&] {
    const platform::ScopedFileSystem seam(files);
    return Lines(Translate("POINT 1,1\r\n"));
  }();
  EXPECT_TRUE(TemporaryFilesLeft().empty());
  EXPECT_TRUE(reported_.empty());
  EXPECT_EQ(EntityKinds(lines), std::vector<std::string>{"POINT"});
  EXPECT_EQ(lines.back(), "EOF");
}

// The user's own files of the temporary files' names (a folder too) are neither written
// over nor erased: the translation takes numbered names for its own files, keeps to them
// through the first pass and both runs of the second, and writes the same DXF file. An
// array defined twice rewrites its own file; an array whose own name is the numbered
// name of another still gets a file of its own (every array in its file here, with a
// budget of 0). The next translation chooses anew.
TEST_F(TranslationTest, UsersFilesOfTheTemporaryNamesAreLeftAlone) {
  held_array_budget_ = 0;
  const std::string tvrl =
      "VIEW 1,1,0,0,0,1,0,0,0,1\r\n"
      "ARRAY X[10]={6,5,14,5,6,5,0,14,5,180 }\r\n"
      "GENDIM 52,1,0,2,X,0,10,5,\"12.5\",0,0.2,1\r\n"
      "ARRAY X[3][3]={0,0,0, 10,0,0, 10,10,0 }\r\n"
      "ARRAY X~1[3][3]={0,0,0, 0,5,0, 5,5,0 }\r\n"
      "POLYGON 3, 3, 1, X, 1, 1\r\n"
      "POLYGON 3, 3, 1, X~1, 1, 1\r\n"
      "LINE 0,0,0,1,1,0\r\n";
  // Graphics first, then text: the second pass reads the program twice.
  const std::string expected = Translate(tvrl, {}, "B");
  ASSERT_EQ(reported_, Errors({}));
  ASSERT_NE(expected.find("DIMENSION"), std::string::npos);
  ASSERT_NE(expected.find("*D0"), std::string::npos);
  EXPECT_EQ(TemporaryFilesLeft(), std::vector<std::string>{});

  const std::vector<std::string> own = {"X.ARR", "TABLE.TMP", "TABLE~1.TMP", "DIM_BLK.TMP"};
  for (const std::string& name : own) MakeFile(DrivePath(name), "mine " + name);
  fs::create_directory(scratch_ / DrivePath("X~1.ARR"));
  // The names of the files that a translation creates.
  const auto created = [&](std::string_view tvrl_text) {
    struct CreatedNames : platform::FileSystem {
      std::vector<std::string> names;
      int Create(std::string_view n) override { return names.emplace_back(n), FileSystem::Create(n); }
    } files;
    {
      const platform::ScopedFileSystem seam(files);
      EXPECT_EQ(Translate(tvrl_text, {}, "B"), expected);
    }
    return files.names;
  };
  const auto has = [](const std::vector<std::string>& names, std::string_view name) {
    return std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.ends_with(name); });
  };
  const std::vector<std::string> numbered = created(tvrl);
  EXPECT_TRUE(reported_.empty());
  EXPECT_TRUE(has(numbered, "TABLE~2.TMP"));
  EXPECT_TRUE(has(numbered, "DIM_BL~1.TMP"));
  for (const std::string& name : own) EXPECT_EQ(ReadFile(scratch_ / DrivePath(name)), "mine " + name);
  EXPECT_TRUE(fs::is_directory(scratch_ / DrivePath("X~1.ARR")));
  std::vector<std::string> left = TemporaryFilesLeft();
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"DIM_BLK.TMP", "TABLE.TMP", "TABLE~1.TMP", "X.ARR", "X~1.ARR"}));

  for (const std::string& name : own) fs::remove(scratch_ / DrivePath(name));
  fs::remove(scratch_ / DrivePath("X~1.ARR"));
  const std::vector<std::string> plain = created(tvrl);
  EXPECT_TRUE(has(plain, "TABLE.TMP"));
  EXPECT_TRUE(has(plain, "DIM_BLK.TMP"));
  EXPECT_FALSE(has(plain, "~1.TMP"));
  EXPECT_EQ(TemporaryFilesLeft(), std::vector<std::string>{});
}

// Whole files, where the order of everything shows best.
struct WholeFile {
  const char* expected;  // in tests/data/tvrl_to_dxf
  const char* tvrl;
  Answers answers;
  const char* blend;
};
std::vector<WholeFile> WholeFiles() {
  Answers b_polylines;
  b_polylines.version = 'B';
  b_polylines.elevate = 'N';
  Answers a_3d;
  a_3d.dimensions = '3';
  a_3d.arcs = 'Y';
  return {
      {"EMPTY.DXF", "", Answers{}, ""},
      // Levels, colours and line types, a circle in view 2 as a polyline, a two-line text,
      // in blend B.
      {"SMALL_B.DXF",
       "VIEW 2,0,-1,0,1,0,0,0,0,1\r\n"
       "LINE 0,0,0,10,5,0,12,3,2\r\n"
       "CIRCLE 0,0,0,1,2,4,3\r\n"
       "TEXT 1,1,\"AB\r\nCD\",0,0.5\r\n"
       "SET COLOR, 3\r\n"
       "POINT 2,2,1\r\n",
       b_polylines, "B"},
      // Version A in 3D, an arc cut into 3DLINE segments, with elevated points.
      {"ARC_A3D.DXF", "VIEW 1,1,0,0,0,1,0,0,0,1\r\nARC 0,0,2,1,350,10\r\nPOINT 1,1,0,4,2\r\n", a_3d, ""},
  };
}

TEST_F(TranslationTest, WholeFiles) {
  for (const WholeFile& c : WholeFiles()) {
    SCOPED_TRACE(c.expected);
    const std::string dxf = Translate(c.tvrl, c.answers, c.blend);
    const std::string expected = ReadFile(fs::path(VORNIX_TEST_DATA) / "tvrl_to_dxf" / c.expected);
    EXPECT_EQ(dxf, expected);
    if (dxf != expected) std::ofstream(fs::path("/tmp") / (std::string("actual_") + c.expected), std::ios::binary) << dxf;
    EXPECT_TRUE(TemporaryFilesLeft().empty());
  }
}

// A translation that follows another in the same process writes the file that it writes
// in a process of its own (the whole files above), whatever the one before it left set:
// views, the current level, colour and text defaults, held arrays, dimension blocks, the
// spline segments, the blend, the extents and the layers.
TEST_F(TranslationTest, ATranslationAfterAnotherWritesTheFileOfAProcessOfItsOwn) {
  const std::string busy =
      "VIEW 1,0,1,0,-1,0,0,0,0,1\r\n"
      "VIEW 2,0,-1,0,1,0,0,0,0,1\r\n"
      "SET LEVEL, 9\r\nSET COLOR, 5\r\nSETTEXT 2,1.5,30,0\r\n"
      "ARRAY X[10]={6,5,14,5,6,5,0,14,5,180 }\r\n"
      "GENDIM 52,1,0,2,X,0,10,5,\"12.5\",0,0.2,1\r\n"
      "ARRAY P[3][3]={0,0,0, 10,0,0, 10,10,0 }\r\n"
      "POLYGON 3, 3, 1, P, 1, 1\r\n"
      "SPLINE P3,P,3\r\n"
      "CIRCLE 50,50,0,20,2\r\n"
      "TEXT 1,1,\"T\",\r\n"
      "LINE -100,-100,0,100,100,0\r\n";
  Answers polylines;
  polylines.polylines = 'P';
  polylines.arcs = 'Y';
  const std::string first = Translate(busy, polylines, "3C");
  ASSERT_NE(first.find("*D0"), std::string::npos);
  for (const WholeFile& c : WholeFiles()) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(Translate(c.tvrl, c.answers, c.blend), ReadFile(fs::path(VORNIX_TEST_DATA) / "tvrl_to_dxf" / c.expected));
  }
  EXPECT_EQ(Translate(busy, polylines, "3C"), first);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
