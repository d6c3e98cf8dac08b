// DXF-to-TVRL translation driver.
#include "dxf_to_tvrl/translation_driver.h"

#include <array>
#include <memory>
#include <string>

#include "dxf_to_tvrl/blocks_section.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/entities_section.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/header_tables.h"
#include "dxf_to_tvrl/later_entities.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/option_dialogs.h"
#include "dxf_to_tvrl/statement_writers.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

// The four sections, in the order in which they are read.
enum class Section { kHeader, kTables, kBlocks, kEntities };
constexpr std::array<std::string_view, 4> kSectionNames = {"HEADER", "TABLES", "BLOCKS", "ENTITIES"};

int SectionRank(std::string_view name) {
  for (std::size_t i = 0; i < kSectionNames.size(); ++i) {
    if (kSectionNames[i] == name) return static_cast<int>(i);
  }
  return -1;
}

// The name of a section head read ahead: the section that stood where another was
// expected, kept for its own turn.
struct SectionHead {
  bool pending = false;
  std::string name;
};

// Reads a section head, 0 "SECTION" 2 name, after any comments. Sections of later releases that this reader
// has no use for (CLASSES, OBJECTS, THUMBNAILIMAGE, ...) are skipped whole, up to and
// including their ENDSEC, so that the sections after them are read in step.
std::string ReadSectionHead() {
  for (;;) {
    int code = 0;
    ExpectGroupCodeAfterComments(group::kStart, code);
    ExpectText("SECTION");
    ExpectGroupCode(group::kName, code);
    std::string name = ReadName();
    if (SourceEnded() || SectionRank(name) >= 0) return name;
    SkipPast("ENDSEC");
  }
}

// True when the next section is the expected one, its head consumed. A section that is
// missing (a file of entities only, for one) is reported and counts as empty; the section
// found in its place is kept for its turn. One found after its turn is reported and
// skipped.
bool OpenSection(SectionHead& head, Section expected) {
  const auto rank = static_cast<int>(expected);
  const std::string_view expected_name = kSectionNames[static_cast<std::size_t>(rank)];
  for (;;) {
    if (!head.pending) {
      head.name = ReadSectionHead();
      head.pending = true;
    }
    if (SourceEnded()) {
      NoteSourceEnd(expected_name);
      return false;
    }
    const int found = SectionRank(head.name);
    if (found == rank) {
      head.pending = false;
      return true;
    }
    Report(shell::msg::kExpectedRead, expected_name, head.name);
    if (found > rank) return false;
    SkipPast("ENDSEC");
    head.pending = false;
  }
}

// The group 0 "EOF" that ends the file, after any sections that are not read.
void ExpectEndOfFile() {
  for (;;) {
    int code = 0;
    ExpectGroupCodeAfterComments(group::kStart, code);
    const std::string word = ReadName();
    if (SourceEnded()) {
      NoteSourceEnd("EOF");
      return;
    }
    if (word != "SECTION") {
      if (word != "EOF") Report(shell::msg::kExpectedRead, "EOF", word);
      return;
    }
    ExpectGroupCode(group::kName, code);
    ReadName();
    SkipPast("ENDSEC");
  }
}

// The settings of the current layer ($CLAYER) that open the program, when it is a layer.
void WriteCurrentLayerSettings() {
  if (Current().layers.CurrentLayerName.empty()) return;
  const int index = FindLayer(Current().layers.CurrentLayerName);
  if (index == 0) return;
  const LayerEntry& layer = Current().layers.LayerTable[static_cast<std::size_t>(index)];
  int line_type = 1;
  LineTypeNumber(layer.LineTypeName, line_type);
  const bool old_form = Current().state.TvrlVersion == 'D';
  Put(old_form ? "SETLEV  " : "SET LEVEL, ");
  PutInteger(index);
  EndLine();
  Put(old_form ? "SETTYP  " : "SET LINETYPE, ");
  PutInteger(line_type);
  EndLine();
  Put(old_form ? "SETCOL  " : "SET COLOR, ");
  WriteColour(layer.Colour);
  EndLine();
}

void WriteClosingLines() {
  Put("LEVELS  1, 1, ");
  PutInteger(Current().layers.LayerCount);
  EndLine();
  PutLine("AUTO   ");
  PutLine("REDRAW ");
}

}  // namespace

TranslationResult TranslateDxfToTvrl(Answers& answers) {
  // Held on the heap: its records and tables are too large for a thread's stack.
  const auto translation = std::make_unique<Translation>(answers);
  const CurrentTranslation current(*translation);
  AskTvrlOptions();
  RunTranslation();
  const TranslationState& t = translation->state;
  return {t.TvrlVersion, t.Grouping, t.TextFont, t.EntityCount, t.BlockCount};
}

void TranslateDxfEntry() {
  DialogAnswers dialog;
  TranslateDxfToTvrl(dialog);
}

void RunTranslation() {
  SectionHead head;
  if (OpenSection(head, Section::kHeader)) ReadHeader(Current().layers.CurrentLayerName);
  if (OpenSection(head, Section::kTables)) {
    ReadTables();  // writes the VIEW line
  } else {
    WriteViewLine();
  }
  WriteCurrentLayerSettings();
  if (OpenSection(head, Section::kBlocks)) ReadBlocks();
  if (OpenSection(head, Section::kEntities)) ReadEntities();
  ExpectEndOfFile();
  ReportNotTranslated();
  WriteClosingLines();
  shell::run.SourceFile.Close();
  shell::run.TargetFile.Close();
  shell::ListOrEraseFiles('E', "*.BLK");
}

bool TranslateDxfFile(std::string_view source_name, std::string_view target_name, TranslationResult* result) {
  shell::ResetErrors();
  shell::run.SourceName = std::string(source_name);
  shell::run.TargetName = std::string(target_name);
  if (!shell::run.SourceFile.Open(source_name)) return false;
  if (!shell::run.TargetFile.Create(target_name)) {
    shell::run.SourceFile.Close();
    return false;
  }
  // The menu hands over with the top panel selected.
  shell::SelectWindow(shell::kTopPanel);
  DialogAnswers dialog;
  const TranslationResult done = TranslateDxfToTvrl(dialog);
  if (result != nullptr) *result = done;
  return true;
}

}  // namespace dxf_to_tvrl
