// The system-call seam on the host's files.
#include "platform/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/drive.h"
#include "platform/pc_names.h"
#include "platform/run_time_error.h"
#include "platform/short_names.h"

namespace platform {

namespace {

// Descriptor flags shared by every open: the program starts no other program, but a
// descriptor must not leak into one; O_NONBLOCK keeps an open of a FIFO from waiting for
// its other end before the type check rejects it.
constexpr int kOpenFlags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;

// The descriptor when it denotes a regular file, else -1 and closed. O_NONBLOCK may stay
// set: it has no effect on regular files, whose reads and writes always complete, and
// clearing it would cost two more system calls on every open.
int KeepRegular(int fd) {
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return -1;
  }
  return fd;
}

int OpenExisting(std::string_view dos_name, int access) {
  const std::optional<std::string> path = HostPath(dos_name);
  if (!path) return -1;
  return KeepRegular(::open(path->c_str(), access | kOpenFlags));
}

}  // namespace

int FileSystem::OpenRead(std::string_view dos_name) { return OpenExisting(dos_name, O_RDONLY); }

int FileSystem::OpenReadWrite(std::string_view dos_name) { return OpenExisting(dos_name, O_RDWR); }

int FileSystem::Create(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  if (!path) return -1;
  // O_TRUNC must never reach a device or a FIFO, so the type is checked before the open;
  // the check after it covers a file replaced in between.
  struct stat info {};
  if (::stat(path->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  return KeepRegular(::open(path->c_str(), O_WRONLY | O_CREAT | O_TRUNC | kOpenFlags, 0666));
}

int FileSystem::CreateReadWrite(std::string_view dos_name) {
  const int created = Create(dos_name);
  if (created < 0) return -1;
  ::close(created);
  return OpenReadWrite(dos_name);
}

int FileSystem::CreateNew(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  if (!path) return -1;
  // O_EXCL fails on any entry of the name, a symbolic link included, dangling or not.
  return KeepRegular(::open(path->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | kOpenFlags, 0666));
}

int FileSystem::OpenWriteInPlace(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  if (!path) return -1;
  return KeepRegular(::open(path->c_str(), O_WRONLY | O_NOFOLLOW | kOpenFlags));
}

bool FileSystem::Exists(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  struct stat info {};
  return path && ::lstat(path->c_str(), &info) == 0;
}

bool FileSystem::Erase(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  return path && IsRegularHostFile(*path) && ::unlink(path->c_str()) == 0;
}

std::vector<std::string> FileSystem::Find(std::string_view dos_pattern) {
  std::vector<std::string> names;
  for (FoundFile& file : FindWithLongNames(dos_pattern)) names.push_back(std::move(file.name));
  return names;
}

std::vector<FoundFile> FileSystem::FindWithLongNames(std::string_view dos_pattern) {
  const std::size_t last_separator = dos_pattern.find_last_of("\\/:");
  const std::size_t name_start = last_separator == std::string_view::npos ? 0 : last_separator + 1;
  const std::string_view name_pattern = dos_pattern.substr(name_start);
  const std::optional<std::string> directory = HostPath(dos_pattern.substr(0, name_start), NameKind::kDirectory);
  std::vector<FoundFile> found;
  if (!directory) return found;
  for (DosEntry& entry : DosEntries(*directory)) {
    if (entry.host_name.front() == '.' || entry.short_name.empty()) continue;
    if (!MatchesPattern(entry.short_name, name_pattern) || !IsRegularHostFile(JoinHostPath(*directory, entry.host_name))) continue;
    std::string long_name;
    if (entry.short_name != entry.long_name) long_name = PcNameFromHostLossy(entry.host_name, '?');
    found.push_back({std::move(entry.short_name), std::move(long_name)});
  }
  std::sort(found.begin(), found.end(), [](const FoundFile& a, const FoundFile& b) {
    const std::string upper_a = UpperAscii(a.name);
    const std::string upper_b = UpperAscii(b.name);
    if (upper_a != upper_b) return upper_a < upper_b;
    return a.name != b.name ? a.name < b.name : a.long_name < b.long_name;
  });
  return found;
}

bool FileSystem::SameFile(std::string_view dos_a, std::string_view dos_b) {
  const std::optional<std::string> path_a = HostPath(dos_a);
  const std::optional<std::string> path_b = HostPath(dos_b);
  struct stat info_a {};
  struct stat info_b {};
  return path_a && path_b && ::stat(path_a->c_str(), &info_a) == 0 && ::stat(path_b->c_str(), &info_b) == 0 &&
         info_a.st_dev == info_b.st_dev && info_a.st_ino == info_b.st_ino;
}

bool FileSystem::ListDirectory(const std::string& host_directory, std::vector<std::string>& names) {
  names.clear();
  DIR* stream = ::opendir(host_directory.empty() ? "." : host_directory.c_str());
  if (stream == nullptr) return false;
  while (const dirent* entry = ::readdir(stream)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(stream);
  return true;
}

int HostFileSystem::CreateReadWrite(std::string_view dos_name) {
  const std::optional<std::string> path = HostPath(dos_name);
  if (!path) return -1;
  struct stat info {};
  if (::stat(path->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
  return KeepRegular(::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | kOpenFlags, 0666));
}

FileSystem& Files() { return TheDrive().Files(); }

bool ReadFileBytes(std::string_view dos_name, std::string& bytes, std::size_t limit) {
  bytes.clear();
  const int fd = Files().OpenRead(dos_name);
  if (fd < 0) return false;
  char block[16 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      ::close(fd);
      RaiseRunTimeError(kDiskReadError, std::string("read error: ") + std::strerror(errno));
    }
    if (got == 0) break;
    if (bytes.size() + static_cast<std::size_t>(got) > limit) {
      ::close(fd);
      bytes.clear();
      return false;
    }
    bytes.append(block, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return true;
}

}  // namespace platform
