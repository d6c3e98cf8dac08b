// The entity record: classification by name, the defaults of a cleared record, and the
// reading of an entity's groups into it.
#include "dxf_to_tvrl/dxf_entity.h"

#include "dxf_fixture.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/layer_table.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// Checks how an entity name becomes a kind and how the groups after that name become the fields of
// a DxfEntity. The tests write DXF text to the scratch drive, open it as the run's source, set
// Kind by hand and let ReadEntityGroups consume groups up to the next code 0. Kind has to be set
// before the read or the clear, because the defaults depend on it. The font choice and the layer
// table belong to the current translation, which the functions reach without a parameter, so they
// persist from one entity to the next within a test.
class DxfEntityTest : public DxfTest {};

TEST_F(DxfEntityTest, ClassifyEntityLooksAtSingleCharacters) {
  struct Case {
    std::string_view name;
    EntityKind kind;
  };
  // Names outside the recognised set can still land on a kind: LWPOLYLINE and LEADER give kLine,
  // VIEWPORT gives kVertex. ENDSEC is told apart from ENDBLK, lower case does not match, and names
  // as short as "", "A" and "3D" must be handled without a match.
  const Case cases[] = {
      {"LINE", EntityKind::kLine},          {"POINT", EntityKind::kPoint},
      {"CIRCLE", EntityKind::kCircle},      {"ARC", EntityKind::kArc},
      {"TRACE", EntityKind::kTrace},        {"SOLID", EntityKind::kSolid},
      {"TEXT", EntityKind::kText},          {"SHAPE", EntityKind::kShape},
      {"INSERT", EntityKind::kInsert},      {"ATTDEF", EntityKind::kAttdef},
      {"ATTRIB", EntityKind::kAttrib},      {"SEQEND", EntityKind::kSeqend},
      {"ENDBLK", EntityKind::kEndblk},      {"POLYLINE", EntityKind::kPolyline},
      {"VERTEX", EntityKind::kVertex},      {"DIMENSION", EntityKind::kDimension},
      {"3DLINE", EntityKind::k3dLine},      {"3DFACE", EntityKind::k3dFace},
      {"LWPOLYLINE", EntityKind::kLine},    {"LEADER", EntityKind::kLine},
      {"VIEWPORT", EntityKind::kVertex},    {"ELLIPSE", EntityKind::kNotRecognised},
      {"SPLINE", EntityKind::kNotRecognised}, {"MTEXT", EntityKind::kNotRecognised},
      {"HATCH", EntityKind::kNotRecognised}, {"ENDSEC", EntityKind::kNotRecognised},
      {"A", EntityKind::kNotRecognised},    {"", EntityKind::kNotRecognised},
      {"line", EntityKind::kNotRecognised}, {"3D", EntityKind::kNotRecognised},
  };
  // One key is enough for the whole table, although the loop goes on to ATTDEF, ATTRIB and others
  // after TEXT.
  keys_.Append("3");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A start value that differs from the expected one for every name but ARC, so a call that
    // leaves the kind unset fails.
    EntityKind kind = EntityKind::kArc;
    ClassifyEntity(c.name, kind);
    EXPECT_EQ(kind, c.kind);
  }
  EXPECT_EQ(keys_.waits.size(), 1u);  // the font dialog, at the first TEXT only
  EXPECT_NE(Current().state.TextFont, kFontNotChosen);
}

// The font is a question of the translation's answers, not of a dialog: with answers that
// need no key, the first text asks once and sets the font in the form of the version.
TEST_F(DxfEntityTest, TheFirstTextAsksTheTranslationsAnswersForTheFont) {
  class FontAnswers final : public Answers {
   public:
    char TvrlVersion() override { return 'B'; }
    bool Grouping() override { return false; }
    // Counts the question, then answers font 4.
    int TextFont() override { return ++asked, 4; }
    int asked = 0;
  };
  for (const char version : {'A', 'B'}) {
    SCOPED_TRACE(version);
    FontAnswers answers;
    Translation translation(answers);
    // ClassifyEntity takes no translation, so this one has to be made current first. It is
    // declared last and therefore ends before the translation it refers to.
    const CurrentTranslation current(translation);
    // The version is set directly in the state; for 'A' it differs from what the answers would
    // say, and the font must follow the state: 4 - 10 = -6 for 'A', 4 - 11 = -7 for 'B'.
    translation.state.TvrlVersion = version;
    EntityKind kind = EntityKind::kArc;
    ClassifyEntity("TEXT", kind);
    ClassifyEntity("TEXT", kind);
    EXPECT_EQ(answers.asked, 1);
    EXPECT_EQ(translation.state.TextFont, version == 'A' ? 4 - 10 : 4 - 11);
    EXPECT_TRUE(keys_.waits.empty());
  }
}

TEST_F(DxfEntityTest, ClearingSetsTheDefaultsOfTheKind) {
  DxfEntity e;
  e.Kind = EntityKind::kArc;
  e.Layer = "WALLS";
  e.X[3] = 5;
  e.Colour = 3;
  ClearDxfEntity(e);
  // Kind is the input of the clear and survives it.
  EXPECT_EQ(e.Kind, EntityKind::kArc);
  EXPECT_EQ(e.Layer, "0");
  EXPECT_EQ(e.LineTypeName, "X");
  EXPECT_EQ(e.StyleName, "STANDARD");
  EXPECT_EQ(e.X[3], 0);
  EXPECT_EQ(e.Colour, 0);
  EXPECT_EQ(e.View, 1);
  EXPECT_EQ(e.Angle2, 360);
  e.Kind = EntityKind::kText;
  ClearDxfEntity(e);
  EXPECT_EQ(e.Angle2, 0);
  EXPECT_EQ(e.ScaleX, 1);
  EXPECT_EQ(e.X[2], 1);
  EXPECT_EQ(e.Y[2], 1);
  e.Kind = EntityKind::kInsert;
  ClearDxfEntity(e);
  // One product covers the three scales: a factor left at 0 would make it 0.
  EXPECT_EQ(e.ScaleX * e.ScaleY * e.ScaleZ, 1);
  e.Kind = EntityKind::kAttrib;
  ClearDxfEntity(e);
  EXPECT_EQ(e.ScaleX, 1);
  // Unlike an insert, an attribute gets a default of 1 for the X scale alone.
  EXPECT_EQ(e.ScaleY, 0);
}

// The clear resets field by field, so a field it forgets keeps the last entity's value.
TEST_F(DxfEntityTest, ClearingResetsEveryFieldOfARecordFullOfValues) {
  DxfEntity e;
  e.Layer = "A LONG LAYER NAME THAT IS NOT SHORT";
  e.LineTypeName = e.BlockName = e.Name3 = e.StyleName = e.Text = e.Layer;
  e.Elevation = e.Thickness = e.Size = e.Angle1 = e.Angle2 = e.ScaleX = e.ScaleY = e.ScaleZ = 2.5;
  e.Level = e.LineType = e.Colour = e.View = e.VertexCount = e.FollowFlag = e.Flags = 9;
  e.Flags71 = e.Flags72 = e.Flags73 = e.PolylineFlags = 9;
  // fill reaches index 0 too, which the group codes 10 to 16 do not use in these tests.
  for (auto* points : {&e.X, &e.Y, &e.Z, &e.W}) points->fill(4.5);
  e.Kind = EntityKind::kLine;
  ClearDxfEntity(e);
  DxfEntity fresh;
  fresh.Kind = EntityKind::kLine;
  // Compares with a newly built record, so the member initialisers and the clear must agree for a
  // line. A field added to DxfEntity needs a value above as well, or a forgotten reset would go
  // unnoticed.
  EXPECT_TRUE(e == fresh);
}

TEST_F(DxfEntityTest, GroupsFillTheirFieldsAndUnknownGroupsAreSkipped) {
  Dxf groups;
  // The values of 5 and 330 are not decimal numbers; they must be passed over as text, since
  // parsing them as numbers would report an error and break the count of 0 at the end.
  groups.G(5, "4F").G(330, "1F").G(100, "AcDbEntity").G(8, "0").G(6, "DASHED").G(62, 3)
      .G(10, 1.5).G(20, 2.5).G(30, 3.5).G(11, 4.0).G(21, 5.0).G(31, 6.0).G(16, 7.0).G(36, 8.0)
      .G(38, 9.0).G(39, 1.0).G(40, 2.0).G(41, 3.0).G(42, 4.0).G(43, 5.0).G(50, 6.0).G(51, 7.0)
      .G(66, 1).G(70, 2).G(71, 3).G(72, 4).G(73, 5).G(2, "BLOCKNAME_LONGER").G(3, "N3").G(7, "ROMAN")
      .G(1, std::string(90, 't')).G(999, "a comment").G(1001, "APP").G(1000, "extended data")
      .G(1040, 1.0).G(0, "NEXT");
  OpenSource(groups.Text());
  DxfEntity e;
  e.Kind = EntityKind::kLine;
  ReadEntityGroups(e);
  EXPECT_EQ(ReadName(), "NEXT");  // the code 0 that ends the entity is consumed
  EXPECT_EQ(e.LineTypeName, "DASHED");
  EXPECT_EQ(e.LineType, 2);
  EXPECT_EQ(e.Colour, 3);
  EXPECT_EQ(e.X[1], 1.5);
  EXPECT_EQ(e.Y[1], 2.5);
  EXPECT_EQ(e.Z[1], 3.5);
  EXPECT_EQ(e.X[2], 4);
  EXPECT_EQ(e.Z[2], 6);
  // The last digit of a point code plus one is the index: 10 fills X[1], 11 fills X[2] and 16
  // fills X[7]. Codes 38 and 39 are exceptions, going to Elevation and Thickness.
  EXPECT_EQ(e.X[7], 7);
  EXPECT_EQ(e.Z[7], 8);
  EXPECT_EQ(e.Elevation, 9);
  EXPECT_EQ(e.Thickness, 1);
  EXPECT_EQ(e.Size, 2);
  EXPECT_EQ(e.ScaleX, 3);
  EXPECT_EQ(e.ScaleY, 4);
  EXPECT_EQ(e.ScaleZ, 5);
  EXPECT_EQ(e.Angle1, 6);
  EXPECT_EQ(e.Angle2, 7);
  EXPECT_EQ(e.FollowFlag, 1);
  EXPECT_EQ(e.Flags, 2);
  // Packs three flags into one check: 3 * 100 + 4 * 10 + 5 = 345, so swapped flags show up.
  EXPECT_EQ(e.Flags71 * 100 + e.Flags72 * 10 + e.Flags73, 345);
  EXPECT_EQ(e.BlockName, "BLOCKNAME_LONGER");  // a block name is held whole
  EXPECT_EQ(e.Name3, "N3");
  EXPECT_EQ(e.StyleName, "ROMAN");
  // 90 characters were written; the text is cut to 79 without an error.
  EXPECT_EQ(e.Text, std::string(79, 't'));
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(DxfEntityTest, AVertexKeepsWhatWasReadBeforeItButNotTheBulge) {
  Dxf groups;
  groups.G(8, "WALLS").G(62, 5).G(6, "CENTER").G(10, 1.0).G(30, 2.0).G(42, 0.5).G(0, "VERTEX")
      .G(10, 3.0).G(0, "SEQEND");
  OpenSource(groups.Text());
  DxfEntity e;
  e.Kind = EntityKind::kVertex;
  ReadEntityGroups(e);
  EXPECT_EQ(e.ScaleY, 0.5);
  // Steps over the name VERTEX; without this the next read would take it for a group code.
  ReadName();
  ReadEntityGroups(e);  // the second vertex gives only X
  EXPECT_EQ(e.X[1], 3);
  EXPECT_EQ(e.Z[1], 2);  // kept
  EXPECT_EQ(e.Layer, "WALLS");
  EXPECT_EQ(e.Colour, 5);
  EXPECT_EQ(e.LineType, 3);
  EXPECT_EQ(e.ScaleY, 0);  // a vertex without group 42 is straight
}

TEST_F(DxfEntityTest, AnArcWithoutEndAngleEndsAtAFullTurnAndATextHasPointTwoAtOneOne) {
  // The builder is a temporary whose text lives until the end of this statement, which suffices
  // because OpenSource writes it to a file.
  OpenSource(Dxf().G(40, 1.0).G(0, "TEXT").G(1, "x").G(0, "END").Text());
  DxfEntity e;
  e.Kind = EntityKind::kArc;
  // No ClearDxfEntity call comes first: for an arc or a text the read itself sets the defaults of
  // the kind.
  ReadEntityGroups(e);
  EXPECT_EQ(e.Angle2, 360);
  ReadName();
  e.Kind = EntityKind::kText;
  ReadEntityGroups(e);
  EXPECT_EQ(e.X[2], 1);
  EXPECT_EQ(e.Y[2], 1);
}

TEST_F(DxfEntityTest, LayerNamesAreKnownByTheirFirstTwelveCharacters) {
  OpenSource(Dxf().G(8, "LONGLAYERNAME_A").G(0, "LINE").G(8, "LONGLAYERNAME_B").G(0, "END").Text());
  DxfEntity e;
  e.Kind = EntityKind::kLine;
  ReadEntityGroups(e);
  ReadName();
  ReadEntityGroups(e);
  // Both names shorten to LONGLAYERNAM, so the second entity finds the entry made for the first
  // instead of adding another.
  EXPECT_EQ(Current().layers.LayerCount, 1);
  EXPECT_EQ(Current().layers.LayerTable[1].Name, "LONGLAYERNAM");
  EXPECT_EQ(e.Level, 1);
  EXPECT_EQ(ErrorCount(), 1);  // undefined layer, reported for the first entity only
}

}  // namespace
}  // namespace dxf_test
