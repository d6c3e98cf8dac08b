// The fixture of the drive layer's tests: a scratch drive root holding drives A, B and c
// (lower case only), D to F missing, made the root of the current drive. The current
// directory is the root itself, so a name without a drive lands there.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/drive.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"
#include "platform/text_reader.h"

namespace platform {

class ScratchDrivesTest : public ::testing::Test {
 protected:
  ScratchDrivesTest() : root_(MakeRoot()), drive_(root_.string()), current_drive_(drive_) {
    old_cwd_ = std::filesystem::current_path();
    std::filesystem::create_directory(root_ / "A");
    std::filesystem::create_directory(root_ / "B");
    std::filesystem::create_directory(root_ / "c");
    std::filesystem::current_path(root_);
  }
  ~ScratchDrivesTest() override {
    std::filesystem::current_path(old_cwd_);
    std::filesystem::remove_all(root_);
  }
  void Put(const std::filesystem::path& relative, std::string_view bytes) {
    std::ofstream(root_ / relative, std::ios::binary) << bytes;
  }
  std::string Contents(const std::filesystem::path& relative) {
    std::ifstream in(root_ / relative, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Everything a reader yields up to its end mark.
  static std::string ReadAll(TextReader& reader) {
    std::string text;
    for (unsigned char c = reader.Get(); c != kEndOfFileMark; c = reader.Get()) text += static_cast<char>(c);
    return text;
  }
  static std::filesystem::path MakeRoot() {
    char scratch[] = "/tmp/vornix_drives_XXXXXX";
    if (::mkdtemp(scratch) == nullptr) ::abort();
    return scratch;
  }
  std::filesystem::path root_;
  std::filesystem::path old_cwd_;
  Drive drive_;
  CurrentDrive current_drive_;
};

template <typename Action>
int RunTimeErrorCode(Action action) {
  try {
    action();
  } catch (const RunTimeError& error) {
    return error.code;
  }
  return 0;
}

// The host file system with one call that hands out a descriptor that fails on use.
class FailingFileSystem : public FileSystem {
 public:
  explicit FailingFileSystem(const char* device) : device_(device) {}
  int Create(std::string_view) override { return ::open(device_, O_WRONLY | O_CLOEXEC); }
  int OpenRead(std::string_view) override { return ::open(device_, O_RDONLY | O_CLOEXEC); }
  int OpenReadWrite(std::string_view) override { return -1; }

 private:
  const char* device_;
};

}  // namespace platform
