// A temporary file that cannot be created (a full or damaged drive) is reported and the
// translation still writes a framed target file. An entry of a temporary file's name that
// is the user's (a folder here) stays, and the translation takes another name for its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/file_system.h"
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

using robustness::ArraysInFiles;

// A drive that refuses to create any file with the given extension.
class RefusingFileSystem : public platform::FileSystem {
 public:
  explicit RefusingFileSystem(std::string_view extension) : extension_(extension) {}
  int Create(std::string_view name) override { return Refused(name) ? -1 : FileSystem::Create(name); }
  int CreateNew(std::string_view name) override { return Refused(name) ? -1 : FileSystem::CreateNew(name); }

 private:
  bool Refused(std::string_view name) const {
    return name.size() >= extension_.size() && name.substr(name.size() - extension_.size()) == extension_;
  }
  std::string_view extension_;
};

TEST(BlockedTemporaryFilesTest, FilesThatCannotBeCreatedAreReportedAndTheTargetStillFramed) {
  const ArraysInFiles arrays_in_files;
  struct Case {
    std::string_view name;
    Direction direction;
    std::string_view answers;
    std::string_view refused;             // extension of the files the drive refuses
    std::vector<std::string_view> shown;  // messages (in part) that the window must show
    std::string_view still_drawn;         // a statement or entity the target still holds
  };
  const Case cases[] = {
      {"layer table file", Direction::kTvrlToDxf, "", ".TMP", {"Temporary file space unavailable"}, "3DLINE"},
      {"array file", Direction::kTvrlToDxf, "B", ".ARR", {"Temporary file space unavailable"}, "\r\nLINE\r\n"},
      {"block file", Direction::kDxfToTvrl, "", ".BLK",
       {"Unable to write block file (DOOR", "Unable to open block file (DOOR"}, "CIRCLE"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RefusingFileSystem files(c.refused);
    const robustness::Outcome outcome =
        robustness::TranslateBytes(c.direction, c.answers, c.direction == Direction::kTvrlToDxf ? kTvrl : kDxf, {}, &files);
    EXPECT_EQ(outcome.fault, "");
    for (const std::string_view text : c.shown) {
      EXPECT_TRUE(Shows(outcome.messages, text)) << "no message \"" << text << "\"";
    }
    EXPECT_NE(outcome.target.find(c.still_drawn), std::string::npos) << outcome.target;
  }
}

TEST(BlockedTemporaryFilesTest, TheUsersEntriesOfThoseNamesStayAndTheDrawingIsUnchanged) {
  const ArraysInFiles arrays_in_files;
  struct Case {
    std::string_view name;
    Direction direction;
    std::string_view answers;
    std::string_view blocked;  // a folder of the user's, named as a temporary file would be
  };
  const Case cases[] = {
      {"layer table file", Direction::kTvrlToDxf, "", "TABLE.TMP"},
      {"dimension block file", Direction::kTvrlToDxf, "A", "DIM_BLK.TMP"},
      {"array file", Direction::kTvrlToDxf, "B", "PTS.ARR"},
      {"block file", Direction::kDxfToTvrl, "", "DOOR.BLK"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string_view source = c.direction == Direction::kTvrlToDxf ? kTvrl : kDxf;
    const robustness::Outcome plain = robustness::TranslateBytes(c.direction, c.answers, source);
    const robustness::Outcome beside = robustness::TranslateBytes(c.direction, c.answers, source, {c.blocked});
    EXPECT_EQ(beside.fault, "");  // a fault if the user's folder did not stay
    EXPECT_EQ(beside.target, plain.target);
    EXPECT_EQ(beside.messages, plain.messages);
  }
}

}  // namespace
