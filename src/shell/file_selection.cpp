// File selection and temporary-file housekeeping.
#include "shell/file_selection.h"

#include "platform/dos_names.h"
#include "platform/drive.h"
#include "platform/file_system.h"
#include "platform/own_files.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/main_menu.h"
#include "shell/screen_regions.h"

namespace shell {

namespace {

constexpr std::string_view kProbeName = "IO_TEST.DEF";
constexpr std::string_view kPressAnyKey = "Press any key to continue. . .";
constexpr int kPromptRow = 9;
// A listed name must not reach the input window's last column, or the cursor would
// move down a row and break the page layout.
constexpr std::size_t kListedNameWidth = 38;
// Longest name the line input takes; only the first 14 characters are used.
constexpr std::size_t kTypedNameLength = 40;

std::string Cut(std::string text, std::size_t length) {
  if (text.size() > length) text.resize(length);
  return text;
}

// The probe must leave alone whatever entry of its name was there before: it is created
// only where no entry of that name exists (a symbolic link is never followed), and an
// existing file is probed by opening it for writing instead, and left in place. An entry
// that cannot be opened so (a folder, a link, a read-only file) fails the probe.
bool DefaultDriveWritable() {
  const std::string probe = Run().DefaultDrive + std::string(kProbeName);
  platform::FileSystem& files = platform::Files();
  if (const int fd = files.CreateNew(probe); fd >= 0) {
    platform::CloseDescriptor(fd);
    if (!files.Erase(probe)) platform::RaiseRunTimeError(platform::kFileNotFound, "cannot erase " + probe);
    return true;
  }
  if (!files.Exists(probe)) return false;
  const int existing = files.OpenWriteInPlace(probe);
  if (existing < 0) return false;
  platform::CloseDescriptor(existing);
  return true;
}

void WaitForPage() {
  WriteAt(kPressAnyKey, kLightRed, 1, kPromptRow, kWhite);
  ReadKeyUpper();
  ClearWindow();
}

void ListFiles(std::string_view pattern) {
  int row = 2;
  SelectWindow(kInputWindow);
  ClearWindow();
  WriteAt("Enter the drive letter ", kLightRed, 1, 1, kLightRed);
  WriteAt("containing the file (A-F): ", kLightRed, 1, 2, kWhite);
  Write("[A] ");
  char letter = ReadKeyUpper();
  if (letter < 'A' || letter > 'F') letter = 'A';
  ClearWindow();
  const std::string drive_pattern = Cut(std::string{letter, ':'} + std::string(pattern), kPatternLength);
  WriteAt("Directory - ", kLightRed, 1, 1, kWhite);
  WriteLine(drive_pattern);
  const std::vector<platform::FoundFile> files = platform::Files().FindWithLongNames(drive_pattern);
  for (const platform::FoundFile& file : files) {
    // An alias alone would not tell the user which file it stands for.
    const std::string shown = file.long_name.empty() ? file.name : file.name + "  " + file.long_name;
    WriteAt(Cut(shown, kListedNameWidth), kWhite, 1, row, kWhite);
    Increment(row);
    if (row == kPromptRow) {
      row = 1;
      WaitForPage();
    }
  }
  if (files.empty()) WriteLine("No files found.");
  if (row != 1) WaitForPage();
}

// Outside a translation there is no file of one's own to erase.
void EraseTemporaryFiles(std::string_view pattern) {
  platform::OwnFileTable* const own_files = platform::TheDrive().OwnFiles();
  if (own_files != nullptr) own_files->EraseMatching(Cut(Run().DefaultDrive + std::string(pattern), kPatternLength));
}

std::string ReadTypedName() { return Cut(ReadLine(kTypedNameLength), kFileNameLength); }

}  // namespace

RunState::RunState(platform::Console& run_console) : console(run_console) {}

std::string CompleteName(std::string_view typed, std::string_view extension,
                         std::string_view drive) {
  std::string name = Cut(std::string(typed), kFileNameLength);
  if (name.find('.') == std::string::npos) name = Cut(name + std::string(extension), kFileNameLength);
  if (name.find(':') == std::string::npos) name = Cut(std::string(drive) + name, kFileNameLength);
  return name;
}

void ListOrEraseFiles(char mode, std::string_view pattern) {
  pattern = pattern.substr(0, kPatternLength);
  if (mode == 'D') {
    ListFiles(pattern);
  } else if (mode == 'E') {
    EraseTemporaryFiles(pattern);
  }
}

void SelectFiles(char& menu_choice) {
  SelectWindow(kWholeScreen);
  if (Run().RunCount == 0) ShowPleaseNote();

  const bool tvrl_to_dxf = menu_choice == 'A';
  const std::string_view source_extension = tvrl_to_dxf ? ".TVR" : ".DXF";
  const std::string_view target_extension = tvrl_to_dxf ? ".DXF" : ".TVR";
  Run().output_format_mark = ' ';
  Run().input_format_mark = tvrl_to_dxf ? '2' : '1';

  if (Run().errors.ErrorCount == 0) {
    ClearWindow();
    ShowNoticeLine(kTopPanel);
    ShowHeader();
    WriteAt("INPUT WINDOW:", kWhite, 1, 13, kWhite);
    WriteAt("ERROR WINDOW:", kWhite, 41, 13, kWhite);
  }

  if (!DefaultDriveWritable()) {
    menu_choice = 'I';
    return;
  }

  for (;;) {
    SelectWindow(kTopPanel);
    Run().output_format_mark = ' ';
    WriteAt("Source file name: ", kLightRed, 1, 8, kWhite);
    WriteAt("[" + std::string(source_extension) + "] ", kWhite, 19, 8, kWhite);
    Run().SourceName = CompleteName(ReadTypedName(), source_extension, Run().DefaultDrive);
    if (Run().SourceFile.Open(Run().SourceName)) break;
    ReportError(msg::kFileNotFound, Run().SourceName, " ");
    ListOrEraseFiles('D', "*" + std::string(source_extension));
  }

  Run().output_format_mark = tvrl_to_dxf ? '1' : '2';
  ShowHeader();
  WriteAt("Source file: ", kLightRed, 1, 8, kWhite);
  WriteAt(Run().SourceName, kWhite, 14, 8, kWhite);

  for (;;) {
    WriteAt("Target file name: ", kLightRed, 41, 8, kWhite);
    WriteAt("[" + std::string(target_extension) + "] ", kWhite, 59, 8, kWhite);
    Run().TargetName = CompleteName(ReadTypedName(), target_extension, Run().DefaultDrive);
    // Creating the target over the open source would empty the drawing being translated.
    const bool is_source = platform::Files().SameFile(Run().TargetName, Run().SourceName);
    // DOS refuses to create a file without a name (".DXF", "C:\.DXF") or with a wildcard.
    const bool valid = platform::IsNewFileName(Run().TargetName);
    if (valid && !is_source && Run().TargetFile.Create(Run().TargetName)) break;
    ReportError(msg::kUnableToOpen, Run().TargetName, " ");
    SelectWindow(kTopPanel);
  }
  WriteAt("Target file: ", kLightRed, 41, 8, kWhite);
  WriteAt(Run().TargetName, kWhite, 54, 8, kWhite);
}

}  // namespace shell
