// The drive of the program, and the pointer to it.
#include "platform/drive.h"

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {

// Without a file system given, files_ points into this very object, which a copy would get wrong;
// one given is borrowed, not owned.
Drive::Drive(std::string root, FileSystem* files)
    : root_(std::move(root)), files_(files != nullptr ? files : &host_) {}

Drive& TheDrive() {
  if (!CurrentDrive::AnyCurrent()) ProgrammingError("no drive is current");
  return CurrentDrive::Object();
}

std::string CurrentDirectory() {
  char buffer[PATH_MAX];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
}

void ProgrammingError(std::string_view what) {
  // The precision bounds the output, since a string_view need not end in a NUL.
  std::fprintf(stderr, "vornix: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

}  // namespace platform
