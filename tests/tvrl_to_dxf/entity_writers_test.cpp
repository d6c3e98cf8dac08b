// Entity writers: the group order of every entity kind under each DXF version and output
// dimension, the text lines and width factor, and the special characters of text.
#include "tvrl_to_dxf/entity_writers.h"

#include "translator_fixture.h"
#include "tvrl_to_dxf/option_dialogs.h"
#include "tvrl_to_dxf/entity_record.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::EntityRecord;
using tvrl_to_dxf::GroupCollector;
using tvrl_to_dxf::Current;

// A translation made current for a test's lifetime, on a drive of its own that no file
// of these tests reaches.
struct InTranslation {
  test_support::ScratchDrive drive{"vornix_writers"};
  tvrl_to_dxf::DialogAnswers dialog;
  tvrl_to_dxf::Translation translation{dialog};
  tvrl_to_dxf::CurrentTranslation current{translation};
};

enum class Kind { kLine3, kLine2, kPoint, kCircle, kArc, kSolid, kPolyline };

// The groups of one writer call as "code value" lines.
std::string Written(Kind kind, const EntityRecord& rec) {
  GroupCollector sink;
  switch (kind) {
    case Kind::kLine3: tvrl_to_dxf::WriteLine(sink, rec, 3); break;
    case Kind::kLine2: tvrl_to_dxf::WriteLine(sink, rec, 2); break;
    case Kind::kPoint: tvrl_to_dxf::WritePoint(sink, rec); break;
    case Kind::kCircle:
    case Kind::kArc: tvrl_to_dxf::WriteCircleOrArc(sink, rec); break;
    case Kind::kSolid: tvrl_to_dxf::WriteSolid(sink, rec); break;
    case Kind::kPolyline:
      tvrl_to_dxf::WritePolylineStart(sink, rec);
      tvrl_to_dxf::WriteVertex(sink, rec);
      tvrl_to_dxf::WriteLastVertex(sink, rec);
      break;
  }
  return GroupLines(sink.lines);
}

// Layer L3, continuous, colour 1; points (1, 2, 3), (4, 5, 6), (7, 8, 9), (10, 11, 12),
// or with every z 0.
EntityRecord Record(Kind kind, bool zero_z = false) {
  EntityRecord rec;
  tvrl_to_dxf::InitEntityRecord(rec);
  rec.Layer = "L3";
  rec.LineTypeName = "CONTINUOUS";
  rec.Colour = 1;
  for (int k = 1; k <= 4; ++k) {
    rec.X[k] = 3 * k - 2;
    rec.Y[k] = 3 * k - 1;
    rec.Z[k] = zero_z ? 0.0 : 3 * k;
  }
  rec.Command = kind == Kind::kCircle ? 3 : 4;
  if (kind == Kind::kCircle || kind == Kind::kArc) {
    rec.X[2] = 2.5;   // radius
    rec.Y[2] = 350;   // start angle
    rec.Z[2] = 10;    // end angle
  }
  return rec;
}

TEST(EntityWriters, GroupOrderByVersionAndDimensions) {
  struct Case {
    Kind kind;
    char version;
    int dimensions;  // 2, 3, or 4 (2D with elevation)
    bool zero_z;
    const char* groups;
  };
  const Case cases[] = {
      // Version A: a 3D-capable line is a 3DLINE, with only its non-zero z, never a 38.
      {Kind::kLine3, 'A', 2, false, "0 3DLINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 3.000000\n"
                                    "11 4.000000\n21 5.000000\n31 6.000000\n"},
      {Kind::kLine3, 'A', 4, false, "0 3DLINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 3.000000\n"
                                    "11 4.000000\n21 5.000000\n31 6.000000\n"},
      {Kind::kLine3, 'A', 3, true, "0 3DLINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n"
                                   "11 4.000000\n21 5.000000\n"},
      // A flat construction line is a LINE in every version.
      {Kind::kLine2, 'A', 4, false, "0 LINE\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n10 1.000000\n20 2.000000\n"
                                    "11 4.000000\n21 5.000000\n"},
      {Kind::kLine3, 'B', 2, false, "0 LINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n"
                                    "11 4.000000\n21 5.000000\n"},
      {Kind::kLine3, 'C', 4, false, "0 LINE\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n10 1.000000\n20 2.000000\n"
                                    "11 4.000000\n21 5.000000\n"},
      {Kind::kLine3, 'C', 4, true, "0 LINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n"
                                   "11 4.000000\n21 5.000000\n"},
      {Kind::kLine3, 'B', 3, false, "0 LINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 3.000000\n"
                                    "11 4.000000\n21 5.000000\n31 6.000000\n"},
      {Kind::kLine3, 'B', 3, true, "0 LINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n"
                                   "11 4.000000\n21 5.000000\n"},
      // Points carry no line type; in 3D their z always, with elevation the non-zero one.
      {Kind::kPoint, 'A', 2, false, "0 POINT\n8 L3\n62 1\n10 1.000000\n20 2.000000\n"},
      {Kind::kPoint, 'A', 3, true, "0 POINT\n8 L3\n62 1\n10 1.000000\n20 2.000000\n30 0.000000\n"},
      {Kind::kPoint, 'B', 4, false, "0 POINT\n8 L3\n38 3.000000\n62 1\n10 1.000000\n20 2.000000\n"},
      {Kind::kPoint, 'B', 4, true, "0 POINT\n8 L3\n62 1\n10 1.000000\n20 2.000000\n"},
      // Circles and arcs; the angles go out as they are, never normalised.
      {Kind::kCircle, 'A', 2, false, "0 CIRCLE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n40 2.500000\n"},
      {Kind::kCircle, 'A', 3, true, "0 CIRCLE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 0.000000\n"
                                    "40 2.500000\n"},
      {Kind::kArc, 'C', 4, false, "0 ARC\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n10 1.000000\n20 2.000000\n"
                                  "40 2.500000\n50 350.000000\n51 10.000000\n"},
      {Kind::kArc, 'B', 3, false, "0 ARC\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 3.000000\n"
                                  "40 2.500000\n50 350.000000\n51 10.000000\n"},
      // Solids: the elevation is the second point's z, and 3D gives every corner its z.
      {Kind::kSolid, 'A', 4, false, "0 SOLID\n8 L3\n6 CONTINUOUS\n62 1\n38 6.000000\n"
                                    "10 1.000000\n20 2.000000\n11 4.000000\n21 5.000000\n"
                                    "12 7.000000\n22 8.000000\n13 10.000000\n23 11.000000\n"},
      {Kind::kSolid, 'B', 3, true, "0 SOLID\n8 L3\n6 CONTINUOUS\n62 1\n"
                                   "10 1.000000\n20 2.000000\n30 0.000000\n11 4.000000\n21 5.000000\n31 0.000000\n"
                                   "12 7.000000\n22 8.000000\n32 0.000000\n13 10.000000\n23 11.000000\n33 0.000000\n"},
      {Kind::kSolid, 'B', 2, false, "0 SOLID\n8 L3\n6 CONTINUOUS\n62 1\n"
                                    "10 1.000000\n20 2.000000\n11 4.000000\n21 5.000000\n"
                                    "12 7.000000\n22 8.000000\n13 10.000000\n23 11.000000\n"},
      // Polylines: the head, a vertex from point 1, the last vertex from point 2, SEQEND.
      {Kind::kPolyline, 'B', 4, false, "0 POLYLINE\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n66 1\n"
                                       "0 VERTEX\n8 L3\n10 1.000000\n20 2.000000\n"
                                       "0 VERTEX\n8 L3\n10 4.000000\n20 5.000000\n0 SEQEND\n8 L3\n"},
      {Kind::kPolyline, 'A', 3, false, "0 POLYLINE\n8 L3\n6 CONTINUOUS\n62 1\n66 1\n"
                                       "0 VERTEX\n8 L3\n10 1.000000\n20 2.000000\n"
                                       "0 VERTEX\n8 L3\n10 4.000000\n20 5.000000\n0 SEQEND\n8 L3\n"},
      // 'R': version A in the Release 12 form. The 3DLINE's groups under the name LINE; in
      // 3D a polyline is a 3D polyline (flag 8) whose vertices (flag 32) carry their z.
      {Kind::kLine3, 'R', 4, false, "0 LINE\n8 L3\n6 CONTINUOUS\n62 1\n10 1.000000\n20 2.000000\n30 3.000000\n"
                                    "11 4.000000\n21 5.000000\n31 6.000000\n"},
      {Kind::kLine2, 'R', 4, false, "0 LINE\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n10 1.000000\n20 2.000000\n"
                                    "11 4.000000\n21 5.000000\n"},
      {Kind::kPolyline, 'R', 3, false, "0 POLYLINE\n8 L3\n6 CONTINUOUS\n62 1\n66 1\n70 8\n"
                                       "0 VERTEX\n8 L3\n10 1.000000\n20 2.000000\n30 3.000000\n70 32\n"
                                       "0 VERTEX\n8 L3\n10 4.000000\n20 5.000000\n30 6.000000\n70 32\n0 SEQEND\n8 L3\n"},
      {Kind::kPolyline, 'R', 4, false, "0 POLYLINE\n8 L3\n6 CONTINUOUS\n38 3.000000\n62 1\n66 1\n"
                                       "0 VERTEX\n8 L3\n10 1.000000\n20 2.000000\n"
                                       "0 VERTEX\n8 L3\n10 4.000000\n20 5.000000\n0 SEQEND\n8 L3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << ", version " << c.version
                                    << ", dimensions " << c.dimensions << (c.zero_z ? ", z 0" : ""));
    InTranslation fresh;
    Current().options.Release12 = c.version == 'R';
    Current().options.DxfVersion = c.version == 'R' ? 'A' : c.version;
    Current().options.OutputDimensions = c.dimensions;
    EXPECT_EQ(Written(c.kind, Record(c.kind, c.zero_z)), c.groups);
  }
}

EntityRecord TextRecord(std::initializer_list<const char*> lines) {
  EntityRecord rec;
  tvrl_to_dxf::InitEntityRecord(rec);
  rec.Command = 9;
  rec.Layer = "L1";
  rec.LineTypeName = "CONTINUOUS";
  rec.Colour = 11;
  rec.X[1] = 2.0;
  rec.Y[1] = 10.0;
  rec.Z[1] = 1.0;   // height
  rec.W[1] = 0.75;  // aspect: width factor 1
  rec.Count = static_cast<int>(lines.size()) - 1;
  int i = 0;
  for (const char* line : lines) rec.Text[static_cast<std::size_t>(i++)] = line;
  return rec;
}

std::string WrittenText(const EntityRecord& rec) {
  GroupCollector sink;
  tvrl_to_dxf::WriteText(sink, rec);
  return GroupLines(sink.lines);
}

TEST(EntityWriters, TextLinesGoDownOneSpacingEach) {
  InTranslation fresh;
  Current().options.OutputDimensions = 2;
  EXPECT_EQ(WrittenText(TextRecord({"A", "B", "C"})),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 10.000000\n40 1.000000\n1 A\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 8.400000\n40 1.000000\n1 B\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 6.800000\n40 1.000000\n1 C\n");

  // At 90 degrees the lines step along +x; the aspect 1.5 is the width factor 2; the
  // elevation follows the colour; no 30 group even in 3D.
  EntityRecord rec = TextRecord({"A", "B"});
  rec.W[2] = 90.0;
  rec.W[1] = 1.5;
  rec.Z[2] = 4.0;
  Current().options.OutputDimensions = 4;
  EXPECT_EQ(WrittenText(rec),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n38 4.000000\n10 2.000000\n20 10.000000\n40 1.000000\n"
            "50 90.000000\n41 2.000000\n1 A\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n38 4.000000\n10 3.600000\n20 10.000000\n40 1.000000\n"
            "50 90.000000\n41 2.000000\n1 B\n");
  Current().options.OutputDimensions = 3;
  EXPECT_EQ(WrittenText(TextRecord({"A"})),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 10.000000\n40 1.000000\n1 A\n");

  EXPECT_EQ(WrittenText(TextRecord({})), "");  // Count -1: nothing

  // A text longer than a string group holds is written in full; a line that holds the
  // line break of an empty source line loses it.
  const std::string long_text(60, 'x');
  EXPECT_EQ(WrittenText(TextRecord({long_text.c_str(), "\r\nCD"})),
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 10.000000\n40 1.000000\n1 " + long_text + "\n"
            "0 TEXT\n8 L1\n6 CONTINUOUS\n62 11\n10 2.000000\n20 8.400000\n40 1.000000\n1 CD\n");
}

// The Release 12 form names the control codes as current software knows them.
TEST(EntityWriters, Release12TextNamesTheControlCodes) {
  InTranslation fresh;
  const EntityRecord rec = TextRecord({"45\xF8 \xF1" "0.1 \xAE 8"});
  EXPECT_NE(WrittenText(rec).find("1 45%%127 %%1280.1 %%1298\n"), std::string::npos);
  Current().options.Release12 = true;
  EXPECT_NE(WrittenText(rec).find("1 45%%d %%p0.1 %%c8\n"), std::string::npos) << WrittenText(rec);
}

TEST(EntityWriters, SpecialCharacters) {
  const std::string x78(78, 'x');
  const std::string x73(73, 'x');
  struct Case {
    std::string text;
    std::string converted;
  };
  const Case cases[] = {
      {"45\xF8", "45%%127"},
      {"\xF1" "0.5", "%%1280.5"},
      {"\xAE" "5MM", "%%129MM"},          // the diameter byte takes its follower with it
      {"A\xAE", "A%%129"},                // ... when there is one
      {"\xF8\xF1\xF8", "%%127%%128%%127"},
      // The replacement goes in first and the line is held to 79 characters before the
      // byte is taken out: at the start of a full line the insertion pushes 5 characters
      // out and the removal then leaves 78.
      {"\xF8" + x78, "%%127" + x73},
      {x78 + "\xF8", x78 + "%"},          // the byte itself is pushed out
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    tvrl_to_dxf::ConvertSpecialCharacters(text);
    EXPECT_EQ(text, c.converted);
  }
}

}  // namespace
}  // namespace tvrl_to_dxf_test
