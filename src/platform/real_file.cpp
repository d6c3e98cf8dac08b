// Typed files of reals, read and written in blocks of records.
#include "platform/real_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace platform {

namespace {

constexpr std::size_t kRealRecordSize = sizeof(double);
constexpr std::size_t kRealBlockRecords = 8192;  // 64 KiB of records per system call
static_assert(kRealRecordSize == 8, "typed files of reals hold 8-byte records");

}  // namespace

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
