// The statements that take their points from arrays: the fields of POLYGON, VPOLYGON,
// POLYLINE and SPLINE, spline type codes, XHATCH lines, and whole translations in which
// arrays are written again in every pass and run and none is left on the drive.
#include "tvrl_to_dxf/polygon_statements.h"

#include <sstream>

#include "annotation_groups.h"
#include "translator_fixture.h"
#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/statement_reader.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::Current;

int Mapped(int colour) {
  tvrl_to_dxf::MapColour(colour);
  return colour;
}

class PolygonStatementsTest : public TranslatorTest {
 protected:
  PolygonStatementsTest() {
    Current().tables.ViewCount = 2;
    Current().tables.ViewTable[1] = {1, {{1, 0, 0, 0, 1, 0, 0, 0, 1}}};
    Current().tables.ViewTable[2] = {2, {{1, 0, 0, 0, 0, 1, 0, 1, 0}}};
    Current().options.SplineSegments = 1;
  }
  // Reads the statement word, then the fields with the reader; returns the next line.
  template <typename Reader>
  std::string Read(std::string_view text, EntityRecord& rec, Reader reader) {
    platform::TextReader& source = Source(text);
    tvrl_to_dxf::InitEntityRecord(rec);
    tvrl_to_dxf::ReadCommand(source, rec.Command);
    reader(source, rec);
    return source.ReadLine();
  }
  std::string ReadPolygon(std::string_view text, EntityRecord& rec) {
    return Read(text, rec, tvrl_to_dxf::ReadPolygonArguments);
  }
  std::string ReadSpline(std::string_view text, EntityRecord& rec) {
    return Read(text, rec, tvrl_to_dxf::ReadSplineArguments);
  }
  std::string Run(std::string_view text, int mode = tvrl_to_dxf::kAllStatements) {
    tvrl_to_dxf::GroupCollector out;
    tvrl_to_dxf::RunPass2(Source(text), out, mode);
    reader_.Close();
    return PlainGroups(out.lines);
  }
  // Array files left in the scratch directory, at any depth.
  std::vector<std::string> ArrayFilesLeft() const {
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(scratch_)) {
      std::string extension = entry.path().extension().string();
      for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (extension == ".ARR") left.push_back(entry.path().filename().string());
    }
    return left;
  }
};

TEST_F(PolygonStatementsTest, PolygonFields) {
  EntityRecord rec;
  EXPECT_EQ(ReadPolygon("POLYGON 2,7,4,PTS,3,5,2,0,0,1,9\r\nNEXT\r\n", rec), "NEXT");
  EXPECT_EQ(rec.Ints[2], 2);
  EXPECT_EQ(rec.Ints[3], 7);
  EXPECT_EQ(rec.Ints[1], 4);
  EXPECT_EQ(rec.ArrayName, "PTS");
  EXPECT_EQ(rec.Colour, Mapped(3));
  EXPECT_EQ(rec.Level, 5);
  EXPECT_EQ(rec.LineType, 2);
  EXPECT_EQ(rec.Layer, "L5");
  EXPECT_EQ(rec.View, 1);

  EXPECT_EQ(ReadPolygon("VPOLYGON 2,7,4,PTS,1.5,2,3,5,2,0,0,1\r\nNEXT\r\n", rec), "NEXT");
  EXPECT_EQ(rec.Ints[1], 4);
  EXPECT_EQ(rec.W[1], 1.5);
  EXPECT_EQ(rec.View, 2);
  EXPECT_EQ(rec.Level, 5);

  EXPECT_EQ(ReadPolygon("POLYLINE 4,PTS,1.5,6,7,8,3,5,2,0,0,1,3\r\nNEXT\r\n", rec), "NEXT");
  EXPECT_EQ(rec.Ints[1], 4);
  EXPECT_EQ(rec.ArrayName, "PTS");
  EXPECT_EQ(rec.W[1], 1.5);
  EXPECT_EQ(rec.Ints[2], 6);
  EXPECT_EQ(rec.Ints[4], 8);
  EXPECT_EQ(rec.Colour, Mapped(3));
  EXPECT_EQ(rec.Level, 5);
  EXPECT_EQ(rec.LineWidth, 3);
  EXPECT_TRUE(reported_.empty());
}

TEST_F(PolygonStatementsTest, SplineFieldsAndTypeCodes) {
  EntityRecord rec;
  EXPECT_EQ(ReadSpline("SPLINE P2, PTS, 5, 0.0, 2, 3, 1, 1\r\nNEXT\r\n", rec), "NEXT");
  EXPECT_EQ(rec.SplineType, "P2");
  EXPECT_TRUE(rec.Flag);
  EXPECT_EQ(rec.ArrayName, "PTS");
  EXPECT_EQ(rec.Count, 5);
  EXPECT_EQ(rec.W[1], 0.0);
  EXPECT_EQ(rec.View, 2);
  EXPECT_EQ(rec.Colour, Mapped(3));
  EXPECT_EQ(rec.Level, 1);
  EXPECT_EQ(rec.LineType, 1);
  EXPECT_TRUE(reported_.empty());

  // No further fields: every attribute from the current settings, view 1.
  Current().settings.CurrentColour = 4;
  EXPECT_EQ(ReadSpline("SPLINE C3,PTS,4\r\nNEXT\r\n", rec), "NEXT");
  EXPECT_EQ(rec.SplineType, "C3");
  EXPECT_FALSE(rec.Flag);
  EXPECT_EQ(rec.Count, 4);
  EXPECT_EQ(rec.View, 1);
  EXPECT_EQ(rec.Colour, Mapped(4));

  struct Case {
    std::string_view text;
    const char* type;
    bool error;
    const char* name;
  };
  const Case cases[] = {
      {"SPLINE X3, PTS, 5\r\n", "C3", true, "PTS"},
      {"SPLINE p3,PTS,5\r\n", "P3", false, "PTS"},
      {"SPLINE P4,PTS,5\r\n", "C3", true, "PTS"},
      {"SPLINE P,PTS,5\r\n", "C3", true, "PTS"},
      {"SPLINE P3XYZ,PTS,5\r\n", "C3", true, "PTS"},  // more than 4 characters
      {"SPLINE ,,PTS,5\r\n", "C3", true, "PTS"},      // the type is the first comma
      {"SPLINE P2 ,PTS,5\r\n", "P2 ", false, "PTS"},
      // No comma before the end of the source: the code is cut short, hence incorrect.
      {"SPLINE P2", "C3", true, "NULL"},
      {"SPLINE\r\n", "C3", true, "NULL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    reported_.clear();
    ReadSpline(c.text, rec);
    EXPECT_EQ(rec.SplineType, c.type);
    EXPECT_EQ(rec.Flag, c.type[0] == 'P');
    EXPECT_EQ(rec.ArrayName, c.name);
    EXPECT_EQ(!reported_.empty() && reported_.front().code == 8, c.error);
  }
}

TEST_F(PolygonStatementsTest, SplineSegmentsAreAskedAtTheFirstSplineOnly) {
  Current().options.SplineSegments = 0;
  keys_.Append("4");
  EntityRecord rec;
  ReadSpline("SPLINE C3,PTS,4\r\n", rec);
  EXPECT_EQ(Current().options.SplineSegments, 4);
  EXPECT_EQ(keys_.Remaining(), 0U);
  ASSERT_EQ(keys_.waits.size(), 1U);
  EXPECT_EQ(Row(keys_.waits[0], 19, 1, 39), "between node points (1-5): [1]");
  ReadSpline("SPLINE C3,PTS,4\r\n", rec);  // no second question: no key is left to answer it
  EXPECT_EQ(Current().options.SplineSegments, 4);
}

TEST_F(PolygonStatementsTest, XhatchLines) {
  Current().options.DxfVersion = 'B';
  // A segment count of 10 over 8 values draws 2 segments.
  const std::string two = Run("ARRAY H[8]={0,0,4,0, 0,1,4,1 }\r\nXHATCH 10,H\r\n");
  EXPECT_EQ(two,
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n"
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 1.000000\n11 4.000000\n21 1.000000\n");
  EXPECT_TRUE(reported_.empty());

  // Two XHATCH statements on one array: the first erased it.
  const std::string once = Run("ARRAY H[4]={0,0,4,0 }\r\nXHATCH 1,H\r\nXHATCH 1,H\r\n");
  EXPECT_EQ(once.find("0 LINE"), once.rfind("0 LINE"));
  EXPECT_EQ(reported_, Errors({{2, "H", "xhatch"}}));

  // The values end inside a group of four: that segment is dropped and reported.
  reported_.clear();
  const std::string partial = Run("ARRAY H[6]={0,0,4,0, 9,9 }\r\nXHATCH 5,H\r\n");
  EXPECT_EQ(partial.find("0 LINE"), partial.rfind("0 LINE"));
  EXPECT_EQ(partial.find("9.000000"), std::string::npos);
  EXPECT_EQ(reported_, Errors({{3, " ", " "}}));
  EXPECT_TRUE(ArrayFilesLeft().empty());
}

TEST_F(PolygonStatementsTest, XhatchViewsAndRuns) {
  Current().options.DxfVersion = 'B';
  // In view 2 without view-dependent drawing nothing is drawn, but the array is erased.
  EXPECT_EQ(Run("ARRAY H[4]={0,0,4,1 }\r\nXHATCH 1,H,2\r\nXHATCH 1,H,1\r\n"), "");
  EXPECT_EQ(reported_, Errors({{2, "H", "xhatch"}}));
  // With it, the segment goes through the view: its y becomes the height.
  reported_.clear();
  Current().options.TranslateViewDependentDrawing = true;
  Current().options.OutputDimensions = 3;
  EXPECT_EQ(Run("ARRAY H[4]={0,0,4,1 }\r\nXHATCH 1,H,2\r\n"),
            "0 LINE\n8 L1\n6 CONTINUOUS\n62 11\n10 0.000000\n20 0.000000\n11 4.000000\n21 0.000000\n31 1.000000\n");
  // The text run draws no hatch and erases its array all the same.
  EXPECT_EQ(Run("ARRAY H[4]={0,0,4,1 }\r\nXHATCH 1,H\r\n", tvrl_to_dxf::kTextOnly), "");
  EXPECT_TRUE(ArrayFilesLeft().empty());
  EXPECT_TRUE(reported_.empty());
}

// A whole translation: arrays are written again in the first pass and in both runs of a
// two-run second pass, each array-drawing statement is drawn once (in the graphics run),
// and no array file is left on the drive - not even one that no statement used. So with
// every array in its file (a budget of 0) and with the small ones held in memory.
TEST_F(PolygonStatementsTest, WholeTranslationsLeaveNoArrayFile) {
  const std::string tvrl =
      "VIEW 1,1,0,0,0,1,0,0,0,1\r\n"
      "TEXT 0,0,\"A\",0,1,1\r\n"
      "ARRAY T[9]={0,0,0, 4,0,0, 4,3,0 }\r\n"
      "POLYGON 1,0,3,T\r\n"
      "ARRAY H[8]={0,0,4,0,\r\n0,1,4,1,\r\n}\r\n"
      "XHATCH 2,H\r\n"
      "ARRAY S[6]={0,0,0, 2,2,0 }\r\n"
      "SPLINE P3,S,2\r\n"
      "ARRAY P[6]={0,0,0, 0,5,0 }\r\n"
      "POLYLINE 2,P\r\n"
      "ARRAY UNUSED[2]={1,2 }\r\n"
      "ARRAY ../UP[2]={1,2 }\r\n";
  struct Case {
    const char* blend;
    std::vector<std::string> kinds;
  };
  const std::vector<std::string> graphics = {"3DFACE", "3DLINE", "3DLINE", "3DLINE", "3DLINE", "3DLINE"};
  std::vector<std::string> text_last = graphics;
  text_last.push_back("TEXT");
  std::vector<std::string> text_first = {"TEXT"};
  text_first.insert(text_first.end(), graphics.begin(), graphics.end());
  const Case cases[] = {{"A", text_first}, {"B", text_last}, {"C", text_first}};
  for (const std::size_t budget : {std::size_t{0}, tvrl_to_dxf::kHeldArrayBudget}) {
    held_array_budget_ = budget;
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.blend << ", budget " << budget);
      reported_.clear();
      FreshTranslation();
      // The dialog, the spline segments (2) in the first pass, then the blend.
      const auto lines = Lines(Translate(tvrl, {}, std::string("2") + c.blend));
      EXPECT_EQ(EntityKinds(lines), c.kinds);
      EXPECT_TRUE(reported_.empty());
      EXPECT_TRUE(ArrayFilesLeft().empty());
      // The extents hold every point of the first pass, plus the margin.
      EXPECT_NE(Groups(lines).find("9 $EXTMAX\n10 4.200000\n20 5.250000\n"), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace tvrl_to_dxf_test
