// Block files read back: every form of line, from the file and from its copy in memory.
#include "dxf_to_tvrl/block_file_reader.h"

#include <cmath>

#include "block_files_fixture.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// Record lines are read a word at a time where the reader's buffer holds enough of them,
// and small block files from their copy in memory; every form must read as the character
// loop reads it from the file: plain decimals, the other reals (0 where a word is none),
// blanks and tabs between numbers, a line cut at 255 characters, kind lines among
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
              (std::vector<double>{1.5, 0.0, 1e5, 3.0, 12345678.5, 1.12345678}));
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

}  // namespace
}  // namespace dxf_test
