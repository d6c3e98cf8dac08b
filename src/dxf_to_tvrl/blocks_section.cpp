// BLOCKS section.
#include "dxf_to_tvrl/blocks_section.h"

#include <string>

#include "dxf_to_tvrl/block_file_writer.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/translation_state.h"
#include "shell/screen_regions.h"

namespace dxf_to_tvrl {

namespace {

void ShowBlockCount(int count) { shell::ShowCount("Block count: ", count); }

// The BLOCK's own groups: name, base point and elevation. The base point is the first
// thing in the block's file.
void ReadBlockHeader(double& base_x, double& base_y) {
  Current().block_file.BlockName = "NULL";
  Current().block_file.BlockElevation = 0;
  base_x = 0;
  base_y = 0;
  int code = 0;
  ReadGroupCode(code);
  while (code != group::kStart) {
    switch (code) {
      case group::kName: ReadBlockNameInto(Current().block_file.BlockName); break;
      case group::kFirstX: base_x = ReadReal(); break;
      case group::kFirstY: base_y = ReadReal(); break;
      case group::kElevation: Current().block_file.BlockElevation = ReadReal(); break;
      default: SkipValue(); break;
    }
    ReadGroupCode(code);
  }
}

}  // namespace

void ReadBlocks() {
  TranslationState& t = Current().state;
  t.BlockCount = 0;
  int code = 0;
  ReadGroupCode(code);
  std::string word = ReadName();
  while (word == "BLOCK" && !SourceEnded()) {
    ++t.BlockCount;
    ShowBlockCount(t.BlockCount);
    double base_x = 0;
    double base_y = 0;
    ReadBlockHeader(base_x, base_y);
    OpenBlockFile();
    if (Current().block_file.open) WriteBlockBase(base_x, base_y);
    // The ENDBLK's groups are read with it, up to the code 0 before the next word.
    do {
      word = WriteBlockEntity();
    } while (word != "ENDBLK" && !SourceEnded());
    word = ReadName();
    CloseBlockFile();
  }
  NoteSourceEnd("ENDSEC");
}

}  // namespace dxf_to_tvrl
