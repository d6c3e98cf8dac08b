// Block files: their names (one file per block, always on the default drive), their
// record form, and what happens when one cannot be written.
#include "dxf_to_tvrl/block_files.h"

#include <cmath>
#include <filesystem>

#include "block_drawing.h"
#include "dxf_fixture.h"
#include "dxf_to_tvrl/blocks_section.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

class BlockFilesTest : public DxfTest {
 protected:
  // The BLOCKS section as ReadBlocks meets it, after its 2 "BLOCKS" group.
  void ReadBlocksOf(const std::vector<BlockDef>& blocks) {
    const std::string file = DrawingWithBlocks(blocks, Dxf{});
    const std::size_t start = file.find("BLOCKS\r\n") + 8;
    OpenSource(file.substr(start));
    ReadBlocks();
  }
  std::vector<std::string> BlockFile(std::string_view name) { return Lines(ReadHostFile(HostFile(name))); }
  std::vector<std::string> BlkFilesOnDrive() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_ / "A")) {
      if (entry.path().extension() == ".BLK") names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

TEST_F(BlockFilesTest, EachBlockHasAFileOfItsOwnOnTheDefaultDrive) {
  MakeFile("USER.BLK", "a file of the user's");
  Dxf one;
  Line(one, 0, 0, 1, 0);
  Dxf other;
  Line(other, 5, 5, 6, 6);
  // The last block is DOORFRAME1 again: it replaces its own file.
  ReadBlocksOf({{"DOORFRAME1", one}, {"DOORFRAME2", one}, {"*U12", one}, {" A B", one}, {"../../etc", one},
                {"a:\\x", one}, {"door", one}, {"DOOR", one}, {"CON", one}, {"USER", one}, {"", one},
                {"DOORFRAME1", other}});
  struct Case {
    std::string_view block, file;
  };
  const Case cases[] = {
      {"DOORFRAME1", "A:DOORFRAM.BLK"},
      {"DOORFRAME2", "A:DOORFR~1.BLK"},  // the same 8 characters, another block
      {"*U12", "A:ZU12.BLK"},
      {" A B", "A:AB.BLK"},
      {"../../etc", "A:______ET.BLK"},
      {"a:\\x", "A:A__X.BLK"},
      {"door", "A:DOOR.BLK"},
      {"DOOR", "A:DOOR~1.BLK"},  // DOS would take both names for one file
      {"CON", "A:CON_.BLK"},     // not the console
      {"USER", "A:USER~1.BLK"},  // the user's own file is left alone
      {"", "A:_.BLK"},
      {"NEVERDEFINED", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.block);
    EXPECT_EQ(BlockFileName(c.block), c.file);
  }
  EXPECT_EQ(ReadHostFile(HostFile("USER.BLK")), "a file of the user's");
  EXPECT_EQ(BlkFilesOnDrive().size(), 12u);
  EXPECT_EQ(BlockFile("DOORFRAM.BLK")[5], "5.000000 5.000000 0.000000 6.000000 6.000000 0.000000 0 0 0");
}

TEST_F(BlockFilesTest, InsertsOfLookAlikeNamesDrawTheirOwnBlocks) {
  Dxf first;
  Line(first, 0, 0, 1, 0);
  Dxf second;
  Line(second, 0, 0, 0, 2);
  Dxf entities;
  Insert(entities, "DOORFRAME1", 0, 0);
  Insert(entities, "DOORFRAME2", 0, 0);
  const auto lines = Statements(Translate(DrawingWithBlocks({{"DOORFRAME1", first}, {"DOORFRAME2", second}}, entities)), "LINE");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].substr(0, 56), "LINE    0.000000, 0.000000, 0.000000, 1.000000, 0.000000");
  EXPECT_EQ(lines[1].substr(0, 56), "LINE    0.000000, 0.000000, 0.000000, 0.000000, 2.000000");
  // The translation leaves none of its block files behind.
  EXPECT_TRUE(BlkFilesOnDrive().empty());
}

TEST_F(BlockFilesTest, NamesThatAgreeInTheirFirstTwelveCharactersAreDifferentBlocks) {
  Dxf first;
  Line(first, 0, 0, 1, 0);
  Dxf second;
  Line(second, 0, 0, 0, 2);
  Dxf frame;  // the second block inserted from a block as well
  Insert(frame, "left_field002", 5, 0);
  Dxf entities;
  Insert(entities, "left_field001", 0, 0);
  Insert(entities, "left_field002", 0, 0);
  Insert(entities, "title_block_frame", 0, 0);
  const auto program = Translate(DrawingWithBlocks(
      {{"left_field001", first}, {"left_field002", second}, {"title_block_frame", frame}}, entities));
  const auto lines = Statements(program, "LINE");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 56), "LINE    0.000000, 0.000000, 0.000000, 1.000000, 0.000000");
  EXPECT_EQ(lines[1].substr(0, 56), "LINE    0.000000, 0.000000, 0.000000, 0.000000, 2.000000");
  EXPECT_EQ(lines[2].substr(0, 56), "LINE    5.000000, 0.000000, 0.000000, 5.000000, 2.000000");
  // The group names are made of the names' first characters, as before.
  EXPECT_EQ(Statements(program, "GROUP")[0], "GROUP \"left_f_1\", 1, 1");
  EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(BlockFilesTest, RecordsKeepEveryEntityInTheirCompactForm) {
  Dxf block;
  block.G(0, "LINE").G(8, "0").G(38, 1.0).G(10, 1.0).G(20, 2.0).G(30, 0.0).G(11, 3.0).G(21, 4.0).G(31, 0.0);
  block.G(0, "SOLID").G(8, "0").G(62, 3).G(10, 0.0).G(20, 0.0).G(11, 1.0).G(21, 0.0).G(12, 0.0).G(22, 1.0).G(13, 1.0).G(23, 1.0);
  block.G(0, "TEXT").G(8, "0").G(10, 1.0).G(20, 1.0).G(40, 0.25).G(50, 30.0).G(1, "45%%d");
  block.G(0, "INSERT").G(8, "0").G(2, "INNER").G(10, 5.0).G(20, 6.0).G(41, 0.0).G(43, 2.0).G(50, 90.0).G(38, 0.5);
  block.G(0, "DIMENSION").G(8, "0").G(2, "*D1").G(70, 1).G(62, 2);
  block.G(0, "POLYLINE").G(8, "0").G(66, 1).G(70, 1);
  block.G(0, "VERTEX").G(8, "0").G(10, 0.0).G(20, 0.0).G(42, 1.0);
  block.G(0, "VERTEX").G(8, "0").G(10, 2.0).G(20, 0.0);
  block.G(0, "SEQEND").G(8, "0");
  block.G(0, "SHAPE").G(8, "0").G(0, "ATTDEF").G(8, "0");
  keys_.Append("1");  // the font, asked at the first TEXT
  ReadBlocksOf({{"ALL", block, 1.5, -2, 2}});
  const std::vector<std::string> expected = {
      "10", "1.500000", "20", "-2.000000",
      // The block's elevation 2 and the line's 1 raise the Z values to 3.
      "1", "1.000000 2.000000 3.000000 3.000000 4.000000 3.000000 0 0 0",
      // SOLID corners stay in DXF order; the expansion puts them in order.
      "6", "0.000000 0.000000 2.000000 1.000000 0.000000 2.000000",
      "0.000000 1.000000 2.000000 1.000000 1.000000 2.000000 3 0 0",
      // The text as read: its control codes are converted when it is written.
      "9", "1.000000 1.000000 0.250000 30.000000 1.000000 1.000000 0 0 0", "45%%d",
      // A scale of 0 is 1; the elevation is the insert's and the block's.
      "11", "5.000000 6.000000 1.000000 1.000000 2.000000 90.000000 2.500000 0 0 0", "INNER", "0",
      "18", "*D1", "1 2",
      // The closed polyline: an arc from (0,0) to (2,0) and the straight closing segment.
      "16", "4", "1.000000 0.000000 2.000000 1.000000 180.000000 0.000000 0 0 0",
      "1", "0.000000 0.000000 2.000000 2.000000 0.000000 2.000000 0 0 0", "14",
  };
  EXPECT_EQ(BlockFile("ALL.BLK"), expected);
}

// Record lines are read a word at a time where the reader's buffer holds enough of them,
// and small block files from their copy in memory; every form must read as the character
// loop reads it from the file: plain decimals, from_chars for the rest (0 where it finds no
// number), blanks and tabs between numbers, a line cut at 255 characters, kind lines among
// lines that are no number, and the last lines of the file.
TEST_F(BlockFilesTest, RecordLinesReadAsTheirNumbersInEveryForm) {
  const std::string numbers = "1.5 -0.000000 1e5 +3 12345678.5 1.12345678 1234567890.1234567 -.5 7";
  const std::string cut = std::string(252, ' ') + "12345 6";
  const std::string record = "  1\r\n" + numbers + "\r\n" + "x\r\n4\r\n\t2\t3  0.5 \t 4 5 6 7 8 9 tail\r\n" + "1\r\n" + cut +
                             "\r\n";
  Dxf one;
  Line(one, 0, 0, 1, 0);
  ReadBlocksOf({{"FORMS", one}, {"LARGE", one}});
  // The same records again at the end of the file, where fewer bytes follow them; a large
  // file is read from the disk at every open, a small one from memory.
  MakeFile("FORMS.BLK", record + std::string(40, ' ') + "\r\n" + record);
  MakeFile("LARGE.BLK", record + std::string(70000, ' ') + "\r\n" + record);
  for (const std::string_view block : {"FORMS", "LARGE", "FORMS", "LARGE"})
  for (int copy = 0; copy < 2; ++copy) {
    SCOPED_TRACE(std::string(block) + " " + std::to_string(copy));
    BlockFileReader reader;
    ASSERT_TRUE(reader.Open(block));
    if (copy == 1) {
      // Past the first records and the blank line.
      int kind = 0;
      for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(reader.ReadKind(kind));
        reader.SkipRecord(kind);
      }
    }
    int kind = 0;
    DxfEntity e;
    ASSERT_TRUE(reader.ReadKind(kind));
    EXPECT_EQ(kind, 1);
    reader.ReadRecord(kind, e);
    EXPECT_EQ((std::vector<double>{e.X[1], e.Y[1], e.Z[1], e.X[2], e.Y[2], e.Z[2]}),
              (std::vector<double>{1.5, 0.0, 1e5, 0.0, 12345678.5, 1.12345678}));
    EXPECT_TRUE(std::signbit(e.Y[1]));
    EXPECT_EQ(e.Colour, 1234567890);
    EXPECT_EQ(e.Level, 0);  // -.5 taken as a whole number
    EXPECT_EQ(e.LineType, 7);
    ASSERT_TRUE(reader.ReadKind(kind));  // "x" is passed by
    EXPECT_EQ(kind, 4);
    DxfEntity arc;
    reader.ReadRecord(kind, arc);
    EXPECT_EQ((std::vector<double>{arc.X[1], arc.Y[1], arc.Z[1], arc.Size, arc.Angle1, arc.Angle2}),
              (std::vector<double>{2, 3, 0.5, 4, 5, 6}));
    EXPECT_EQ(arc.LineType, 9);
    ASSERT_TRUE(reader.ReadKind(kind));
    DxfEntity line;
    reader.ReadRecord(kind, line);
    EXPECT_EQ(line.X[1], 123);  // the reader keeps 255 characters of a line
    EXPECT_EQ(line.Y[1], 0);
  }
}

TEST_F(BlockFilesTest, EmptyBlocksAndSectionsMakeNoMoreThanTheBasePoint) {
  Dxf ignored;
  ignored.G(0, "SHAPE").G(8, "0").G(0, "ATTDEF").G(8, "0");
  ReadBlocksOf({{"EMPTY", ignored}});
  EXPECT_EQ(BlockFile("EMPTY.BLK"), (std::vector<std::string>{"10", "0.000000", "20", "0.000000"}));
  FreshTranslation();
  std::filesystem::remove(HostFile("EMPTY.BLK"));
  ReadBlocksOf({});
  EXPECT_TRUE(BlkFilesOnDrive().empty());
  EXPECT_EQ(Current().state.BlockCount, 0);
}

// A drive on which no block file can be created.
class NoBlockFiles : public platform::FileSystem {
 public:
  int Create(std::string_view dos_name) override {
    if (dos_name.size() > 4 && dos_name.substr(dos_name.size() - 4) == ".BLK") return -1;
    return platform::FileSystem::Create(dos_name);
  }
};

TEST_F(BlockFilesTest, ABlockFileThatCannotBeWrittenIsReportedAndItsInsertsToo) {
  NoBlockFiles refusing;
  Dxf block;
  Line(block, 0, 0, 1, 0);
  block.G(0, "MTEXT").G(8, "0");  // not reported: nothing of the block is written
  Dxf entities;
  Insert(entities, "GONE", 0, 0);
  Line(entities, 1, 1, 2, 2);
  const auto program = [&] {
    const platform::ScopedFileSystem seam(refusing);
    return Translate(DrawingWithBlocks({{"GONE", block}}, entities));
  }();
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Unable to write block file (GONE)", "Unable to open block file (GONE)"}));
  EXPECT_EQ(Statements(program, "LINE").size(), 1u);
}

TEST_F(BlockFilesTest, AnEntityThatIsNotRecognisedInABlockIsReported) {
  Dxf block;
  block.G(0, "MARKER").G(8, "0").G(1, "text");
  Line(block, 0, 0, 1, 0);
  ReadBlocksOf({{"B", block}});
  EXPECT_EQ(Messages(), std::vector<std::string>{"Invalid entity (MARKER) in block B"});
  EXPECT_EQ(BlockFile("B.BLK").size(), 6u);
}

}  // namespace
}  // namespace dxf_test
