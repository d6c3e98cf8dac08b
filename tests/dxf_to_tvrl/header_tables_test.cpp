// HEADER variables, the tables, the layer table they build and the resolution of an
// entity's layer, colour and line type against it.
#include "dxf_to_tvrl/header_tables.h"

#include "dxf_fixture.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/layer_table.h"

namespace dxf_test {
namespace {

using namespace dxf_to_tvrl;

// In a test, Tables has to run before Entity: it fills the layer table in Current(), and Entity
// resolves its groups against whatever stands there. Layers that entities add stay in that table
// too, so later calls in the same test see them.
class HeaderTablesTest : public DxfTest {
 protected:
  // Reads a TABLES body (everything after 2 TABLES up to its ENDSEC) and returns the
  // lines written.
  std::vector<std::string> Tables(const Dxf& body) {
    // Working on a copy lets the chained calls extend a body that the caller passed as const. The
    // record after ENDSEC is a marker: NextWord finds it only if ReadTables stopped right behind
    // the section.
    OpenSource(Dxf(body).EndSection().G(0, "AFTER").Text());
    OpenTarget();
    ReadTables();
    EXPECT_EQ(NextWord(), "AFTER");  // the section was read to its end, no further
    return TargetLines();
  }
  // Reads one entity's groups (after its name) and returns the record.
  DxfEntity Entity(const Dxf& groups) {
    // The source of Tables, or of the Entity call before, is still open here. Only the source is
    // replaced; the layer table is kept.
    shell::run.SourceFile.Close();
    // The closing 0 group ends the entity, as the start of the next entity would in a drawing.
    OpenSource(Dxf(groups).G(0, "END").Text());
    DxfEntity e;
    e.Kind = EntityKind::kLine;
    ReadEntityGroups(e);
    return e;
  }
  // The word of the next group (its code read first).
  static std::string NextWord() {
    int code = 0;
    ReadGroupCode(code);
    return ReadName();
  }
  // Layers count from 1 in the order they are read or added. Slot 0 holds the defaults and is
  // separate from the entry that layer "0" gets in the list.
  const LayerEntry& Layer(int index) { return Current().layers.LayerTable[static_cast<std::size_t>(index)]; }
};

// View 1 with the nine elements of an identity matrix: the VIEW record in the test below looks
// along Z (codes 11, 21, 31 are 0, 0, 1), so nothing is turned.
constexpr std::string_view kViewLine =
    "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000";

TEST_F(HeaderTablesTest, LayersAreLevelsInTheirOrderAndTheOtherTablesAreReadThrough) {
  Dxf body;
  body.G(0, "TABLE").G(2, "VPORT").G(5, "8").G(100, "AcDbSymbolTable").G(70, 1)
      .G(0, "VPORT").G(2, "*ACTIVE").G(10, 0.0).G(0, "ENDTAB");
  body.G(0, "TABLE").G(2, "LTYPE").G(70, 1)
      .G(0, "LTYPE").G(2, "DASHED").G(70, 0).G(3, "__ __").G(72, 65).G(73, 2).G(40, 0.75)
      .G(49, 0.5).G(49, -0.25).G(0, "ENDTAB");
  // Each layer carries a case of its own: a colour out of range, a plain one, and a negative
  // colour with a line type that has no number.
  body.LayerTable({{"0", 20, "CONTINUOUS"}, {"WALLS", 5, "DASHED"}, {"DOORS", -3, "DOT"}});
  body.G(0, "TABLE").G(2, "STYLE").G(70, 1)
      .G(0, "STYLE").G(2, "STANDARD").G(70, 0).G(40, 0.0).G(41, 1.0).G(50, 0.0).G(71, 0)
      .G(42, 0.2).G(3, "txt").G(4, "").G(0, "ENDTAB");
  body.G(0, "TABLE").G(2, "VIEW").G(70, 1)
      .G(0, "VIEW").G(2, "V1").G(70, 0).G(40, 1.0).G(10, 0.0).G(20, 0.0).G(41, 1.0).G(11, 0.0)
      .G(21, 0.0).G(31, 1.0).G(0, "ENDTAB");
  body.G(0, "TABLE").G(2, "APPID").G(70, 1).G(0, "APPID").G(2, "ACAD").G(70, 0).G(0, "ENDTAB");
  // Of all these tables only VIEW leaves a line in the target; LAYER shows its effect in the layer
  // table alone.
  EXPECT_EQ(Tables(body), std::vector<std::string>{std::string(kViewLine)});
  EXPECT_EQ(ErrorCount(), 0) << ::testing::PrintToString(Messages());
  ASSERT_EQ(Current().layers.LayerCount, 3);
  EXPECT_EQ(Layer(1).Name, "0");
  EXPECT_EQ(Layer(2).Name, "WALLS");
  EXPECT_EQ(Layer(2).LineType, 2);
  EXPECT_EQ(Layer(2).Colour, 5);
  EXPECT_EQ(Layer(3).Colour, 3);    // a layer that is off counts as on
  EXPECT_EQ(Layer(3).LineType, 1);  // DOT is not a TVRL line type
  EXPECT_EQ(Layer(0).Colour, 7);    // layer 0's colour 20 is out of range
  EXPECT_EQ(Layer(0).LineType, 1);
  // The index found is the level. Names are compared with their case, and a miss gives 0, which
  // cannot be mistaken for a listed layer because those start at 1.
  EXPECT_EQ(FindLayer("WALLS"), 2);
  EXPECT_EQ(FindLayer("walls"), 0);
}

TEST_F(HeaderTablesTest, LayerZeroGivesItsDefaults) {
  // Layer "0" stands second here, so its defaults must be recognised by name and not by position.
  // Its colour -3 arrives in slot 0 as 3.
  Tables(Dxf().LayerTable({{"WALLS", 1, "CONTINUOUS"}, {"0", -3, "CENTER"}}));
  EXPECT_EQ(Layer(0).Colour, 3);
  EXPECT_EQ(Layer(0).LineTypeName, "CENTER");
  EXPECT_EQ(Layer(0).LineType, 3);
}

TEST_F(HeaderTablesTest, UnknownGroupsInTablesAreReportedWithTheTableWord) {
  Dxf body;
  body.G(0, "TABLE").G(2, "LTYPE").G(70, 1).G(0, "LTYPE").G(2, "X").G(47, 0).G(0, "ENDTAB");
  // The colour comes after the unknown code, so it is read correctly only if the value -3 of code
  // 48 is consumed together with its code.
  body.G(0, "TABLE").G(2, "LAYER").G(70, 1).G(0, "LAYER").G(2, "L").G(48, -3).G(62, 4).G(0, "ENDTAB");
  body.G(0, "TABLE").G(2, "STYLE").G(70, 1).G(0, "STYLE").G(2, "S").G(1080, 0).G(0, "ENDTAB");
  body.G(0, "TABLE").G(2, "VIEW").G(70, 1).G(0, "VIEW").G(2, "V").G(13, 0.0).G(0, "ENDTAB");
  Tables(body);
  // One report for each table, in file order. The STYLE code 1080 appears in its message with its
  // first three digits only.
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid LINETYPE code read (47)", "Invalid LAYER code read (48)",
                                                   "Invalid STYLE code read (108)", "Invalid VIEW code read (13)"}));
  EXPECT_EQ(Layer(1).Colour, 4);  // reading went on in step
}

TEST_F(HeaderTablesTest, LayersBeyondTwoHundredFiftySixShareTheOverflowSlot) {
  std::vector<Dxf::Layer> many;
  // The colours run through 1 to 7, so each is valid and neighbouring layers differ. L260 gets 260
  // % 7 + 1 = 2.
  for (int i = 1; i <= 260; ++i) many.push_back({"L" + std::to_string(i), i % 7 + 1, "CONTINUOUS"});
  Tables(Dxf().LayerTable(many));
  // One report for each of L257 to L260. Each overwrites the overflow slot, so the last one, L260,
  // is what remains in it.
  EXPECT_EQ(ErrorCount(), 4);
  EXPECT_EQ(Messages().back(), "Layer definitions exceed 256 (L260)");
  EXPECT_EQ(Current().layers.LayerCount, kOverflowLayer);
  EXPECT_EQ(Layer(256).Name, "L256");
  EXPECT_EQ(Layer(kOverflowLayer).Name, "L260");
  EXPECT_EQ(Layer(kOverflowLayer).Colour, 260 % 7 + 1);

  // With the table full, an undefined layer is reported on every entity and goes to level 1.
  for (int i = 0; i < 2; ++i) {
    const DxfEntity e = Entity(Dxf().G(8, "NEW"));
    EXPECT_EQ(e.Level, 1);
    EXPECT_EQ(e.Colour, 15);
    EXPECT_EQ(e.LineType, 1);
  }
  // Each of the two entities adds two reports, the undefined layer and the full table: 4 + 2 * 2 =
  // 8.
  EXPECT_EQ(ErrorCount(), 8);
  EXPECT_EQ(Messages().back(), "Layer definitions exceed 256 (NEW)");
}

TEST_F(HeaderTablesTest, EntitiesTakeWhatTheyDoNotGiveFromTheirLayer) {
  Tables(Dxf().LayerTable({{"0", 2, "HIDDEN"}, {"WALLS", 5, "DASHED"}, {"DOORS", 6, "CONTINUOUS"}}));
  struct Case {
    std::string name;
    Dxf groups;
    int level, colour, line_type;
  };
  // The order of the cases matters because they share one layer table: NEW is added as the fourth
  // layer, with colour (4 mod 16) + 1 = 5, and the case after it must find that entry without a
  // second report. Layer 0 yields zeros although its table entry has colour 2 and HIDDEN.
  const Case cases[] = {
      {"layer's colour and line type", Dxf().G(8, "WALLS"), 2, 5, 2},
      {"own colour and line type win", Dxf().G(8, "WALLS").G(62, 256).G(6, "CENTER"), 2, 256, 3},
      {"unknown line-type name", Dxf().G(8, "DOORS").G(6, "BYLAYER"), 3, 6, 1},
      {"layer 0 leaves gaps for the writers", Dxf().G(8, "0"), 0, 0, 0},
      {"no layer group is layer 0", Dxf().G(62, 1), 0, 1, 0},
      {"undefined layer is added", Dxf().G(8, "NEW"), 4, 5, 1},
      {"added layer is found", Dxf().G(8, "NEW").G(6, "PHANTOM"), 4, 5, 4},
      {"undefined with colour and line type", Dxf().G(8, "NEW2").G(62, -6).G(6, "DASHDOT"), 5, -6, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const DxfEntity e = Entity(c.groups);
    EXPECT_EQ(e.Level, c.level);
    EXPECT_EQ(e.Colour, c.colour);
    EXPECT_EQ(e.LineType, c.line_type);
  }
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Undefined layer referenced (NEW)", "Undefined layer referenced (NEW2)"}));
  // Three layers from the table and two added by entities.
  EXPECT_EQ(Current().layers.LayerCount, 5);
  EXPECT_EQ(Layer(4).LineTypeName, "CONTINUOUS");
  // The added layer takes the entity's colour without its sign, while the entity itself keeps -6.
  EXPECT_EQ(Layer(5).Colour, 6);
  EXPECT_EQ(Layer(5).LineTypeName, "DASHDOT");
  EXPECT_EQ(Layer(5).LineType, 4);
}

TEST_F(HeaderTablesTest, WithoutALayerTableEntitiesAddTheirLayers) {
  Tables(Dxf());
  // An empty section still sets up slot 0, so the defaults 7 and 1 hold even when no layer was
  // read.
  EXPECT_EQ(Current().layers.LayerCount, 0);
  EXPECT_EQ(Layer(0).Colour, 7);
  EXPECT_EQ(Layer(0).LineType, 1);
  EXPECT_EQ(Entity(Dxf().G(8, "A")).Colour, 2);  // index 1: (1 mod 16) + 1
}

TEST_F(HeaderTablesTest, LineTypeNumbers) {
  struct Case {
    std::string_view name;
    int number;
  };
  const Case cases[] = {{"CONTINUOUS", 1}, {"DASHED", 2}, {"HIDDEN", 2}, {"CENTER", 3}, {"PHANTOM", 4},
                        {"DASHDOT", 4},    {"DOT", 9},    {"dashed", 9}, {"", 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The preset 9 is no result in the list of known names, so finding it afterwards proves that
    // an unknown name leaves the caller's number untouched. That includes a known name in lower
    // case and the empty string.
    int number = 9;
    LineTypeNumber(c.name, number);
    EXPECT_EQ(number, c.number);
  }
}

TEST_F(HeaderTablesTest, HeaderKeepsTheCurrentLayerAndFillMode) {
  struct Case {
    std::string name;
    Dxf variables;
    std::string current_layer;
    bool fill_mode;
  };
  const Case cases[] = {
      {"both", Dxf().G(9, "$ACADVER").G(1, "AC1009").G(9, "$CLAYER").G(8, "WALLS").G(9, "$FILLMODE").G(70, 0),
       "WALLS", false},
      {"fill mode on", Dxf().G(9, "$FILLMODE").G(70, 1).G(9, "$EXTMIN").G(10, 0.0).G(20, 0.0).G(30, 0.0), "", true},
      {"none", Dxf(), "", true},
      {"$CLAYER without its string takes the last one", Dxf().G(9, "$MENU").G(1, "acad").G(9, "$CLAYER"), "acad", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Fill mode is part of the translation state. Without a new state, the false of the first case
    // could reach the later ones, which expect the default true.
    FreshTranslation();
    shell::run.SourceFile.Close();
    OpenSource(Dxf(c.variables).EndSection().G(0, "AFTER").Text());
    // The old content shows that ReadHeader clears the name: cases without $CLAYER expect an empty
    // string, not "old".
    std::string current = "old";
    ReadHeader(current);
    EXPECT_EQ(current, c.current_layer);
    EXPECT_EQ(Current().layers.FillMode, c.fill_mode);
    EXPECT_EQ(NextWord(), "AFTER");
  }
  EXPECT_EQ(ErrorCount(), 0);
}

TEST_F(HeaderTablesTest, HeaderCodesOfLaterReleasesAreSkippedAndUnknownOnesReported) {
  // Only code 19 may be reported. The strings that follow $CLAYER, such as "APP", must not replace
  // the layer name already taken.
  OpenSource(Dxf().G(9, "$HANDSEED").G(5, "20000").G(9, "$DWGCODEPAGE").G(3, "ANSI_1252").G(9, "$CLAYER")
                 .G(8, "0").G(290, 1).G(9, "$CELWEIGHT").G(370, -1).G(9, "$CEPSNTYPE").G(380, 0)
                 .G(9, "$XDATA").G(1001, "APP").G(1070, 3).G(9, "$REQUIREDVERSIONS").G(160, 0).G(9, "$N").G(90, 1).G(9, "$ODD").G(19, "1").EndSection().Text());
  std::string current;
  ReadHeader(current);
  EXPECT_EQ(current, "0");
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid HEADER code read (19)"}));
}

TEST_F(HeaderTablesTest, TableCodesOfLaterReleasesAreSkippedAndUnknownOnesReported) {
  Dxf tables;
  tables.G(0, "TABLE").G(2, "LTYPE").G(5, "5").G(330, "0").G(100, "AcDbSymbolTable").G(70, 1);
  // The codes between the two 49 groups describe an embedded shape or text, and they must be
  // passed over without losing step.
  tables.G(0, "LTYPE").G(5, "14").G(330, "5").G(100, "AcDbSymbolTableRecord").G(100, "AcDbLinetypeTableRecord")
      .G(2, "GAS").G(70, 0).G(3, "Gas line").G(72, 65).G(73, 2).G(40, 1.5).G(49, 1.0).G(74, 2).G(75, 0)
      .G(340, "11").G(46, 0.1).G(50, 0.0).G(44, -0.1).G(45, -0.05).G(9, "GAS").G(49, -0.5).G(74, 0);
  tables.G(0, "ENDTAB");
  tables.G(0, "TABLE").G(2, "LAYER").G(70, 1);
  // Code 48 stands last, so its single report also shows that the groups before it were read in
  // step. The 420 group follows colour 3 and must not change it.
  tables.G(0, "LAYER").G(5, "10").G(102, "{ACAD_XDICTIONARY").G(360, "1A").G(102, "}").G(330, "2")
      .G(100, "AcDbSymbolTableRecord").G(100, "AcDbLayerTableRecord").G(2, "WALLS").G(70, 0).G(62, 3)
      .G(6, "DASHED").G(290, 0).G(370, -3).G(390, "F").G(347, "2E").G(420, 255).G(1001, "APP")
      .G(1000, "text").G(1071, 5).G(48, 1.0);
  tables.G(0, "ENDTAB");
  tables.G(0, "TABLE").G(2, "STYLE").G(70, 1);
  tables.G(0, "STYLE").G(5, "11").G(100, "AcDbTextStyleTableRecord").G(2, "STANDARD").G(70, 0).G(40, 0.0)
      .G(41, 1.0).G(50, 0.0).G(71, 0).G(42, 2.5).G(3, "txt").G(4, "");
  tables.G(0, "ENDTAB");
  Tables(tables);
  EXPECT_EQ(Layer(1).Name, "WALLS");
  EXPECT_EQ(Layer(1).Colour, 3);
  EXPECT_EQ(Layer(1).LineType, 2);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Invalid LAYER code read (48)"}));
}

}  // namespace
}  // namespace dxf_test
