// The console that the program writes through: the in-memory screen, a key source, and
// optionally a presenter that mirrors the screen on a real terminal.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/key_input.h"
#include "platform/virtual_screen.h"

namespace platform {

// Shows the in-memory screen somewhere (the terminal backend). Present sends only what
// changed since the last call.
class ScreenPresenter {
 public:
  virtual ~ScreenPresenter() = default;
  virtual void Present(const VirtualScreen& screen) = 0;
};

class Console {
 public:
  // Screen updates are sent to the presenter at most this often while the program is
  // busy, and always before it waits for a key or a line.
  static constexpr std::chrono::milliseconds kFlushInterval{30};

  explicit Console(KeySource& keys, ScreenPresenter* presenter = nullptr);

  VirtualScreen& Screen() { return screen_; }
  const VirtualScreen& Screen() const { return screen_; }

  // The clock is read once per this many screen operations: a running count is a handful
  // of operations per entity, and reading the clock for each would cost more than the
  // operation itself.
  static constexpr int kChangesPerClockCheck = 16;

  // Screen operations; every kChangesPerClockCheck-th may present the screen when
  // kFlushInterval has passed.
  void SetRegion(const Region& region);
  void SetColour(int colour);
  void GotoXY(int column, int row);
  void Write(std::string_view text);
  void NewLine();
  void ClearRegion();
  void ClearToEndOfLine();

  // One key, without echo. Presents the screen first. A cursor or function key comes as
  // two keys, a zero and then its scan code, one per call.
  unsigned char ReadKey();
  // Line input, edited as LineEditor says: Backspace removes the last character, Enter
  // ends the line (and moves the cursor to the next line); cursor and function keys,
  // Escape and other controls are ignored. At most max_length characters are kept; keys
  // beyond are dropped. A scan code that a one-key read left waiting (the second half of a
  // cursor or function key) is dropped first. The echo, in colour 15, starts at the cursor
  // and stays on its row: it never reaches the region's last column, and a line longer
  // than the room there shows its last characters. A key source with LineKeys() gives
  // whole lines, edited as they are read and echoed the same way. The colour before is
  // restored. Presents the screen first.
  std::string ReadLine(std::size_t max_length = kLongestLine);

  // Sends every pending change to the presenter now.
  void Flush();

  // Whether the screen shows progress (running counts). A console whose screen nobody
  // watches, a batch run's, leaves them out; its questions and messages are still drawn,
  // since the batch reads the questions back off the screen.
  bool ShowsProgress() const { return shows_progress_; }
  void SetShowsProgress(bool shows) { shows_progress_ = shows; }

  // Counts the screen operations so far: while it stays the same, so does the screen,
  // its region, colour and cursor. A running count uses it to change only its digits.
  std::uint64_t Generation() const { return generation_; }

 private:
  void Changed();
  VirtualScreen screen_;
  KeySource& keys_;
  ScreenPresenter* presenter_;
  bool shows_progress_ = true;
  bool second_half_pending_ = false;  // the last key read was the zero of a two-key key
  int changes_unchecked_ = 0;          // screen operations since the clock was read
  std::uint64_t generation_ = 0;
  std::chrono::steady_clock::time_point last_present_{};
};

}  // namespace platform
