// Arrays held in memory in place of array files: a translation writes the same DXF file
// and the same reports either way without touching an array file, arrays beyond the
// per-array limit or the budget go to their files, one use per definition, a definition
// that moves between memory and file leaves no stale values, and the reset frees it all.
#include "tvrl_to_dxf/array_store.h"

#include <optional>

#include "platform/dos_names.h"
#include "support/recording_file_system.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/array_files.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/statement_reader.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::HeldArrayValues;
using tvrl_to_dxf::Current;
namespace stmt = tvrl_to_dxf::stmt;

using test_support::RecordingFileSystem;

// The names of array files among the names handed to the file system.
std::vector<std::string> ArrayNames(const RecordingFileSystem& files) {
  std::vector<std::string> arrays;
  for (const std::string& name : files.names) {
    if (name.size() >= 4 && platform::EqualIgnoringCase(name.substr(name.size() - 4), ".ARR")) arrays.push_back(name);
  }
  return arrays;
}

class ArrayStoreTest : public TranslatorTest {
 protected:
  static tvrl_to_dxf::ArrayStore& Store() { return Current().files.Arrays; }
  void Define(std::string_view text) {
    platform::TextReader& source = Source(text);
    int code = 0;
    tvrl_to_dxf::ReadCommand(source, code);
    ASSERT_EQ(code, stmt::kArray);
    tvrl_to_dxf::DefineArray(source);
    reader_.Close();
  }
  // The values of the array as a polygon reads them, after which it is erased; nullopt
  // when it is not found (error 2).
  static std::optional<std::vector<double>> Use(std::string_view name) {
    tvrl_to_dxf::ArrayReader reader;
    if (!reader.Open(name, stmt::kPolygon)) return std::nullopt;
    std::vector<double> values;
    double value = 0;
    while (reader.Read(value)) values.push_back(value);
    reader.CloseAndErase();
    return values;
  }
  bool Held(std::string_view name) const { return HeldArrayValues(name) != nullptr; }
  bool InFile(const char* file) const { return fs::exists(scratch_ / file); }
  // Array files in the scratch directory, at any depth.
  std::vector<std::string> ArrayFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
      const std::string name = entry.path().filename().string();
      if (name.size() >= 4 && platform::EqualIgnoringCase(name.substr(name.size() - 4), ".ARR")) left.push_back(name);
    }
    return left;
  }
};

// Every statement that reads an array, the first pass and both runs of a two-run second
// pass, reports of every kind (a second XHATCH on one array, an early brace, the end of the
// source inside an ARRAY, a reference to the user's own array file), a size of 0, an
// array defined twice, one never used and one with an unsafe name.
TEST_F(ArrayStoreTest, HeldArraysGiveTheSameDrawingAsArrayFilesWithoutTouchingOne) {
  const std::string tvrl =
      "VIEW 1,1,0,0,0,1,0,0,0,1\r\n"
      "TEXT 0,0,\"A\",0,1,1\r\n"
      "ARRAY T[3][3]={0,0,0, 4,0,0, 4,3,0 }\r\n"
      "POLYGON 1,0,3,T\r\n"
      "ARRAY H[8]={0,0,4,0,\r\n0,1,4,1,\r\n}\r\n"
      "XHATCH 2,H\r\n"
      "XHATCH 2,H\r\n"
      "ARRAY S[6]={0,0,0, 2,2,0 }\r\n"
      "SPLINE P3,S,2\r\n"
      "ARRAY P[6]={0,0,0, 0,5,0 }\r\n"
      "ARRAY P[9]={0,0,0, 0,5,0, 5,5,1 }\r\n"
      "POLYLINE 3,P\r\n"
      "ARRAY V[12]={0,0,0, 1,0,0, 1,1,0, 0,1,0 }\r\n"
      "VPOLYGON 1,0,4,V,2.5,1\r\n"
      "ARRAY E[5]={1,2, }\r\n"
      "LOST\r\n"
      "POLYLINE 5,E\r\n"
      "ARRAY Z[0]={}\r\n"
      "POLYGON 1,0,3,Z\r\n"
      "ARRAY X[10]={6,5,14,5,6,5,0,14,5,180 }\r\n"
      "GENDIM 52,1,0,2,X,0,10,5,\"12.5\",0,0.2,1\r\n"
      "POLYGON 1,0,3,MINE\r\n"
      "ARRAY UNUSED[2]={1,2 }\r\n"
      "ARRAY ../UP[2]={1,2 }\r\n"
      "LINE 0,0,0,1,1,0\r\n"
      "ARRAY CUT[4]={1,2,";
  MakeFile("MINE.ARR", "mine");
  struct Run {
    std::string dxf;
    std::vector<tvrl_to_dxf::ReportedError> reports;
    std::vector<std::string> array_names;  // array files the file system was asked about
  };
  const auto translate = [&](std::size_t budget) {
    held_array_budget_ = budget;
    reported_.clear();
    RecordingFileSystem files;
    Run run;
    {
      const platform::ScopedFileSystem seam(files);
      run.dxf = Translate(tvrl, {}, "2B");  // the spline segments, then graphics before text
    }
    run.reports = reported_;
    run.array_names = ArrayNames(files);
    EXPECT_EQ(ArrayFilesLeft(), std::vector<std::string>{"MINE.ARR"});
    EXPECT_EQ(ReadFile(scratch_ / "MINE.ARR"), "mine");
    return run;
  };
  const Run in_files = translate(0);
  const Run held = translate(tvrl_to_dxf::kHeldArrayBudget);
  EXPECT_EQ(held.dxf, in_files.dxf);
  EXPECT_EQ(held.reports, in_files.reports);
  EXPECT_EQ(held.array_names, std::vector<std::string>{});
  EXPECT_FALSE(in_files.array_names.empty());
  // Graphics first: the faces and lines of the array statements, then the text run,
  // which reads the arrays again (the XHATCH, the early brace and the source's end).
  EXPECT_EQ(EntityKinds(Lines(held.dxf)),
            (std::vector<std::string>{"3DFACE", "3DLINE", "3DLINE", "3DLINE", "3DLINE", "3DLINE", "3DLINE", "3DFACE",
                                      "3DLINE", "3DFACE", "3DLINE", "TEXT", "DIMENSION"}));
  EXPECT_EQ(held.reports, Errors({{2, "H", "xhatch"},
                                  {3, " ", " "},
                                  {2, "MINE", "polygon"},
                                  {3, " ", " "},
                                  {2, "H", "xhatch"},
                                  {3, " ", " "},
                                  {3, " ", " "}}));
}

TEST_F(ArrayStoreTest, ArraysBeyondTheLimitOrTheBudgetGoToTheirFiles) {
  Store().MostValues = 4;
  Store().Budget = 4 * sizeof(double) + tvrl_to_dxf::kHeldArrayOverhead;  // one array of 4 values
  Define("ARRAY A[4]={1,2,3,4 }\r\n");
  EXPECT_TRUE(Held("A"));
  EXPECT_FALSE(InFile("A.ARR"));
  Define("ARRAY B[5]={1,2,3,4,5 }\r\n");  // beyond the per-array limit
  EXPECT_FALSE(Held("B"));
  EXPECT_TRUE(InFile("B.ARR"));
  Define("ARRAY C[1]={9 }\r\n");  // the budget is spent on A
  EXPECT_FALSE(Held("C"));
  EXPECT_TRUE(InFile("C.ARR"));

  EXPECT_EQ(Use("B"), (std::vector<double>{1, 2, 3, 4, 5}));
  EXPECT_FALSE(InFile("B.ARR"));
  EXPECT_EQ(Use("C"), std::vector<double>{9});
  EXPECT_FALSE(InFile("C.ARR"));
  EXPECT_EQ(Use("A"), (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(Store().HeldBytes, 0U);
  // A's memory given back, the next small array is held again.
  Define("ARRAY D[2]={7,8 }\r\n");
  EXPECT_TRUE(Held("D"));

  // One use per definition, from memory as from a file.
  EXPECT_EQ(Use("A"), std::nullopt);
  EXPECT_EQ(Use("C"), std::nullopt);
  EXPECT_EQ(Use("D"), (std::vector<double>{7, 8}));
  EXPECT_EQ(reported_, Errors({{2, "A", "polygon"}, {2, "C", "polygon"}}));
  EXPECT_EQ(ArrayFilesLeft(), std::vector<std::string>{});
  EXPECT_EQ(Store().HeldBytes, 0U);
}

// Each definition writes over the one before, wherever that one is kept: no use ever
// reads an earlier definition's values, and no file of one is left.
TEST_F(ArrayStoreTest, ADefinitionMovingBetweenMemoryAndItsFileWritesOverTheEarlierOne) {
  Store().MostValues = 4;
  Define("ARRAY R[2]={1,2 }\r\n");
  Define("ARRAY R[6]={1,2,3,4,5,6 }\r\n");
  EXPECT_FALSE(Held("R"));
  EXPECT_EQ(Store().HeldBytes, 0U);
  Define("ARRAY R[3]={7,8,9 }\r\n");
  EXPECT_TRUE(Held("R"));
  EXPECT_FALSE(InFile("R.ARR"));
  EXPECT_EQ(Use("R"), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(Use("R"), std::nullopt);
  EXPECT_EQ(reported_, Errors({{2, "R", "polygon"}}));

  // A file that cannot be created keeps the earlier definition, as a file of it would
  // keep its values, and reports error 9.
  class FailingArrayCreate : public platform::FileSystem {
   public:
    int Create(std::string_view name) override { return name.ends_with(".ARR") ? -1 : FileSystem::Create(name); }
  } refusing;
  reported_.clear();
  Define("ARRAY R[1]={5 }\r\n");
  {
    const platform::ScopedFileSystem seam(refusing);
    Define("ARRAY R[6]={1,2,3,4,5,6 }\r\n");
  }
  EXPECT_EQ(reported_, Errors({{9, " ", " "}}));
  EXPECT_EQ(Use("R"), std::vector<double>{5});
  EXPECT_EQ(ArrayFilesLeft(), std::vector<std::string>{});
}

TEST_F(ArrayStoreTest, TheNextTranslationHoldsNoneOfTheArraysAndHasTheWholeBudget) {
  Store().MostValues = 4;
  Store().Budget = 1000;
  Define("ARRAY A[2]={1,2 }\r\n");
  Define("ARRAY B[3]={1,2,3 }\r\n");
  EXPECT_EQ(Use("B"), (std::vector<double>{1, 2, 3}));
  EXPECT_NE(Store().HeldBytes, 0U);
  FreshTranslation();
  EXPECT_FALSE(Held("A"));
  EXPECT_TRUE(Store().Held.empty());
  EXPECT_TRUE(Store().Spare.empty());
  EXPECT_EQ(Store().HeldBytes, 0U);
  EXPECT_EQ(Store().MostValues, tvrl_to_dxf::kMostHeldArrayValues);
  EXPECT_EQ(Store().Budget, tvrl_to_dxf::kHeldArrayBudget);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
