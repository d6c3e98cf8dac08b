// A temporary file that cannot be created (a folder of its name in the way, as on a full
// or damaged drive) is reported and the translation still writes a framed target file;
// the folder in the way is the user's and stays.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "translate_bytes.h"

namespace {

using robustness::Direction;

bool Shows(const std::vector<std::string>& messages, std::string_view text) {
  return std::any_of(messages.begin(), messages.end(),
                     [text](const std::string& m) { return m.find(text) != std::string::npos; });
}

constexpr std::string_view kTvrl =
    "ARRAY PTS[3][3]={0,0,0, 10,0,0, 10,10,0}\r\nPOLYGON 3, 3, 1, PTS, 1, 1\r\n"
    "LINE 0, 0, 0, 5, 5, 0\r\nTEXT 1, 1, \"A\", 0, 2, 1\r\n";

constexpr std::string_view kDxf =
    "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nDOOR\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
    "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n"
    "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\nDOOR\r\n 10\r\n5\r\n 20\r\n5\r\n"
    "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n5\r\n 20\r\n5\r\n 40\r\n2\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";

TEST(BlockedTemporaryFilesTest, ReportedAndTheTargetStillFramed) {
  struct Case {
    std::string_view name;
    Direction direction;
    std::string_view answers;
    std::string_view blocked;
    std::vector<std::string_view> shown;  // messages (in part) that the window must show
    std::string_view still_drawn;         // a statement or entity the target still holds
  };
  const Case cases[] = {
      {"layer table file", Direction::kTvrlToDxf, "", "TABLE.TMP", {"Temporary file space unavailable"}, "3DLINE"},
      // Without its file the dimension blocks are left out; nothing else changes.
      {"dimension block file", Direction::kTvrlToDxf, "A", "DIM_BLK.TMP", {}, "3DLINE"},
      {"array file", Direction::kTvrlToDxf, "B", "PTS.ARR", {"Temporary file space unavailable"}, "\r\nLINE\r\n"},
      // Block files take another name when theirs is in use, so the insert is still drawn.
      {"block file", Direction::kDxfToTvrl, "", "DOOR.BLK", {}, "LINE "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const robustness::Outcome outcome = robustness::TranslateBytes(
        c.direction, c.answers, c.direction == Direction::kTvrlToDxf ? kTvrl : kDxf, {c.blocked});
    EXPECT_EQ(outcome.fault, "");
    for (const std::string_view text : c.shown) {
      EXPECT_TRUE(Shows(outcome.messages, text)) << "no message \"" << text << "\"";
    }
    EXPECT_NE(outcome.target.find(c.still_drawn), std::string::npos) << outcome.target;
  }
}

}  // namespace
