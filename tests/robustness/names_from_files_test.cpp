// Array and block names come from the drawing and become file names. Whatever they hold
// ("../x", "/tmp/x", "C:\x", control characters), every file the translation creates,
// reads or erases is a plain name on the default drive, and nothing appears outside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/recording_file_system.h"
#include "translate_bytes.h"

namespace {

namespace fs = std::filesystem;
using robustness::Direction;

using test_support::RecordingFileSystem;

// A plain file name of the default drive (the start folder): no drive, no folder, no
// climbing, no control character.
bool OnTheDefaultDrive(const std::string& name) {
  if (name.find_first_of(":\\/") != std::string::npos || name.find("..") != std::string::npos) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32) return false;
  }
  return !name.empty();
}

const char* const kHostileNames[] = {"../X", "..\\..\\X", "/tmp/X", "C:\\X", "C:X", "A\tB", "..", "X/../../Y"};

class NamesFromFilesTest : public ::testing::Test {
 protected:
  // The names used, each a plain name of the default drive, and among them the file
  // that the hostile name became (with the extension given).
  void ExpectOnlyDefaultDriveNames(const std::string& hostile, std::string_view extension) {
    bool made = false;
    for (const std::string& name : files_.names) {
      EXPECT_TRUE(OnTheDefaultDrive(name)) << "name \"" << hostile << "\" made the file name \"" << name << "\"";
      made = made || (name.size() > 4 && name.substr(name.size() - 4) == extension);
    }
    EXPECT_TRUE(made) << "no " << extension << " file was made for \"" << hostile << "\"";
    files_.names.clear();
  }
  // Every array goes to its file (a budget of 0 holds none in memory), so that its name
  // becomes a file name.
  const robustness::ArraysInFiles arrays_in_files_;
  // Every translation of the test goes through it.
  RecordingFileSystem files_;
};

TEST_F(NamesFromFilesTest, ArrayNamesStayOnTheDefaultDrive) {
  for (const char* hostile : kHostileNames) {
    SCOPED_TRACE(hostile);
    const std::string name(hostile);
    const std::string tvrl = "ARRAY " + name + "[3][3]={0,0,0, 10,0,0, 10,10,0}\r\n" +
                             "POLYGON 3, 3, 1, " + name + ", 1, 1\r\n" +
                             "SPLINE N3, " + name + ", 3, 1\r\nLINE 0, 0, 0, 1, 1, 1\r\n";
    const robustness::Outcome outcome = robustness::TranslateBytes(Direction::kTvrlToDxf, "", tvrl, {}, &files_);
    EXPECT_EQ(outcome.fault, "");
    ExpectOnlyDefaultDriveNames(name, ".ARR");
  }
}

TEST_F(NamesFromFilesTest, BlockNamesStayOnTheDefaultDrive) {
  for (const char* hostile : kHostileNames) {
    SCOPED_TRACE(hostile);
    const std::string name(hostile);
    const std::string dxf =
        "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\n" + name +
        "\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n"
        "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\n" +
        name + "\r\n 10\r\n5\r\n 20\r\n5\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
    const robustness::Outcome outcome = robustness::TranslateBytes(Direction::kDxfToTvrl, "", dxf, {}, &files_);
    EXPECT_EQ(outcome.fault, "");
    EXPECT_NE(outcome.target.find("LINE"), std::string::npos) << "the insert drew its block";
    ExpectOnlyDefaultDriveNames(name, ".BLK");
  }
}

// The translation knows the files it made itself: making, reading and erasing hundreds
// of block files or array files looks at no folder, so a drawing of many blocks costs
// no more per block than one of a few. Only the names from the user are matched.
TEST_F(NamesFromFilesTest, TemporaryFilesAreMadeWithoutListingAFolder) {
  constexpr int kMany = 300;
  std::string blocks;
  std::string inserts;
  std::string arrays;
  std::string polygons;
  for (int n = 0; n < kMany; ++n) {
    // Names that agree in their first eight characters get numbered files.
    const std::string name = (n % 2 == 0 ? "*U" : "DETAIL_") + std::to_string(n);
    blocks += "  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\n" + name +
              "\r\n 70\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n"
              " 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDBLK\r\n";
    inserts += "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\n" + name + "\r\n 10\r\n5\r\n 20\r\n5\r\n";
    arrays += "ARRAY P" + std::to_string(n) + "[3][3]={0,0,0, 10,0,0, 10,10,0}\r\n";
    polygons += "POLYGON 3, 3, 1, P" + std::to_string(n) + ", 1, 1\r\n";
  }
  const auto drawing = [](const std::string& blocks_section, const std::string& entities) {
    return "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n" + blocks_section + "  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n" +
           entities + "  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
  };
  struct Case {
    std::string_view name;
    Direction direction;
    std::string plain, many;  // without temporary files of its own, and with kMany of them
    std::string_view extension;
  };
  const Case cases[] = {
      {"blocks", Direction::kDxfToTvrl, drawing("", ""), drawing(blocks, inserts), ".BLK"},
      {"arrays", Direction::kTvrlToDxf, "LINE 0, 0, 0, 1, 1, 1\r\n", arrays + polygons + "LINE 0, 0, 0, 1, 1, 1\r\n", ".ARR"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    files_.listed.clear();
    EXPECT_EQ(robustness::TranslateBytes(c.direction, "", c.plain, {}, &files_).fault, "");
    const std::size_t plain_listings = files_.listed.size();
    files_.listed.clear();
    files_.names.clear();
    const robustness::Outcome outcome = robustness::TranslateBytes(c.direction, "", c.many, {}, &files_);
    EXPECT_EQ(outcome.fault, "");
    const auto made = std::count_if(files_.names.begin(), files_.names.end(),
                                    [&](const std::string& name) { return name.ends_with(c.extension); });
    EXPECT_GE(made, kMany) << "each of them had a file";
    EXPECT_EQ(files_.listed.size(), plain_listings);
  }
}

}  // namespace
