// DXF-to-TVRL translation driver. The section translation itself is not built yet: the
// entry closes both files, so the shell's run goes on as it will with the translator.
#include "dxf_to_tvrl/translation_driver.h"

#include "shell/file_selection.h"

namespace dxf_to_tvrl {

void TranslateDxfToTvrl() {
  shell::run.SourceFile.Close();
  shell::run.TargetFile.Close();
  shell::ListOrEraseFiles('E', "*.BLK");
}

}  // namespace dxf_to_tvrl
