// Scratch drives beside the targets, and putting targets in place.
#include "app/target_placement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

// The six extra characters are those mkdtemp puts in place of the X's; with the prefix of 8 a
// scratch name is exactly 14 long.
bool IsScratchName(const std::string& name) {
  return name.size() == kScratchPrefix.size() + 6 && name.compare(0, kScratchPrefix.size(), kScratchPrefix) == 0;
}

}  // namespace

bool ScratchDrive::Make(const fs::path& folder, int& error) {
  std::string pattern = (folder / (std::string(kScratchPrefix) + "XXXXXX")).string();
  // mkdtemp writes the chosen name into the pattern itself, so the string must be writable and
  // afterwards holds the path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    error = errno;
    return false;
  }
  path_ = pattern;
  // The marker is locked before it has its name, so that no other run ever sees it
  // unlocked while this one lives.
  const fs::path claim = path_ / ".vornix-claim";
  lock_fd_ = ::open(claim.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  // The lock belongs to the open descriptor, not to the name, so it survives the rename.
  if (lock_fd_ < 0 || ::flock(lock_fd_, LOCK_EX) != 0 ||
      ::write(lock_fd_, kScratchMarkerText.data(), kScratchMarkerText.size()) != static_cast<ssize_t>(kScratchMarkerText.size()) ||
      ::rename(claim.c_str(), (path_ / kScratchMarker).c_str()) != 0) {
    // The errno is taken before Remove, whose own calls may change it. A short write need not set
    // one, so EIO stands in for zero.
    error = errno != 0 ? errno : EIO;
    Remove();
    return false;
  }
  return true;
}

void ScratchDrive::Remove() {
  // The folder goes while the lock is still held, and the cleared path and descriptor make a
  // second call, such as the destructor's, do nothing.
  if (!path_.empty()) {
    std::error_code ec;
    fs::remove_all(path_, ec);
    path_.clear();
  }
  if (lock_fd_ >= 0) ::close(lock_fd_);
  lock_fd_ = -1;
}

std::string PlaceTarget(const fs::path& made, const fs::path& target, bool replace) {
  if (replace) {
    if (::rename(made.c_str(), target.c_str()) == 0) return {};
    return "target " + target.string() + " cannot be written: " + ErrnoText(errno);
  }
  // link fails when the target exists, so the test and the placing are one step. The made file
  // keeps its scratch name as well.
  if (::link(made.c_str(), target.c_str()) == 0) return {};
  const int error = errno;
  if (error == EEXIST) return "target " + target.string() + " exists (--force writes over it)";
  if (error == EPERM || error == EOPNOTSUPP || error == EMLINK) {
    // A file system without hard links: claim the name first, then rename onto it.
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return "target " + target.string() + " exists (--force writes over it)";
      return "target " + target.string() + " cannot be written: " + ErrnoText(errno);
    }
    ::close(fd);
    // This rename replaces the empty file just created; if it fails, that placeholder is removed
    // again.
    if (::rename(made.c_str(), target.c_str()) == 0) return {};
    const int rename_error = errno;
    ::unlink(target.c_str());
    return "target " + target.string() + " cannot be written: " + ErrnoText(rename_error);
  }
  return "target " + target.string() + " cannot be written: " + ErrnoText(error);
}

int RemoveLeftoverScratch(const fs::path& folder) {
  int removed = 0;
  std::error_code ec;
  // An empty folder path means the current directory. A folder that cannot be read ends the loop
  // without an exception.
  for (fs::directory_iterator it(folder.empty() ? fs::path(".") : folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (!IsScratchName(it->path().filename().string())) continue;
    std::error_code kind_error;
    if (!it->is_directory(kind_error) || it->is_symlink(kind_error)) continue;
    const fs::path marker = it->path() / kScratchMarker;
    // O_NOFOLLOW refuses a symbolic link as marker, and O_NONBLOCK keeps the open from waiting on
    // a FIFO.
    const int fd = ::open(marker.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) continue;
    // Larger than the 21 bytes of the marker text, so a longer file reads as more than 21 and does
    // not match.
    char text[64];
    const ssize_t got = ::read(fd, text, sizeof text);
    struct stat st {};
    const bool ours = got == static_cast<ssize_t>(kScratchMarkerText.size()) &&
                      std::string_view(text, static_cast<std::size_t>(got)) == kScratchMarkerText &&
                      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // A worker that is still at work holds the lock; one that was killed holds nothing.
    if (ours && ::flock(fd, LOCK_EX | LOCK_NB) == 0) {
      // The descriptor stays open, and the lock held, until the removal is over.
      std::error_code remove_error;
      fs::remove_all(it->path(), remove_error);
      if (!remove_error) ++removed;
    }
    ::close(fd);
  }
  return removed;
}

}  // namespace app
