// A scratch folder in the system's temporary folder, the root of a drive that is current
// for the helper's lifetime: the folder is made first, so that a fixture that declares
// one before its translation has the drive that the translation's own files register
// with, and it is removed, whatever it holds, at the end.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "platform/drive.h"

namespace test_support {

class ScratchDrive {
 public:
  // prefix: the start of the folder's name ("vornix_shell" makes /tmp/vornix_shell_XXXXXX).
  explicit ScratchDrive(const std::string& prefix, platform::FileSystem* files = nullptr)
      : path_(MakeFolder(prefix)), drive_(path_.string(), files), current_(drive_) {}
  ~ScratchDrive() {
    std::error_code error;
    std::filesystem::remove_all(path_, error);
  }
  ScratchDrive(const ScratchDrive&) = delete;
  ScratchDrive& operator=(const ScratchDrive&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  platform::Drive& Drive() { return drive_; }

 private:
  static std::filesystem::path MakeFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) ::abort();
    return pattern;
  }
  std::filesystem::path path_;
  platform::Drive drive_;
  platform::CurrentDrive current_;
};

}  // namespace test_support
