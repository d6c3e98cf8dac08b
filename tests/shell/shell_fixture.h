// Test fixture for the shell: an in-memory console whose key source records what the
// screen showed each time the program waited for a key, and a scratch drive root.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/console.h"
#include "platform/drive.h"
#include "support/recording_keys.h"
#include "support/run_fixture.h"
#include "support/scratch_drive.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"

namespace shell_test {

using test_support::RecordingKeys;

class ShellTest : public test_support::RunFixture<RecordingKeys> {
 protected:
  // The drive of the test: the current directory, until UseScratchDrives puts a scratch
  // drive in its place.
  platform::Drive working_drive_{platform::CurrentDirectory()};
  platform::CurrentDrive current_working_drive_{working_drive_};
  std::optional<test_support::ScratchDrive> scratch_drive_;

  ShellTest() {
    keys_.Attach(&console_);
    shell::ResetErrors();
    FreshRun();
  }

  // A scratch directory as current directory and drive root, with drive directories.
  void UseScratchDrives(std::initializer_list<std::string> drives = {"A", "B"}) {
    scratch_drive_.emplace("vornix_shell");
    scratch_ = scratch_drive_->Path();
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::current_path(scratch_);
    for (const std::string& d : drives) std::filesystem::create_directory(scratch_ / d);
  }
  void MakeFile(const std::filesystem::path& relative, std::string_view content = "x") {
    std::ofstream(scratch_ / relative, std::ios::binary) << content;
  }
  ~ShellTest() override {
    FreshRun();
    if (!scratch_.empty()) std::filesystem::current_path(old_cwd_);
  }

  const platform::VirtualScreen& Screen() const { return console_.Screen(); }
  // Text of a screen row, trailing blanks removed.
  static std::string Row(const platform::VirtualScreen& screen, int row, int first = 1, int last = 80) {
    std::string text = screen.Text(row, first, last);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
  std::string Row(int row, int first = 1, int last = 80) const { return Row(Screen(), row, first, last); }

  std::filesystem::path scratch_;
  std::filesystem::path old_cwd_;
};

}  // namespace shell_test
