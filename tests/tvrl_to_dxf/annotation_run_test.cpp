// Whole translations with annotations: leader notes, arrows and extension lines in the
// ENTITIES section, the text and graphics runs, dimension blocks in the BLOCKS section
// and the DIMENSION entities that name them.
#include "annotation_groups.h"
#include "translator_fixture.h"

namespace tvrl_to_dxf_test {
namespace {

class AnnotationRunTest : public TranslatorTest {
 protected:
  // The groups of the BLOCKS section after its opening, up to its ENDSEC.
  static std::string BlockGroups(const std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 2) {
      if (lines[i + 1] == "SECTION" && lines[i + 3] == "BLOCKS") start = i + 4;
    }
    std::size_t end = start;
    while (end + 1 < lines.size() && !(lines[end] == "  0" && lines[end + 1] == "ENDSEC")) end += 2;
    return PlainGroups(lines, start, (end - start) / 2);
  }
};

constexpr std::string_view kView1 = "VIEW 1,1,0,0,0,1,0,0,0,1\r\n";

TEST_F(AnnotationRunTest, LeaderNoteArrowAndExtensionLine) {
  const std::string tvrl = std::string(kView1) +
                           "LABEL 0,5,4,5,4,1,0,5,5,\"NOTE\",0,0.5,1\r\n"
                           "LEADER 0,0,10,0,1,0\r\n"
                           "WITNESS 0,0,0,7\r\n";
  const auto lines = Lines(Translate(tvrl));
  EXPECT_EQ(EntityKinds(lines),
            (std::vector<std::string>{"TEXT", "LINE", "LINE", "SOLID", "LINE", "SOLID", "LINE"}));
  EXPECT_TRUE(reported_.empty());
  const std::string entities = EntityGroups(lines);
  // The arrow's head: tip (10, 0), barbs one unit back.
  EXPECT_NE(entities.find("10 10.000000\n20 0.000000\n11 9.000000\n21 -0.166667\n12 9.000000\n22 0.166667\n"),
            std::string::npos)
      << entities;
}

TEST_F(AnnotationRunTest, AnnotationsGoInTheTextRun) {
  const std::string tvrl = std::string(kView1) +
                           "LEADER 0,0,10,0,1,0\r\n"
                           "LINE 0,0,0,1,1,0\r\n"
                           "WITNESS 0,0,0,7\r\n";
  struct Case {
    const char* blend;
    std::vector<std::string> kinds;
  };
  const Case cases[] = {
      {"A", {"LINE", "SOLID", "3DLINE", "LINE"}},
      {"B", {"3DLINE", "LINE", "SOLID", "LINE"}},  // graphics run first, then the text run
      {"C", {"LINE", "SOLID", "LINE", "3DLINE"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.blend);
    EXPECT_EQ(EntityKinds(Lines(Translate(tvrl, {}, c.blend))), c.kinds);
  }
}

// A GENDIM whose array is missing still leaves a whole block: head, text and end.
TEST_F(AnnotationRunTest, MissingArrayLeavesAClosedBlock) {
  const std::string tvrl = std::string(kView1) + "GENDIM 52,1,0,2,NONE,0,10,5,\"12.5\",0,0.2,1\r\n";
  const auto lines = Lines(Translate(tvrl));
  const std::string blocks = BlockGroups(lines);
  EXPECT_EQ(blocks,
            "0 BLOCK\n8 L1\n2 *D0\n70 1\n10 0.000000\n20 0.000000\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 10.000000\n20 5.000000\n40 0.200000\n41 1.333333\n1 12.5\n"
            "0 ENDBLK\n8 L1\n");
  EXPECT_EQ(EntityKinds(lines), std::vector<std::string>{});
  EXPECT_EQ(reported_, Errors({{2, "NONE", "gendim"}}));
}

// An array defined after its GENDIM is missing in the first pass but found in the second,
// left over from the first: the block, closed without graphics, still holds the text that
// the DIMENSION names.
TEST_F(AnnotationRunTest, ArrayDefinedLateStillGivesAWholeBlock) {
  const auto lines = Lines(Translate(std::string(kView1) +
                                     "GENDIM 52,1,0,2,LATE,0,10,5,\"12.5\",0,0.2,1\r\n"
                                     "ARRAY LATE[10]={6,5,14,5,6,5,0,14,5,180 }\r\n"));
  EXPECT_TRUE(reported_.empty());
  EXPECT_EQ(BlockGroups(lines),
            "0 BLOCK\n8 L1\n2 *D0\n70 1\n10 0.000000\n20 0.000000\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 10.000000\n20 5.000000\n40 0.200000\n41 1.333333\n1 12.5\n"
            "0 ENDBLK\n8 L1\n");
  EXPECT_EQ(EntityKinds(lines), std::vector<std::string>{"DIMENSION"});
  EXPECT_NE(EntityGroups(lines).find("2 *D0\n"), std::string::npos);
}

TEST_F(AnnotationRunTest, WithoutBlocksADimensionTextIsText) {
  const std::string tvrl = std::string(kView1) + "GENDIM 55,0,0,0,NONE,0,10,5,\"12.5\",0,0.2,1\r\n";
  const auto lines = Lines(Translate(tvrl));
  EXPECT_EQ(BlockGroups(lines), "");
  EXPECT_EQ(EntityKinds(lines), std::vector<std::string>{"TEXT"});
}


// GENDIM 52 with the text 12.5 at (10, 5): one dimension line and two arrowheads.
constexpr std::string_view kDiameter =
    "ARRAY D1[10]={6,5,14,5,6,5,0,14,5,180 }\r\n"
    "GENDIM 52,1,0,2,D1,0,10,5,\"12.5\",0,0.2,1\r\n";

TEST_F(AnnotationRunTest, DimensionBlockAndTheDimensionThatNamesIt) {
  const auto lines = Lines(Translate(std::string(kView1) + std::string(kDiameter)));
  EXPECT_TRUE(reported_.empty());
  const std::string blocks = BlockGroups(lines);
  EXPECT_EQ(blocks.find("0 BLOCK\n8 L1\n2 *D0\n70 1\n10 0.000000\n20 0.000000\n0 TEXT\n"), 0U) << blocks;
  std::vector<std::string> kinds;
  for (std::size_t at = blocks.find("0 "); at != std::string::npos; at = blocks.find("\n0 ", at + 1)) {
    const std::size_t from = blocks[at] == '0' ? at + 2 : at + 3;
    kinds.push_back(blocks.substr(from, blocks.find('\n', from) - from));
  }
  EXPECT_EQ(kinds, (std::vector<std::string>{"BLOCK", "TEXT", "LINE", "SOLID", "SOLID", "ENDBLK"}));
  EXPECT_EQ(EntityGroups(lines),
            "0 DIMENSION\n8 L1\n2 *D0\n10 6.000000\n20 5.000000\n11 10.400000\n21 5.000000\n"
            "70 3\n1 12.5\n15 14.000000\n25 5.000000\n");
  // Readers that draw the dimension anew size its text and arrows from the HEADER.
  const std::string all = PlainGroups(lines);
  EXPECT_NE(all.find("9 $EXTMAX\n10 14.400000\n20 5.211667\n9 $DIMTXT\n40 0.200000\n9 $DIMASZ\n40 0.200000\n"
                     "9 $DIMEXO\n40 0.000000\n9 $DIMEXE\n40 0.400000\n9 $DIMGAP\n40 0.160000\n0 ENDSEC\n"),
            std::string::npos)
      << all;
}

// The first pass and every run of the second number the blocks alike.
TEST_F(AnnotationRunTest, EveryRunNamesTheBlocksAlike) {
  const std::string tvrl = std::string(kView1) + "LINE 0,0,0,1,1,0\r\n" + std::string(kDiameter) +
                           "GENDIM 52,0,0,0,NONE,0,0,0,\"A\",0,0.2,1,2\r\n"  // a view not translated
                           "ARRAY D2[4]={0,0,1,1 }\r\n"
                           "GENDIM 51,1,0,0,D2,0,1,1,\"R1\",0,0.2,1\r\n";
  for (const char* blend : {"A", "B", "C"}) {
    SCOPED_TRACE(blend);
    const auto lines = Lines(Translate(tvrl, {}, blend));
    const std::string blocks = BlockGroups(lines);
    EXPECT_NE(blocks.find("2 *D0\n70 1\n10 0.000000\n20 0.000000\n0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n"
                          "10 10.000000\n20 5.000000\n"), std::string::npos) << blocks;
    EXPECT_NE(blocks.find("2 *D1\n70 1\n10 0.000000\n20 0.000000\n0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n"
                          "10 1.000000\n20 1.000000\n"), std::string::npos) << blocks;
    EXPECT_EQ(blocks.find("*D2"), std::string::npos);
    const std::string entities = EntityGroups(lines);
    EXPECT_NE(entities.find("2 *D0\n10 6.000000\n"), std::string::npos) << entities;
    EXPECT_NE(entities.find("2 *D1\n10 0.000000\n"), std::string::npos) << entities;
  }
}

// Version B has no dimension blocks: the graphics and the text are plain entities.
TEST_F(AnnotationRunTest, WithoutDimensionBlocksTheGraphicsArePlain) {
  Answers answers;
  answers.version = 'B';
  answers.polylines = 'L';
  const auto lines = Lines(Translate(std::string(kView1) + std::string(kDiameter), answers));
  EXPECT_EQ(BlockGroups(lines), "");
  EXPECT_EQ(EntityKinds(lines), (std::vector<std::string>{"TEXT", "LINE", "SOLID", "SOLID"}));
}

}  // namespace
}  // namespace tvrl_to_dxf_test
