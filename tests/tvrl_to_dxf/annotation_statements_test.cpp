// The annotation statements: GENDIM's fields, block names and text (its block head in
// the first pass, its text middle point or plain TEXT in the second), the three-line
// dimension text, the leader note, the arrow's size and the extension line.
#include "tvrl_to_dxf/annotation_statements.h"

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/statement_codes.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::Current;

class AnnotationStatementsTest : public TranslatorTest {
 protected:
  AnnotationStatementsTest() {
    Current().options.OutputDimensions = 2;
    Current().files.DimensionFileOpen = true;  // version A: dimensions in block form
  }
  // The statement's fields (the command word already read) through its handler.
  void Gendim(std::string_view fields, int mode) {
    rec_.Command = tvrl_to_dxf::stmt::kGendim;
    tvrl_to_dxf::ConvertGendimStatement(Source(fields), out_, rec_, mode);
  }
  EntityRecord rec_;
  GroupCollector out_;
};

// GENDIM 52: one line, no arc, two arrowheads in array D1; the text 12.5 at (10, 5),
// angle 0, height 0.2, aspect 1, on level 3.
constexpr std::string_view kDiameter = "52,1,0,2,D1,0,10,5,\"12.5\",0,0.2,1,1,4,3\r\n";

TEST_F(AnnotationStatementsTest, FirstPassOpensTheBlockWithTheText) {
  Gendim(kDiameter, 0);
  EXPECT_EQ(rec_.Ints[1], 52);
  EXPECT_EQ(rec_.Ints[2], 1);
  EXPECT_EQ(rec_.Ints[4], 2);
  EXPECT_EQ(rec_.ArrayName, "D1");
  EXPECT_TRUE(rec_.Flag);
  EXPECT_EQ(rec_.Text[0], "*D0");
  EXPECT_EQ(Current().reading.DimensionBlockCounter, 1);
  EXPECT_EQ(rec_.Layer, "L3");
  EXPECT_EQ(rec_.Colour, 2);  // TVRL colour 4
  EXPECT_NEAR(rec_.W[2], 0.2 * 1.013793755, 1e-12);
  EXPECT_NEAR(rec_.W[3], 0.8, 1e-12);  // 4 characters x height x aspect
  EXPECT_DOUBLE_EQ(rec_.W[4], 0.2);
  EXPECT_EQ(PlainGroups(out_.lines),
            "0 BLOCK\n8 L3\n2 *D0\n70 1\n10 0.000000\n20 0.000000\n"
            "0 TEXT\n8 L3\n6 CONTINUOUS\n62 2\n10 10.000000\n20 5.000000\n40 0.200000\n"
            "41 1.333333\n1 12.5\n");
  // The text's estimated box widens the extents.
  EXPECT_DOUBLE_EQ(Current().tables.Extents[1].X, 10.0);
  EXPECT_NEAR(Current().tables.Extents[2].X, 10.0 + 4 * 0.2 * 0.65, 1e-9);
}

TEST_F(AnnotationStatementsTest, SecondPassSetsTheTextMiddleAndWritesNoText) {
  Gendim(kDiameter, 1);
  EXPECT_TRUE(out_.lines.empty());
  EXPECT_EQ(rec_.Text[0], "*D0");
  EXPECT_NEAR(rec_.X[6], 10.4, 1e-12);
  EXPECT_NEAR(rec_.Y[6], 5.0, 1e-12);
}

TEST_F(AnnotationStatementsTest, KindsAndTheBlockForm) {
  struct Case {
    const char* fields;
    bool dimension_file;
    int kind;
    bool block;
  };
  const Case cases[] = {
      {"50,1,0,2,D,0,0,0,\"1\"\r\n", true, 50, true},
      {"51,1,0,2,D,0,0,0,\"1\"\r\n", true, 51, true},
      {"53,1,0,2,D,0,0,0,\"1\"\r\n", true, 53, true},
      {"54,1,0,2,D,0,0,0,\"1\"\r\n", true, 50, true},  // read as the linear kind
      {"55,1,0,2,D,0,0,0,\"1\"\r\n", true, 55, false},
      {"49,1,0,2,D,0,0,0,\"1\"\r\n", true, 49, false},
      {"52,1,0,2,D,0,0,0,\"1\"\r\n", false, 52, false},  // versions B and C have no blocks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    InitEntityRecord(rec_);
    Current().reading.DimensionBlockCounter = 7;
    Current().files.DimensionFileOpen = c.dimension_file;
    Gendim(c.fields, 0);
    EXPECT_EQ(rec_.Ints[1], c.kind);
    EXPECT_EQ(rec_.Flag, c.block);
    EXPECT_EQ(rec_.Text[0], c.block ? "*D7" : "");
    EXPECT_EQ(Current().reading.DimensionBlockCounter, c.block ? 8 : 7);
    reader_.Close();
  }
}

TEST_F(AnnotationStatementsTest, WithoutABlockTheTextIsPlainText) {
  Gendim("55,1,0,2,D1,0,10,5,\"12.5\",0,0.2,1,1,4,3\r\n", 0);
  EXPECT_TRUE(out_.lines.empty());  // nothing in "DIM_BLK.TMP"
  reader_.Close();
  InitEntityRecord(rec_);
  Gendim("55,1,0,2,D1,0,10,5,\"12.5\",0,0.2,1,1,4,3\r\n", 2);
  EXPECT_EQ(EntityKinds(out_.lines), std::vector<std::string>{"TEXT"});
  EXPECT_EQ(PlainGroups(out_.lines, 8, 2), "10 10.000000\n20 5.000000\n");
  reader_.Close();
  out_.lines.clear();
  InitEntityRecord(rec_);
  Gendim("55,1,0,2,D1,0,10,5,\"12.5\",0,0.2,1,1,4,3\r\n", 3);  // the graphics-only run
  EXPECT_TRUE(out_.lines.empty());
}

// A text in a view that is not translated makes nothing, not even a block number.
TEST_F(AnnotationStatementsTest, UntranslatedViewMakesNothing) {
  rec_.Command = tvrl_to_dxf::stmt::kGendim;
  tvrl_to_dxf::TranslateAnnotation(Source("52,1,0,2,NOWHERE,0,10,5,\"12.5\",0,0.2,1,2\r\n"), out_, rec_, 0);
  EXPECT_TRUE(out_.lines.empty());
  EXPECT_EQ(rec_.View, 2);
  EXPECT_EQ(Current().reading.DimensionBlockCounter, 0);
  EXPECT_TRUE(reported_.empty());  // the dimension's array is not even looked for
}

// The first pass takes a dimension text's extents from its point mapped twice (by the
// statement and again by the estimate), a leader note's from the point mapped once.
TEST_F(AnnotationStatementsTest, FirstPassMapsADimensionTextPointTwice) {
  Current().options.TranslateViewDependentText = true;
  tvrl_to_dxf::ViewDefinition& view = Current().tables.ViewTable[++Current().tables.ViewCount];
  view.Number = 2;
  view.Matrix.items = {2, 0, 0, 0, 2, 0, 0, 0, 2};
  const auto& e = Current().tables.Extents;
  Gendim("55,0,0,0,D,0,1,1,\"\",0,1,1,2\r\n", 0);  // no text line: the point alone
  EXPECT_DOUBLE_EQ(e[1].X, 4.0);
  EXPECT_DOUBLE_EQ(e[2].Y, 4.0);
  reader_.Close();
  Current().tables.Extents[1] = {"$EXTMIN", 1.0, 1.0};
  Current().tables.Extents[2] = {"$EXTMAX", 0.0, 0.0};
  rec_.Command = tvrl_to_dxf::stmt::kLeaderNote;
  tvrl_to_dxf::ConvertLeaderNote(Source("0,0,0,0,0,0,0,1,1,\"\",0,1,1,2\r\n"), out_, rec_, 0);
  EXPECT_DOUBLE_EQ(e[1].X, 2.0);
  EXPECT_DOUBLE_EQ(e[2].Y, 2.0);
}

TEST_F(AnnotationStatementsTest, ThreeLineTextSplitsIntoValueAndTolerances) {
  struct Case {
    double angle;
    const char* second_text;  // groups 10 and 20 of the second TEXT
  };
  const Case cases[] = {
      {0.0, "10 2.000000\n20 0.800000\n"},
      {90.0, "10 -0.800000\n20 2.000000\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    EntityRecord t;
    t.Layer = "L1";
    t.Text = {"25", "+0.1", "-0.1"};
    t.Count = 2;
    t.Z[1] = 1.0;
    t.W[1] = 1.0;  // the first line is 2 long
    t.W[2] = c.angle;
    out_.lines.clear();
    tvrl_to_dxf::WriteDimensionText(out_, t, 1);
    ASSERT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"TEXT", "TEXT", "TEXT"}));
    const std::string groups = PlainGroups(out_.lines);
    EXPECT_NE(groups.find("10 0.000000\n20 0.000000\n"), std::string::npos) << groups;
    EXPECT_NE(groups.find(c.second_text), std::string::npos) << groups;
    EXPECT_EQ(groups.find("1 25\n"), groups.rfind("1 25\n"));
    EXPECT_NE(groups.find("1 +0.1\n"), std::string::npos);
    EXPECT_NE(groups.find("1 -0.1\n"), std::string::npos);
  }
  // One or two lines go out as they are; the graphics-only run writes nothing.
  EntityRecord two;
  two.Text = {"25", "+0.1"};
  two.Count = 1;
  two.Z[1] = 1.0;
  out_.lines.clear();
  tvrl_to_dxf::WriteDimensionText(out_, two, 0);
  EXPECT_EQ(EntityKinds(out_.lines), (std::vector<std::string>{"TEXT", "TEXT"}));
  out_.lines.clear();
  tvrl_to_dxf::WriteDimensionText(out_, two, 3);
  EXPECT_TRUE(out_.lines.empty());
}

TEST_F(AnnotationStatementsTest, LeaderNoteWritesItsTextAndHandsOnTheBarbLength) {
  rec_.Command = tvrl_to_dxf::stmt::kLeaderNote;
  tvrl_to_dxf::ConvertLeaderNote(Source("0,5,4,5,4,1,9,5,5,\"NOTE\",0,0.5,1,1,3,2\r\n"), out_, rec_, 1);
  EXPECT_DOUBLE_EQ(rec_.X[1], 0.0);
  EXPECT_DOUBLE_EQ(rec_.Y[1], 5.0);
  EXPECT_DOUBLE_EQ(rec_.X[3], 4.0);
  EXPECT_DOUBLE_EQ(rec_.Y[3], 1.0);
  EXPECT_NEAR(rec_.W[2], 0.5 * 1.013793755, 1e-12);
  EXPECT_EQ(rec_.Layer, "L2");
  EXPECT_EQ(rec_.Colour, 10);  // TVRL colour 3
  EXPECT_EQ(EntityKinds(out_.lines), std::vector<std::string>{"TEXT"});
  EXPECT_EQ(PlainGroups(out_.lines, 8, 3), "10 5.000000\n20 5.000000\n40 0.500000\n");
}

TEST_F(AnnotationStatementsTest, ArrowSizeBecomesTheBarbLength) {
  rec_.Command = tvrl_to_dxf::stmt::kArrow;
  platform::TextReader& source = Source("1,2,3,4,0.5,9,1,2,3,2\r\nNEXT");
  tvrl_to_dxf::ReadArrowArguments(source, rec_);
  EXPECT_DOUBLE_EQ(rec_.X[2], 3.0);
  EXPECT_DOUBLE_EQ(rec_.Y[2], 4.0);
  EXPECT_NEAR(rec_.W[2], 0.5068968775, 1e-12);
  EXPECT_EQ(rec_.Ints[1], 9);
  EXPECT_EQ(rec_.Colour, 9);  // TVRL colour 2
  EXPECT_EQ(rec_.Layer, "L3");
  EXPECT_EQ(rec_.LineTypeName, "DASHED");
  EXPECT_EQ(source.Get(), 'N');  // the rest of the line is skipped
}

TEST_F(AnnotationStatementsTest, ExtensionLineInTheTextRunOnly) {
  Current().options.DxfVersion = 'A';  // a flat line: LINE, not 3DLINE
  struct Case {
    int mode;
    bool written;
  };
  for (const Case c : {Case{1, true}, Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.mode);
    InitEntityRecord(rec_);
    out_.lines.clear();
    tvrl_to_dxf::ConvertExtensionLine(Source("0,0,0,7\r\n"), out_, rec_, c.mode);
    reader_.Close();
    EXPECT_EQ(PlainGroups(out_.lines),
              c.written ? "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 0.000000\n21 7.000000\n"
                        : "");
  }
  tvrl_to_dxf::ConvertExtensionLine(Source("2,3,4,7\r\n"), out_, rec_, 0);
  EXPECT_DOUBLE_EQ(Current().tables.Extents[1].X, 2.0);
  EXPECT_DOUBLE_EQ(Current().tables.Extents[2].Y, 7.0);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
