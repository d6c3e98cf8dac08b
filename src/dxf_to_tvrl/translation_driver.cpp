// DXF-to-TVRL translation driver.
#include "dxf_to_tvrl/translation_driver.h"

#include "dxf_to_tvrl/blocks_section.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/entities_section.h"
#include "dxf_to_tvrl/header_tables.h"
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

void ExpectSection(std::string_view name) {
  ExpectGroup(group::kStart, "SECTION");
  ExpectGroup(group::kName, name);
}

// The settings of the current layer ($CLAYER) that open the program, when it is a layer.
void WriteCurrentLayerSettings() {
  if (layers.CurrentLayerName.empty()) return;
  const int index = FindLayer(layers.CurrentLayerName);
  if (index == 0) return;
  const LayerEntry& layer = layers.LayerTable[static_cast<std::size_t>(index)];
  int line_type = 1;
  LineTypeNumber(layer.LineTypeName, line_type);
  const bool old_form = translation.TvrlVersion == 'D';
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
  PutInteger(layers.LayerCount);
  EndLine();
  PutLine("AUTO   ");
  PutLine("REDRAW ");
}

}  // namespace

void TranslateDxfEntry() {
  InitDxfTranslation();
  AskTvrlOptions();
  TranslateDxfSections();
}

void TranslateDxfToTvrl() { TranslateDxfEntry(); }

void TranslateDxfSections() {
  ExpectSection("HEADER");
  ReadHeader(layers.CurrentLayerName);
  ExpectSection("TABLES");
  ReadTables();
  WriteCurrentLayerSettings();
  ExpectSection("BLOCKS");
  ReadBlocks();
  ExpectSection("ENTITIES");
  ReadEntities();
  ExpectGroup(group::kStart, "EOF");
  WriteClosingLines();
  shell::run.SourceFile.Close();
  shell::run.TargetFile.Close();
  shell::ListOrEraseFiles('E', "*.BLK");
}

bool TranslateDxfFile(std::string_view source_name, std::string_view target_name) {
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
  TranslateDxfEntry();
  return true;
}

}  // namespace dxf_to_tvrl
