// HEADER and TABLES sections.
#include "dxf_to_tvrl/header_tables.h"

#include <array>
#include <cstdlib>
#include <string_view>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"

namespace dxf_to_tvrl {

namespace {

enum class Table { kLineType, kLayer, kStyle, kView };

struct TableName {
  std::string_view name;    // as in the TABLE's group 2
  std::string_view report;  // as in error 26
};
constexpr std::array<TableName, 4> kTableNames = {{
    {"LTYPE", "LINETYPE"},
    {"LAYER", "LAYER"},
    {"STYLE", "STYLE"},
    {"VIEW", "VIEW"},
}};

int TablePosition(std::string_view name) {
  for (std::size_t i = 0; i < kTableNames.size(); ++i) {
    if (kTableNames[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

enum class ValueForm { kString, kInteger, kReal, kLater, kUnknown };

ValueForm LineTypeForm(int code) {
  switch (code) {
    case 2: case 3: return ValueForm::kString;
    case 70: case 72: case 73: return ValueForm::kInteger;
    case 40: case 49: return ValueForm::kReal;
    // The elements of the line types of later releases (kind, shape number, scale,
    // rotation, offsets, text), which no TVRL line type has.
    case 74: case 75: case 46: case 50: case 44: case 45: case 9: return ValueForm::kLater;
    default: return ValueForm::kUnknown;
  }
}

ValueForm StyleForm(int code) {
  switch (code) {
    case 2: case 3: case 4: return ValueForm::kString;
    case 70: case 71: return ValueForm::kInteger;
    case 40: case 41: case 42: case 50: return ValueForm::kReal;
    default: return ValueForm::kUnknown;
  }
}

ValueForm ViewForm(int code) {
  switch (code) {
    case 2: return ValueForm::kString;
    case 70: return ValueForm::kInteger;
    case 40: case 41: case 10: case 11: case 20: case 21: case 31: return ValueForm::kReal;
    // Target, lens, clipping, twist and modes of the views of later releases.
    case 12: case 22: case 32: case 42: case 43: case 44: case 50: case 71: case 72: case 73: case 79:
      return ValueForm::kLater;
    default: return ValueForm::kUnknown;
  }
}

// Reads a value that is validated but not kept.
void ReadAndDrop(ValueForm form, std::string_view table_word, int code) {
  switch (form) {
    case ValueForm::kString: ReadName(); break;
    case ValueForm::kInteger: ReadInteger(); break;
    case ValueForm::kReal: ReadReal(); break;
    case ValueForm::kLater: SkipValue(); break;
    case ValueForm::kUnknown:
      SkipValue();
      Report(shell::msg::kInvalidCode, table_word, CodeText(code, 3));
      break;
  }
}

// The LAYER entry that a table counter stands for: entries beyond the 256th share the
// overflow slot, each replacing the one before.
LayerEntry& LayerOfCounter(int counter) {
  const int index = counter > kMaxLayers ? kOverflowLayer : counter;
  return Current().layers.LayerTable[static_cast<std::size_t>(index)];
}

void StartLayerEntry(int counter) {
  ForgetLayerLookups();
  LayerOfCounter(counter) = LayerEntry{};
  Current().layers.LayerCount = counter > kMaxLayers ? kOverflowLayer : counter;
}

void ReadLayerGroup(int counter, int code) {
  LayerEntry& entry = LayerOfCounter(counter);
  switch (code) {
    case group::kName:
      entry.Name = ReadName();
      ForgetLayerLookups();
      if (counter > kMaxLayers) Report(shell::msg::kTooManyLayers, entry.Name, " ");
      break;
    case group::kLineTypeName:
      entry.LineTypeName = ReadName();
      break;
    case group::kColour:
      entry.Colour = ReadInteger();
      break;
    case group::kFlags:
      ReadInteger();
      break;
    default:
      SkipValue();
      Report(shell::msg::kInvalidCode, "LAYER", CodeText(code, 3));
      break;
  }
}

void ReadEntryGroup(Table table, int counter, int code) {
  if (IsLaterReleaseCode(code)) {
    SkipValue();
    return;
  }
  switch (table) {
    case Table::kLineType: ReadAndDrop(LineTypeForm(code), "LINETYPE", code); break;
    case Table::kLayer: ReadLayerGroup(counter, code); break;
    case Table::kStyle: ReadAndDrop(StyleForm(code), "STYLE", code); break;
    case Table::kView: ReadAndDrop(ViewForm(code), "VIEW", code); break;
  }
}

// The head of a table after its name, up to the 0 of its first entry: normally the one
// group 70 with the declared number of entries, which is not used. Newer files put a
// handle, an owner and a subclass marker before it; those are skipped like the same groups
// inside entities, so that the entries are read in step. A head without group 70 is
// reported.
void ReadTableHead() {
  int code = 0;
  ReadGroupCode(code);
  bool counted = false;
  while (code != group::kStart) {
    if (code == group::kFlags) {
      ReadInteger();
      counted = true;
    } else {
      SkipValue();
    }
    ReadGroupCode(code);
  }
  if (!counted && !SourceEnded()) {
    Report(shell::msg::kGroupCodeExpected, CodeText(group::kFlags, 3), CodeText(code, 3));
  }
}

void CompleteLayerTable() {
  LayerEntry& zero = Current().layers.LayerTable[0];
  for (int i = 1; i <= Current().layers.LayerCount; ++i) {
    LayerEntry& entry = Current().layers.LayerTable[static_cast<std::size_t>(i)];
    entry.LineType = 0;
    LineTypeNumber(entry.LineTypeName, entry.LineType);
    if (entry.LineType == 0) entry.LineType = 1;
    // A negative colour marks a layer that is off; it is translated as on.
    entry.Colour = std::abs(entry.Colour);
    if (entry.Name == "0") {
      zero.Colour = entry.Colour >= 1 && entry.Colour <= 16 ? entry.Colour : 7;
      zero.LineTypeName = entry.LineTypeName;
      zero.LineType = entry.LineType;
    }
  }
}

}  // namespace

// A release after Release 9 (AC1004): AC1006 (Release 10) and later. The releases before
// it wrote AC1003 and older, or AC2.10 and the like.
bool IsLaterRelease(std::string_view version) {
  if (version.size() != 6 || version.substr(0, 2) != "AC") return false;
  int number = 0;
  for (char c : version.substr(2)) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + (c - '0');
  }
  return number > 1004;
}

void ReadHeader(std::string& current_layer) {
  int code = 0;
  ReadGroupCode(code);
  current_layer.clear();
  // Not cleared between variables: a variable without a value of its own sees the last
  // one read.
  std::string last_string;
  int last_integer = 1;
  while (code != group::kStart) {
    const std::string name = ReadName();
    ReadGroupCode(code);
    while (code != group::kVariableName && code != group::kStart) {
      switch (code) {
        case 1: case 2: case 6: case 7: case 8:
          last_string = ReadName();
          break;
        case 10: case 20: case 30: case 40: case 50:
          ReadReal();
          break;
        case 62: case 70:
          last_integer = ReadInteger();
          break;
        case 3: case 4:
          // Code page, dimension blocks and the like of later releases.
          SkipValue();
          break;
        default:
          if (IsLaterReleaseCode(code)) {
            SkipValue();
            break;
          }
          SkipValue();
          Report(shell::msg::kInvalidCode, "HEADER", CodeText(code, 4));
          break;
      }
      ReadGroupCode(code);
    }
    if (name == "$ACADVER") {
      Current().state.LaterRelease = IsLaterRelease(last_string);
    } else if (name == "$CLAYER") {
      current_layer = last_string;
    } else if (name == "$FILLMODE" && last_integer == 0) {
      Current().layers.FillMode = false;
    }
  }
  ExpectText("ENDSEC");
}

void ReadTables() {
  int code = 0;
  ExpectGroupCode(group::kStart, code);
  std::string word = ReadName();
  std::array<int, kTableNames.size()> counters{};
  Current().layers.LayerCount = 0;
  ForgetLayerLookups();
  while (word != "ENDSEC" && !SourceEnded()) {
    ExpectGroupCode(group::kName, code);
    const std::string name = ReadName();
    const int position = TablePosition(name);
    if (position < 0) {
      // Newer files carry tables that this reader has no use for (VPORT, UCS, APPID,
      // DIMSTYLE, BLOCK_RECORD, ...); skipping each whole keeps the reader in step.
      SkipPast("ENDTAB");
    } else {
      const auto table = static_cast<Table>(position);
      int& counter = counters[static_cast<std::size_t>(position)];
      ReadTableHead();
      word = ReadName();
      while (word == name && !SourceEnded()) {
        ++counter;
        if (table == Table::kLayer) StartLayerEntry(counter);
        ReadGroupCode(code);
        while (code != group::kStart) {
          ReadEntryGroup(table, counter, code);
          ReadGroupCode(code);
        }
        word = ReadName();
      }
    }
    // The word that ended the entries, normally ENDTAB, is not compared.
    ExpectGroupCode(group::kStart, code);
    word = ReadName();
  }
  NoteSourceEnd("ENDSEC");
  CompleteLayerTable();
  WriteViewLine();
}

void WriteViewLine() {
  static constexpr std::array<double, 9> kIdentity = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  Put("VIEW    1");
  for (const double value : kIdentity) {
    PutSeparator();
    Put(FormatFixed(value, 6, 4).View());
  }
  EndLine();
}

}  // namespace dxf_to_tvrl
