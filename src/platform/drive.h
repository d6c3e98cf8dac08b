// The drive that a program's DOS names live on: the folder that holds the drive folders
// "A" to "F", the short aliases given to long host names in its folders, the file system
// that its files go through (the host's, or a test's in its place), the own files of the
// translation under way, and the spare buffers of its text readers.
//
// Each program makes its drive (the interactive vornix on the current directory, a batch
// worker on its scratch folder, a test on a scratch root of its own) and makes it current
// with a CurrentDrive for as long as it runs, so that HostPath, the file-system seam and
// the readers and writers find it without its being passed through every call. Two
// drives share nothing: aliases, own files and buffers of one are unknown to the other.
// A name without a drive letter is a name in the process's current directory, which is
// not the drive's: a program that works on another folder changes to it, as a batch
// worker does to its scratch drive.
//
// Reaching the drive when none is current is a programming error, never a silent
// default: TheDrive() then reports it on the standard error and aborts the program, for
// any drive guessed here (the current directory, say) would hide the fault and could put
// files where nobody asked for them.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"
#include "platform/scoped_current.h"
#include "platform/short_names.h"
#include "platform/text_buffers.h"

namespace platform {

class OwnFileTable;

class Drive {
 public:
  // root: the folder holding the drive folders ("" the current directory); files: the
  // file system to go through, nullptr for the host's.
  explicit Drive(std::string root, FileSystem* files = nullptr);
  Drive(const Drive&) = delete;
  Drive& operator=(const Drive&) = delete;

  const std::string& Root() const { return root_; }
  FileSystem& Files() { return *files_; }
  ShortNames& Aliases() { return aliases_; }
  SpareTextBuffers& Buffers() { return buffers_; }
  // The own files of the translation under way; nullptr when none is registered.
  OwnFileTable* OwnFiles() const { return own_files_; }

 private:
  friend class OwnFileTable;      // registers itself for its lifetime
  friend class ScopedFileSystem;  // puts a test's file system in place for its lifetime
  std::string root_;
  HostFileSystem host_;
  FileSystem* files_;
  ShortNames aliases_;
  SpareTextBuffers buffers_;
  OwnFileTable* own_files_ = nullptr;
};

// Makes a drive the current one for its own lifetime.
using CurrentDrive = ScopedCurrent<Drive>;
// The drive in use; see above for when there is none.
Drive& TheDrive();

// Makes a file system the current drive's for its own lifetime (a test's that fails some
// calls or records them); the one before it is the drive's again at its end.
class ScopedFileSystem {
 public:
  explicit ScopedFileSystem(FileSystem& files) : drive_(TheDrive()), previous_(drive_.files_) { drive_.files_ = &files; }
  ~ScopedFileSystem() { drive_.files_ = previous_; }
  ScopedFileSystem(const ScopedFileSystem&) = delete;
  ScopedFileSystem& operator=(const ScopedFileSystem&) = delete;

 private:
  Drive& drive_;
  FileSystem* previous_;
};

// The current directory of the process, "." when it cannot be told: the root of the
// interactive program's drive.
std::string CurrentDirectory();

// Reports a use of the drive layer that no input can cause (a programming error) on the
// standard error, and aborts.
[[noreturn]] void ProgrammingError(std::string_view what);

}  // namespace platform
