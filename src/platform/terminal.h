// The Linux terminal backend: raw input mode and alternate screen as RAII guards, the
// screen mirrored with only changed cells sent, and keys decoded from escape sequences.
#pragma once

#include <signal.h>
#include <termios.h>

#include <string>

#include "platform/console.h"
#include "platform/key_input.h"
#include "platform/virtual_screen.h"

namespace platform {

// Puts the terminal into raw input mode and the alternate screen (with line wrap off, so
// that nothing drawn can wrap or scroll) for its lifetime, and restores both on
// destruction. Fatal signals restore the terminal too, then re-raise; SIGINT (Ctrl-C) only
// sets a flag that the key reader and the backend turn into ProgramInterrupted. Ctrl-Z
// hands the terminal back while the program is stopped, and on resumption (or a resize)
// the screen is drawn again in full. One session at a time.
class TerminalSession {
 public:
  TerminalSession(int in_fd, int out_fd);
  // Raw input mode only, for keys typed on a terminal while the screen goes elsewhere
  // (standard output redirected): nothing is written to the terminal.
  explicit TerminalSession(int in_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

 private:
  int in_fd_;
  int out_fd_;
};

// Ends the program by unwinding (ProgramInterrupted, exit code 128 + the signal's number)
// once an end signal (Ctrl-C, SIGTERM, SIGHUP) has arrived, so that the translation under
// way erases its temporary files. The key readers, the backend and a console without a
// screen call it; it costs one atomic load.
void CheckInterrupt();

// With no terminal at all (keys piped in, the screen sent to a file) the end signals are
// caught all the same for its lifetime, and end the program by unwinding as in a session;
// a second one while the first is pending ends it at once.
class EndSignalHandlers {
 public:
  EndSignalHandlers();
  ~EndSignalHandlers();
  EndSignalHandlers(const EndSignalHandlers&) = delete;
  EndSignalHandlers& operator=(const EndSignalHandlers&) = delete;

 private:
  struct sigaction saved_[3];
};

// Mirrors a VirtualScreen at the top-left of the terminal: keeps the frame last sent and
// writes only the cells that changed, in one write, then places the cursor.
// A terminal smaller than the screen would wrap and scroll it, so it gets a one-line
// notice instead ("Please enlarge the terminal to at least 80x25 (it is 70x20).") until it
// is large enough; then the screen is drawn in full. A terminal that does not tell its
// size counts as large enough.
class TerminalBackend : public ScreenPresenter {
 public:
  explicit TerminalBackend(int out_fd);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;
  // Raises ProgramInterrupted after Ctrl-C, so that a long busy stretch can be ended too.
  void Present(const VirtualScreen& screen) override;
  // Sends the last frame again in full, for a terminal that lost it (resized, or resumed
  // after the program was stopped); the key reader calls it while the program waits.
  void Redraw();
  // True while the terminal shows the notice because it is too small; the key reader
  // holds keys back meanwhile, so that nothing is answered unseen.
  bool TooSmall() const { return too_small_; }

 private:
  bool FitsScreen();
  void Send();
  int out_fd_;
  bool first_ = true;
  bool too_small_ = false;
  int notice_columns_ = 0;  // size the notice was shown for, 0 when none is shown
  int notice_rows_ = 0;
  VirtualScreen front_;  // what the terminal shows now (while too small, what it will show)
  std::string out_;      // reused output buffer
};

// The notice a terminal of the given size gets instead of the screen, cut to its width.
std::string SmallTerminalNotice(int columns, int rows);

// Keys read from a terminal in raw mode, decoded by KeyDecoder. DEL (127) arrives as
// Backspace (8) and LF as Enter (13). Raises ProgramInterrupted after Ctrl-C and the
// run-time error report when the input ends. While the shown backend is too small for the
// screen, keys stay unread until the terminal is large enough again.
class TerminalKeys : public KeySource {
 public:
  explicit TerminalKeys(int in_fd);
  unsigned char ReadKey() override;

 private:
  int in_fd_;
  KeyDecoder decoder_;
};

// UTF-8 form of a screen byte: printable ASCII as itself, every other byte through the
// PC character set, so control bytes in data never reach the terminal as controls.
std::string_view ScreenGlyph(unsigned char ch);

}  // namespace platform
