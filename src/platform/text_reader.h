// Text files read through a buffer, every line break read as CR LF.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "platform/text_buffers.h"

namespace platform {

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

}  // namespace platform
