// Inserts expanded from their block files: placement, scale, rotation, base point,
// mirroring, the layer rule, nesting, groups and the depth limit.
#include "dxf_to_tvrl/insert_expansion.h"

#include <algorithm>

#include "block_drawing.h"
#include "dxf_fixture.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

class InsertExpansionTest : public DxfTest {
 protected:
  static Dxf Walls() { return Dxf{}.LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 1, "DASHED"}}); }
};

TEST_F(InsertExpansionTest, LinesArePlacedScaledAndRotated) {
  struct Case {
    std::string_view name;
    double base_x;
    std::string expected;
  };
  const Case cases[] = {
      {"base at the origin", 0, "LINE    10.000000, 5.000000, 0.000000, 10.000000, 7.000000, 0.000000, 15, 1, 1, 1, 1"},
      {"base point (1, 0)", 1, "LINE    10.000000, 3.000000, 0.000000, 10.000000, 5.000000, 0.000000, 15, 1, 1, 1, 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf block;
    Line(block, 0, 0, 1, 0);
    Dxf entities;
    Insert(entities, "B", 10, 5, 2, 2, 90);
    const auto program = Translate(DrawingWithBlocks({{"B", block, c.base_x}}, entities, Walls()));
    const auto lines = Statements(program, "LINE");
    ASSERT_EQ(lines.size(), 1u);
    // cos 90° with the rounded constant leaves a trace far below the sixth decimal.
    EXPECT_EQ(lines[0], c.expected);
    EXPECT_NE(std::find(program.begin(), program.end(), "GROUP \"B_1\", 1, 1"), program.end());
    EXPECT_NE(std::find(program.begin(), program.end(), "REM    Begin Block 1 of Insert."), program.end());
    EXPECT_NE(std::find(program.begin(), program.end(), "REM    End   Block 1"), program.end());
  }
}

TEST_F(InsertExpansionTest, ArcsAreMirroredByTheSignsOfTheScales) {
  struct Case {
    std::string_view name;
    double sx, sy, rotation;
    std::string angles;  // start and end as written
  };
  const Case cases[] = {
      {"X mirrored", -1, 1, 0, "90.000000, 180.000000"},
      {"Y mirrored", 1, -1, 0, "270.000000, 0.000000"},
      {"both mirrored", -1, -1, 0, "180.000000, 270.000000"},
      {"X mirrored and turned", -1, 1, 90, "180.000000, 270.000000"},
      {"not mirrored", 2, 2, 0, "0.000000, 90.000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dxf block;
    block.G(0, "ARC").G(8, "0").G(10, 0.0).G(20, 0.0).G(30, 0.0).G(40, 1.0).G(50, 0.0).G(51, 90.0);
    Dxf entities;
    Insert(entities, "A", 0, 0, c.sx, c.sy, c.rotation);
    const auto arcs = Statements(Translate(DrawingWithBlocks({{"A", block}}, entities, Walls())), "ARC");
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NE(arcs[0].find(c.angles + ", 1, 15, 1, 1, 1, 1"), std::string::npos) << arcs[0];
  }
}

TEST_F(InsertExpansionTest, CirclesAndTextsTakeTheScales) {
  Dxf block;
  block.G(0, "CIRCLE").G(8, "0").G(10, 1.0).G(20, 0.0).G(30, 0.0).G(40, 1.0);
  block.G(0, "TEXT").G(8, "0").G(10, 0.0).G(20, 1.0).G(30, 0.0).G(40, 0.2).G(1, "Tag");
  Dxf entities;
  Insert(entities, "S", 0, 0, 3, 1);
  Insert(entities, "S", 0, 0, 2, 3);
  const auto program = Translate(DrawingWithBlocks({{"S", block}}, entities, Walls()));
  const auto circles = Statements(program, "CIRCLE");
  ASSERT_EQ(circles.size(), 2u);
  // The radius is measured at the start angle 0, along X.
  EXPECT_EQ(circles[0], "CIRCLE  3.000000, 0.000000, 0.000000, 3.000000, 1, 15, 1, 1, 1, 1");
  const auto texts = Statements(program, "TEXT");
  ASSERT_EQ(texts.size(), 2u);
  const auto second = std::find(program.begin(), program.end(), texts[1]) + 1;
  EXPECT_EQ(texts[1], "TEXT    0.000000, 3.000000, `Tag");
  // Height 0.2 x 3; the width over the height grows by 2 / 3, so the aspect 0.75 becomes
  // 0.5 and the text is twice as wide as in the block.
  EXPECT_EQ(*second, "`, 0.000000, 0.600000, 0.500000, 1, 15, 1, 1, 2, 1");
}

TEST_F(InsertExpansionTest, TextsAreNeverMirroredButTakeAHalfTurn) {
  Dxf block;
  block.G(0, "TEXT").G(8, "0").G(10, 1.0).G(20, 0.0).G(30, 0.0).G(40, 0.5).G(50, 10.0).G(1, "T");
  Dxf entities;
  Insert(entities, "T", 0, 0, -1, 1);   // mirrored: the text keeps its direction
  Insert(entities, "T", 0, 0, -1, -1);  // both scales negative: a half turn
  const auto program = Translate(DrawingWithBlocks({{"T", block}}, entities, Walls()));
  std::vector<std::string> texts;  // both lines of each TEXT statement
  for (std::size_t i = 0; i + 1 < program.size(); ++i) {
    if (program[i].rfind("TEXT", 0) == 0) texts.push_back(program[i] + "|" + program[i + 1]);
  }
  const std::vector<std::string> expected = {
      "TEXT    -1.000000, 0.000000, `T|`, 10.000000, 0.500000, 0.750000, 1, 15, 1, 1, 1, 1",
      "TEXT    -1.000000, 0.000000, `T|`, 190.000000, 0.500000, 0.750000, 1, 15, 1, 1, 2, 1"};
  EXPECT_EQ(texts, expected);
}

TEST_F(InsertExpansionTest, HeightsAreScaledAndRaisedByEachLevel) {
  Dxf inner;
  inner.G(0, "LINE").G(8, "0").G(10, 0.0).G(20, 0.0).G(30, 1.0).G(11, 1.0).G(21, 0.0).G(31, 0.0);
  Dxf outer;
  outer.G(0, "INSERT").G(8, "0").G(2, "INNER").G(10, 0.0).G(20, 0.0).G(38, 0.5);
  Dxf entities;
  // Z of the insertion point is not used; the elevation is.
  entities.G(0, "INSERT").G(8, "0").G(2, "OUTER").G(10, 0.0).G(20, 0.0).G(30, 7.0).G(43, 3.0).G(38, 2.0);
  const auto lines = Statements(Translate(DrawingWithBlocks({{"INNER", inner}, {"OUTER", outer, 0, 0, 1}}, entities, Walls())), "LINE");
  ASSERT_EQ(lines.size(), 1u);
  // In OUTER the nested insert stands at 0.5 + 1 (the block's elevation): 1 -> 2.5 -> 3 * 2.5 + 2.
  EXPECT_EQ(lines[0], "LINE    0.000000, 0.000000, 9.500000, 1.000000, 0.000000, 6.500000, 15, 1, 1, 1, 1");
}

TEST_F(InsertExpansionTest, AnInsertOnALayerGivesTheBlockItsLevel) {
  const Dxf tables = Dxf{}.LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 1, "DASHED"}, {"DOORS", 3, "CENTER"}});
  Dxf block;
  Line(block, 0, 0, 1, 0);           // layer 0: no colour, no line type of its own
  Line(block, 0, 0, 0, 1, "DOORS");  // level 3, green, CENTER
  Dxf entities;
  Insert(entities, "D", 0, 0, 1, 1, 0, "WALLS");
  Insert(entities, "D", 0, 0, 1, 1, 0, "0");
  const auto lines = Statements(Translate(DrawingWithBlocks({{"D", block}}, entities, tables)), "LINE");
  ASSERT_EQ(lines.size(), 4u);
  // Colour, level, line type and the group tail: what follows the six coordinates.
  const auto tail = [](const std::string& line) {
    std::size_t at = 0;
    for (int field = 0; field < 6; ++field) at = line.find(", ", at) + 2;
    return line.substr(at);
  };
  // On WALLS: level 2 for both, and WALLS' colour (red, 12) and line type (2) where the
  // entity had none; the DOORS line keeps its own.
  EXPECT_EQ(tail(lines[0]), "12, 2, 2, 1, 1");
  EXPECT_EQ(tail(lines[1]), "10, 2, 3, 1, 1");
  // On layer 0 the levels of the block stay.
  EXPECT_EQ(tail(lines[2]), "15, 1, 1, 2, 1");
  EXPECT_EQ(tail(lines[3]), "10, 3, 3, 2, 1");
}

TEST_F(InsertExpansionTest, NestedBlocksAreCarriedThroughEveryLevelInTheOutermostGroup) {
  Dxf inner;
  Line(inner, 0, 0, 1, 0);
  Dxf outer;
  Insert(outer, "INNER", 5, 0, 1, 1, 90);
  Line(outer, 0, 0, 0, 2);
  Insert(outer, "INNER", 0, 0, 2, 2);
  Dxf entities;
  Line(entities, 9, 9, 9, 8);
  Insert(entities, "OUTER", 100, 0, 1, 1, 0);
  Insert(entities, "OUTER", 0, 0, 1, 1, 0);
  const auto program = Translate(DrawingWithBlocks({{"INNER", inner}, {"OUTER", outer}}, entities, Walls()));
  const auto lines = Statements(program, "LINE");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[1], "LINE    105.000000, 0.000000, 0.000000, 105.000000, 1.000000, 0.000000, 15, 1, 1, 1, 1");
  // The line after the first nested insert is found again in the outer block's file.
  EXPECT_EQ(lines[2], "LINE    100.000000, 0.000000, 0.000000, 100.000000, 2.000000, 0.000000, 15, 1, 1, 1, 1");
  EXPECT_EQ(lines[3], "LINE    100.000000, 0.000000, 0.000000, 102.000000, 0.000000, 0.000000, 15, 1, 1, 1, 1");
  EXPECT_EQ(lines[6], "LINE    0.000000, 0.000000, 0.000000, 2.000000, 0.000000, 0.000000, 15, 1, 1, 2, 1");
  const std::vector<std::string> remarks = Statements(program, "REM    ");
  const std::vector<std::string> expected = {
      "REM    Begin Block 1 of Insert.", "REM    Begin Block 2 of Insert.", "REM    End   Block 2",
      "REM    Begin Block 2 of Insert.", "REM    End   Block 2",            "REM    End   Block 1"};
  EXPECT_EQ(std::vector<std::string>(remarks.begin(), remarks.begin() + 6), expected);
}

TEST_F(InsertExpansionTest, ASelfInsertingBlockStopsAtTheDepthLimit) {
  Dxf block;
  Line(block, 0, 0, 1, 0);
  Insert(block, "LOOP", 1, 0);
  Dxf entities;
  Insert(entities, "LOOP", 0, 0);
  const auto program = Translate(DrawingWithBlocks({{"LOOP", block}}, entities, Walls()));
  EXPECT_EQ(Statements(program, "REM    Begin Block").size(), 40u);
  EXPECT_EQ(Statements(program, "REM    Begin Block 40 of Insert.").size(), 1u);
  EXPECT_EQ(Statements(program, "LINE").size(), 40u);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Block nesting depth exceeds 40 ( )"});
}

TEST_F(InsertExpansionTest, ABlockThatInsertsItselfTwiceEndsAfterOneDescent) {
  // Expanded literally this would be 2^40 blocks; each level reports its second insert.
  Dxf block;
  Line(block, 0, 0, 1, 0);
  Insert(block, "TWICE", 1, 0);
  Insert(block, "TWICE", 0, 1);
  Dxf entities;
  Insert(entities, "TWICE", 0, 0);
  Line(entities, 7, 7, 8, 8);
  const auto program = Translate(DrawingWithBlocks({{"TWICE", block}}, entities, Walls()));
  EXPECT_EQ(Statements(program, "REM    Begin Block").size(), 40u);
  EXPECT_EQ(ErrorCount(), 41);
  const auto lines = Statements(program, "LINE");
  EXPECT_EQ(lines.back(), "LINE    7.000000, 7.000000, 0.000000, 8.000000, 8.000000, 0.000000, 15, 1, 1, 0, 0");
}

TEST_F(InsertExpansionTest, AnUndefinedBlockIsReportedAndWritesOnlyItsGroupLine) {
  Dxf other;
  Line(other, 0, 0, 1, 0);
  Dxf entities;
  Insert(entities, "NOWHERE", 0, 0);
  const auto program = Translate(DrawingWithBlocks({{"NOWHERE2", other}}, entities, Walls()));
  EXPECT_EQ(Messages(), std::vector<std::string>{"Unable to open block file (NOWHERE)"});
  EXPECT_EQ(Body(program), (std::vector<std::string>{"GROUP \"NOWHER_1\", 1, 1"}));
}

TEST_F(InsertExpansionTest, ADrawingWithoutBlocksDoesNotFindTheBlocksOfTheOneBefore) {
  Dxf door;
  Line(door, 0, 0, 1, 0);
  Dxf entities;
  Insert(entities, "DOOR", 0, 0);
  Translate(DrawingWithBlocks({{"DOOR", door}}, entities, Walls()));
  ASSERT_TRUE(Messages().empty());
  // Between the two, the user puts a file of that name on the drive: it is no block.
  MakeFile("DOOR.BLK", "not a block file\r\n");
  Dxf later;
  later.Section("ENTITIES").Raw(entities.Text()).EndSection().G(0, "EOF");
  const auto program = Translate(later.Text());
  ASSERT_FALSE(Messages().empty());
  EXPECT_EQ(Messages().back(), "Unable to open block file (DOOR)");
  EXPECT_TRUE(Statements(program, "LINE").empty());
  EXPECT_EQ(ReadHostFile(HostFile("DOOR.BLK")), "not a block file\r\n");
}

TEST_F(InsertExpansionTest, ASolidInABlockIsPutInOrderAroundTheFace) {
  Dxf block;
  block.G(0, "SOLID").G(8, "0").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(12, 0.0).G(22, 1.0).G(13, 1.0).G(23, 1.0);
  Dxf entities;
  Insert(entities, "F", 10, 0);
  const auto program = Translate(DrawingWithBlocks({{"F", block}}, entities, Walls()));
  const auto array = std::find(program.begin(), program.end(), "ARRAY POLYDAT[12]={");
  ASSERT_NE(array, program.end());
  EXPECT_EQ(array[1], "      10.000000, 0.000000, 0.000000, 11.000000, 0.000000, 0.000000, ");
  EXPECT_EQ(array[2], "      11.000000, 1.000000, 0.000000, 10.000000, 1.000000, 0.000000");
  EXPECT_EQ(array[4], "POLYGON 2, 15, 4, POLYDAT, 15, 1, 1, 1, 1");
}

}  // namespace
}  // namespace dxf_test
