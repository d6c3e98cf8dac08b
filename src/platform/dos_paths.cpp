// DOS names resolved to host paths on the current drive.
#include "platform/dos_paths.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <utility>
#include <vector>

#include "platform/dos_names.h"
#include "platform/drive.h"
#include "platform/own_files.h"
#include "platform/pc_names.h"
#include "platform/short_names.h"

namespace platform {

namespace {

constexpr char kFirstDrive = 'A';
constexpr char kLastDrive = 'F';

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// True when path names an entry of the kind (a symbolic link counts as what it points to).
bool IsKind(const std::string& path, NameKind kind) {
  return kind == NameKind::kFile ? IsRegularHostFile(path) : IsDirectory(path);
}

// The host name of the entry of a directory that a typed component (PC characters)
// names, as HostPath describes: of the wanted kind first, the exact name before a match
// ignoring case before a short alias, several matches of one sort in byte order; then
// the same of any kind; else the name as typed.
std::string MatchComponent(const std::string& directory, std::string_view component, NameKind kind) {
  std::string typed = HostNameFromPc(component);
  struct stat info {};
  const std::string exact = JoinHostPath(directory, typed);
  const bool exact_exists = ::lstat(exact.c_str(), &info) == 0;
  if (!exact_exists && errno != ENOENT) return typed;
  if (exact_exists) {
    // Only a symbolic link needs a second look, at what it points to.
    const bool of_kind = S_ISLNK(info.st_mode) ? IsKind(exact, kind)
                         : kind == NameKind::kFile ? S_ISREG(info.st_mode)
                                                   : S_ISDIR(info.st_mode);
    if (of_kind) return typed;
  }
  // Best candidates by rank: 0 case match of the kind, 1 alias of the kind, 2 case match
  // of another kind, 3 alias of another kind.
  std::string best[4];
  bool found[4] = {false, false, false, false};
  for (DosEntry& entry : DosEntries(directory)) {
    const bool by_name = !entry.long_name.empty() && EqualIgnoringCase(entry.long_name, component);
    const bool by_alias = !by_name && entry.short_name != entry.long_name && !entry.short_name.empty() &&
                          EqualIgnoringCase(entry.short_name, component);
    if (!by_name && !by_alias) continue;
    const int rank = (IsKind(JoinHostPath(directory, entry.host_name), kind) ? 0 : 2) + (by_name ? 0 : 1);
    if (!found[rank] || entry.host_name < best[rank]) {
      best[rank] = std::move(entry.host_name);
      found[rank] = true;
    }
  }
  for (int rank = 0; rank < 4; ++rank) {
    if (rank == 2 && exact_exists) return typed;
    if (found[rank]) return best[rank];
  }
  return typed;
}

}  // namespace

bool IsRegularHostFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string JoinHostPath(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

std::optional<std::string> DriveDirectory(char letter) {
  const char upper = UpperAscii(letter);
  if (upper < kFirstDrive || upper > kLastDrive) return std::nullopt;
  const std::string& root = TheDrive().Root().empty() ? std::string(".") : TheDrive().Root();
  for (const char name : {upper, static_cast<char>(upper - 'A' + 'a')}) {
    std::string directory = JoinHostPath(root, std::string_view(&name, 1));
    if (IsDirectory(directory)) return directory;
  }
  return std::nullopt;
}

std::optional<std::string> HostPath(std::string_view dos_name, NameKind kind) {
  if (dos_name.find('\0') != std::string_view::npos) return std::nullopt;
  if (kind == NameKind::kFile) {
    const OwnFileTable* own_files = TheDrive().OwnFiles();
    if (const std::string* place = own_files != nullptr ? own_files->Place(dos_name) : nullptr) return *place;
  }
  const std::size_t colon = dos_name.find(':');
  std::string start;  // empty: the current directory
  if (colon != std::string_view::npos) {
    if (colon != 1 || dos_name.find(':', colon + 1) != std::string_view::npos) return std::nullopt;
    std::optional<std::string> drive = DriveDirectory(dos_name[0]);
    if (!drive) return std::nullopt;
    start = std::move(*drive);
    dos_name.remove_prefix(2);
  }
  // The host names of the components below the start, so that ".." is resolved here and
  // never handed to the host, where it could leave the drive's directory.
  std::vector<std::string> components;
  std::string path = start;
  // Empty components (a leading separator, doubled separators) name no entry, so a leading
  // separator leaves the name at the drive's directory itself.
  while (!dos_name.empty()) {
    const auto separator = std::find_if(dos_name.begin(), dos_name.end(), IsSeparator);
    const std::string_view component(dos_name.begin(), separator);
    const bool last = separator == dos_name.end();
    dos_name.remove_prefix(component.size() + (last ? 0 : 1));
    if (component.empty() || component == ".") continue;
    if (component == "..") {
      if (components.empty()) return std::nullopt;
      components.pop_back();
      path = start;
      for (const std::string& name : components) path = JoinHostPath(path, name);
      continue;
    }
    components.push_back(MatchComponent(path, component, last ? kind : NameKind::kDirectory));
    path = JoinHostPath(path, components.back());
  }
  return path.empty() ? std::string(".") : path;
}

}  // namespace platform
