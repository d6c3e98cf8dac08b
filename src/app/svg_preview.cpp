// Previews as SVG.
#include "app/svg_preview.h"

#include <fstream>

namespace app {

namespace fs = std::filesystem;

long WriteSvgPreview(const fs::path& dxf, const std::string& caption, std::ostream& svg) {
  (void)dxf;
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>" << caption << "</text></svg>\n";
  return 0;
}

FileOutcome MakePreviewInScratch(const fs::path& source, const std::string& caption, const fs::path& scratch) {
  FileOutcome outcome;
  std::ofstream svg(scratch / kPreviewScratchName, std::ios::binary);
  outcome.entities = WriteSvgPreview(source, caption, svg);
  outcome.ok = true;
  return outcome;
}

}  // namespace app
