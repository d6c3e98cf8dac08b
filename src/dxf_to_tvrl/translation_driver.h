// Entry of the DXF-to-TVRL translator: a fresh state, the options dialog, the sections in
// their fixed order, and the framing of the TVRL program.
#pragma once

#include <string_view>

namespace dxf_to_tvrl {

// Menu choice B, the entry the menu calls with both files open: InitDxfTranslation,
// AskTvrlOptions, then TranslateDxfToTvrl.
void TranslateDxfEntry();

// With the options set: HEADER, TABLES (and the VIEW line), the current layer's settings,
// BLOCKS, ENTITIES, then the closing LEVELS, AUTO and REDRAW lines; closes both files and
// erases the block files. Sections of later releases (CLASSES, OBJECTS, ...) are skipped
// whole; one of the four that is missing is reported and counts as empty.
void TranslateDxfToTvrl();

// One whole translation without the menu, for tests, fuzzers and batch runs: resets the
// error window, opens the source and creates the target by their drive names, and runs
// TranslateDxfEntry with the attached console and its keys. False, with nothing
// translated, when either file cannot be opened.
bool TranslateDxfFile(std::string_view source_name, std::string_view target_name);

}  // namespace dxf_to_tvrl
