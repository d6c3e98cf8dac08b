// Test fixture of the TVRL-to-DXF translator: an in-memory console with scripted keys that
// keeps the screen of every wait, a scratch drive root as current directory, sources made
// from inline text, the reports that the error window showed, and whole translations run
// in-process.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/collected_reports.h"
#include "platform/console.h"
#include "support/recording_keys.h"
#include "support/run_fixture.h"
#include "support/scratch_drive.h"
#include "platform/text_reader.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/group_writers.h"
#include "tvrl_to_dxf/option_dialogs.h"
#include "tvrl_to_dxf/translation_driver.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {
// Reports read as the window would show their parts in a failed expectation.
inline void PrintTo(const ReportedError& e, std::ostream* os) {
  *os << "{" << e.code << ", \"" << e.first << "\", \"" << e.second << "\"}";
}
}  // namespace tvrl_to_dxf

namespace tvrl_to_dxf_test {

namespace fs = std::filesystem;

using test_support::RecordingKeys;

// Answers of the option dialog that a test may choose; Enter everywhere is the default.
struct Answers {
  char version = '\r';
  char dimensions = '\r';
  char elevate = '\r';  // asked only for 2D
  char polylines = '\r';  // asked only for versions A and B
  char arcs = '\r';
  char text = '\r';
  char drawing = '\r';
  // The key sequence for the dialog as it will be asked.
  std::string Keys() const {
    std::string keys{version, dimensions};
    if (dimensions != '3') keys += elevate;
    const char v = static_cast<char>(version >= 'a' ? version - 32 : version);
    if (v != 'C') keys += polylines;
    keys += {arcs, text, drawing};
    return keys;
  }
};

// Groups as "code value" lines joined by "\n", codes and integers without their padding:
// easy to read in an expected text. From line `first`, at most `count` groups.
inline std::string GroupLines(const std::vector<std::string>& lines, std::size_t first = 0,
                              std::size_t count = SIZE_MAX) {
  std::string text;
  for (std::size_t i = first; i + 1 < lines.size() && (i - first) / 2 < count; i += 2) {
    const std::size_t code = lines[i].find_first_not_of(' ');
    // Integer values lose their padding; every other value stands as written.
    std::string_view value = lines[i + 1];
    const std::size_t digits = value.find_first_not_of(' ');
    if (digits != 0 && digits != std::string_view::npos &&
        value.find_first_not_of("-0123456789", digits) == std::string_view::npos) {
      value.remove_prefix(digits);
    }
    text += lines[i].substr(code == std::string::npos ? 0 : code) + " ";
    text += value;
    text += "\n";
  }
  return text;
}

// An ARRAY statement holding the values, in one dimension.
inline std::string ArrayText(std::string_view name, std::initializer_list<double> values) {
  std::ostringstream text;
  text << "ARRAY " << name << "[" << values.size() << "]={";
  for (const double v : values) text << v << ",";
  text << "}\r\n";
  return text.str();
}

class TranslatorTest : public test_support::RunFixture<RecordingKeys> {
 protected:
  // The scratch drive, current while the test runs; first, as the translations need it.
  test_support::ScratchDrive drive_{"vornix_t2d"};

  TranslatorTest() {
    keys_.Attach(&console_);
    shell::ResetErrors();
    FreshRun();
    old_cwd_ = fs::current_path();
    fs::current_path(scratch_);
    shell::Run().reports = &collected_;
  }
  ~TranslatorTest() override {
    FreshRun();
    fs::current_path(old_cwd_);
  }

  // Writes a file into the scratch directory (relative names only).
  void MakeFile(const fs::path& relative, std::string_view content) {
    std::ofstream(scratch_ / relative, std::ios::binary) << content;
  }
  static std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // A reader positioned at the start of the text.
  platform::TextReader& Source(std::string_view text) {
    MakeFile("SOURCE.TVR", text);
    reader_.Open("SOURCE.TVR");
    return reader_;
  }

  // A whole translation of the TVRL text, as menu choice A runs it once the files are
  // chosen: the dialog answers, then any further keys (the blend question). Returns the
  // DXF file.
  std::string Translate(std::string_view tvrl, const Answers& answers = {}, std::string_view more_keys = "") {
    MakeFile("PART.TVR", tvrl);
    EXPECT_TRUE(shell::Run().SourceFile.Open(shell::Run().DefaultDrive + "PART.TVR"));
    EXPECT_TRUE(shell::Run().TargetFile.Create(shell::Run().DefaultDrive + "PART.DXF"));
    keys_.Append(answers.Keys());
    keys_.Append(more_keys);
    result_ = tvrl_to_dxf::TranslateTvrlToDxf(dialog_, held_array_budget_);
    EXPECT_EQ(keys_.Remaining(), 0U) << "keys left unread";
    return ReadFile(scratch_ / DrivePath("PART.DXF"));
  }
  // Host path (relative to the scratch root) of a name on the default drive.
  static fs::path DrivePath(const std::string& name) {
    const std::string& drive = shell::Run().DefaultDrive;
    return drive.empty() ? fs::path(name) : fs::path(drive.substr(0, 1)) / name;
  }

  // The lines of a DXF text, without their CR LF.
  static std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      if (end == std::string_view::npos) {
        lines.emplace_back(text.substr(at));
        break;
      }
      lines.emplace_back(text.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }
  static std::string Groups(const std::vector<std::string>& lines, std::size_t first = 0, std::size_t count = SIZE_MAX) {
    return GroupLines(lines, first, count);
  }
  // The groups of the ENTITIES section (between its SECTION/ENTITIES and ENDSEC).
  static std::string EntityGroups(const std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (std::size_t i = 0; i + 3 < lines.size(); i += 2) {
      if (lines[i + 1] == "SECTION" && lines[i + 3] == "ENTITIES") start = i + 4;
    }
    std::size_t end = start;
    while (end + 1 < lines.size() && !(lines[end] == "  0" && lines[end + 1] == "ENDSEC")) end += 2;
    return Groups(lines, start, (end - start) / 2);
  }
  // Entity kinds in the ENTITIES section, in order.
  static std::vector<std::string> EntityKinds(const std::vector<std::string>& lines) {
    std::vector<std::string> kinds;
    std::istringstream groups(EntityGroups(lines));
    std::string line;
    while (std::getline(groups, line)) {
      if (line.rfind("0 ", 0) == 0) kinds.push_back(line.substr(2));
    }
    return kinds;
  }

  std::string Row(int row, int first = 1, int last = 80) const { return Row(console_.Screen(), row, first, last); }
  static std::string Row(const platform::VirtualScreen& screen, int row, int first = 1, int last = 80) {
    std::string text = screen.Text(row, first, last);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  // Rows 1 to 10 of the input window (screen rows 14 to 23, columns 1 to 39).
  static std::vector<std::string> InputWindow(const platform::VirtualScreen& screen) {
    std::vector<std::string> rows;
    for (int row = 14; row <= 23; ++row) rows.push_back(Row(screen, row, 1, 39));
    return rows;
  }

  static std::vector<tvrl_to_dxf::ReportedError> Errors(std::initializer_list<tvrl_to_dxf::ReportedError> list) {
    return list;
  }

  // The translation that the units under test work in, in place of the one that a whole
  // translation makes for itself.
  void FreshTranslation() {
    translation_.reset();
    translation_.emplace(dialog_);
  }

  // The dialogs, on the test's console.
  tvrl_to_dxf::DialogAnswers dialog_;
  // The translation of the module tests; a whole translation (Translate) makes its own.
  std::optional<tvrl_to_dxf::Translation> translation_{std::in_place, dialog_};
  tvrl_to_dxf::CurrentTranslation current_{*translation_};
  // What the last whole translation told: its options and its entity count.
  tvrl_to_dxf::TranslationResult result_;
  // The budget of the arrays held in memory in whole translations.
  std::size_t held_array_budget_ = tvrl_to_dxf::kHeldArrayBudget;
  const fs::path scratch_ = drive_.Path();
  fs::path old_cwd_;
  platform::TextReader reader_;
  std::vector<tvrl_to_dxf::ReportedError> reported_;
  test_support::CollectedReports collected_{&reported_};
};

}  // namespace tvrl_to_dxf_test
