// The temporary files of a translation on the default drive: "DIM_BLK.TMP" is created by
// the options dialog, and both it and "TABLE.TMP" are copied into the DXF file between
// its HEADER and ENTITIES sections.
#pragma once

#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

inline constexpr char kDimensionFileName[] = "DIM_BLK.TMP";

// Creates "DIM_BLK.TMP"; DimensionFileOpen tells whether that worked.
void CreateDimensionFile();

// Appends "TABLE.TMP" (the TABLES section and the BLOCKS opening) and, when it was
// created, "DIM_BLK.TMP" to the target, erases both, and closes the BLOCKS section.
void CopyTemporaryFiles(GroupSink& target);

}  // namespace tvrl_to_dxf
