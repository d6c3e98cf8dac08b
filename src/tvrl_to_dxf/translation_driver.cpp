// TVRL-to-DXF translation driver. The statement translation itself is not built yet: the
// entry closes both files, so the shell's run goes on as it will with the translator.
#include "tvrl_to_dxf/translation_driver.h"

#include "shell/file_selection.h"

namespace tvrl_to_dxf {

void TranslateTvrlToDxf() {
  shell::run.SourceFile.Close();
  shell::run.TargetFile.Close();
  shell::ListOrEraseFiles('E', "*.ARR");
  shell::ListOrEraseFiles('E', "*.TMP");
}

}  // namespace tvrl_to_dxf
