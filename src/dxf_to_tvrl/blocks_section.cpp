// BLOCKS section.
#include "dxf_to_tvrl/blocks_section.h"

#include <string>

#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

// The block being read: name, base point and elevation, from the BLOCK's own groups.
struct BlockHeader {
  std::string BlockName = "NULL";
  double BaseX = 0;
  double BaseY = 0;
  double BlockElevation = 0;
};

void ShowBlockCount(int count) {
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt("Block count: ", shell::kLightCyan, 1, 3, shell::kLightGreen);
  shell::Write(FormatInteger(count, 5).View());
  shell::WriteLine();
}

BlockHeader ReadBlockHeader() {
  BlockHeader block;
  int code = 0;
  ReadGroupCode(code);
  while (code != group::kStart) {
    switch (code) {
      case group::kName: block.BlockName = ReadName(); break;
      case group::kFirstX: block.BaseX = ReadReal(); break;
      case group::kFirstY: block.BaseY = ReadReal(); break;
      case group::kElevation: block.BlockElevation = ReadReal(); break;
      default: SkipValue(); break;
    }
    ReadGroupCode(code);
  }
  return block;
}

}  // namespace

void ReadBlocks() {
  TranslationState& t = translation;
  DxfEntity& e = t.entity;
  t.BlockCount = 0;
  int code = 0;
  ReadGroupCode(code);
  std::string word = ReadName();
  while (word == "BLOCK" && !SourceEnded()) {
    ++t.BlockCount;
    ShowBlockCount(t.BlockCount);
    ReadBlockHeader();
    // Each entity is classified and read like one of the ENTITIES section, so that its
    // layer joins the layer table, but nothing is written for it.
    do {
      word = ReadName();
      ClassifyEntity(word, e.Kind);
      ReadEntityGroups(e);
    } while (word != "ENDBLK" && !SourceEnded());
    word = ReadName();
  }
  NoteSourceEnd("ENDSEC");
}

}  // namespace dxf_to_tvrl
