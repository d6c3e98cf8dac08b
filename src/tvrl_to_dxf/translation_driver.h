// Entry of the TVRL-to-DXF translator.
#pragma once

namespace tvrl_to_dxf {

// Translates the open source (a TVRL program) into the open target (a DXF file), closes
// both and erases the translation's temporary files.
void TranslateTvrlToDxf();

}  // namespace tvrl_to_dxf
