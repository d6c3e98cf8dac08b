// Text files read through a buffer.
#include "platform/text_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/drive.h"
#include "platform/file_system.h"
#include "platform/run_time_error.h"

namespace platform {

TextReader::TextReader() = default;

// The buffer goes back to whichever drive is current: any drive takes any buffer, and
// a reader that outlives every drive simply frees its own.
TextReader::~TextReader() {
  Close();
  if (CurrentDrive::AnyCurrent()) CurrentDrive::Object().Buffers().GiveBack(std::move(buffer_));
}

bool TextReader::Open(std::string_view dos_name) {
  Close();
  Drive& drive = TheDrive();
  fd_ = drive.Files().OpenRead(dos_name);
  if (fd_ >= 0 && !buffer_) buffer_ = drive.Buffers().Take();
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

}  // namespace platform
