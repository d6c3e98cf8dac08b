// Creating and copying the temporary files.
#include "tvrl_to_dxf/temporary_files.h"

#include <string>

#include "platform/drive_files.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr std::size_t kCopiedLineLength = 79;

// Copies one temporary file that this translation made into the target, line for line,
// and erases it; false (after error 9) when it cannot be read back.
bool CopyAndErase(GroupSink& target, const std::string& name) {
  platform::TextReader reader;
  if (!reader.Open(name)) {
    Report(shell::msg::kTemporarySpace, " ", " ");
    return false;
  }
  while (!reader.AtEnd()) target.Line(reader.ReadLine(kCopiedLineLength));
  reader.Close();
  platform::EraseFile(name);
  return true;
}

}  // namespace

void CreateDimensionFile() {
  const std::string name = shell::run.DefaultDrive + kDimensionFileName;
  state.files.DimensionFileOpen = state.files.DimensionFile.Create(name);
  if (state.files.DimensionFileOpen) shell::RegisterTemporaryFile(name);
}

void CopyTemporaryFiles(GroupSink& target) {
  const std::string& drive = shell::run.DefaultDrive;
  // Only a table file that this translation created is read back: a file of that name
  // that could not be created over may be someone else's, and is neither copied nor
  // erased.
  const bool tables_copied =
      state.files.TableFileStatus == 0 ? CopyAndErase(target, drive + kTableFileName) : false;
  if (!tables_copied) {
    if (state.files.TableFileStatus != 0) Report(shell::msg::kTemporarySpace, " ", " ");
    // Without the table file the BLOCKS section would lack its opening, and the lone
    // ENDSEC below would make the whole file unreadable; the opening is fixed text.
    WriteGroupString(target, group::kStart, "SECTION");
    WriteGroupString(target, group::kName, "BLOCKS");
  }
  if (state.files.DimensionFileOpen) CopyAndErase(target, drive + kDimensionFileName);
  WriteGroupString(target, group::kStart, "ENDSEC");
}

}  // namespace tvrl_to_dxf
