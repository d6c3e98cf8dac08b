// Creating and copying the temporary files.
#include "tvrl_to_dxf/temporary_files.h"

#include <string>

#include "platform/file_system.h"
#include "platform/text_reader.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "tvrl_to_dxf/dxf_tables.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr std::size_t kCopiedLineLength = 79;
constexpr std::size_t kBaseLength = 8;
// Numbered names beyond this are not tried; no drive holds that many look-alike files.
constexpr int kMostNumberedNames = 99999;

std::string Upper(std::string_view name) {
  std::string upper(name);
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper;
}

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

std::string ChooseTemporaryFileName(std::string_view base, std::string_view extension) {
  TemporaryFiles& files = Current().files;
  for (int n = 0; n <= kMostNumberedNames; ++n) {
    std::string candidate(base);
    if (n > 0) {
      const std::string suffix = "~" + std::to_string(n);
      candidate = candidate.substr(0, kBaseLength - suffix.size()) + suffix;
    }
    candidate = shell::Run().DefaultDrive + candidate + std::string(extension);
    const std::string upper = Upper(candidate);
    if (files.NamesTaken.count(upper) != 0) continue;
    if (!Current().own_files.Claim(candidate)) continue;
    files.NamesTaken.insert(upper);
    return candidate;
  }
  return {};
}

void CreateDimensionFile() {
  TemporaryFiles& files = Current().files;
  if (files.DimensionFileName.empty()) {
    const std::string_view name(kDimensionFileName);
    const std::size_t dot = name.find('.');
    files.DimensionFileName = ChooseTemporaryFileName(name.substr(0, dot), name.substr(dot));
  }
  files.DimensionFileOpen = !files.DimensionFileName.empty() && files.DimensionFile.Create(files.DimensionFileName);
  if (files.DimensionFileOpen) Current().own_files.Register(files.DimensionFileName);
}

void CopyTemporaryFiles(GroupSink& target) {
  // Only a table file that this translation created is read back: a file of that name
  // that could not be created over may be someone else's, and is neither copied nor
  // erased.
  const bool tables_copied =
      Current().files.TableFileStatus == 0 ? CopyAndErase(target, Current().files.TableFileName) : false;
  if (!tables_copied) {
    if (Current().files.TableFileStatus != 0) Report(shell::msg::kTemporarySpace, " ", " ");
    // Without the table file the BLOCKS section would lack its opening, and the lone
    // ENDSEC below would make the whole file unreadable; the opening is fixed text.
    WriteGroupString(target, group::kStart, "SECTION");
    WriteGroupString(target, group::kName, "BLOCKS");
  }
  if (Current().files.DimensionFileOpen) CopyAndErase(target, Current().files.DimensionFileName);
  WriteGroupString(target, group::kStart, "ENDSEC");
}

}  // namespace tvrl_to_dxf
