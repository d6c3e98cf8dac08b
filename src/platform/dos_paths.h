// DOS names ("B:PART.TVR", "SUB\PART", "PART") turned into host paths on the current
// drive: drive letters A to F map onto the folders "A" to "F" (or "a" to "f") of the
// drive's root, a name without a drive means the current directory, and each component
// is matched against the folder's entries as DOS would open it. DOS names are in PC
// characters and host names in UTF-8; host names that do not fit 8.3 are also known by a
// short alias ("VERYLO~1.TVR").
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// What the last component of a name is meant to be: a file to open or create, or a
// directory (a search's folder). A component followed by a separator is a directory.
enum class NameKind { kFile, kDirectory };

// Host path of a DOS name. Backslashes and slashes are separators; "." stays and ".."
// goes back one component, never above the drive's directory (or the current directory
// for a name without a drive). Each other component, turned from PC characters into
// UTF-8, is taken as typed when an entry of that name and kind exists, else as the first
// entry (in byte order) of that kind whose name matches it ignoring letter case, else as
// the entry whose short alias it is, else as the first such match of the other kind,
// else as typed (a file about to be created). So an existing file opens whatever case it
// was typed in, and a file wins over a folder of the same name. Empty when the name's
// drive is not A to F or its directory does not exist (such a drive behaves as a drive
// that is not ready), when ".." would climb above the start, or when the name holds a
// colon other than the drive's or a NUL byte. A file of the translation's own (see
// platform/own_files.h) resolves to its place without a look at the folder.
std::optional<std::string> HostPath(std::string_view dos_name, NameKind kind = NameKind::kFile);

// The host directory of a drive letter (either case) on the current drive's root, or
// nothing when the drive is not ready.
std::optional<std::string> DriveDirectory(char letter);

// A host path below a host directory ("" the current one).
std::string JoinHostPath(const std::string& directory, std::string_view name);

// True when a host path names a regular file (a symbolic link counts as what it points to).
bool IsRegularHostFile(const std::string& path);

}  // namespace platform
