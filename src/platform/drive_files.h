// The drive-letter file system: DOS-style names ("B:PART.TVR", "SUB\PART", "PART") on top of
// the host's directories, buffered text files, typed files of reals, erase and wildcard
// search. Drive letters A to F map onto subdirectories "A" to "F" of the drive root (the
// current directory at the first use of a name); a name without a drive means the current
// directory. DOS names are in PC characters and host names in UTF-8; host names that do
// not fit 8.3 are also known by a short alias ("VERYLO~1.TVR").
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

// ---- names -------------------------------------------------------------------------

// The directory that holds the drive directories. Defaults to the current directory at
// the first call; tests point it at a scratch directory. Setting it forgets the short
// aliases given so far and the places of the translation's own files.
void SetDriveRoot(std::string path);
const std::string& DriveRoot();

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
// colon other than the drive's or a NUL byte.
std::optional<std::string> HostPath(std::string_view dos_name, NameKind kind = NameKind::kFile);

// True when a DOS name may name a new file: its last component (after the drive and the
// last separator) is not empty, does not start with a dot, and no part of the name holds
// a wildcard "*" or "?".
bool IsNewFileName(std::string_view dos_name);

// True when both names are the same but for the case of the letters a to z, as DOS
// compares names.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// True when name matches pattern as an 8.3 name does: base and extension (split at the
// last dot) are matched separately, "*" matches the rest of its part, "?" one character
// or nothing at the part's end; letter case is ignored. So "*.TVR" does not match
// PART.TVR.BAK, "*" matches only names without an extension, and "*.*" matches all.
// Searches match it against short names, so VeryLongDrawingName.tvr is found by "*.TVR"
// and "VERY*.*" as VERYLO~1.TVR.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// A file name made from data read out of a file (a block or array name) that stays on
// the drive it is put on: path separators, drive colons and control characters become
// '_', a leading dot becomes '_', and an empty name becomes "_".
std::string SafeFileName(std::string_view name_from_data);

// The characters of a DOS file name: upper-case letters, digits and the DOS name signs
// !#$%&'()-@^_`{}~. The names that translations make from names in the data (block and
// array files) keep to them.
bool IsDosNameCharacter(char c);

// True when an upper-case base name (no extension) is one that DOS opens as a device
// whatever the extension: CON, PRN, AUX, NUL, CLOCK$, CONFIG$, COM1-COM9 and LPT1-LPT9.
// A name made from data must not be one, or writing the file would write to the device.
bool IsDosDeviceName(std::string_view base);

// ---- the system-call seam ------------------------------------------------------------

// A file that a search found.
struct FoundFile {
  std::string name;       // its short name, as a DOS program sees and opens it
  std::string long_name;  // when name is an alias: the host name in PC characters, each
                          // character without one shown as '?'; else empty
};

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

// Closes a descriptor that the seam handed out.
inline void CloseDescriptor(int fd) { ::close(fd); }

// The file system in use; SetFileSystem(nullptr) returns to the host's.
FileSystem& Files();
void SetFileSystem(FileSystem* file_system);

inline bool EraseFile(std::string_view dos_name) { return Files().Erase(dos_name); }
inline std::vector<std::string> FindFiles(std::string_view dos_pattern) {
  return Files().Find(dos_pattern);
}

// ---- the translation's own files -------------------------------------------------------

// The temporary files of the translation under way, by their DOS names (drive and bare
// name, as the translation made them), each with the host path it has. A name held here
// resolves to that path at once, so making, opening and erasing one of these files never
// looks at a folder's entries, however many there are: only the names that come from the
// user go through the matching of HostPath. Lookups take constant time.
class OwnFileTable {
 public:
  OwnFileTable() = default;
  OwnFileTable(const OwnFileTable&) = delete;
  OwnFileTable& operator=(const OwnFileTable&) = delete;

  // Places dos_name, a bare name of DOS characters after an optional drive, in its
  // folder under exactly that name, and says whether the name is free there: false when
  // an entry of that name (of any kind) is on the drive already. A free name stays placed
  // for the file about to be made.
  bool Claim(std::string_view dos_name);
  // The file of that name has been made: it is erased with the others. A name that was
  // not claimed is placed where HostPath finds it.
  void Register(std::string_view dos_name);
  // The host path of a name placed here; nullptr for any other name.
  const std::string* Place(std::string_view dos_name) const;
  // Erases the files made whose names match the pattern (an optional drive, then a bare
  // 8.3 pattern; see MatchesPattern) and forgets every name it matches; a file that
  // cannot be erased is passed over.
  void EraseMatching(std::string_view dos_pattern);
  // Erases every file made and forgets every name.
  void EraseAll();
  // Forgets every name without erasing anything.
  void Clear() { entries_.clear(); }
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string place;  // the host path
    bool made = false;
  };
  // By the name in upper case, as DOS compares names (and as the seam is handed it).
  std::unordered_map<std::string, Entry> entries_;
};

// The table of the translation under way, the one that HostPath and so every operation of
// the file-system seam consult.
OwnFileTable& OwnFiles();

// The whole contents of a file, when it opens and holds at most limit bytes; false (and
// bytes empty) otherwise. A failed read is a run-time error.
bool ReadFileBytes(std::string_view dos_name, std::string& bytes, std::size_t limit);

// ---- text files ----------------------------------------------------------------------

inline constexpr unsigned char kEndOfFileMark = 26;
inline constexpr unsigned char kCarriageReturn = 13;
inline constexpr unsigned char kLineFeed = 10;

inline constexpr std::size_t kTextBufferSize = 64 * 1024;

// A text file read character by character through a buffer. Every line break of the file
// (CR LF, LF alone or CR alone) reads as CR LF, and the text ends at the end of the file or
// at a character 26, after which every read yields 26 again. Reading a closed reader or a
// failed read raises the run-time error report.
class TextReader {
 public:
  TextReader();
  ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  bool Open(std::string_view dos_name);  // false when the file cannot be opened
  // Reads bytes held in memory as the text of a file (a copy of a small file read again
  // and again); they must stay in place until the reader is closed or opened again.
  void OpenBytes(std::string_view bytes);
  void Close();
  bool IsOpen() const { return fd_ >= 0 || in_memory_; }
  void Rewind();  // back to the first character

  // Called once per character of large files: the common character is served inline,
  // line breaks, the end and refills out of line.
  unsigned char Peek() {  // the next character, not consumed
    if (pending_ < 0 && begin_ < end_ && IsPlain(data_[begin_])) return data_[begin_];
    return PeekSlow();
  }
  unsigned char Get() {  // the next character, consumed
    if (pending_ < 0 && begin_ < end_ && IsPlain(data_[begin_])) return data_[begin_++];
    return GetSlow();
  }
  bool AtLineEnd() { const unsigned char c = Peek(); return c == kCarriageReturn || c == kEndOfFileMark; }
  bool AtEnd() { return Peek() == kEndOfFileMark; }
  // Consumes everything up to and including the next line break; nothing at the end.
  void SkipLine();
  // The characters up to the next line break (the first max_length of them are kept),
  // consuming the line break; at the end of the text, what is left (possibly nothing).
  std::string ReadLine(std::size_t max_length = 255);
  // ReadLine into out (room for keep characters); returns the number kept. The same as
  // Get up to the line end, then SkipLine, but a block of the buffer at a time.
  std::size_t ReadLineInto(char* out, std::size_t keep);
  // The bytes of the buffer from the position on, as they stand in the file (line-break
  // bytes and the end mark not yet read as anything); empty when none are buffered or a
  // line break is half read. A reader that looks ahead takes the plain bytes it can use
  // with Skip and leaves everything else to Get.
  std::string_view Ahead() const {
    if (pending_ >= 0 || begin_ >= end_) return {};
    return {reinterpret_cast<const char*>(data_ + begin_), end_ - begin_};
  }
  // Consumes count bytes of Ahead(), none of which may be a line-break byte or the end mark.
  void Skip(std::size_t count) { begin_ += count; }
  // Skip(count), then the line break that follows those bytes, which Ahead() must hold
  // whole: an LF, a CR LF, or a CR with a byte after it in Ahead() (a CR on its own).
  void SkipThroughLineBreak(std::size_t count) {
    std::size_t at = begin_ + count;
    at += data_[at] == kCarriageReturn && at + 1 < end_ && data_[at + 1] == kLineFeed ? 2 : 1;
    begin_ = at;
  }

 private:
  // A byte that reads as itself: not a line-break byte and not the end mark.
  static bool IsPlain(unsigned char c) {
    return c > kEndOfFileMark || (c != kCarriageReturn && c != kLineFeed && c != kEndOfFileMark);
  }
  unsigned char PeekSlow();
  unsigned char GetSlow();
  // Consumes the line break at the position (CR LF, CR or LF); the buffer holds it.
  void ConsumeLineBreak();
  bool Fill();  // false at the end of the file
  void EndText();
  void Reset();
  int fd_ = -1;
  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* data_ = nullptr;  // the bytes being read: the buffer, or memory_
  bool in_memory_ = false;               // opened on bytes in memory, not on a file
  std::string_view memory_;
  std::size_t begin_ = 0;    // next unread byte of the buffer
  std::size_t end_ = 0;      // end of the bytes in the buffer
  bool file_ended_ = false;  // a read returned nothing
  bool text_ended_ = false;  // end of file or character 26 reached
  int pending_ = -1;         // the LF still to come of a line break whose CR was read
};

// A text file written through a buffer. Lines end in CR LF. A failed write, or a write to
// a closed writer, raises the run-time error report; the destructor closes without raising
// (what it cannot write is lost), so close explicitly to learn of a failure.
class TextWriter {
 public:
  TextWriter();
  ~TextWriter();
  TextWriter(const TextWriter&) = delete;
  TextWriter& operator=(const TextWriter&) = delete;

  bool Create(std::string_view dos_name);  // creates or empties; false on failure
  void Close();                            // flushes; a failure is a run-time error
  // Closes without writing what the buffer holds: for the file of a translation that
  // failed, which goes unread (a write that failed once would only fail again).
  void Discard();
  bool IsOpen() const { return fd_ >= 0; }

  void Write(std::string_view text) {
    if (fd_ >= 0 && text.size() <= kTextBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      WriteSlow(text);
    }
  }
  // Room for count characters (at most kTextBufferSize) at the end of the buffer, which a
  // formatter fills in place; Advance then takes the ones it wrote.
  char* Room(std::size_t count) {
    if (fd_ < 0 || count > kTextBufferSize - used_) MakeRoom();
    return buffer_.get() + used_;
  }
  void Advance(std::size_t count) { used_ += count; }
  void Put(char ch) {
    if (fd_ >= 0 && used_ < kTextBufferSize) {
      buffer_[used_++] = ch;
    } else {
      PutSlow(ch);
    }
  }
  void NewLine();  // CR LF
  void WriteLine(std::string_view text) { Write(text); NewLine(); }

 private:
  void PutSlow(char ch);
  void WriteSlow(std::string_view text);
  void MakeRoom();  // an empty buffer; a closed writer is a run-time error
  bool WriteBuffer();  // false when the host refuses the bytes
  void Flush();        // WriteBuffer, a refusal being a run-time error
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
};

// A typed file of reals: one 8-byte record per real, in the host's double format.
// Reading past the end, a failed read or write, or use while closed raises the run-time
// error report; the destructor closes without raising.
class RealFile {
 public:
  RealFile();
  ~RealFile();
  RealFile(const RealFile&) = delete;
  RealFile& operator=(const RealFile&) = delete;

  bool Create(std::string_view dos_name);  // creates or empties, for reading and writing
  bool Open(std::string_view dos_name);    // an existing file, for reading and writing
  void Close();  // writes what is gathered; a failure is a run-time error
  bool IsOpen() const { return fd_ >= 0; }

  std::int64_t Size();                 // number of records
  void Seek(std::int64_t record);      // position of the next read or write
  bool AtEnd();                        // no record at the position
  double Read();
  void Write(double value);

 private:
  void CheckOpen() const;
  std::int64_t RecordsOnDisk();  // from the file's size
  bool FillReadBuffer();  // the block from the position; false when it holds no record
  bool WriteGathered();  // false when the host refuses the bytes
  void FlushWrites();    // WriteGathered, a refusal being a run-time error
  int fd_ = -1;
  std::int64_t position_ = 0;  // record index of the next read or write
  // Writes are gathered here (records starting at write_start_) and reads served from
  // here (records starting at read_start_), so that streaming costs one call per block.
  std::vector<double> write_buffer_;
  std::int64_t write_start_ = 0;
  std::vector<double> read_buffer_;
  std::int64_t read_start_ = 0;
  // Records known to be in the file (-1: not looked at yet); the file only grows while
  // it is open, so a read below it needs no look at the size.
  std::int64_t on_disk_ = -1;
};

}  // namespace platform
