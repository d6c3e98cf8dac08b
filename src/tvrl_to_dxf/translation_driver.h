// Entry of the TVRL-to-DXF translator and its pass driver: the first pass collects
// extents, layers and views with reporting suspended; the second writes the DXF file,
// with its entities in one run or, text and graphics apart, in two.
#pragma once

#include <cstddef>

#include "platform/text_reader.h"
#include "tvrl_to_dxf/answers.h"
#include "tvrl_to_dxf/array_store.h"
#include "tvrl_to_dxf/group_writers.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

// What a finished translation tells its caller.
struct TranslationResult {
  DxfOptions options;
  long entities = 0;  // the records of the ENTITIES section (ReadingState::EntitiesWritten)
};

// Makes a fresh translation, asks the answers for the DXF options, and translates the
// open source (a TVRL program) into the open target (a DXF file); closes both and erases
// the translation's temporary files. held_array_budget: the bytes of arrays held in
// memory (0 sends every array to its file).
TranslationResult TranslateTvrlToDxf(Answers& answers, std::size_t held_array_budget = kHeldArrayBudget);
// Menu choice A: the same with the answers of the dialogs.
void TranslateTvrlToDxf();

// The translation itself in the current translation, once its options are set (by the
// dialog, or directly by a caller that asks no questions): both passes over the shell's
// SourceFile, the DXF file into its TargetFile, then the clean-up.
void RunTranslation();

// One pass over the source from where it stands to its end.
void RunPass1(platform::TextReader& source);
// mode 1 every statement, 2 text only, 3 graphics only.
void RunPass2(platform::TextReader& source, GroupSink& target, int mode);
// HEADER, TABLES and BLOCKS from the temporary files, the ENTITIES section from the runs
// of the second pass in the order TextBlend asks for, and EOF.
void WriteDxfFile(platform::TextReader& source, GroupSink& target);

}  // namespace tvrl_to_dxf
