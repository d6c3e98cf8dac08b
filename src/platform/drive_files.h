// The drive-letter file system: DOS-style names ("B:PART.TVR", "..\PART", "PART") on top of
// the host's directories, buffered text files, typed files of reals, erase and wildcard
// search. Drive letters A to F map onto subdirectories "A" to "F" of the drive root (the
// directory the program started in); a name without a drive means the current directory.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ---- names -------------------------------------------------------------------------

// The directory that holds the drive directories. Defaults to the current directory at
// the first call; tests point it at a scratch directory.
void SetDriveRoot(std::string path);
const std::string& DriveRoot();

// Host path of a DOS name, its components matched ignoring letter case where an entry of
// that name exists (so an existing file opens whatever case it was typed in), and
// backslashes taken as separators. Empty when the name's drive is not A to F or its
// directory does not exist: such a drive behaves as a drive that is not ready.
std::optional<std::string> HostPath(std::string_view dos_name);

// True when name matches pattern as an 8.3 name does: base and extension (split at the
// last dot) are matched separately, "*" matches the rest of its part, "?" one character
// or nothing at the part's end; letter case is ignored.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// A file name made from data read out of a file (a block or array name) that stays on
// the drive it is put on: path separators, drive colons and control characters become
// '_', and a leading dot becomes '_'.
std::string SafeFileName(std::string_view name_from_data);

// ---- the system-call seam ------------------------------------------------------------

// Every open, create, erase and search goes through this interface, so that tests can
// make one of them fail.
class FileSystem {
 public:
  virtual ~FileSystem() = default;
  // A file descriptor, or -1 on failure.
  virtual int OpenRead(std::string_view dos_name);
  virtual int OpenReadWrite(std::string_view dos_name);
  // Creates or empties; -1 on failure.
  virtual int Create(std::string_view dos_name);
  virtual bool Erase(std::string_view dos_name);
  // Bare names of the normal files (regular, not hidden) matching a pattern such as
  // "C:*.TVR", sorted; empty when nothing matches or the drive is not ready.
  virtual std::vector<std::string> Find(std::string_view dos_pattern);
  // True when both names denote one existing file.
  virtual bool SameFile(std::string_view dos_a, std::string_view dos_b);
};

// Closes a descriptor that the seam handed out.
inline void CloseDescriptor(int fd) { ::close(fd); }

// The file system in use; SetFileSystem(nullptr) returns to the host's.
FileSystem& Files();
void SetFileSystem(FileSystem* file_system);

inline bool EraseFile(std::string_view dos_name) { return Files().Erase(dos_name); }
inline std::vector<std::string> FindFiles(std::string_view dos_pattern) {
  return Files().Find(dos_pattern);
}

// ---- text files ----------------------------------------------------------------------

inline constexpr unsigned char kEndOfFileMark = 26;
inline constexpr unsigned char kCarriageReturn = 13;
inline constexpr unsigned char kLineFeed = 10;

// A text file read character by character through a buffer. Every line break of the file
// (CR LF, LF alone or CR alone) reads as CR LF, and the text ends at the end of the file or
// at a character 26, after which every read yields 26 again.
class TextReader {
 public:
  TextReader();
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool Open(std::string_view dos_name);  // false when the file cannot be opened
  void Close();
  bool IsOpen() const { return fd_ >= 0; }
  void Rewind();  // back to the first character

  unsigned char Peek();  // the next character, not consumed
  unsigned char Get();   // the next character, consumed
  bool AtLineEnd() { const unsigned char c = Peek(); return c == kCarriageReturn || c == kEndOfFileMark; }
  bool AtEnd() { return Peek() == kEndOfFileMark; }
  // Consumes everything up to and including the next line break.
  void SkipLine();
  // The characters up to the next line break (the first max_length of them are kept),
  // consuming the line break.
  std::string ReadLine(std::size_t max_length = 255);

 private:
  int RawByte();  // next byte of the file, -1 at its end
  void Fill();
  int fd_ = -1;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
  bool file_ended_ = false;
  bool text_ended_ = false;  // end of file or character 26 reached
  int pending_ = -1;         // the one character already decided (LF of a line break)
  int lookahead_ = -1;       // a byte read past a CR that was not LF
};

// A text file written through a buffer. Lines end in CR LF. A failed write raises the
// run-time error report.
class TextWriter {
 public:
  TextWriter();
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool Create(std::string_view dos_name);  // creates or empties; false on failure
  void Close();                            // flushes; a failure is a run-time error
  bool IsOpen() const { return fd_ >= 0; }

  void Write(std::string_view text);
  void Put(char ch);
  void NewLine();  // CR LF
  void WriteLine(std::string_view text) { Write(text); NewLine(); }

 private:
  void Flush();
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// A typed file of reals: one 8-byte record per real, in the host's double format.
// Reading past the end or a failed write raises the run-time error report.
class RealFile {
 public:
  RealFile();
  ~RealFile();
  RealFile(const RealFile&) = delete;
  RealFile& operator=(const RealFile&) = delete;

  bool Create(std::string_view dos_name);  // creates or empties, for reading and writing
  bool Open(std::string_view dos_name);    // an existing file, for reading and writing
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  std::int64_t Size();                 // number of records
  void Seek(std::int64_t record);      // position of the next read or write
  bool AtEnd();                        // no record at the position
  double Read();
  void Write(double value);

 private:
  void FlushWrites();
  int fd_ = -1;
  std::int64_t position_ = 0;  // record index of the next read or write
  // Writes are gathered here (records starting at write_start_) and reads served from
  // here (records starting at read_start_), so that streaming costs one call per block.
  std::vector<double> write_buffer_;
  std::int64_t write_start_ = 0;
  std::vector<double> read_buffer_;
  std::int64_t read_start_ = 0;
};

}  // namespace platform
