// Previews: a DXF drawing (or a TVRL program, translated first with the dialogs'
// defaults) as an SVG picture seen from above in its own extents.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

#include "app/batch_runner.h"

namespace app {

// The picture's name on the scratch drive before it is put in place.
inline constexpr const char* kPreviewScratchName = "PREVIEW.SVG";

// Draws the DXF file of that name on the drive as SVG with the caption (a file name and
// the entity count); returns the number of entities of its ENTITIES section that were
// drawn or read.
long WriteSvgPreview(std::string_view dxf, const std::string& caption, std::ostream& svg);

// The preview of a source in a worker, read on the scratch drive (a TVRL source is
// translated there first); the picture is left there as kPreviewScratchName.
FileOutcome MakePreviewInScratch(const std::filesystem::path& source, const std::string& caption,
                                 const std::filesystem::path& scratch);

}  // namespace app
