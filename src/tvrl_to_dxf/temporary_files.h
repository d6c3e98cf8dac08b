// The temporary files of a translation on the default drive: "DIM_BLK.TMP" is created by
// the options dialog, and both it and "TABLE.TMP" are copied into the DXF file between
// its HEADER and ENTITIES sections. A user's file of one of these names (or of an array
// file's name) is never written over: the translation takes another name for its own.
#pragma once

#include <string>
#include <string_view>

#include "tvrl_to_dxf/group_writers.h"

namespace tvrl_to_dxf {

inline constexpr char kDimensionFileName[] = "DIM_BLK.TMP";

// A name on the default drive for a temporary file of this translation: the base with the
// extension, or, when a file of that name is already on the drive or another temporary
// file of this translation has it, the first free numbered one ("DIM_BL~1.TMP", with the
// base cut so that it keeps 8 characters). The name is then taken until the next
// translation starts. Empty when no name is free.
std::string ChooseTemporaryFileName(std::string_view base, std::string_view extension);

// Creates "DIM_BLK.TMP" (or the name chosen in its place); DimensionFileOpen tells
// whether that worked.
void CreateDimensionFile();

// Appends the table file (the TABLES section and the BLOCKS opening) and, when it was
// created, the dimension file to the target, erases both, and closes the BLOCKS section.
void CopyTemporaryFiles(GroupSink& target);

}  // namespace tvrl_to_dxf
