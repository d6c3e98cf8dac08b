// ARRAY statements and their files: the header forms, where the closing brace may stand,
// the value count and its limits, the end of the source inside the statement (each also
// with the array held in memory), array-name fields, names that DOS cannot hold, and the
// reader that erases the file after use.
#include "tvrl_to_dxf/array_files.h"

#include <array>
#include <optional>
#include <regex>

#include "translator_fixture.h"
#include "tvrl_to_dxf/array_store.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/statement_reader.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::ArrayFileName;
using tvrl_to_dxf::ArrayReader;
namespace stmt = tvrl_to_dxf::stmt;

class ArrayFilesTest : public TranslatorTest {
 protected:
  // These tests look at the array files: every array goes to its file unless a test
  // gives the store a budget.
  ArrayFilesTest() { Store().Budget = 0; }
  static tvrl_to_dxf::ArrayStore& Store() { return tvrl_to_dxf::Current().files.Arrays; }
  // The definition tables run with every array in its file, then with the small ones
  // held in memory.
  static constexpr std::size_t kBudgets[] = {0, tvrl_to_dxf::kHeldArrayBudget};

  // Reads the statement word and the ARRAY statement; returns the next source line.
  std::string Define(std::string_view text) {
    platform::TextReader& source = Source(text);
    int code = 0;
    tvrl_to_dxf::ReadCommand(source, code);
    EXPECT_EQ(code, stmt::kArray);
    tvrl_to_dxf::DefineArray(source);
    return source.ReadLine();
  }
  // The values of an array as held in memory, else the records of its file; nullopt when
  // there is neither.
  std::optional<std::vector<double>> Values(std::string_view array_name) {
    if (const std::vector<double>* held = tvrl_to_dxf::HeldArrayValues(array_name)) return *held;
    platform::RealFile file;
    if (!file.Open(tvrl_to_dxf::DefinedArrayFileName(array_name))) return std::nullopt;
    std::vector<double> values;
    while (!file.AtEnd()) values.push_back(file.Read());
    return values;
  }
  std::vector<int> Codes() const {
    std::vector<int> codes;
    for (const auto& e : reported_) codes.push_back(e.code);
    return codes;
  }
};

TEST_F(ArrayFilesTest, ValuesAndWhereTheBraceStands) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<double> values;
    std::vector<int> errors;
    const char* next;  // the line read after the statement
  };
  const Case cases[] = {
      // A brace attached to the last value makes it 0, and the value loop has already
      // passed the line end: the line after the statement is skipped too.
      {"brace after a value", "ARRAY PTS[4]={1.5, 2, 3, 4}\r\nLOST\r\nNEXT\r\n", {1.5, 2, 3, 0}, {3}, "NEXT"},
      {"brace after a blank", "ARRAY PTS[4]={1.5, 2, 3, 4 }\r\nNEXT\r\n", {1.5, 2, 3, 4}, {}, "NEXT"},
      {"brace on its own line", "ARRAY PTS[2][3]={\r\n1,2,\r\n3,4,\r\n5,6,\r\n}\r\nNEXT\r\n", {1, 2, 3, 4, 5, 6}, {}, "NEXT"},
      // A name ends at its line end; the header goes on on the next line.
      {"name at the line end", "ARRAY PTS\r\n[2]={7,8 }\r\nNEXT\r\n", {7, 8}, {}, "NEXT"},
      {"blank before the bracket", "ARRAY PTS [2]={7,8 }\r\nNEXT\r\n", {7, 8}, {}, "NEXT"},
      {"values beyond the count", "ARRAY PTS[2]={1,2,3,4 }\r\nNEXT\r\n", {1, 2}, {}, "NEXT"},
      {"invalid value in a line", "ARRAY PTS[3]={1,X,2,3 }\r\nNEXT\r\n", {1, 2, 3}, {3}, "NEXT"},
      {"early brace", "ARRAY PTS[5]={1,2, }\r\nLOST\r\nNEXT\r\n", {1, 2, 0, 0, 0}, {3}, "NEXT"},
      {"exponent and tab", "ARRAY PTS[2]={1.5E-05,\t2 }\r\nNEXT\r\n", {1.5e-5, 2}, {}, "NEXT"},
      {"dimension of 0", "ARRAY PTS[0]={}\r\nNEXT\r\n", {0}, {}, "NEXT"},
      // Lines of values of an array without positions are passed over, not read as
      // statements.
      {"dimension of 0 over lines", "ARRAY PTS[0]={\r\n1,2,\r\n}\r\nNEXT\r\n", {0}, {}, "NEXT"},
      {"negative dimension", "ARRAY PTS[-2]={1,2 }\r\nNEXT\r\n", {}, {1}, "NEXT"},
      {"empty dimension", "ARRAY PTS[]={1 }\r\nNEXT\r\n", {}, {1}, "NEXT"},
      {"two negative dimensions", "ARRAY PTS[-1][-2]={1,2 }\r\nNEXT\r\n", {1, 2}, {1, 1}, "NEXT"},
  };
  for (const std::size_t budget : kBudgets) {
    Store().Budget = budget;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", budget " << budget);
      reported_.clear();
      EXPECT_EQ(Define(c.text), c.next);
      EXPECT_EQ(Values("PTS"), c.values);
      EXPECT_EQ(Codes(), c.errors);
      // Held in memory, the array has no file: that of a definition in the file run was
      // erased when the array was defined anew.
      EXPECT_EQ(fs::exists(scratch_ / "PTS.ARR"), budget == 0);
    }
  }
}

TEST_F(ArrayFilesTest, NamesOfTheDefinition) {
  EXPECT_EQ(Define("ARRAY LONGARRAYNAME[2]={1,2 }\r\n"), "");
  EXPECT_EQ(reported_, Errors({{4, " ", " "}}));
  EXPECT_TRUE(fs::exists(scratch_ / "LONGARRA.ARR"));
  EXPECT_EQ(tvrl_to_dxf::Current().reading.DefinedArrayName, "LONGARRA");

  // Only the first character is upper-cased as read; the file name is in upper case, so
  // a reference in any case finds it.
  reported_.clear();
  Define("ARRAY pts[1]={5 }\r\n");
  EXPECT_EQ(tvrl_to_dxf::Current().reading.DefinedArrayName, "Pts");
  EXPECT_EQ(Values("PTS"), std::vector<double>{5});
  EXPECT_TRUE(reported_.empty());
}

// The source ends inside the statement: every scan stops there. In the header the file
// stays empty; inside the values the missing ones are 0. Both report error 3.
TEST_F(ArrayFilesTest, EndOfSourceInsideTheStatement) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<double> values;
  };
  const Case cases[] = {
      {"after the name", "ARRAY PTS", {}},
      {"inside the brackets", "ARRAY PTS[4", {}},
      {"before the equals sign", "ARRAY PTS[4]", {}},
      {"before the brace", "ARRAY PTS[4]=", {}},
      {"inside the values", "ARRAY PTS[4]={1,2,", {1, 2, 0, 0}},
      {"values over lines", "ARRAY PTS[4]={1,\r\n2,\r\n", {1, 2, 0, 0}},
  };
  for (const std::size_t budget : kBudgets) {
    Store().Budget = budget;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << ", budget " << budget);
      reported_.clear();
      EXPECT_EQ(Define(c.text), "");
      EXPECT_EQ(Values("PTS"), c.values);
      EXPECT_EQ(Codes(), std::vector<int>{3});
      EXPECT_EQ(tvrl_to_dxf::HeldArrayValues("PTS") != nullptr, budget != 0);
    }
    // All values given, but no closing brace before the end: nothing is missing.
    reported_.clear();
    Define("ARRAY PTS[2]={1,2");
    EXPECT_EQ(Values("PTS"), (std::vector<double>{1, 2}));
    EXPECT_TRUE(reported_.empty());
  }
}

TEST_F(ArrayFilesTest, MoreThanTenDimensionsAndTooManyValues) {
  for (const std::size_t budget : kBudgets) {
    SCOPED_TRACE(testing::Message() << "budget " << budget);
    Store().Budget = budget;
    reported_.clear();
    // An eleventh dimension is reported but still counts: the values are kept as written.
    EXPECT_EQ(Define("ARRAY D[1][1][1][1][1][1][1][1][1][1][2]={1,2 }\r\nNEXT\r\n"), "NEXT");
    EXPECT_EQ(Values("D"), (std::vector<double>{1, 2}));
    EXPECT_EQ(reported_, Errors({{1, "D", " "}}));

    // More than 32767 values stream through; more than any statement reads are cut. Both
    // are beyond what is held in memory, and go to their files whatever the budget.
    reported_.clear();
    std::string text = "ARRAY BIG[200][200]={";
    for (int i = 0; i < 40000; ++i) text += std::to_string(i % 7) + (i % 20 == 19 ? ",\r\n" : ",");
    text += "}\r\nNEXT\r\n";
    EXPECT_EQ(Define(text), "NEXT");
    const auto big = Values("BIG");
    ASSERT_TRUE(big);
    ASSERT_EQ(big->size(), 40000U);
    EXPECT_EQ((*big)[39999], 39999 % 7);
    EXPECT_TRUE(fs::exists(scratch_ / "BIG.ARR"));
    EXPECT_TRUE(reported_.empty());

    reported_.clear();
    // The brace comes before all values: the rest, up to the limit, are 0.
    Define("ARRAY HUGE[1000][1000]={1,2 }\r\n");
    const auto huge = Values("HUGE");
    ASSERT_TRUE(huge);
    EXPECT_EQ(static_cast<long>(huge->size()), tvrl_to_dxf::kMostArrayValues);
    EXPECT_TRUE(fs::exists(scratch_ / "HUGE.ARR"));
    EXPECT_EQ(reported_, Errors({{1, "HUGE", " "}, {3, " ", " "}}));
  }
}

class FailingArrayCreate : public platform::FileSystem {
 public:
  int Create(std::string_view dos_name) override {
    if (dos_name.ends_with(".ARR")) return -1;
    return FileSystem::Create(dos_name);
  }
};

TEST_F(ArrayFilesTest, FileThatCannotBeCreatedStillReadsTheStatement) {
  FailingArrayCreate files;
  {
    const platform::ScopedFileSystem seam(files);
    EXPECT_EQ(Define("ARRAY PTS[3]={\r\n1,2,\r\n3 }\r\nNEXT\r\n"), "NEXT");
  }
  EXPECT_EQ(reported_, Errors({{9, " ", " "}}));
  EXPECT_EQ(Values("PTS"), std::nullopt);
}

TEST_F(ArrayFilesTest, ReferenceFields) {
  struct Case {
    std::string_view text;
    int command;
    const char* name;
    std::vector<tvrl_to_dxf::ReportedError> errors;
    const char* rest;
  };
  const Case cases[] = {
      {"PTS,3\r\n", stmt::kPolygon, "PTS", {}, "3"},
      {"  pts ,3\r\n", stmt::kPolygon, "PTS ", {}, "3"},  // blanks before the comma belong to it
      {"\tPTS,3\r\n", stmt::kPolygon, "PTS", {}, "3"},
      {"ABCDEFGH,3\r\n", stmt::kPolygon, "ABCDEFGH", {}, "3"},
      {"LONGARRAYNAME,3\r\n", stmt::kSpline, "LONGARRA", {{7, "Spline", " "}}, "3"},
      {"PTS\r\nNEXT\r\n", stmt::kXhatch, "PTS", {}, ""},  // ends before the line end
      // Empty: at the line end, or when a comma follows the comma that is taken first.
      {"\r\nNEXT\r\n", stmt::kGendim, "NULL", {{7, "Gendim", " "}}, ""},
      {",,3\r\n", stmt::kVpolygon, "NULL", {{7, "Vpolygon", " "}}, "3"},
      {",3\r\n", stmt::kPolyline, ",3", {}, ""},  // the first character, even a comma
      {"", stmt::kPolygon, "NULL", {{7, "Polygon", " "}}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    reported_.clear();
    platform::TextReader& source = Source(c.text);
    std::string name = "OLD";
    tvrl_to_dxf::ReadArrayReference(source, name, c.command);
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(reported_, c.errors);
    EXPECT_EQ(source.ReadLine(), c.rest);
  }
}

// A name from the file never makes a path off the default drive; the same name always
// gives the same file, and different names different files.
TEST_F(ArrayFilesTest, NamesThatDosCannotHoldBecomeSafeNames) {
  const std::regex dos_name("[A-Z0-9!#$%&'()@^_`{}~-]{1,8}\\.ARR");
  EXPECT_EQ(ArrayFileName("PTS"), "PTS.ARR");
  EXPECT_EQ(ArrayFileName("pts  "), "PTS.ARR");
  EXPECT_EQ(ArrayFileName("A_B{1}"), "A_B{1}.ARR");
  const std::vector<std::string> unsafe = {"..", "../X", "..\\X", "A/B", "A\\B", "A:B", "C:X", "A.B",
                                           "A B", "A\x01", "CON", "nul", "COM9", "lpt5", "\xE4", ""};
  std::vector<std::string> files;
  for (const std::string& name : unsafe) {
    SCOPED_TRACE(name);
    const std::string file = ArrayFileName(name);
    EXPECT_TRUE(std::regex_match(file, dos_name)) << file;
    EXPECT_EQ(ArrayFileName(name), file);
    for (const std::string& other : files) EXPECT_NE(file, other);
    files.push_back(file);
  }
  shell::Run().DefaultDrive = "C:";
  EXPECT_EQ(ArrayFileName("../X"), "C:" + files[1]);
}

TEST_F(ArrayFilesTest, DefinitionAndUseOfAnUnsafeNameMeetOnTheDrive) {
  fs::create_directory(scratch_ / "C");
  shell::Run().DefaultDrive = "C:";
  EXPECT_EQ(Define("ARRAY ../../X[2]={1,2 }\r\n"), "");
  ArrayReader reader;
  ASSERT_TRUE(reader.Open("../../X", stmt::kPolygon));
  double a = 0;
  double b = 0;
  EXPECT_TRUE(reader.Read(a));
  EXPECT_TRUE(reader.Read(b));
  EXPECT_EQ(b, 2);
  reader.CloseAndErase();
  // Nothing was written outside drive C's folder, and the file is gone.
  for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
    if (entry.is_regular_file()) {
      EXPECT_NE(entry.path().extension(), ".ARR") << entry.path();
    }
  }
  EXPECT_FALSE(fs::exists(scratch_.parent_path() / "X.ARR"));
  EXPECT_TRUE(reported_.empty());
}

TEST_F(ArrayFilesTest, ReaderReportsAMissingArrayAndErasesAfterUse) {
  ArrayReader missing;
  EXPECT_FALSE(missing.Open("NONE", stmt::kXhatch));
  EXPECT_EQ(reported_, Errors({{2, "NONE", "xhatch"}}));
  EXPECT_TRUE(missing.AtEnd());

  Define("ARRAY PTS[3]={1,2,3 }\r\n");
  ArrayReader reader;
  ASSERT_TRUE(reader.Open("PTS", stmt::kSpline));
  std::array<double, 2> two{};
  EXPECT_TRUE(reader.Read(two));
  EXPECT_EQ(two, (std::array<double, 2>{1, 2}));
  EXPECT_FALSE(reader.Read(two));  // one value left: the second stays 0
  EXPECT_EQ(two, (std::array<double, 2>{3, 0}));
  EXPECT_TRUE(reader.AtEnd());
  reader.CloseAndErase();
  EXPECT_FALSE(fs::exists(scratch_ / "PTS.ARR"));
}

// A file of the array's own name that was on the drive before is the user's: a reader
// does not take it for the array, and the definition writes a numbered file instead,
// which a later definition of the same array rewrites.
TEST_F(ArrayFilesTest, UsersFileOfTheArraysNameIsNeitherReadNorWritten) {
  MakeFile("PTS.ARR", "mine");
  ArrayReader undefined;
  EXPECT_FALSE(undefined.Open("PTS", stmt::kPolygon));
  EXPECT_EQ(reported_, Errors({{2, "PTS", "polygon"}}));

  reported_.clear();
  Define("ARRAY PTS[2]={1,2 }\r\n");
  EXPECT_EQ(tvrl_to_dxf::DefinedArrayFileName("pts"), "PTS~1.ARR");
  Define("ARRAY PTS[1]={7 }\r\n");
  EXPECT_EQ(tvrl_to_dxf::DefinedArrayFileName("PTS"), "PTS~1.ARR");
  EXPECT_EQ(Values("PTS"), std::vector<double>{7});
  ArrayReader reader;
  ASSERT_TRUE(reader.Open("PTS", stmt::kPolygon));
  double value = 0;
  EXPECT_TRUE(reader.Read(value));
  EXPECT_EQ(value, 7);
  reader.CloseAndErase();
  EXPECT_FALSE(fs::exists(scratch_ / "PTS~1.ARR"));
  EXPECT_EQ(ReadFile(scratch_ / "PTS.ARR"), "mine");
  EXPECT_TRUE(reported_.empty());

  // A name of eight characters is cut to make room for the number.
  MakeFile("ABCDEFGH.ARR", "mine");
  Define("ARRAY ABCDEFGH[1]={1 }\r\n");
  EXPECT_EQ(tvrl_to_dxf::DefinedArrayFileName("ABCDEFGH"), "ABCDEF~1.ARR");
}

}  // namespace
}  // namespace tvrl_to_dxf_test
