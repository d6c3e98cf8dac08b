// Text files written through a buffer.
#include "platform/text_writer.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace platform {

// Text gathers in one fixed buffer and goes to the descriptor when room runs out or the writer
// closes. The header's inline calls serve the common case and come here when the buffer lacks room
// or fd_ is negative, which marks a closed writer.
TextWriter::TextWriter() : buffer_(std::make_unique_for_overwrite<char[]>(kTextBufferSize)) {}

TextWriter::~TextWriter() {
  if (fd_ < 0) return;
  WriteBuffer();
  ::close(fd_);
}

bool TextWriter::Create(std::string_view dos_name) {
  // May raise for the previous file, before the new one is created.
  Close();
  fd_ = Files().Create(dos_name);
  used_ = 0;
  return fd_ >= 0;
}

void TextWriter::Close() {
  if (fd_ < 0) return;
  // Both results are held until the state is reset, so the descriptor is released even when
  // raising and a later Close returns at once.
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
    // With 10 bytes free, 70000 bytes go in as 10, 65536 and 4454.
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
    // An interrupted write is retried; a short one continues from done.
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

}  // namespace platform
