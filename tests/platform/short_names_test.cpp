// Which names fit 8.3, and the short aliases of those that do not.
#include "platform/short_names.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "platform/drive.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

TEST(ShortNames, FitsEightDotThree) {
  struct Case {
    const char* name;
    bool fits;
  };
  // Base and extension are counted in PC bytes, so an accented letter counts once. The punctuation
  // pair turns on length: with the braces the base has nine characters and fails, without them
  // seven and fits. An empty extension ("PART.") is allowed, an empty base (".TVR") is not.
  const Case cases[] = {
      {"PART.TVR", true},     {"part.tvr", true},       {"PARTNAME.TVR", true}, {"PART", true},
      {"PART.", true},        {"\x82t\x82.tvr", true},  {"A~1.B", true},        {"$#&!'(){}.@^_", false},
      {"$#&!'().@^_", true},  {"PARTNAMES.TVR", false}, {"PART.TVRL", false},   {"PART.TVR.BAK", false},
      {".TVR", false},        {"", false},              {"MY PART.TVR", false}, {"A+B.TVR", false},
      {"A,B", false},         {"A;B", false},           {"A=B", false},         {"A[B]", false},
      {"A*.TVR", false},      {"A?.TVR", false},        {"A\\B", false},        {"A:B", false},
      {"A\"B", false},        {"A<B", false},           {"A|B", false},         {"A\tB", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FitsEightDotThree(c.name), c.fits);
  }
}

class ShortNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char scratch[] = "/tmp/short_names_XXXXXX";
    ASSERT_NE(::mkdtemp(scratch), nullptr);
    dir_ = scratch;
  }
  void TearDown() override {
    fs::remove_all(dir_);
  }
  void Make(const std::string& name) { std::ofstream(dir_ / name) << "x"; }
  // Short name of each host name in the directory.
  std::map<std::string, std::string> ShortNames() {
    std::map<std::string, std::string> names;
    for (const DosEntry& entry : DosEntries(dir_.string())) names[entry.host_name] = entry.short_name;
    return names;
  }
  fs::path dir_;
  // A drive of the test's own, so that no alias given before is known.
  Drive drive_{""};
  CurrentDrive current_drive_{drive_};
};

TEST_F(ShortNamesTest, AliasesAreMadeTheDosWay) {
  // An alias is the first six usable characters in upper case, then the number. In "PART.TVR.BAK"
  // the last dot starts the extension and the earlier one is dropped, giving PARTTV~1.BAK. Names
  // that already fit keep their case, and names starting with a dot are listed with an empty short
  // name.
  const std::map<std::string, std::string> expected = {
      {"VeryLongDrawingName.tvr", "VERYLO~1.TVR"},
      {"VeryLongDrawingOther.tvr", "VERYLO~2.TVR"},  // numbered in byte order
      {"PART.TVR.BAK", "PARTTV~1.BAK"},
      {"my part.tvr", "MYPART~1.TVR"},
      {"drawing.tvrl", "DRAWIN~1.TVR"},
      {"a+b.dxf", "A_B~1.DXF"},
      {"noextension_long", "NOEXTE~1"},
      {"\xe6\x97\xa5\xe6\x9c\xac.tvr", "__~1.TVR"},        // no PC glyphs
      {"Caf\xe9.dxf", "CAF_~1.DXF"},                       // not UTF-8
      {"\xc3\xa9tude_longue.tvr", "\x82TUDE_~1.TVR"},  // PC glyphs kept
      {"  .tvr", "_~1.TVR"},
      {"PART.TVR", "PART.TVR"},
      {"part2.tvr", "part2.tvr"},
      {"\xc3\xa9t\xc3\xa9.tvr", "\x82t\x82.tvr"},
      {".hidden_long_name", ""},
      {".x", ""},
  };
  for (const auto& [host, alias] : expected) Make(host);
  // Comparing whole maps also catches entries that are missing or should not be listed.
  EXPECT_EQ(ShortNames(), expected);
}

TEST_F(ShortNamesTest, AliasesAvoidNamesInUseAndStayForTheRun) {
  Make("LONGNA~1.DXF");  // a real file with an alias-like name
  Make("LongName1.dxf");
  Make("LongName2.dxf");
  std::map<std::string, std::string> names = ShortNames();
  EXPECT_EQ(names["LONGNA~1.DXF"], "LONGNA~1.DXF");
  EXPECT_EQ(names["LongName1.dxf"], "LONGNA~2.DXF");
  EXPECT_EQ(names["LongName2.dxf"], "LONGNA~3.DXF");

  // A name that sorts first but comes later takes the next number; a removed name keeps
  // its alias from being given again, and the others keep theirs.
  Make("LongName0.dxf");
  fs::remove(dir_ / "LongName1.dxf");
  Make("LongName3.dxf");
  names = ShortNames();
  EXPECT_EQ(names["LongName0.dxf"], "LONGNA~4.DXF");
  EXPECT_EQ(names["LongName2.dxf"], "LONGNA~3.DXF");
  EXPECT_EQ(names["LongName3.dxf"], "LONGNA~5.DXF");
  // count is used because the index operator would insert the missing name.
  EXPECT_EQ(names.count("LongName1.dxf"), 0u);
  Make("LongName1.dxf");
  EXPECT_EQ(ShortNames()["LongName1.dxf"], "LONGNA~2.DXF");

  // Another path to the same folder sees the same aliases.
  fs::create_directory_symlink(dir_, dir_ / "again");
  for (const DosEntry& entry : DosEntries((dir_ / "again").string())) {
    if (entry.host_name == "LongName3.dxf") {
      EXPECT_EQ(entry.short_name, "LONGNA~5.DXF");
    }
  }
}

TEST_F(ShortNamesTest, TenOrMoreShortenTheBase) {
  // The numbers 100 to 111 are equally long, so byte order is also numeric order and file 100 + i
  // gets alias i + 1.
  for (int i = 0; i < 12; ++i) Make("Drawing_Number_" + std::to_string(100 + i) + ".tvr");
  const std::map<std::string, std::string> names = ShortNames();
  EXPECT_EQ(names.at("Drawing_Number_100.tvr"), "DRAWIN~1.TVR");
  EXPECT_EQ(names.at("Drawing_Number_108.tvr"), "DRAWIN~9.TVR");
  // "~10" takes three of the eight places, so the base shrinks from DRAWIN to DRAWI.
  EXPECT_EQ(names.at("Drawing_Number_109.tvr"), "DRAWI~10.TVR");
  EXPECT_EQ(names.at("Drawing_Number_111.tvr"), "DRAWI~12.TVR");
}

}  // namespace
}  // namespace platform
