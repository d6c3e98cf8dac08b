// Key sources (a script, a piped stream) and the decoder of terminal escape sequences.
#include "platform/key_input.h"

#include <errno.h>
#include <unistd.h>

#include <utility>

#include "platform/run_time_error.h"
#include "platform/terminal.h"
#include "platform/virtual_screen.h"

namespace platform {
namespace {

constexpr unsigned char kEscape = 27;
constexpr unsigned char kDelete = 127;
constexpr unsigned char kLineFeed = 10;
constexpr std::size_t kLongestSequence = 16;  // longer ones are noise, not keys

[[noreturn]] void InputEnded() { RaiseRunTimeError(kConsoleFailure, "console input ended"); }

// Number of bytes of the UTF-8 character that a lead byte starts; 0 for any other byte.
std::size_t CharacterLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Scan code of the key with the number of a "CSI number ~" sequence.
unsigned char TildeKey(int number) {
  switch (number) {
    case 1: case 7: return scan::kHome;
    case 2: return scan::kInsert;
    case 3: return scan::kDelete;
    case 4: case 8: return scan::kEnd;
    case 5: return scan::kPageUp;
    case 6: return scan::kPageDown;
    case 11: case 12: case 13: case 14: return static_cast<unsigned char>(scan::kF1 + number - 11);
    case 15: return scan::kF1 + 4;
    case 17: case 18: case 19: case 20: case 21:
      return static_cast<unsigned char>(scan::kF1 + 5 + number - 17);
    default: return 0;
  }
}

// Scan code of a sequence that its final letter identifies (the same for CSI and SS3, and
// whatever modifier parameters precede it).
unsigned char LetterKey(char final) {
  switch (final) {
    case 'A': return scan::kUp;
    case 'B': return scan::kDown;
    case 'C': return scan::kRight;
    case 'D': return scan::kLeft;
    case 'H': return scan::kHome;
    case 'F': return scan::kEnd;
    case 'P': case 'Q': case 'R': case 'S': return static_cast<unsigned char>(scan::kF1 + final - 'P');
    default: return 0;
  }
}

}  // namespace

// ---- LineEditor ----------------------------------------------------------------------

bool LineEditor::Apply(unsigned char key) {
  if (second_half_next_) {
    second_half_next_ = false;
    return false;
  }
  if (key == 0) {
    second_half_next_ = true;
    return false;
  }
  if (key == kKeyBackspace || key == kDelete) {
    if (line_.empty()) return false;
    line_.pop_back();
    return true;
  }
  const bool character = (key >= 32 && key <= 126) || key >= 128;
  if (!character || line_.size() >= max_length_) return false;
  line_ += static_cast<char>(key);
  return true;
}

// ---- ScriptedKeys ----------------------------------------------------------------------

ScriptedKeys::ScriptedKeys(std::string_view script) { Append(script); }

void ScriptedKeys::Append(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }

unsigned char ScriptedKeys::ReadKey() {
  if (keys_.empty()) InputEnded();
  const unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

// ---- StreamKeys ------------------------------------------------------------------------

StreamKeys::StreamKeys(int fd) : fd_(fd) {}

std::optional<unsigned char> StreamKeys::NextByte() {
  while (begin_ == end_) {
    const ssize_t got = read(fd_, buffer_, sizeof buffer_);
    if (got < 0 && errno == EINTR) {
      CheckInterrupt();  // an end signal ends a wait for piped keys too
      continue;
    }
    if (got <= 0) return std::nullopt;
    begin_ = 0;
    end_ = static_cast<std::size_t>(got);
  }
  return buffer_[begin_++];
}

unsigned char StreamKeys::ReadKey() {
  for (;;) {
    const std::optional<unsigned char> byte = NextByte();
    if (!byte) InputEnded();
    const bool after_cr = skip_lf_;
    skip_lf_ = false;
    if (!(after_cr && *byte == kLineFeed)) return *byte;
  }
}

std::string StreamKeys::ReadLine(std::size_t max_length) {
  LineEditor editor(max_length);
  bool any = false;
  for (;;) {
    const std::optional<unsigned char> byte = NextByte();
    if (!byte) {
      // A last line without its line break still counts; only nothing at all is an end.
      if (!any) InputEnded();
      skip_lf_ = false;
      return editor.Take();
    }
    const bool after_cr = skip_lf_;
    skip_lf_ = false;
    if (after_cr && *byte == kLineFeed) continue;
    any = true;
    if (!editor.SecondHalfNext()) {
      if (*byte == kKeyEnter) {
        skip_lf_ = true;
        return editor.Take();
      }
      if (*byte == kLineFeed) return editor.Take();
    }
    editor.Apply(*byte);
  }
}

// ---- KeyDecoder ------------------------------------------------------------------------

void KeyDecoder::Feed(unsigned char byte) {
  if (sequence_.empty()) {
    Start(byte);
    return;
  }
  const unsigned char first = static_cast<unsigned char>(sequence_.front());
  if (first != kEscape) {
    if (!IsContinuation(byte)) {
      PassThrough();
      Start(byte);
      return;
    }
    sequence_ += static_cast<char>(byte);
    if (sequence_.size() == CharacterLength(first)) FinishCharacter();
    return;
  }
  if (sequence_.size() == 1) {
    if (byte == '[' || byte == 'O') {
      sequence_ += static_cast<char>(byte);
      return;
    }
    // ESC before anything else was the Escape key itself (and ESC ESC starts anew).
    keys_.push_back(kEscape);
    sequence_.clear();
    Start(byte);
    return;
  }
  if (byte < 0x20 || byte > 0x7E || sequence_.size() >= kLongestSequence) {
    // A sequence broken off by a control byte cannot be told apart from noise: drop it.
    sequence_.clear();
    Start(byte);
    return;
  }
  sequence_ += static_cast<char>(byte);
  // The Linux console sends F1 to F5 as ESC [ [ A to E: the second '[' is not a final.
  if (sequence_ == "\x1b[[") return;
  if (byte >= 0x40) Finish();
}

void KeyDecoder::Expire() {
  if (sequence_.empty()) return;
  if (static_cast<unsigned char>(sequence_.front()) != kEscape) {
    PassThrough();
    return;
  }
  for (const char ch : sequence_) keys_.push_back(static_cast<unsigned char>(ch));
  sequence_.clear();
}

std::optional<unsigned char> KeyDecoder::NextKey() {
  if (keys_.empty()) return std::nullopt;
  const unsigned char key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::Start(unsigned char byte) {
  if (byte == kEscape || CharacterLength(byte) > 0) {
    sequence_.assign(1, static_cast<char>(byte));
  } else if (byte == kDelete) {
    keys_.push_back(kKeyBackspace);
  } else if (byte == kLineFeed) {
    keys_.push_back(kKeyEnter);
  } else {
    keys_.push_back(byte);
  }
}

void KeyDecoder::Finish() {
  const std::string sequence = std::exchange(sequence_, std::string());
  if (sequence.size() < 3) return;  // ESC, the introducer and a final byte at the least
  const char final = sequence.back();
  std::string_view parameters(sequence);
  parameters = parameters.substr(2, parameters.size() - 3);
  unsigned char code = 0;
  if (sequence[1] == '[' && parameters == "[") {
    if (final >= 'A' && final <= 'E') code = static_cast<unsigned char>(scan::kF1 + final - 'A');
  } else if (parameters.find_first_not_of("0123456789;") == std::string_view::npos) {
    if (final == '~') {
      int number = 0;
      for (std::size_t i = 0; i < parameters.size() && parameters[i] != ';'; ++i) {
        if (number < 1000) number = number * 10 + (parameters[i] - '0');
      }
      if (sequence[1] == '[') code = TildeKey(number);
    } else {
      code = LetterKey(final);
    }
  }
  if (code == 0) return;
  keys_.push_back(0);
  keys_.push_back(code);
}

void KeyDecoder::FinishCharacter() {
  const auto lead = static_cast<unsigned char>(sequence_[0]);
  char32_t code_point = lead & (0x7F >> sequence_.size());
  for (std::size_t i = 1; i < sequence_.size(); ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(sequence_[i]) & 0x3F);
  }
  sequence_.clear();
  if (const std::optional<unsigned char> byte = PcUpperByte(code_point)) keys_.push_back(*byte);
}

void KeyDecoder::PassThrough() {
  for (const char ch : sequence_) keys_.push_back(static_cast<unsigned char>(ch));
  sequence_.clear();
}

}  // namespace platform
