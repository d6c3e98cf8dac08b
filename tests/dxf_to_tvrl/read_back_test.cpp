// A program written by this translator is read back by our own TVRL reader: every
// statement it writes, in every TVRL version, is one that the reader knows.
#include "dxf_fixture.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace dxf_test {
namespace {

// Translates a drawing forwards with the base fixture's Translate, then runs the reader over the
// result in the same process. Both directions work through shared globals (shell::run, the queued
// keys, the reader's error listener), so each pass has to leave them ready for the next one.
class ReadBackTest : public DxfTest {
 protected:
  // The listener points at a vector local to ReadBack. Clearing it here as well covers a ReadBack
  // left early by an exception, so that no later report goes to a dead vector.
  ~ReadBackTest() override { tvrl_to_dxf::SetErrorListener(nullptr); }

  // The program OUT.TVR translated back to a DXF file; the reports of that translation.
  std::vector<tvrl_to_dxf::ReportedError> ReadBack() {
    std::vector<tvrl_to_dxf::ReportedError> reports;
    shell::ResetErrors();
    tvrl_to_dxf::SetErrorListener(&reports);
    // EXPECT instead of ASSERT, because an ASSERT can only stand in a function that returns void.
    EXPECT_TRUE(shell::run.SourceFile.Open("A:OUT.TVR"));
    EXPECT_TRUE(shell::run.TargetFile.Create("A:BACK.DXF"));
    keys_.Append(std::string(20, '\r'));  // every question of the way back at its default
    tvrl_to_dxf::TranslateTvrlToDxf();
    // Keys left over from the twenty would answer the questions of the next version's Translate.
    keys_.Clear();
    tvrl_to_dxf::SetErrorListener(nullptr);
    return reports;
  }
};

// A drawing with every kind of entity that becomes a statement.
std::string Drawing() {
  Dxf header;
  header.G(9, "$CLAYER").G(8, "WALLS");
  Dxf tables;
  tables.LayerTable({{"0", 7, "CONTINUOUS"}, {"WALLS", 1, "DASHED"}, {"DOORS", 3, "CENTER"}});
  Dxf e;
  e.G(0, "LINE").G(8, "WALLS").G(10, 1.0).G(20, 2.0).G(30, 0.0).G(11, 4.0).G(21, 5.0).G(31, 0.0);
  e.G(0, "3DLINE").G(8, "DOORS").G(10, 1.0).G(20, 2.0).G(30, 3.0).G(11, 4.0).G(21, 5.0).G(31, 6.0);
  e.G(0, "POINT").G(10, -7.5).G(20, 8.0).G(62, 256);
  e.G(0, "CIRCLE").G(8, "WALLS").G(10, 1.0).G(20, 1.0).G(40, 2.0).G(6, "PHANTOM");
  // The end angle 450 lies past a full turn and is written as 90.
  e.G(0, "ARC").G(10, 1.0).G(20, 1.0).G(40, 2.0).G(50, 270.0).G(51, 450.0);
  e.G(0, "TEXT").G(8, "DOORS").G(10, 1.0).G(20, 2.0).G(40, 0.5).G(50, 30.0)
      .G(1, "45%%d, %%c10 `quoted` \"x\" 50% %%p0.1");
  e.G(0, "TEXT").G(10, 1.0).G(20, 3.0).G(40, 0.5).G(1, "");
  // A bulge belongs to the vertex its segment starts from, so this closed outline of four vertices
  // mixes both kinds: arc, line, arc, and a line to close it.
  e.G(0, "POLYLINE").G(8, "WALLS").G(66, 1).G(70, 1);
  e.G(0, "VERTEX").G(10, 0.0).G(20, 0.0).G(42, 0.5);
  e.G(0, "VERTEX").G(10, 4.0).G(20, 0.0);
  e.G(0, "VERTEX").G(10, 4.0).G(20, 3.0).G(42, -1.0);
  e.G(0, "VERTEX").G(10, 0.0).G(20, 3.0);
  e.G(0, "SEQEND");
  e.G(0, "INSERT").G(2, "DOOR").G(10, 1.0).G(20, 1.0).G(41, 2.0).G(50, 90.0);
  e.G(0, "SOLID").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(12, 0.0).G(22, 1.0).G(13, 1.0).G(23, 1.0);
  e.G(0, "3DFACE").G(10, 0.0).G(20, 0.0).G(30, 1.0).G(11, 1.0).G(21, 0.0).G(12, 1.0).G(22, 1.0)
      .G(13, 0.0).G(23, 1.0);
  e.G(0, "DIMENSION").G(2, "*D1").G(10, 4.0).G(20, 0.0).G(11, 2.0).G(21, 1.0).G(70, 0).G(13, 0.0).G(23, 0.0)
      .G(14, 4.0).G(24, 0.0);
  e.G(0, "ATTRIB").G(1, "value").G(0, "SEQEND");
  e.G(0, "SHAPE").G(0, "ATTDEF").G(0, "MTEXT").G(1, "dropped");
  Dxf blocks;
  blocks.G(0, "BLOCK").G(8, "0").G(2, "DOOR").G(70, 0).G(10, 0.0).G(20, 0.0).G(30, 0.0);
  blocks.G(0, "LINE").G(8, "DOORS").G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0);
  blocks.G(0, "ARC").G(10, 0.0).G(20, 0.0).G(40, 1.0).G(50, 0.0).G(51, 90.0);
  blocks.G(0, "TEXT").G(10, 0.0).G(20, 0.0).G(40, 0.2).G(1, "door");
  blocks.G(0, "ENDBLK");
  blocks.G(0, "BLOCK").G(8, "0").G(2, "*D1").G(70, 1).G(10, 0.0).G(20, 0.0).G(30, 0.0);
  blocks.G(0, "LINE").G(10, 0.0).G(20, 1.0).G(11, 4.0).G(21, 1.0);
  blocks.G(0, "TEXT").G(10, 2.0).G(20, 1.2).G(40, 0.2).G(1, "4");
  blocks.G(0, "ENDBLK");
  Dxf file;
  file.Section("HEADER").Raw(header.Text()).EndSection();
  file.Section("TABLES").Raw(tables.Text()).EndSection();
  file.Section("BLOCKS").Raw(blocks.Text()).EndSection();
  file.Section("ENTITIES").Raw(e.Text()).EndSection();
  file.G(0, "EOF");
  return file.Text();
}

TEST_F(ReadBackTest, EveryVersionsProgramReadsBackWithoutAnUnknownStatement) {
  // One key per question: version, grouping, font. Version D does not ask about grouping, so its
  // string is one key shorter.
  for (const std::string keys : {"AY1", "BN2", "CY6", "D3"}) {
    SCOPED_TRACE(keys);
    const std::vector<std::string> program = Translate(Drawing(), keys);
    // An empty program would also read back without a report, so the length is checked first.
    ASSERT_GT(program.size(), 15u);
    const std::vector<tvrl_to_dxf::ReportedError> reports = ReadBack();
    for (const tvrl_to_dxf::ReportedError& report : reports) {
      EXPECT_NE(report.code, shell::msg::kInvalidCommand) << report.first;
    }
    // A passing EXPECT_TRUE does not evaluate what is streamed to it, so front() is reached only
    // when there is a report to show.
    EXPECT_TRUE(reports.empty()) << reports.size() << " reports, the first " << reports.front().code << " ("
                                 << reports.front().first << ")";
    // The way back found the drawing: its entities are in the DXF file.
    const std::string dxf = ReadHostFile(HostFile("BACK.DXF"));
    // The line ends on both sides make the kind match a whole line and not a part of a longer one.
    for (const std::string_view kind : {"POINT", "CIRCLE", "ARC", "TEXT"}) {
      EXPECT_NE(dxf.find("\r\n" + std::string(kind) + "\r\n"), std::string::npos) << kind;
    }
  }
}

}  // namespace
}  // namespace dxf_test
