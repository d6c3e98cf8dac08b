// Entry of the DXF-to-TVRL translator: a fresh state, the options dialog, the sections in
// their fixed order, and the framing of the TVRL program.
#pragma once

#include <string_view>

#include "dxf_to_tvrl/answers.h"

namespace dxf_to_tvrl {

// What a finished translation tells its caller.
struct TranslationResult {
  char TvrlVersion = 'A';
  bool Grouping = false;
  int TextFont = 0;     // as TranslationState::TextFont
  int EntityCount = 0;  // recognised entities of the ENTITIES section
  int BlockCount = 0;   // blocks of the BLOCKS section
};

// Makes a fresh translation, asks the answers for the TVRL options (and for the font at the
// first text), and translates the open source (a DXF file) into the open target (a TVRL
// program); closes both and erases the block files.
TranslationResult TranslateDxfToTvrl(Answers& answers);
// Menu choice B, the entry the menu calls with both files open: the same with the answers
// of the dialogs.
void TranslateDxfEntry();

// The translation itself in the current translation, once its options are set: HEADER,
// TABLES (and the VIEW line), the current layer's settings, BLOCKS, ENTITIES, then the
// closing LEVELS, AUTO and REDRAW lines; closes both files and erases the block files.
// Sections of later releases (CLASSES, OBJECTS, ...) are skipped whole; one of the four
// that is missing is reported and counts as empty.
void RunTranslation();

// One whole translation without the menu, for tests and fuzzers: resets the error window,
// opens the source and creates the target by their drive names, and runs
// TranslateDxfToTvrl with the dialogs on the attached console and its keys; what it told
// in *result when given. False, with nothing translated, when either file cannot be opened.
bool TranslateDxfFile(std::string_view source_name, std::string_view target_name,
                      TranslationResult* result = nullptr);

}  // namespace dxf_to_tvrl
