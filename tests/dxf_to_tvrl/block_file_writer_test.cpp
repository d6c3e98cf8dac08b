// Block files written: their record form, and what happens when one cannot be written.
#include "dxf_to_tvrl/block_file_writer.h"

#include "block_files_fixture.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// A drive on which no block file can be created.
class NoBlockFiles : public platform::FileSystem {
 public:
  int Create(std::string_view dos_name) override {
    if (dos_name.size() > 4 && dos_name.substr(dos_name.size() - 4) == ".BLK") return -1;
    return platform::FileSystem::Create(dos_name);
  }
};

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
