// The passes and the order of the DXF file.
#include "tvrl_to_dxf/translation_driver.h"

#include <cstdint>

#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/annotation_statements.h"
#include "tvrl_to_dxf/drawing_statements.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/entity_record.h"
#include "tvrl_to_dxf/option_dialogs.h"
#include "tvrl_to_dxf/polygon_statements.h"
#include "tvrl_to_dxf/settings_and_views.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/statement_reader.h"
#include "tvrl_to_dxf/temporary_files.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

void ShowPass(const char* text) {
  shell::SelectWindow(shell::kInputWindow);
  shell::WriteAt(text, shell::kLightGrey, 1, 1, shell::kWhite);
}

// Zero turns counting on: StatementCounter starts at -1, and a negative value means that
// statements are neither counted nor shown. The first pass therefore runs uncounted, and of two
// second-pass runs only the later one counts, so the same statements are not counted twice.
void StartCountedRun() {
  Current().reading.StatementCounter = 0;
}

// The questions before the first pass, in the dialog's order, each only where the
// answers before it call for it. Version A gets its file of dimension blocks; a failure
// to make it only leaves the dimension blocks out.
void AskDxfOptions(Answers& answers, DxfOptions& options) {
  // Version 'C' with elevation but without 3D gives OutputDimensions 4, and both UsePolylines and
  // Release12 false, since their conditions fail before the question is put.
  options.DxfVersion = answers.DxfVersion();
  if (options.DxfVersion == 'A') CreateDimensionFile();
  if (answers.ThreeDimensions()) {
    options.OutputDimensions = 3;
  } else {
    options.OutputDimensions = answers.Elevation() ? 4 : 2;
  }
  options.UsePolylines = options.DxfVersion != 'C' && answers.Polylines(options.DxfVersion);
  // Depends on the polyline answer, so UsePolylines must be settled first.
  options.ArcsToSegments = answers.ArcsAsSegments(options.UsePolylines) ? 'Y' : 'N';
  options.TranslateViewDependentText = answers.ViewDependentText();
  options.TranslateViewDependentDrawing = answers.ViewDependentDrawing();
  options.Release12 = options.DxfVersion == 'A' && answers.Release12();
}

}  // namespace

void RunPass1(platform::TextReader& source) {
  EntityRecord rec;
  // One record serves the whole pass, so it is reset before each command word is read. Each branch
  // has to take the rest of its statement from the source; SkipLine does so for code 0 and for
  // codes that this pass does not handle.
  while (!source.AtEnd()) {
    InitEntityRecord(rec);
    ReadCommand(source, rec.Command);
    const int code = rec.Command;
    if (IsDrawingStatement(code)) {
      ReadEntityArguments(source, rec);
      DrawFirstPass(rec);
    } else if (IsAnnotationStatement(code)) {
      TranslateAnnotationFirstPass(source, rec);
    } else if (IsArrayStatement(code)) {
      TranslateArrayStatementFirstPass(source, rec);
    } else if (code == stmt::kView) {
      // Views are defined in both passes, whatever the mode of the second.
      DefineView(source);
    } else if (IsSettingStatement(code, 1)) {
      ReadSettingStatement(source, code, 1);
    } else {
      source.SkipLine();
    }
  }
}

// The mode reaches only the calls that write entities. Settings and views are followed in every
// mode, so a text-only run still meets its text with the attributes in force at that place in the
// program.
void RunPass2(platform::TextReader& source, GroupSink& target, int mode) {
  EntityRecord rec;
  while (!source.AtEnd()) {
    InitEntityRecord(rec);
    ReadCommand(source, rec.Command);
    const int code = rec.Command;
    if (IsDrawingStatement(code)) {
      ReadEntityArguments(source, rec);
      DrawSecondPass(target, rec, mode);
    } else if (IsAnnotationStatement(code)) {
      TranslateAnnotation(source, target, rec, mode);
    } else if (IsArrayStatement(code)) {
      TranslateArrayStatement(source, target, rec, mode);
    } else if (code == stmt::kView) {
      DefineView(source);
    } else if (IsSettingStatement(code, 2)) {
      ReadSettingStatement(source, code, 2);
    } else {
      source.SkipLine();
    }
  }
}

void WriteDxfFile(platform::TextReader& source, GroupSink& target) {
  WriteGroupString(target, group::kStart, "SECTION");
  WriteGroupString(target, group::kName, "HEADER");
  if (Current().options.Release12) {
    WriteGroupString(target, group::kVariableName, "$ACADVER");
    WriteGroupString(target, group::kText, "AC1009");
  }
  WriteHeaderExtents(target);
  WriteHeaderDimensionVariables(target);
  WriteGroupString(target, group::kStart, "ENDSEC");
  // Writes the ENDSEC of the BLOCKS section itself, so none follows here.
  CopyTemporaryFiles(target);
  WriteGroupString(target, group::kStart, "SECTION");
  WriteGroupString(target, group::kName, "ENTITIES");
  // Taken after the SECTION group and compared before ENDSEC, so neither counts as an entity: 40
  // here and 52 after the runs give 12.
  const long starts_before_entities = target.start_groups;
  // Must come after CopyTemporaryFiles, which copies the table file only while the status is 0;
  // set earlier, it would bring an error report and an empty BLOCKS opening in place of the
  // tables.
  Current().files.TableFileStatus = 1;  // no more LAYER entries
  // The SET statements of the first pass may have changed the defaults; the entities have to start
  // from the same values as the program did.
  ResetTextDefaults();
  switch (Current().options.TextBlend) {
    case 'B':  // text over graphics: the graphics first
      RunPass2(source, target, kGraphicsOnly);
      source.Rewind();
      StartCountedRun();
      // The second run goes over the same statements from the top, so block numbering starts again
      // with it.
      Current().reading.DimensionBlockCounter = 0;
      ResetTextDefaults();
      RunPass2(source, target, kTextOnly);
      break;
    case 'C':  // graphics over text: the text first
      RunPass2(source, target, kTextOnly);
      source.Rewind();
      StartCountedRun();
      Current().reading.DimensionBlockCounter = 0;
      RunPass2(source, target, kGraphicsOnly);
      break;
    // Also taken when the question of order was not put, as TextBlend is then still 'A' unless the
    // caller set it.
    default:
      StartCountedRun();
      RunPass2(source, target, kAllStatements);
      break;
  }
  Current().reading.EntitiesWritten = target.start_groups - starts_before_entities;
  WriteGroupString(target, group::kStart, "ENDSEC");
  WriteGroupString(target, group::kStart, "EOF");
}

void RunTranslation() {
  Translation& translation = Current();
  platform::TextReader& source = shell::Run().SourceFile;
  ShowPass("Executing: Pass1");

  // Every problem is met again in the second pass; it is reported there, once.
  const std::int16_t saved_errors = shell::Run().errors.ErrorCount;
  // A count of -1 suspends reporting. The saved count must be back before the second pass, or its
  // errors would go unreported too.
  shell::Run().errors.ErrorCount = -1;
  // A failure here stays silent, but leaves TableFileStatus other than 0, which CopyTemporaryFiles
  // reports in the second pass.
  OpenTableFile();
  RunPass1(source);
  if (translation.files.TableFileStatus == 0) CloseTableFile();
  shell::Run().errors.ErrorCount = saved_errors;

  // Asked only now because ReadCommand sets both flags during the first pass. With only one kind
  // present the order makes no difference.
  if (translation.reading.TextSeen && translation.reading.GraphicsSeen) {
    translation.options.TextBlend = translation.answers.TextBlend();
  }
  source.Rewind();
  translation.reading.DimensionBlockCounter = 0;
  // CopyTemporaryFiles opens this file again by name to read it, so writing has to be finished
  // first.
  if (translation.files.DimensionFileOpen) translation.files.DimensionFile.Close();

  ShowPass("Executing: Pass2");
  shell::WriteLine();
  {
    // The inner scope ends the sink before TargetFile is closed.
    FileGroupSink target(shell::Run().TargetFile);
    WriteDxfFile(source, target);
  }
  source.Close();
  shell::Run().TargetFile.Close();
  shell::ListOrEraseFiles('E', "*.ARR");
  shell::ListOrEraseFiles('E', "*.TMP");
}

TranslationResult TranslateTvrlToDxf(Answers& answers, std::size_t held_array_budget) {
  Translation translation(answers, held_array_budget);
  // Must stand before AskDxfOptions, which may call CreateDimensionFile, and that works through
  // Current(). Declared after the translation, it is also destroyed before it.
  const CurrentTranslation current(translation);
  AskDxfOptions(answers, translation.options);
  RunTranslation();
  // The options are copied into the result, since the translation ends with this call.
  return {translation.options, translation.reading.EntitiesWritten};
}

// The translation keeps only a reference to its answers, so the dialog object lives here until the
// call returns.
void TranslateTvrlToDxf() {
  DialogAnswers dialog;
  TranslateTvrlToDxf(dialog);
}

}  // namespace tvrl_to_dxf
