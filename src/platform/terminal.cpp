// The Linux terminal backend: raw mode and signals, the screen mirrored cell by cell, keys.
#include "platform/terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <charconv>
#include <chrono>
#include <iterator>

#include "platform/run_time_error.h"

namespace platform {
namespace {

// How often a key reader held back by a too small terminal looks at its size again.
constexpr std::chrono::milliseconds kSizeRecheck{250};

// Line wrap is off while the program runs: a frame or a notice that meets the terminal's
// right edge (after a resize it has not yet heard of) must not wrap or scroll.
constexpr std::string_view kEnterScreen = "\x1b[?1049h\x1b[?7l\x1b[0m\x1b[H\x1b[2J";
constexpr std::string_view kLeaveScreen = "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l";
constexpr std::string_view kClearScreen = "\x1b[0m\x1b[H\x1b[2J";
// The cursor is hidden while a frame is drawn, so that it does not flicker across it.
constexpr std::string_view kHideCursor = "\x1b[?25l";
constexpr std::string_view kShowCursor = "\x1b[?25h";

constexpr std::array kFatalSignals = {SIGQUIT, SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
// Requests to end: the program unwinds at its next key read or screen update, so that the
// translation under way erases its temporary files and the terminal is given back.
constexpr std::array kEndSignals = {SIGINT, SIGTERM, SIGHUP};

// State shared with the signal handlers. There is one terminal per process, so there is
// one session at a time.
static_assert(std::atomic<int>::is_always_lock_free && std::atomic<bool>::is_always_lock_free);
std::atomic<int> interrupted{0};  // the end signal received, 0 when none
std::atomic<bool> redraw_requested{false};
std::atomic<bool> resume_requested{false};
std::atomic<bool> mode_active{false};  // the terminal is in raw mode (and on the alternate screen)
int session_in_fd = -1;
int session_out_fd = -1;  // -1 when the session only sets the input mode
termios saved_mode{};
termios raw_mode{};
int wake_pipe[2] = {-1, -1};  // a handler writes a byte so that a waiting poll returns
TerminalBackend* shown_backend = nullptr;

struct SavedAction {
  int signal;
  struct sigaction action;
};
std::array<SavedAction, kFatalSignals.size() + kEndSignals.size() + 3> saved_actions{};

// Only write(2), so that the signal handlers can use it.
void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = write(fd, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

// Only write(2) and tcsetattr(3), so that the handlers of fatal signals can call it.
void RestoreTerminal() {
  if (!mode_active.exchange(false)) return;
  if (session_out_fd >= 0) WriteAll(session_out_fd, kLeaveScreen);
  tcsetattr(session_in_fd, TCSAFLUSH, &saved_mode);
}

void Wake() {
  if (wake_pipe[1] < 0) return;
  const char byte = 0;
  const ssize_t written = write(wake_pipe[1], &byte, 1);
  static_cast<void>(written);  // a full pipe already wakes the reader
}

void DrainWakePipe() {
  char bytes[64];
  while (read(wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

void Install(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal_number, &action, nullptr);
}

// Fatal signals and the stop key: give the user the terminal back, then let the signal do
// what it would have done.
void OnFatalOrStop(int signal_number) {
  const int saved_errno = errno;
  RestoreTerminal();
  Install(signal_number, SIG_DFL);
  raise(signal_number);  // blocked until this handler returns
  errno = saved_errno;
}

// A second request while the first is still pending means the program does not get to
// its next check: it then ends at once, as a fatal signal does.
void OnEndRequest(int signal_number) {
  const int saved_errno = errno;
  int none = 0;
  if (!interrupted.compare_exchange_strong(none, signal_number)) {
    OnFatalOrStop(signal_number);
  } else {
    Wake();
  }
  errno = saved_errno;
}

void OnContinue(int) {
  const int saved_errno = errno;
  Install(SIGTSTP, OnFatalOrStop);
  resume_requested = true;
  redraw_requested = true;
  Wake();
  errno = saved_errno;
}

void OnResize(int) {
  const int saved_errno = errno;
  redraw_requested = true;
  Wake();
  errno = saved_errno;
}

// After a stop the terminal belongs to the shell; take it back before drawing again.
void ResumeIfStopped() {
  if (!resume_requested.exchange(false)) return;
  if (session_in_fd < 0 || mode_active) return;
  mode_active = true;
  tcsetattr(session_in_fd, TCSADRAIN, &raw_mode);
  if (session_out_fd >= 0) WriteAll(session_out_fd, kEnterScreen);
}

// The terminal first, then the handlers (none may then find it half restored), and the
// wake pipe last, since the handlers write to it.
void EndSession() {
  RestoreTerminal();
  for (const SavedAction& saved : saved_actions) {
    if (saved.signal != 0) sigaction(saved.signal, &saved.action, nullptr);
  }
  saved_actions = {};
  for (int& fd : wake_pipe) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  session_in_fd = -1;
  session_out_fd = -1;
  interrupted = 0;
  redraw_requested = false;
  resume_requested = false;
}

[[noreturn]] void InputEnded() { RaiseRunTimeError(kConsoleFailure, "console input ended"); }

// SGR foreground colour: 30-37 for the eight normal colours and 90-97 for their bright
// forms. The PC numbers blue 1 and red 4 (cyan 3, brown 6) the other way round from ANSI.
void AppendColour(std::string& out, int colour) {
  constexpr std::array<char, 8> kAnsiDigit = {'0', '4', '2', '6', '1', '5', '3', '7'};
  out += "\x1b[";
  out += colour < 8 ? '3' : '9';
  out += kAnsiDigit[static_cast<std::size_t>(colour % 8)];
  out += 'm';
}

void AppendMove(std::string& out, int column, int row) {
  char digits[12];
  out += "\x1b[";
  out.append(digits, std::to_chars(digits, digits + sizeof digits, row).ptr);
  out += ';';
  out.append(digits, std::to_chars(digits, digits + sizeof digits, column).ptr);
  out += 'H';
}

// A blank shows no foreground, so its colour need not be sent or redrawn.
bool IsBlank(unsigned char ch) { return ch == ' ' || ch == 0; }

bool LooksSame(const Cell& a, const Cell& b) {
  return a.ch == b.ch && (a.colour == b.colour || IsBlank(a.ch));
}

struct Glyph {
  std::array<char, 4> bytes{};
  std::size_t size = 0;
};

Glyph Utf8(char32_t code_point) {
  Glyph glyph;
  auto put = [&glyph](unsigned value) { glyph.bytes[glyph.size++] = static_cast<char>(value); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | (code_point >> 6));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xE0 | (code_point >> 12));
    put(0x80 | ((code_point >> 6) & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
  return glyph;
}

const std::array<Glyph, 256>& Glyphs() {
  static const std::array<Glyph, 256> glyphs = [] {
    std::array<Glyph, 256> table;
    for (int ch = 0; ch < 256; ++ch) table[ch] = Utf8(PcCharacter(static_cast<unsigned char>(ch)));
    return table;
  }();
  return glyphs;
}

}  // namespace

void CheckInterrupt() {
  if (const int signal_number = interrupted.load(std::memory_order_relaxed); signal_number != 0) {
    throw ProgramInterrupted{128 + signal_number};
  }
}

// ---- EndSignalHandlers -----------------------------------------------------------------

EndSignalHandlers::EndSignalHandlers() {
  static_assert(std::size(decltype(saved_){}) == kEndSignals.size());
  interrupted = 0;
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) {
    struct sigaction action {};
    action.sa_handler = OnEndRequest;
    sigemptyset(&action.sa_mask);
    sigaction(kEndSignals[i], &action, &saved_[i]);
  }
}

EndSignalHandlers::~EndSignalHandlers() {
  for (std::size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &saved_[i], nullptr);
  interrupted = 0;
}

std::string_view ScreenGlyph(unsigned char ch) {
  const Glyph& glyph = Glyphs()[ch];
  return {glyph.bytes.data(), glyph.size};
}

// ---- TerminalSession -------------------------------------------------------------------

TerminalSession::TerminalSession(int in_fd, int out_fd) : in_fd_(in_fd), out_fd_(out_fd) {
  if (tcgetattr(in_fd_, &saved_mode) != 0) RaiseRunTimeError(kConsoleFailure, "console is not a terminal");
  raw_mode = saved_mode;
  // Keys arrive one by one, unechoed, without line editing and without the extended
  // controls (Ctrl-V, Ctrl-O) that would swallow keys. ISIG stays: Ctrl-C, Ctrl-Z and
  // Ctrl-\ remain signals, so the program can always be ended from the keyboard.
  raw_mode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Bytes arrive as typed: no flow control eating Ctrl-S/Ctrl-Q, no CR/LF translation (the
  // key decoder decides what Enter is), no break turned into an interrupt, no stripped
  // eighth bit.
  raw_mode.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | BRKINT | ISTRIP);
  // A read returns as soon as one byte is there; the key reader does its own timing.
  raw_mode.c_cc[VMIN] = 1;
  raw_mode.c_cc[VTIME] = 0;

  session_in_fd = in_fd_;
  session_out_fd = out_fd_;
  interrupted = 0;
  redraw_requested = false;
  resume_requested = false;
  if (pipe2(wake_pipe, O_CLOEXEC | O_NONBLOCK) != 0) wake_pipe[0] = wake_pipe[1] = -1;

  std::size_t next = 0;
  auto install = [&next](int signal_number, void (*handler)(int)) {
    saved_actions[next].signal = signal_number;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    sigaction(signal_number, &action, &saved_actions[next].action);
    ++next;
  };
  // Set before the mode changes, so that a signal in between still restores it.
  mode_active = true;
  for (const int signal_number : kFatalSignals) install(signal_number, OnFatalOrStop);
  for (const int signal_number : kEndSignals) install(signal_number, OnEndRequest);
  install(SIGTSTP, OnFatalOrStop);
  install(SIGCONT, OnContinue);
  install(SIGWINCH, OnResize);

  if (tcsetattr(in_fd_, TCSADRAIN, &raw_mode) != 0) {
    EndSession();
    RaiseRunTimeError(kConsoleFailure, "console mode cannot be set");
  }
  if (out_fd_ >= 0) WriteAll(out_fd_, kEnterScreen);
}

TerminalSession::TerminalSession(int in_fd) : TerminalSession(in_fd, -1) {}

TerminalSession::~TerminalSession() { EndSession(); }

// ---- TerminalBackend -------------------------------------------------------------------

TerminalBackend::TerminalBackend(int out_fd) : out_fd_(out_fd) {
  out_.reserve(16 * 1024);
  shown_backend = this;
}

TerminalBackend::~TerminalBackend() {
  if (shown_backend == this) shown_backend = nullptr;
}

void TerminalBackend::Present(const VirtualScreen& screen) {
  CheckInterrupt();
  ResumeIfStopped();
  if (redraw_requested.exchange(false)) first_ = true;
  // The size is looked at when a whole frame is due (at the start and after a resize) and
  // at every frame while the terminal is too small, so that growing is noticed even when
  // no resize signal reaches this program.
  if ((first_ || too_small_) && !FitsScreen()) {
    first_ = true;
    if (&screen != &front_) front_ = screen;
    return;
  }
  const int cursor_column = screen.ScreenCursorColumn();
  const int cursor_row = screen.ScreenCursorRow();
  if (!first_ && screen.Generation() == front_.Generation() && cursor_column == front_.ScreenCursorColumn() &&
      cursor_row == front_.ScreenCursorRow()) {
    return;
  }
  out_.clear();
  out_ += kHideCursor;
  if (first_) out_ += kClearScreen;
  int colour = -1;  // colour of the terminal, -1 while not known in this frame
  int at_column = 0;  // where the terminal's cursor is, 0 when not known
  int at_row = 0;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (!first_ && LooksSame(cell, front_.At(column, row))) continue;
      if (column != at_column || row != at_row) AppendMove(out_, column, row);
      if (cell.colour != colour && !IsBlank(cell.ch)) {
        colour = cell.colour;
        AppendColour(out_, colour);
      }
      out_ += ScreenGlyph(cell.ch);
      // After the last column the terminal's cursor is at the edge (or past it on a wider
      // terminal); moving explicitly keeps the next row from depending on either.
      at_column = column < kScreenColumns ? column + 1 : 0;
      at_row = row;
    }
  }
  if (cursor_column != at_column || cursor_row != at_row) AppendMove(out_, cursor_column, cursor_row);
  out_ += kShowCursor;
  Send();
  first_ = false;
  if (&screen != &front_) front_ = screen;
}

void TerminalBackend::Redraw() {
  first_ = true;
  Present(front_);
}

bool TerminalBackend::FitsScreen() {
  winsize size{};
  const bool known = ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0;
  if (!known || (size.ws_col >= kScreenColumns && size.ws_row >= kScreenRows)) {
    too_small_ = false;
    notice_columns_ = notice_rows_ = 0;
    return true;
  }
  too_small_ = true;
  if (size.ws_col == notice_columns_ && size.ws_row == notice_rows_) return false;
  notice_columns_ = size.ws_col;
  notice_rows_ = size.ws_row;
  out_.assign(kClearScreen);
  out_ += SmallTerminalNotice(notice_columns_, notice_rows_);
  out_ += kShowCursor;
  Send();
  return false;
}

std::string SmallTerminalNotice(int columns, int rows) {
  char digits[24];
  std::string size(digits, std::to_chars(digits, digits + sizeof digits, columns).ptr);
  size += 'x';
  size.append(digits, std::to_chars(digits, digits + sizeof digits, rows).ptr);
  std::string notice = "Please enlarge the terminal to at least 80x25 (it is " + size + ").";
  // A narrow terminal gets the short form, so that both sizes still show.
  if (notice.size() > static_cast<std::size_t>(columns)) notice = "Need 80x25, not " + size;
  if (notice.size() > static_cast<std::size_t>(columns)) notice.resize(static_cast<std::size_t>(std::max(columns, 0)));
  return notice;
}

void TerminalBackend::Send() {
  std::string_view bytes = out_;
  while (!bytes.empty()) {
    const ssize_t done = write(out_fd_, bytes.data(), bytes.size());
    if (done < 0 && errno == EINTR) continue;
    if (done < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd writable{out_fd_, POLLOUT, 0};
      poll(&writable, 1, -1);
      continue;
    }
    if (done <= 0) RaiseRunTimeError(kConsoleFailure, "console output failed");
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
}

// ---- TerminalKeys ----------------------------------------------------------------------

TerminalKeys::TerminalKeys(int in_fd) : in_fd_(in_fd) {}

unsigned char TerminalKeys::ReadKey() {
  for (;;) {
    CheckInterrupt();
    ResumeIfStopped();
    if (redraw_requested && shown_backend != nullptr) shown_backend->Redraw();
    // While the terminal is too small the user sees no question: keys wait, unread, until
    // it is large enough, and its size is looked at now and then in case no resize signal
    // comes.
    const bool held = shown_backend != nullptr && shown_backend->TooSmall();
    if (!held) {
      if (const std::optional<unsigned char> key = decoder_.NextKey()) return *key;
    }
    std::array<pollfd, 2> ready{{{held ? -1 : in_fd_, POLLIN, 0}, {wake_pipe[0], POLLIN, 0}}};
    int timeout = -1;
    if (held) {
      timeout = static_cast<int>(kSizeRecheck.count());
    } else if (decoder_.Pending()) {
      timeout = static_cast<int>(KeyDecoder::kEscapeTimeout.count());
    }
    const int count = poll(ready.data(), ready.size(), timeout);
    if (count < 0) {
      if (errno == EINTR) continue;
      RaiseRunTimeError(kConsoleFailure, "console input failed");
    }
    if (count == 0) {
      if (held) {
        shown_backend->Redraw();
      } else {
        decoder_.Expire();
      }
      continue;
    }
    if (ready[1].revents != 0) DrainWakePipe();
    if (ready[0].revents == 0) continue;
    unsigned char bytes[64];
    const ssize_t got = read(in_fd_, bytes, sizeof bytes);
    if (got < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (got <= 0) InputEnded();
    for (ssize_t i = 0; i < got; ++i) decoder_.Feed(bytes[i]);
  }
}

}  // namespace platform
