// The Linux terminal backend: raw input mode and alternate screen as RAII guards, the
// screen mirrored with only changed cells sent, and keys decoded from escape sequences.
#pragma once

#include <termios.h>

#include <string>

#include "platform/console.h"
#include "platform/key_input.h"
#include "platform/virtual_screen.h"

namespace platform {

// Puts the terminal into raw input mode and the alternate screen for its lifetime, and
// restores both on destruction. Fatal signals restore the terminal too, then re-raise;
// SIGINT (Ctrl-C) only sets a flag that the key reader and the backend turn into
// ProgramInterrupted. Ctrl-Z hands the terminal back while the program is stopped, and on
// resumption (or a resize) the screen is drawn again in full. One session at a time.
class TerminalSession {
 public:
  TerminalSession(int in_fd, int out_fd);
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

 private:
  int in_fd_;
  int out_fd_;
};

// Mirrors a VirtualScreen at the top-left of the terminal: keeps the frame last sent and
// writes only the cells that changed, in one write, then places the cursor.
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

 private:
  void Send();
  int out_fd_;
  bool first_ = true;
  VirtualScreen front_;  // what the terminal shows now
  std::string out_;      // reused output buffer
};

// Keys read from a terminal in raw mode, decoded by KeyDecoder. DEL (127) arrives as
// Backspace (8) and LF as Enter (13). Raises ProgramInterrupted after Ctrl-C and the
// run-time error report when the input ends.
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
