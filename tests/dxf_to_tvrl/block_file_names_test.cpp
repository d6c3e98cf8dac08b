// Block file names: one file per block, always on the default drive, never a user's file
// or another block's.
#include "dxf_to_tvrl/block_file_names.h"

#include "block_files_fixture.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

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

}  // namespace
}  // namespace dxf_test
