// The system-call seam: every open, create, erase, search and folder listing of a DOS
// name goes through a FileSystem, the host's or one that a test puts in its place. The
// one in use is the current drive's (platform/drive.h).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A file that a search found.
struct FoundFile {
  std::string name;       // its short name, as a DOS program sees and opens it
  std::string long_name;  // when name is an alias: the host name in PC characters, each
                          // character without one shown as '?'; else empty
};

// Every open, create, erase and search goes through this interface, so that tests can
// make one of them fail. The calls of the base class are the host's.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A file descriptor, or -1 on failure.
  virtual int OpenRead(std::string_view dos_name);
  virtual int OpenReadWrite(std::string_view dos_name);
  // Creates or empties; -1 on failure.
  virtual int Create(std::string_view dos_name);
  // Creates or empties, for reading and writing; -1 on failure. Here Create, then
  // OpenReadWrite; the host's does both in one open.
  virtual int CreateReadWrite(std::string_view dos_name);
  // Creates a file for writing only when no entry of that name exists: an existing entry
  // (a dangling symbolic link too) is neither followed nor changed. -1 on failure.
  virtual int CreateNew(std::string_view dos_name);
  // Opens an existing regular file for writing, keeping its contents; a symbolic link is
  // not followed. -1 on failure.
  virtual int OpenWriteInPlace(std::string_view dos_name);
  // True when an entry of that name exists, of any kind (a dangling symbolic link too).
  virtual bool Exists(std::string_view dos_name);
  virtual bool Erase(std::string_view dos_name);
  // Bare short names of the normal files (regular, not hidden) matching a pattern such
  // as "C:*.TVR" or "C:SUB\*.*", sorted ignoring letter case; empty when nothing
  // matches or the drive is not ready.
  virtual std::vector<std::string> Find(std::string_view dos_pattern);
  // Find with the long name of each aliased file, for listings.
  virtual std::vector<FoundFile> FindWithLongNames(std::string_view dos_pattern);
  // True when both names denote one existing file.
  virtual bool SameFile(std::string_view dos_a, std::string_view dos_b);
  // The names of the entries of a host directory ("" the current one), "." and ".." left
  // out, in the order the host gives them; false when it cannot be read. Every look at a
  // folder's entries (matching a name, a search) goes through here.
  virtual bool ListDirectory(const std::string& host_directory, std::vector<std::string>& names);
};

// The host's file system: the base class's calls, and a create for both ways in one
// open (the base class composes it of Create and OpenReadWrite, so that a test's seam
// that overrides either of those sees it).
class HostFileSystem final : public FileSystem {
 public:
  int CreateReadWrite(std::string_view dos_name) override;
};

// Closes a descriptor that the seam handed out.
inline void CloseDescriptor(int fd) { ::close(fd); }

// The file system of the current drive.
FileSystem& Files();

inline bool EraseFile(std::string_view dos_name) { return Files().Erase(dos_name); }
inline std::vector<std::string> FindFiles(std::string_view dos_pattern) {
  return Files().Find(dos_pattern);
}

// The whole contents of a file, when it opens and holds at most limit bytes; false (and
// bytes empty) otherwise. A failed read is a run-time error.
bool ReadFileBytes(std::string_view dos_name, std::string& bytes, std::size_t limit);

}  // namespace platform
