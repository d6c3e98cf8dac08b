// Text files written through a buffer, lines ending in CR LF.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

#include "platform/text_buffers.h"

namespace platform {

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

}  // namespace platform
