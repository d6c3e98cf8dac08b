// Entry of the DXF-to-TVRL translator.
#pragma once

namespace dxf_to_tvrl {

// Translates the open source (a DXF file) into the open target (a TVRL program), closes
// both and erases the translation's block files.
void TranslateDxfToTvrl();

}  // namespace dxf_to_tvrl
