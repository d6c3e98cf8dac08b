// Key sources and the escape-sequence decoder. A key is one byte: a character, or for
// keys without a character a zero followed by the PC scan code (up 72, down 80, ...).
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// PC scan codes delivered after a zero key.
namespace scan {
inline constexpr unsigned char kF1 = 59;  // F1..F10 are 59..68
inline constexpr unsigned char kF10 = 68;
inline constexpr unsigned char kHome = 71;
inline constexpr unsigned char kUp = 72;
inline constexpr unsigned char kPageUp = 73;
inline constexpr unsigned char kLeft = 75;
inline constexpr unsigned char kRight = 77;
inline constexpr unsigned char kEnd = 79;
inline constexpr unsigned char kDown = 80;
inline constexpr unsigned char kPageDown = 81;
inline constexpr unsigned char kInsert = 82;
inline constexpr unsigned char kDelete = 83;
}  // namespace scan

inline constexpr unsigned char kKeyEnter = 13;
inline constexpr unsigned char kKeyBackspace = 8;
inline constexpr unsigned char kKeyEscape = 27;

// Longest line a line input keeps when it is not told a length: the longest string.
inline constexpr std::size_t kLongestLine = 255;

// The editing of line input, the same for typed and for piped keys. A character (32 to
// 126, or 128 and above) is kept while the line is shorter than its length; later ones are
// dropped as they come, so a line takes the same memory whatever its length. Backspace (8,
// or DEL 127) removes the last character kept. Every other control is dropped, and so is a
// zero key together with the key after it: the two halves of a cursor or function key.
// The caller decides where the line ends.
class LineEditor {
 public:
  explicit LineEditor(std::size_t max_length) : max_length_(max_length) {}
  // Applies one key; true when the line changed.
  bool Apply(unsigned char key);
  // True when the next key is the second half of a cursor or function key.
  bool SecondHalfNext() const { return second_half_next_; }
  const std::string& Line() const { return line_; }
  std::string Take() { return std::move(line_); }

 private:
  std::string line_;
  std::size_t max_length_;
  bool second_half_next_ = false;
};

class KeySource {
 public:
  virtual ~KeySource() = default;
  // Waits for the next key. Input that has ended raises the run-time error report.
  virtual unsigned char ReadKey() = 0;
  // Reads a line for line input, edited by LineEditor and without its terminator.
  // Interactive sources return each key as it is pressed instead and leave editing and
  // echo to the caller, so this is used only when LineKeys() is true.
  virtual bool LineKeys() const { return false; }
  virtual std::string ReadLine(std::size_t /*max_length*/ = kLongestLine) { return {}; }
};

// Keys from a fixed script, for tests. Each byte is one key; the end of the script is the
// end of input (a run-time error report, as on a terminal whose input closed).
class ScriptedKeys : public KeySource {
 public:
  explicit ScriptedKeys(std::string_view script = {});
  void Append(std::string_view keys);
  unsigned char ReadKey() override;
  std::size_t Remaining() const { return keys_.size(); }

 private:
  std::deque<unsigned char> keys_;
};

// Bytes from a file descriptor that is not a terminal (a piped key script): every byte is
// one key, and line input ends at LF or CR, a CR LF pair counting once. Lines are edited
// as they are read (LineEditor): Backspace and DEL edit, controls are dropped, a zero byte
// and the byte after it are one key, and characters past the length are discarded, so a
// line of any length is read in constant memory. A last line cut off by the end of input
// still counts as a line; only a read that finds nothing at all is the end of input.
class StreamKeys : public KeySource {
 public:
  explicit StreamKeys(int fd);
  unsigned char ReadKey() override;
  bool LineKeys() const override { return true; }
  std::string ReadLine(std::size_t max_length = kLongestLine) override;

 private:
  std::optional<unsigned char> NextByte();
  int fd_;
  bool skip_lf_ = false;  // the last line ended in CR; an LF right after it belongs to it
  unsigned char buffer_[4096];
  std::size_t begin_ = 0;
  std::size_t end_ = 0;
};

// Pure decoder from terminal bytes to keys. Feed bytes as they arrive; call Expire when no
// byte came within the escape timeout so that a lone ESC becomes the Escape key.
// Cursor and function keys become a zero key and the scan code; unknown sequences are
// dropped. DEL (127) becomes Backspace (8) and LF becomes Enter (13). A character typed as
// UTF-8 becomes the byte of the PC character set that shows it, and is dropped when there
// is none; bytes that do not form UTF-8 pass through as they are.
class KeyDecoder {
 public:
  static constexpr std::chrono::milliseconds kEscapeTimeout{50};
  void Feed(unsigned char byte);
  // True while an escape sequence or a UTF-8 character is incomplete (the reader should
  // wait with a timeout).
  bool Pending() const { return !sequence_.empty(); }
  // The bytes of an incomplete sequence are taken as they stand: ESC as the Escape key,
  // followed by the rest as ordinary keys.
  void Expire();
  std::optional<unsigned char> NextKey();

 private:
  void Start(unsigned char byte);
  void Finish();
  void FinishCharacter();
  void PassThrough();
  std::string sequence_;
  std::deque<unsigned char> keys_;
};

}  // namespace platform
