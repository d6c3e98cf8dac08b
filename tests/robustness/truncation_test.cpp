// Every prefix of every fixture translates to the end: a framed target file, no
// temporary file left behind, no run-time error. Archives hold truncated files, and a file
// cut anywhere must not stop a translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "translate_bytes.h"

namespace {

namespace fs = std::filesystem;
using robustness::Direction;

// Files of every offset up to this size are cut at every byte; larger ones at this many
// offsets spread over the file.
constexpr std::size_t kEveryOffsetUpTo = 3000;
constexpr std::size_t kSpreadOffsets = 300;

struct Fixture {
  std::string name;
  Direction direction;
  std::string bytes;
};

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// The fixtures of the tests, and a few small drawings of our own so that each direction
// has some whatever the fixture folders hold.
std::vector<Fixture> Fixtures() {
  std::vector<Fixture> fixtures = {
      {"inline TVRL", Direction::kTvrlToDxf,
       "VIEW 1, 0, 0, 0, 1\r\nLEVEL 3\r\nLINE 0, 0, 10, 10\r\nCIRCLE 5, 5, 3\r\nARC 0, 0, 5, 0, 90\r\n"
       "TEXT 1, 1, 0, 2, 0, \"HELLO\r\nWORLD\"\r\nSET COLOR 3\r\nPOINT 1, 2, 3\r\n"},
      {"inline DXF", Direction::kDxfToTvrl,
       "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$CLAYER\r\n  8\r\nWALLS\r\n  0\r\nENDSEC\r\n"
       "  0\r\nSECTION\r\n  2\r\nTABLES\r\n  0\r\nTABLE\r\n  2\r\nLAYER\r\n 70\r\n1\r\n"
       "  0\r\nLAYER\r\n  2\r\nWALLS\r\n 70\r\n0\r\n 62\r\n3\r\n  6\r\nDASHED\r\n  0\r\nENDTAB\r\n  0\r\nENDSEC\r\n"
       "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nLINE\r\n  8\r\nWALLS\r\n 10\r\n1.5\r\n 20\r\n2\r\n 11\r\n3\r\n 21\r\n4\r\n"
       "  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n5\r\n 20\r\n5\r\n 40\r\n2\r\n"
       "  0\r\nPOLYLINE\r\n  8\r\nWALLS\r\n 66\r\n1\r\n 70\r\n1\r\n  0\r\nVERTEX\r\n 10\r\n0\r\n 20\r\n0\r\n 42\r\n1\r\n"
       "  0\r\nVERTEX\r\n 10\r\n4\r\n 20\r\n0\r\n  0\r\nSEQEND\r\n"
       "  0\r\nTEXT\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n1\r\n 40\r\n2\r\n  1\r\nA%%dB\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n"},
  };
  const fs::path data = VORNIX_TEST_DATA;
  std::error_code error;
  for (fs::recursive_directory_iterator it(data, error), end; it != end; it.increment(error)) {
    if (!it->is_regular_file()) continue;
    const std::string extension = Upper(it->path().extension().string());
    if (extension != ".TVR" && extension != ".DXF") continue;
    std::ifstream in(it->path(), std::ios::binary);
    fixtures.push_back({fs::relative(it->path(), data).string(),
                        extension == ".TVR" ? Direction::kTvrlToDxf : Direction::kDxfToTvrl,
                        {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()}});
  }
  return fixtures;
}

std::vector<std::size_t> Offsets(std::size_t size) {
  std::vector<std::size_t> offsets;
  if (size <= kEveryOffsetUpTo) {
    for (std::size_t at = 0; at <= size; ++at) offsets.push_back(at);
  } else {
    for (std::size_t i = 0; i <= kSpreadOffsets; ++i) offsets.push_back(size * i / kSpreadOffsets);
  }
  return offsets;
}

TEST(TruncationTest, EveryPrefixOfEveryFixtureTranslatesToTheEnd) {
  const std::vector<Fixture> fixtures = Fixtures();
  for (const Fixture& fixture : fixtures) {
    SCOPED_TRACE(fixture.name);
    unsigned choice = 0;
    int faults = 0;
    for (const std::size_t offset : Offsets(fixture.bytes.size())) {
      // Every answer set in turn, so that each option meets a cut somewhere.
      const std::string_view answers = robustness::AnswerKeys(fixture.direction, choice++);
      const robustness::Outcome outcome =
          robustness::TranslateBytes(fixture.direction, answers, std::string_view(fixture.bytes).substr(0, offset));
      if (!outcome.fault.empty() && ++faults <= 3) {
        ADD_FAILURE() << "cut at " << offset << " of " << fixture.bytes.size() << ", answers \"" << answers
                      << "\": " << outcome.fault;
      }
    }
    EXPECT_EQ(faults, 0);
  }
}

TEST(TruncationTest, WholeFixturesTranslateUnderEveryAnswerSet) {
  for (const Fixture& fixture : Fixtures()) {
    SCOPED_TRACE(fixture.name);
    for (unsigned choice = 0; choice < robustness::AnswerSetCount(fixture.direction); ++choice) {
      const std::string_view answers = robustness::AnswerKeys(fixture.direction, choice);
      EXPECT_EQ(robustness::TranslateBytes(fixture.direction, answers, fixture.bytes).fault, "") << answers;
    }
  }
}

TEST(TruncationTest, TheInlineDrawingsAreTranslatedNotJustFramed) {
  const std::vector<Fixture> fixtures = Fixtures();
  const std::string dxf = robustness::TranslateBytes(Direction::kTvrlToDxf, "", fixtures[0].bytes).target;
  EXPECT_NE(dxf.find("CIRCLE\r\n"), std::string::npos) << dxf;
  const std::string tvrl = robustness::TranslateBytes(Direction::kDxfToTvrl, "", fixtures[1].bytes).target;
  EXPECT_NE(tvrl.find("LINE "), std::string::npos) << tvrl;
}

}  // namespace
