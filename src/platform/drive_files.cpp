// DOS drive letters, names and files on top of the host's directories and system calls.
#include "platform/drive_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/pc_names.h"
#include "platform/run_time_error.h"
#include "platform/short_names.h"

namespace platform {

namespace {

constexpr char kFirstDrive = 'A';
constexpr char kLastDrive = 'F';
constexpr std::size_t kRealRecordSize = sizeof(double);
constexpr std::size_t kRealBlockRecords = 8192;  // 64 KiB of records per system call
static_assert(kRealRecordSize == 8, "typed files of reals hold 8-byte records");

char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string Join(const std::string& directory, std::string_view name) {
  if (directory.empty()) return std::string(name);
  std::string path = directory;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

// True when path names an entry of the kind (a symbolic link counts as what it points to).
bool IsKind(const std::string& path, NameKind kind) {
  return kind == NameKind::kFile ? IsRegularFile(path) : IsDirectory(path);
}

// The host name of the entry of a directory that a typed component (PC characters)
// names, as HostPath describes: of the wanted kind first, the exact name before a match
// ignoring case before a short alias, several matches of one sort in byte order; then
// the same of any kind; else the name as typed.
std::string MatchComponent(const std::string& directory, std::string_view component, NameKind kind) {
  std::string typed = HostNameFromPc(component);
  struct stat info {};
  const std::string exact = Join(directory, typed);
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
    const int rank = (IsKind(Join(directory, entry.host_name), kind) ? 0 : 2) + (by_name ? 0 : 1);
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

// The directory of drive letter (either case), or nothing when the drive is not ready.
std::optional<std::string> DriveDirectory(char letter) {
  const char upper = UpperAscii(letter);
  if (upper < kFirstDrive || upper > kLastDrive) return std::nullopt;
  const std::string& root = DriveRoot().empty() ? std::string(".") : DriveRoot();
  for (const char name : {upper, static_cast<char>(upper - 'A' + 'a')}) {
    std::string directory = Join(root, std::string_view(&name, 1));
    if (IsDirectory(directory)) return directory;
  }
  return std::nullopt;
}

// Splits a name at its last dot into base and extension (no dot: all base).
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

bool MatchesPart(std::string_view part, std::string_view pattern) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;  // past the part's end, '?' matches nothing
      continue;
    }
    if (at >= part.size() || UpperAscii(part[at]) != UpperAscii(p)) return false;
    ++at;
  }
  return at == part.size();
}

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

// The host's file system: the base class's calls, and a create for both ways in one
// open (the base class composes it of Create and OpenReadWrite, so that a test's seam
// that overrides either of those sees it).
class HostFileSystem final : public FileSystem {
 public:
  int CreateReadWrite(std::string_view dos_name) override {
    const std::optional<std::string> path = HostPath(dos_name);
    if (!path) return -1;
    struct stat info {};
    if (::stat(path->c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return -1;
    return KeepRegular(::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | kOpenFlags, 0666));
  }
};

HostFileSystem host_file_system;
FileSystem* file_system_in_use = nullptr;

std::string drive_root;
bool drive_root_set = false;

}  // namespace

// ---- names -------------------------------------------------------------------------

void SetDriveRoot(std::string path) {
  ForgetShortNames();
  OwnFiles().Clear();
  drive_root = std::move(path);
  drive_root_set = true;
}

const std::string& DriveRoot() {
  if (!drive_root_set) {
    char buffer[PATH_MAX];
    drive_root = ::getcwd(buffer, sizeof buffer) != nullptr ? buffer : ".";
    drive_root_set = true;
  }
  return drive_root;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

std::optional<std::string> HostPath(std::string_view dos_name, NameKind kind) {
  if (dos_name.find('\0') != std::string_view::npos) return std::nullopt;
  if (kind == NameKind::kFile) {
    if (const std::string* place = OwnFiles().Place(dos_name)) return *place;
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
      for (const std::string& name : components) path = Join(path, name);
      continue;
    }
    components.push_back(MatchComponent(path, component, last ? kind : NameKind::kDirectory));
    path = Join(path, components.back());
  }
  return path.empty() ? std::string(".") : path;
}

bool IsNewFileName(std::string_view dos_name) {
  if (dos_name.find_first_of("*?") != std::string_view::npos) return false;
  const std::size_t cut = dos_name.find_last_of(":\\/");
  const std::string_view bare = cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1);
  return !bare.empty() && bare.front() != '.';
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  const auto [name_base, name_extension] = SplitExtension(name);
  const auto [pattern_base, pattern_extension] = SplitExtension(pattern);
  return MatchesPart(name_base, pattern_base) && MatchesPart(name_extension, pattern_extension);
}

namespace {

constexpr std::array<bool, 256> kDosNameCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

}  // namespace

bool IsDosNameCharacter(char c) { return kDosNameCharacters[static_cast<unsigned char>(c)]; }

bool IsDosDeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$"};
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  const bool numbered = base.size() == 4 && base[3] >= '1' && base[3] <= '9';
  return numbered && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT");
}

std::string SafeFileName(std::string_view name_from_data) {
  std::string name(name_from_data);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127) c = '_';
  }
  if (name.empty()) return "_";
  if (name.front() == '.') name.front() = '_';
  return name;
}

// ---- the system-call seam ------------------------------------------------------------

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
  return path && IsRegularFile(*path) && ::unlink(path->c_str()) == 0;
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
    if (!MatchesPattern(entry.short_name, name_pattern) || !IsRegularFile(Join(*directory, entry.host_name))) continue;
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

FileSystem& Files() { return file_system_in_use != nullptr ? *file_system_in_use : host_file_system; }

void SetFileSystem(FileSystem* file_system) { file_system_in_use = file_system; }

// ---- the translation's own files -------------------------------------------------------

namespace {

OwnFileTable own_files;

// The drive part ("B:" or empty) and the bare name after it.
std::pair<std::string_view, std::string_view> DriveAndBare(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
  return {{}, name};
}

}  // namespace

OwnFileTable& OwnFiles() { return own_files; }

bool OwnFileTable::Claim(std::string_view dos_name) {
  const auto [drive, bare] = DriveAndBare(dos_name);
  const bool plain = !bare.empty() && bare != "." && bare != ".." &&
                     bare.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
  std::optional<std::string> directory;
  if (plain) directory = drive.empty() ? std::optional<std::string>(std::string()) : DriveDirectory(drive[0]);
  if (!directory) return !Files().Exists(dos_name);  // a drive that is not ready, or no plain name
  const std::string key = UpperAscii(dos_name);
  auto [at, added] = entries_.try_emplace(key);
  Entry& entry = at->second;
  if (added || !entry.made) entry = {Join(*directory, HostNameFromPc(bare)), false};
  if (!Files().Exists(dos_name)) return true;
  if (!entry.made) entries_.erase(at);
  return false;
}

void OwnFileTable::Register(std::string_view dos_name) {
  const std::string key = UpperAscii(dos_name);
  if (const auto known = entries_.find(key); known != entries_.end()) {
    known->second.made = true;
    return;
  }
  std::optional<std::string> place = HostPath(dos_name);
  entries_.emplace(key, Entry{place.value_or(std::string()), true});
}

const std::string* OwnFileTable::Place(std::string_view dos_name) const {
  if (entries_.empty()) return nullptr;
  const auto known = entries_.find(UpperAscii(dos_name));
  return known == entries_.end() || known->second.place.empty() ? nullptr : &known->second.place;
}

void OwnFileTable::EraseMatching(std::string_view dos_pattern) {
  const auto [pattern_drive, name_pattern] = DriveAndBare(dos_pattern);
  for (auto at = entries_.begin(); at != entries_.end();) {
    const auto [drive, bare] = DriveAndBare(at->first);
    if (!EqualIgnoringCase(drive, pattern_drive) || !MatchesPattern(bare, name_pattern)) {
      ++at;
      continue;
    }
    if (at->second.made) Files().Erase(at->first);
    at = entries_.erase(at);
  }
}

void OwnFileTable::EraseAll() {
  for (const auto& [name, entry] : entries_) {
    if (entry.made) Files().Erase(name);
  }
  entries_.clear();
}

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

// ---- text files ----------------------------------------------------------------------

namespace {

// Buffers of closed readers kept for the next ones: the insert expansion opens and closes
// a reader for every block it reads, and a fresh 64 KiB block each time costs an
// allocation and the page faults of touching it.
// Plain pointers, so that nothing is destroyed at exit before a reader in a static
// object gives its buffer back.
constexpr std::size_t kSpareBuffers = 48;
unsigned char* spare_buffers[kSpareBuffers];
std::size_t spare_count = 0;

std::unique_ptr<unsigned char[]> TakeBuffer() {
  if (spare_count == 0) return std::make_unique_for_overwrite<unsigned char[]>(kTextBufferSize);
  return std::unique_ptr<unsigned char[]>(spare_buffers[--spare_count]);
}

void GiveBackBuffer(std::unique_ptr<unsigned char[]> buffer) {
  if (buffer && spare_count < kSpareBuffers) spare_buffers[spare_count++] = buffer.release();
}

}  // namespace

TextReader::TextReader() = default;

TextReader::~TextReader() {
  Close();
  GiveBackBuffer(std::move(buffer_));
}

bool TextReader::Open(std::string_view dos_name) {
  Close();
  fd_ = Files().OpenRead(dos_name);
  return fd_ >= 0;
}

void TextReader::OpenBytes(std::string_view bytes) {
  Close();
  memory_ = bytes;
  in_memory_ = true;
  Reset();
}

void TextReader::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  in_memory_ = false;
  memory_ = {};
  Reset();
}

void TextReader::Rewind() {
  if (!IsOpen()) RaiseRunTimeError(kFileNotOpen, "text file not open");
  if (!in_memory_ && ::lseek(fd_, 0, SEEK_SET) != 0) RaiseRunTimeError(kDiskReadError, "cannot rewind text file");
  Reset();
}

void TextReader::Reset() {
  begin_ = 0;
  end_ = 0;
  if (in_memory_) {
    // The bytes are the whole file, and there is nothing to fill in after them.
    data_ = reinterpret_cast<const unsigned char*>(memory_.data());
    end_ = memory_.size();
  }
  file_ended_ = in_memory_;
  text_ended_ = false;
  pending_ = -1;
}

bool TextReader::Fill() {
  if (file_ended_) return false;
  if (!buffer_) buffer_ = TakeBuffer();
  data_ = buffer_.get();
  ssize_t got = 0;
  do {
    got = ::read(fd_, buffer_.get(), kTextBufferSize);
  } while (got < 0 && errno == EINTR);
  if (got < 0) RaiseRunTimeError(kDiskReadError, std::string("read error: ") + std::strerror(errno));
  begin_ = 0;
  end_ = static_cast<std::size_t>(got);
  file_ended_ = got == 0;
  return got > 0;
}

// Leaves nothing in the buffer, so that the inline paths fall through to the end mark.
void TextReader::EndText() {
  text_ended_ = true;
  file_ended_ = true;
  begin_ = 0;
  end_ = 0;
}

unsigned char TextReader::PeekSlow() {
  if (!IsOpen()) RaiseRunTimeError(kFileNotOpen, "text file not open");
  if (pending_ >= 0) return static_cast<unsigned char>(pending_);
  if (text_ended_) return kEndOfFileMark;
  if (begin_ == end_ && !Fill()) {
    EndText();
    return kEndOfFileMark;
  }
  const unsigned char c = data_[begin_];
  if (c == kEndOfFileMark) {
    EndText();
    return kEndOfFileMark;
  }
  return c == kLineFeed ? kCarriageReturn : c;
}

unsigned char TextReader::GetSlow() {
  const unsigned char c = PeekSlow();
  if (pending_ >= 0) {
    pending_ = -1;
    return c;
  }
  if (text_ended_) return c;
  const unsigned char byte = data_[begin_++];
  if (byte == kCarriageReturn || byte == kLineFeed) pending_ = kLineFeed;
  if (byte == kCarriageReturn) {
    // The LF of a CR LF belongs to this line break; it may be the first byte of the next
    // block, so the buffer is refilled here rather than left for the next call.
    if (begin_ == end_) Fill();
    if (begin_ < end_ && data_[begin_] == kLineFeed) ++begin_;
  }
  return c;
}

namespace {

// The bytes that end a run of plain text in a line: the line-break bytes and the end mark.
bool EndsRun(unsigned char c) { return c <= kEndOfFileMark && (c == kCarriageReturn || c == kLineFeed || c == kEndOfFileMark); }

}  // namespace

void TextReader::ConsumeLineBreak() {
  const unsigned char byte = data_[begin_++];
  if (byte == kCarriageReturn) {
    // As in GetSlow: the LF of a CR LF may be the first byte of the next block.
    if (begin_ == end_) Fill();
    if (begin_ < end_ && data_[begin_] == kLineFeed) ++begin_;
  }
}

std::size_t TextReader::ReadLineInto(char* out, std::size_t keep) {
  std::size_t kept = 0;
  if (!IsOpen() || pending_ >= 0 || text_ended_) {
    // A line break half read, the end, or a closed file: the character path says what.
    while (!AtLineEnd()) {
      const unsigned char c = Get();
      if (kept < keep) out[kept++] = static_cast<char>(c);
    }
    if (Peek() == kCarriageReturn) {
      Get();
      Get();
    }
    return kept;
  }
  for (;;) {
    if (begin_ == end_ && !Fill()) {
      EndText();
      return kept;
    }
    const unsigned char* const data = data_;
    std::size_t at = begin_;
    // Lines are short (a group code, a number): copying while scanning beats a scan and
    // a call of memcpy. Past `keep` characters the rest is only scanned.
    const std::size_t copy_end = std::min(end_, at + (keep - kept));
    while (at < copy_end && !EndsRun(data[at])) out[kept++] = static_cast<char>(data[at++]);
    if (kept == keep) {
      while (at < end_ && !EndsRun(data[at])) ++at;
    }
    begin_ = at;
    if (at == end_) continue;  // the line goes on in the next block
    if (data[at] == kEndOfFileMark) {
      EndText();
      return kept;
    }
    ConsumeLineBreak();
    return kept;
  }
}

void TextReader::SkipLine() { ReadLineInto(nullptr, 0); }

std::string TextReader::ReadLine(std::size_t max_length) {
  char line[4096];
  if (max_length <= sizeof line) return std::string(line, ReadLineInto(line, max_length));
  std::string long_line;
  while (!AtLineEnd()) {
    const unsigned char c = Get();
    if (long_line.size() < max_length) long_line += static_cast<char>(c);
  }
  SkipLine();
  return long_line;
}

TextWriter::TextWriter() : buffer_(std::make_unique_for_overwrite<char[]>(kTextBufferSize)) {}

TextWriter::~TextWriter() {
  if (fd_ < 0) return;
  WriteBuffer();
  ::close(fd_);
}

bool TextWriter::Create(std::string_view dos_name) {
  Close();
  fd_ = Files().Create(dos_name);
  used_ = 0;
  return fd_ >= 0;
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  const bool written = WriteBuffer();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  used_ = 0;
  if (!written || !closed) RaiseRunTimeError(kDiskWriteError, "cannot write text file");
}

void TextWriter::Discard() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  used_ = 0;
}

void TextWriter::MakeRoom() {
  if (fd_ < 0) RaiseRunTimeError(kFileNotOpen, "text file not open");
  Flush();
}

void TextWriter::WriteSlow(std::string_view text) {
  if (fd_ < 0) RaiseRunTimeError(kFileNotOpen, "text file not open");
  while (!text.empty()) {
    if (used_ == kTextBufferSize) Flush();
    const std::size_t count = std::min(text.size(), kTextBufferSize - used_);
    std::memcpy(buffer_.get() + used_, text.data(), count);
    used_ += count;
    text.remove_prefix(count);
  }
}

void TextWriter::PutSlow(char ch) {
  if (fd_ < 0) RaiseRunTimeError(kFileNotOpen, "text file not open");
  Flush();
  buffer_[used_++] = ch;
}

void TextWriter::NewLine() {
  Put(static_cast<char>(kCarriageReturn));
  Put(static_cast<char>(kLineFeed));
}

bool TextWriter::WriteBuffer() {
  std::size_t done = 0;
  while (done < used_) {
    const ssize_t wrote = ::write(fd_, buffer_.get() + done, used_ - done);
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    done += static_cast<std::size_t>(wrote);
  }
  used_ = 0;
  return true;
}

void TextWriter::Flush() {
  if (!WriteBuffer()) RaiseRunTimeError(kDiskWriteError, std::string("write error: ") + std::strerror(errno));
}

// ---- typed files of reals --------------------------------------------------------------

RealFile::RealFile() = default;

RealFile::~RealFile() {
  if (fd_ < 0) return;
  WriteGathered();
  ::close(fd_);
}

bool RealFile::Create(std::string_view dos_name) {
  Close();
  fd_ = Files().CreateReadWrite(dos_name);
  position_ = 0;
  write_buffer_.clear();
  read_buffer_.clear();
  on_disk_ = 0;
  return fd_ >= 0;
}

bool RealFile::Open(std::string_view dos_name) {
  Close();
  fd_ = Files().OpenReadWrite(dos_name);
  position_ = 0;
  write_buffer_.clear();
  read_buffer_.clear();
  on_disk_ = -1;
  return fd_ >= 0;
}

void RealFile::Close() {
  if (fd_ < 0) return;
  const bool written = WriteGathered();
  const bool closed = ::close(fd_) == 0;
  fd_ = -1;
  write_buffer_.clear();
  read_buffer_.clear();
  on_disk_ = -1;
  if (!written || !closed) RaiseRunTimeError(kDiskWriteError, "cannot write file of reals");
}

void RealFile::CheckOpen() const {
  if (fd_ < 0) RaiseRunTimeError(kFileNotOpen, "file of reals not open");
}

std::int64_t RealFile::RecordsOnDisk() {
  struct stat info {};
  if (::fstat(fd_, &info) != 0) RaiseRunTimeError(kDiskReadError, "cannot read size of file of reals");
  return info.st_size / static_cast<std::int64_t>(kRealRecordSize);
}

std::int64_t RealFile::Size() {
  CheckOpen();
  const std::int64_t on_disk = RecordsOnDisk();
  on_disk_ = std::max(on_disk_, on_disk);
  if (write_buffer_.empty()) return on_disk;
  return std::max(on_disk, write_start_ + static_cast<std::int64_t>(write_buffer_.size()));
}

void RealFile::Seek(std::int64_t record) {
  CheckOpen();
  if (record < 0) RaiseRunTimeError(kDiskReadError, "seek before start of file");
  FlushWrites();
  position_ = record;
}

bool RealFile::AtEnd() {
  CheckOpen();
  // A file of reals only grows while it is open, so a position below a size once seen is
  // not at the end: the common test, once per record, costs no system call.
  if (position_ < on_disk_) return false;
  if (!write_buffer_.empty()) {
    if (position_ < write_start_ + static_cast<std::int64_t>(write_buffer_.size())) return false;
    return position_ >= Size();
  }
  // Else the block that the next Read needs anyway answers the question.
  return !FillReadBuffer();
}

bool RealFile::FillReadBuffer() {
  const std::int64_t buffered = static_cast<std::int64_t>(read_buffer_.size());
  if (position_ >= read_start_ && position_ < read_start_ + buffered) return true;
  read_buffer_.resize(kRealBlockRecords);
  char* bytes = reinterpret_cast<char*>(read_buffer_.data());
  const std::size_t wanted = kRealBlockRecords * kRealRecordSize;
  std::size_t got = 0;
  while (got < wanted) {
    const std::size_t asked = wanted - got;
    const ssize_t n = ::pread(fd_, bytes + got, asked,
                              static_cast<off_t>(position_ * static_cast<std::int64_t>(kRealRecordSize) +
                                                 static_cast<std::int64_t>(got)));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) RaiseRunTimeError(kDiskReadError, std::string("read error: ") + std::strerror(errno));
    got += static_cast<std::size_t>(n);
    // A short read of a regular file stops at its end; were there more, the buffer holds
    // only what came, and the read past it asks again.
    if (static_cast<std::size_t>(n) < asked) break;
  }
  read_buffer_.resize(got / kRealRecordSize);  // a partial record at the end is no record
  read_start_ = position_;
  on_disk_ = std::max(on_disk_, read_start_ + static_cast<std::int64_t>(read_buffer_.size()));
  return !read_buffer_.empty();
}

double RealFile::Read() {
  CheckOpen();
  FlushWrites();
  if (!FillReadBuffer()) RaiseRunTimeError(kDiskReadError, "read beyond end of file");
  return read_buffer_[static_cast<std::size_t>(position_++ - read_start_)];
}

void RealFile::Write(double value) {
  CheckOpen();
  if (!write_buffer_.empty() && position_ != write_start_ + static_cast<std::int64_t>(write_buffer_.size())) {
    FlushWrites();
  }
  if (write_buffer_.empty()) {
    write_buffer_.reserve(kRealBlockRecords);
    write_start_ = position_;
  }
  read_buffer_.clear();  // it may hold the record being replaced
  write_buffer_.push_back(value);
  ++position_;
  if (write_buffer_.size() == kRealBlockRecords) FlushWrites();
}

bool RealFile::WriteGathered() {
  const char* bytes = reinterpret_cast<const char*>(write_buffer_.data());
  const std::size_t total = write_buffer_.size() * kRealRecordSize;
  std::size_t done = 0;
  while (done < total) {
    const ssize_t n = ::pwrite(fd_, bytes + done, total - done,
                               static_cast<off_t>(write_start_ * static_cast<std::int64_t>(kRealRecordSize) +
                                                  static_cast<std::int64_t>(done)));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  on_disk_ = std::max(on_disk_, write_start_ + static_cast<std::int64_t>(write_buffer_.size()));
  write_buffer_.clear();
  return true;
}

void RealFile::FlushWrites() {
  if (!WriteGathered()) RaiseRunTimeError(kDiskWriteError, std::string("write error: ") + std::strerror(errno));
}

}  // namespace platform
