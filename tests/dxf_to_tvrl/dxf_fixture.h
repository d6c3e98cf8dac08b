// Test fixture for the DXF-to-TVRL translator: an in-memory console with scripted keys
// that keeps the screen of every wait, a scratch drive A, DXF text built group by group,
// and the written program and error messages read back.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "dxf_to_tvrl/option_dialogs.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/console.h"
#include "support/recording_keys.h"
#include "support/run_fixture.h"
#include "support/scratch_drive.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"

namespace dxf_test {

using ScreenKeys = test_support::RecordingKeys;

// DXF text: each group as its code right-aligned in three columns and its value, CR LF.
class Dxf {
 public:
  Dxf& G(int code, std::string_view value) {
    std::string number = std::to_string(code);
    if (number.size() < 3) number.insert(0, 3 - number.size(), ' ');
    text_ += number + "\r\n" + std::string(value) + "\r\n";
    return *this;
  }
  Dxf& G(int code, double value) {
    std::ostringstream out;
    out << value;
    return G(code, out.str());
  }
  Dxf& G(int code, int value) { return G(code, std::to_string(value)); }
  Dxf& Raw(std::string_view text) {
    text_ += text;
    return *this;
  }
  Dxf& Section(std::string_view name) { return G(0, "SECTION").G(2, name); }
  Dxf& EndSection() { return G(0, "ENDSEC"); }
  // A LAYER table with the given layers (name, colour, line type).
  struct Layer {
    std::string name;
    int colour;
    std::string line_type;
  };
  Dxf& LayerTable(const std::vector<Layer>& list) {
    G(0, "TABLE").G(2, "LAYER").G(70, static_cast<int>(list.size()));
    for (const Layer& layer : list) {
      G(0, "LAYER").G(2, layer.name).G(70, 0).G(62, layer.colour).G(6, layer.line_type);
    }
    return G(0, "ENDTAB");
  }
  const std::string& Text() const { return text_; }

 private:
  std::string text_;
};

// A whole file: empty HEADER unless given, the TABLES body, an empty BLOCKS section, the
// ENTITIES body and EOF.
inline std::string DxfFile(const Dxf& entities, const Dxf& tables = Dxf{}, const Dxf& header = Dxf{}) {
  Dxf file;
  file.Section("HEADER").Raw(header.Text()).EndSection();
  file.Section("TABLES").Raw(tables.Text()).EndSection();
  file.Section("BLOCKS").EndSection();
  file.Section("ENTITIES").Raw(entities.Text()).EndSection();
  file.G(0, "EOF");
  return file.Text();
}

class DxfTest : public test_support::RunFixture<ScreenKeys> {
 protected:
  // The scratch drive, current while the test runs; first, as the translations need it.
  test_support::ScratchDrive drive_{"vornix_dxf"};

  DxfTest() {
    keys_.Attach(&console_);
    shell::ResetErrors();
    FreshRun();
    std::filesystem::create_directory(scratch_ / "A");
    shell::Run().DefaultDrive = "A:";
  }
  ~DxfTest() override {
    FreshRun();
  }

  std::filesystem::path HostFile(std::string_view name) const { return scratch_ / "A" / std::string(name); }
  void MakeFile(std::string_view name, std::string_view content) const {
    std::ofstream(HostFile(name), std::ios::binary) << content;
  }
  static std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // The lines of a text, split at CR LF (a last line without one counts too).
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find("\r\n", start);
      if (end == std::string::npos) {
        lines.push_back(text.substr(start));
        break;
      }
      lines.push_back(text.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }

  // The source opened on a DXF text, for the readers.
  void OpenSource(std::string_view dxf) {
    MakeFile("IN.DXF", dxf);
    ASSERT_TRUE(shell::Run().SourceFile.Open("A:IN.DXF"));
  }
  // The target created, for the writers; TargetLines closes it and reads it back.
  void OpenTarget() { ASSERT_TRUE(shell::Run().TargetFile.Create("A:OUT.TVR")); }
  std::vector<std::string> TargetLines() {
    shell::Run().TargetFile.Close();
    return Lines(ReadHostFile(HostFile("OUT.TVR")));
  }

  // A whole translation with the given keys (version, grouping, font ...); the program
  // written, line by line.
  std::vector<std::string> Translate(std::string_view dxf, std::string_view keys = "AY1") {
    MakeFile("IN.DXF", dxf);
    keys_.Append(keys);
    EXPECT_TRUE(dxf_to_tvrl::TranslateDxfFile("A:IN.DXF", "A:OUT.TVR", &result_));
    return Lines(ReadHostFile(HostFile("OUT.TVR")));
  }
  // The statements between the opening VIEW line and the closing LEVELS line.
  static std::vector<std::string> Body(const std::vector<std::string>& program) {
    std::vector<std::string> body;
    for (std::size_t i = 1; i + 3 < program.size(); ++i) body.push_back(program[i]);
    return body;
  }

  // The messages in the error window, put together again from their rows. A row filled
  // to the text width was split inside a word; any other was split at a blank.
  std::vector<std::string> Messages() const {
    std::vector<std::string> messages;
    std::size_t indent = 0;
    std::size_t last_piece = 0;
    for (int row = 14; row <= 24; ++row) {
      const std::string text = console_.Screen().Text(row, 41, 79);
      const std::size_t dot = text.find(". ");
      const bool numbered = dot != std::string::npos && dot > 0 &&
                            text.find_first_not_of("0123456789") == dot;
      std::string piece;
      if (numbered) {
        indent = dot + 2;
      } else if (messages.empty() || text.find_first_not_of(' ') != indent) {
        continue;
      }
      piece = text.substr(indent);
      piece.erase(piece.find_last_not_of(' ') + 1);
      if (numbered) {
        messages.push_back(piece);
      } else {
        messages.back() += (last_piece == 39 - indent ? "" : " ") + piece;
      }
      last_piece = piece.size();
    }
    return messages;
  }
  int ErrorCount() const { return shell::Run().errors.ErrorCount; }
  // A row of the input window (region 3), trailing blanks removed.
  static std::string InputRow(const platform::VirtualScreen& screen, int row) {
    std::string text = screen.Text(13 + row, 1, 39);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }

  // The translation that the units under test work in, in place of the one that a whole
  // translation makes for itself.
  void FreshTranslation() {
    translation_.reset();
    translation_.emplace(dialog_);
  }

  const std::filesystem::path scratch_ = drive_.Path();
  // The dialogs, on the test's console.
  dxf_to_tvrl::DialogAnswers dialog_;
  // The translation of the module tests; a whole translation (Translate) makes its own.
  std::optional<dxf_to_tvrl::Translation> translation_{std::in_place, dialog_};
  dxf_to_tvrl::CurrentTranslation current_{*translation_};
  // What the last whole translation (Translate) told.
  dxf_to_tvrl::TranslationResult result_;
};

}  // namespace dxf_test
