// Tests of the terminal backend: frames sent to a pipe, keys read from one, and the
// terminal mode and signal handling on a pseudo-terminal.
#include "platform/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <signal.h>
#include <stdlib.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <string>
#include <thread>

#include "platform/run_time_error.h"

namespace platform {
namespace {

// Both ends of a pipe; the read end does not block, so that "nothing sent" can be seen.
class Pipe {
 public:
  Pipe() {
    // The ASSERT macros return from the function and so cannot be used in a constructor; EXPECT
    // records the failure instead.
    EXPECT_EQ(pipe(fds_), 0);
    fcntl(fds_[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    for (const int fd : fds_) {
      // CloseWriteEnd leaves -1 behind, so that end is not closed twice, which could hit a
      // descriptor number reused in the meantime.
      if (fd >= 0) close(fd);
    }
  }
  int ReadEnd() const { return fds_[0]; }
  int WriteEnd() const { return fds_[1]; }
  void CloseWriteEnd() {
    close(fds_[1]);
    fds_[1] = -1;
  }
  void Send(std::string_view bytes) {
    // The bytes must go out in one write; a short write fails the test.
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  }
  std::string Take() const { return TakeFrom(fds_[0]); }
  // Reads until end of file or an error, which on a non-blocking descriptor includes "nothing
  // waiting". A blocking descriptor would hang here while its writer stays open. It is static so
  // that PseudoTerminal can drain its master end with it.
  static std::string TakeFrom(int fd) {
    std::string bytes;
    char buffer[4096];
    ssize_t got;
    while ((got = read(fd, buffer, sizeof buffer)) > 0) bytes.append(buffer, static_cast<std::size_t>(got));
    return bytes;
  }

 private:
  int fds_[2] = {-1, -1};
};

// Handles code points up to U+FFFF, in at most three bytes. U+2500 becomes E2 94 80: the top four
// bits go into the first byte, then six bits into each of the other two.
std::string Utf8(char32_t code_point) {
  std::string bytes;
  if (code_point < 0x80) {
    bytes += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    bytes += static_cast<char>(0xC0 | (code_point >> 6));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    bytes += static_cast<char>(0xE0 | (code_point >> 12));
    bytes += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    bytes += static_cast<char>(0x80 | (code_point & 0x3F));
  }
  return bytes;
}

// A terminal wider and taller than the screen that understands just what the backend may
// send, and fails the test on anything else: a control byte, a background colour, a write
// outside the 80x25 screen.
class TerminalModel {
 public:
  // Cursor, colour and cells carry over between calls, so frames can be fed one after another, but
  // a sequence cut in two by a call boundary fails. A failed ASSERT in Control or Glyph leaves
  // just that method; this loop goes on.
  void Take(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto byte = static_cast<unsigned char>(bytes[i]);
      if (byte == 0x1b) {
        ASSERT_LT(i + 1, bytes.size());
        ASSERT_EQ(bytes[i + 1], '[') << "only CSI sequences";
        // A CSI sequence ends at its first byte from 0x40 to 0x7E; digits, ';' and '?' lie below
        // that. For ESC [7;78H the parameters are "7;78" and the final byte is 'H'.
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        ASSERT_LT(end, bytes.size());
        Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
        i = end + 1;
        continue;
      }
      ASSERT_GE(byte, 0x20) << "control byte " << int{byte} << " sent";
      ASSERT_NE(byte, 0x7F);
      // The lead byte gives the length of the character, up to the three bytes that Utf8 can make.
      std::size_t length = byte < 0x80 ? 1 : byte < 0xE0 ? 2 : 3;
      Glyph(std::string(bytes.substr(i, length)));
      ++glyphs;
      i += length;
    }
  }
  // The glyph at a screen position, or "" where nothing was ever drawn since a clear.
  const std::string& GlyphAt(int column, int row) const { return cells_[Index(column, row)].glyph; }
  int ColourAt(int column, int row) const { return cells_[Index(column, row)].colour; }
  int cursor_column = 1;
  int cursor_row = 1;
  // Glyphs and clears are running totals; a test that wants the count for one frame takes the
  // difference.
  int glyphs = 0;
  int clears = 0;

 private:
  struct ModelCell {
    std::string glyph;
    // -1 stands for the terminal's default colour, in force until a colour is set and again after
    // a reset.
    int colour = -1;
  };
  // Positions count from 1 and a model row holds 100 cells, so column 1 of row 2 is index 100.
  // Column 81 has a cell of its own instead of running into the next row.
  static std::size_t Index(int column, int row) { return static_cast<std::size_t>((row - 1) * 100 + column - 1); }
  void Control(std::string_view parameters, char final) {
    if (final == 'H' && parameters.empty()) {
      cursor_row = cursor_column = 1;
    } else if (final == 'H') {
      const std::size_t semicolon = parameters.find(';');
      ASSERT_NE(semicolon, std::string_view::npos);
      cursor_row = std::stoi(std::string(parameters.substr(0, semicolon)));
      cursor_column = std::stoi(std::string(parameters.substr(semicolon + 1)));
      ASSERT_TRUE(cursor_row >= 1 && cursor_row <= kScreenRows && cursor_column >= 1 && cursor_column <= kScreenColumns)
          << cursor_row << ";" << cursor_column;
    } else if (final == 'J') {
      ASSERT_EQ(parameters, "2");
      // Clearing empties the cells but leaves the cursor and the current colour as they were, as
      // on a real terminal.
      cells_ = {};
      ++clears;
    } else if (final == 'm') {
      // PC colour of each ANSI colour number.
      constexpr int kPcColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
      // An empty parameter counts as 0, the reset.
      const int code = parameters.empty() ? 0 : std::stoi(std::string(parameters));
      if (code == 0) {
        colour_ = -1;
      } else if (code >= 30 && code <= 37) {
        colour_ = kPcColour[code - 30];
      } else if (code >= 90 && code <= 97) {
        // Bright colours are the same eight plus 8: code 95 looks up entry 5, which is 5, and
        // gives PC colour 13.
        colour_ = kPcColour[code - 90] + 8;
      } else {
        FAIL() << "SGR " << code << " (only foreground colours)";
      }
    } else {
      // Hiding and showing the cursor is accepted but not recorded.
      ASSERT_TRUE(parameters == "?25" && (final == 'l' || final == 'h')) << parameters << final;
    }
  }
  void Glyph(std::string glyph) {
    // The check comes before drawing, so the cursor may rest at column 81 after a full row; the
    // next glyph there fails. As the model does not wrap, the backend has to move the cursor to
    // each new row itself.
    ASSERT_TRUE(cursor_row <= kScreenRows && cursor_column <= kScreenColumns)
        << "drawn at " << cursor_row << ";" << cursor_column;
    cells_[Index(cursor_column, cursor_row)] = {std::move(glyph), colour_};
    ++cursor_column;
  }
  std::array<ModelCell, 100 * 30> cells_{};
  int colour_ = -1;
};

// Every cell of the model shows the screen's cell: its PC glyph, and its colour unless blank.
void ExpectShows(const TerminalModel& model, const VirtualScreen& screen) {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      const std::string& shown = model.GlyphAt(column, row);
      // Byte 0 and space look alike, and with no background colours the colour of a blank cannot
      // be seen, so it is not compared.
      const bool blank = cell.ch == ' ' || cell.ch == 0;
      if (blank && shown.empty()) continue;  // still cleared
      ASSERT_EQ(shown, Utf8(PcCharacter(cell.ch))) << column << "," << row;
      if (!blank) {
        ASSERT_EQ(model.ColourAt(column, row), cell.colour) << column << "," << row;
      }
    }
  }
  EXPECT_EQ(model.cursor_column, screen.ScreenCursorColumn());
  EXPECT_EQ(model.cursor_row, screen.ScreenCursorRow());
}

TEST(TerminalBackendTest, FirstFrameIsWholeAndLaterOnesOnlyWhatChanged) {
  Pipe out;
  TerminalBackend backend(out.WriteEnd());
  TerminalModel model;
  VirtualScreen screen;
  screen.GotoXY(1, 2);
  screen.SetColour(15);
  screen.Write("Title");
  screen.SetRegion({41, 14, 80, 24});
  screen.SetColour(10);
  // The length is given because the text ends in a zero byte. Written as they are, the carriage
  // return, line feed, escape and delete bytes would act on a terminal; here each must come out as
  // a PC symbol.
  screen.Write(std::string("\x01\r\n\x1b\x7f\xc4\0", 7));
  screen.SetRegion({1, 1, 80, 25});
  screen.GotoXY(80, 25);
  screen.SetColour(12);
  screen.Write("!");  // the last cell: the screen scrolls up one row
  screen.GotoXY(10, 3);

  backend.Present(screen);
  const std::string first = out.Take();
  model.Take(first);
  EXPECT_EQ(model.clears, 1);
  // A line feed on the bottom row would scroll a terminal, so rows have to be reached by cursor
  // moves.
  EXPECT_EQ(first.find('\n'), std::string::npos);
  ExpectShows(model, screen);

  backend.Present(screen);
  EXPECT_EQ(out.Take(), "") << "an unchanged screen sends nothing";

  // The scroll has moved "Title" up to row 1, so this 'x' lands on the blank row 2 and exactly one
  // cell changes.
  screen.GotoXY(5, 2);
  screen.SetColour(13);
  screen.Write("x");
  backend.Present(screen);
  const std::string second = out.Take();
  const int glyphs_before = model.glyphs;
  model.Take(second);
  EXPECT_EQ(model.clears, 1);
  EXPECT_EQ(model.glyphs - glyphs_before, 1) << second;
  EXPECT_NE(second.find("\x1b[2;5H\x1b[95mx"), std::string::npos) << second;
  ExpectShows(model, screen);

  screen.GotoXY(1, 1);
  backend.Present(screen);
  EXPECT_EQ(out.Take(), "\x1b[?25l\x1b[1;1H\x1b[?25h") << "a moved cursor alone";
}

TEST(TerminalBackendTest, ChangedRowsFollowOneAnotherWithoutNeedlessMoves) {
  Pipe out;
  TerminalBackend backend(out.WriteEnd());
  VirtualScreen screen;
  backend.Present(screen);
  // The first frame is thrown away so that the next Take holds nothing but the changes.
  out.Take();
  screen.GotoXY(78, 7);
  screen.SetColour(7);
  screen.Write("abcde");  // wraps from column 80 to the next row
  backend.Present(screen);
  // "abc" fills columns 78 to 80 of row 7 and "de" starts row 8. One move per row is enough, and
  // the colour is sent once because it carries across the move.
  EXPECT_EQ(out.Take(), "\x1b[?25l\x1b[7;78H\x1b[37mabc\x1b[8;1Hde\x1b[?25h");
}

TEST(TerminalBackendTest, ColoursAreTheNamedAnsiColours) {
  const std::pair<int, std::string_view> cases[] = {
      {0, "30"}, {1, "34"}, {3, "36"}, {4, "31"}, {6, "33"}, {7, "37"},
      {10, "92"}, {11, "96"}, {12, "91"}, {13, "95"}, {15, "97"},
  };
  for (const auto& [colour, sgr] : cases) {
    SCOPED_TRACE(colour);
    // A new backend for each colour draws a whole first frame, so no earlier colour can hide a
    // missing code.
    Pipe out;
    TerminalBackend backend(out.WriteEnd());
    VirtualScreen screen;
    screen.SetColour(colour);
    screen.Put('x');
    backend.Present(screen);
    EXPECT_NE(out.Take().find("\x1b[" + std::string(sgr) + "mx"), std::string::npos);
  }
}

TEST(TerminalBackendTest, FailedWriteIsARunTimeError) {
  // Writing to a descriptor opened for reading fails at once, whatever the device.
  const int read_only = open("/dev/null", O_RDONLY);
  ASSERT_GE(read_only, 0);
  TerminalBackend backend(read_only);
  // Caught by hand, since EXPECT_THROW would check the type but not the code.
  try {
    backend.Present(VirtualScreen{});
    ADD_FAILURE() << "no error";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, kConsoleFailure);
  }
  close(read_only);
}

TEST(ScreenGlyphTest, ControlBytesBecomePcSymbols) {
  const std::pair<unsigned char, std::string_view> cases[] = {
      {'A', "A"}, {' ', " "}, {0, " "}, {1, "\u263A"}, {10, "\u25D9"}, {27, "\u2190"},
      {127, "\u2302"}, {0xC4, "\u2500"}, {0xFF, "\u00A0"},
  };
  for (const auto& [byte, glyph] : cases) EXPECT_EQ(ScreenGlyph(byte), glyph) << int{byte};
  // No glyph of the 256 may contain a byte that a terminal would take as a command.
  for (int byte = 0; byte < 256; ++byte) {
    for (const char ch : ScreenGlyph(static_cast<unsigned char>(byte))) {
      const auto b = static_cast<unsigned char>(ch);
      ASSERT_TRUE(b >= 0x20 && b != 0x7F) << "byte " << byte;
    }
  }
}

TEST(TerminalKeysTest, DecodesSequencesExpiresALoneEscapeAndEndsWithTheInput) {
  Pipe in;
  TerminalKeys keys(in.ReadEnd());
  // Four keys give five results: the arrow arrives as 0 followed by its scan code, as extended
  // keys do on a PC.
  in.Send("\x1b[Aq\x7f\n");
  for (const int key : {0, int{scan::kUp}, int{'q'}, int{kKeyBackspace}, int{kKeyEnter}}) {
    EXPECT_EQ(keys.ReadKey(), key);
  }

  // A lone escape byte could be the start of a sequence, so it counts as the Esc key when nothing
  // has followed within the timeout.
  in.Send("\x1b");
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(keys.ReadKey(), kKeyEscape);
  // Just the lower limit is checked, so a slow machine does not fail the test.
  EXPECT_GE(std::chrono::steady_clock::now() - start, KeyDecoder::kEscapeTimeout);

  in.CloseWriteEnd();
  EXPECT_THROW(keys.ReadKey(), RunTimeError);
}

// A pseudo-terminal, so that the terminal mode can be set and looked at.
class PseudoTerminal {
 public:
  PseudoTerminal() {
    // O_NOCTTY keeps the pair from becoming the test's controlling terminal. The slave can be
    // opened only after grantpt and unlockpt.
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    EXPECT_GE(master_, 0);
    EXPECT_EQ(grantpt(master_), 0);
    EXPECT_EQ(unlockpt(master_), 0);
    // Pipe::TakeFrom reads until nothing is waiting, which needs a master that does not block.
    fcntl(master_, F_SETFL, O_NONBLOCK);
    slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    EXPECT_GE(slave_, 0);
  }
  ~PseudoTerminal() {
    close(slave_);
    close(master_);
  }
  int Slave() const { return slave_; }
  termios Mode() const {
    termios mode{};
    EXPECT_EQ(tcgetattr(slave_, &mode), 0);
    return mode;
  }
  // Sets the size the terminal reports, as a terminal window does when it is resized.
  void Resize(int columns, int rows) const {
    // The kernel reports a new size to the foreground process group of the terminal. This one
    // controls no process here, so the test gets no SIGWINCH from it; tests that need the signal
    // raise it themselves.
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    EXPECT_EQ(ioctl(master_, TIOCSWINSZ, &size), 0);
  }
  // What the program wrote to the terminal, up to and including the marker. A pseudo-
  // terminal passes output on asynchronously, so this waits a while for it (and all that
  // while when the marker never comes).
  std::string OutputUntil(std::string_view marker,
                          std::chrono::milliseconds wait = std::chrono::seconds(5)) const {
    std::string output;
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (output.find(marker) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
      pollfd readable{master_, POLLIN, 0};
      // Waits in steps of at most 50 ms so that the deadline is looked at regularly. Whatever has
      // arrived behind the marker by then is returned with it.
      poll(&readable, 1, 50);
      output += Pipe::TakeFrom(master_);
    }
    return output;
  }

 private:
  int master_ = -1;
  int slave_ = -1;
};

TEST(TerminalSessionTest, RawModeAndAlternateScreenLastAsLongAsTheSession) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  // If the terminal did not start in line mode, the checks on raw mode would prove nothing.
  ASSERT_TRUE(before.c_lflag & ICANON);
  {
    TerminalSession session(terminal.Slave(), terminal.Slave());
    const termios raw = terminal.Mode();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u) << "Ctrl-C must stay a signal";
    EXPECT_EQ(raw.c_iflag & (IXON | ICRNL | INLCR | BRKINT | ISTRIP), 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
    EXPECT_EQ(raw.c_cc[VTIME], 0);
    // Reading on to the clear also drains what the session sent on entry, so the comparison after
    // the block sees just the bytes sent on leaving.
    EXPECT_NE(terminal.OutputUntil("\x1b[2J").find("\x1b[?1049h"), std::string::npos);
  }
  const termios after = terminal.Mode();
  EXPECT_EQ(after.c_lflag, before.c_lflag);
  EXPECT_EQ(after.c_iflag, before.c_iflag);
  // The destructor resets the colour, shows the cursor and turns line wrap back on before it
  // leaves the alternate screen.
  EXPECT_EQ(terminal.OutputUntil("\x1b[?1049l"), "\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l");
}

// Keys typed on a terminal while the screen goes to a file: raw mode still, or one-key
// questions would wait for Enter, and not a byte of screen control on that terminal.
TEST(TerminalSessionTest, InputOnlySessionSetsRawModeAndWritesNothing) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  {
    TerminalSession session(terminal.Slave());
    const termios raw = terminal.Mode();
    EXPECT_EQ(raw.c_lflag & (ECHO | ICANON | IEXTEN), 0u);
    EXPECT_NE(raw.c_lflag & ISIG, 0u);
    EXPECT_EQ(raw.c_cc[VMIN], 1);
  }
  EXPECT_EQ(terminal.Mode().c_lflag, before.c_lflag);
  // Output keeps its order, so anything the session had written would stand before this marker.
  EXPECT_EQ(write(terminal.Slave(), "END", 3), 3);
  EXPECT_EQ(terminal.OutputUntil("END"), "END");
}

// Ctrl-C, a kill and a hang-up all end the program by unwinding, so that a translation
// under way erases its temporary files before the terminal is given back.
TEST(TerminalSessionTest, EndSignalsWakeTheKeyReaderAndEndTheProgram) {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    PseudoTerminal terminal;
    TerminalSession session(terminal.Slave(), terminal.Slave());
    TerminalKeys keys(terminal.Slave());
    std::thread interrupter([signal_number] {
      // The delay gives ReadKey time to block, so that the signal has to wake it.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      raise(signal_number);  // delivered to this thread: only the wake pipe reaches the reader
    });
    try {
      keys.ReadKey();
      ADD_FAILURE() << "no interrupt";
    } catch (const ProgramInterrupted& interrupted) {
      // The usual shell convention: SIGINT is 2 and gives 130, SIGTERM is 15 and gives 143.
      EXPECT_EQ(interrupted.exit_code, 128 + signal_number);
    }
    // Destroying a thread that has not been joined would end the whole test program.
    interrupter.join();
    Pipe out;
    TerminalBackend backend(out.WriteEnd());
    // The request to end outlasts the exception from ReadKey: Present still throws for it.
    EXPECT_THROW(backend.Present(VirtualScreen{}), ProgramInterrupted) << "a busy program ends too";
  }
}

TEST(TerminalSessionDeathTest, SecondEndSignalEndsAProgramThatDoesNotGetToItsCheck) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  // The statement runs in a child process. The first SIGTERM is held for a later check that this
  // child does not reach, and the second kills it. The parent shares the pseudo-terminal and can
  // look at the mode the child left behind.
  EXPECT_EXIT(
      {
        TerminalSession session(terminal.Slave(), terminal.Slave());
        raise(SIGTERM);
        raise(SIGTERM);
      },
      testing::KilledBySignal(SIGTERM), "");
  EXPECT_EQ(terminal.Mode().c_lflag, before.c_lflag);
}

TEST(TerminalSessionTest, ResizeRedrawsTheWholeFrame) {
  PseudoTerminal terminal;
  TerminalSession session(terminal.Slave(), terminal.Slave());
  // The frames go to a pipe while the session uses the terminal, so its entry sequences do not mix
  // with them.
  Pipe out;
  TerminalBackend backend(out.WriteEnd());
  VirtualScreen screen;
  screen.Write("menu");
  backend.Present(screen);
  out.Take();
  // raise returns after the handler has run, so the next Present already knows of the resize.
  // Without it the unchanged screen would send nothing.
  raise(SIGWINCH);
  backend.Present(screen);
  TerminalModel model;
  model.Take(out.Take());
  EXPECT_EQ(model.clears, 1);
  ExpectShows(model, screen);
}

TEST(TerminalSessionDeathTest, FatalSignalRestoresTheTerminalFirst) {
  PseudoTerminal terminal;
  const termios before = terminal.Mode();
  EXPECT_EXIT(
      {
        TerminalSession session(terminal.Slave(), terminal.Slave());
        raise(SIGQUIT);
      },
      testing::KilledBySignal(SIGQUIT), "");
  EXPECT_EQ(terminal.Mode().c_lflag, before.c_lflag);
  const std::string output = terminal.OutputUntil("\x1b[?1049l");
  const std::size_t entered = output.find("\x1b[?1049h");
  ASSERT_NE(entered, std::string::npos);
  // Searching from the entry sequence proves the order: the child restored the screen after
  // switching to the alternate one.
  EXPECT_NE(output.find("\x1b[0m\x1b[?25h\x1b[?7h\x1b[?1049l", entered), std::string::npos);
}

TEST(SmallTerminalNoticeTest, AsksForTheSizeAndTellsTheOneThereIsWithinItsWidth) {
  struct Case {
    int columns, rows;
    std::string_view notice;
  };
  // The long notice takes 60 columns and is used where it fits. At 40 columns the short one of 21
  // characters replaces it, and narrower terminals get as much of that as their width holds: 12
  // characters, or just "N".
  const Case cases[] = {
      {70, 20, "Please enlarge the terminal to at least 80x25 (it is 70x20)."},
      {80, 24, "Please enlarge the terminal to at least 80x25 (it is 80x24)."},
      {120, 10, "Please enlarge the terminal to at least 80x25 (it is 120x10)."},
      {40, 30, "Need 80x25, not 40x30"},
      {12, 5, "Need 80x25, "},
      {1, 1, "N"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SmallTerminalNotice(c.columns, c.rows), c.notice) << c.columns << "x" << c.rows;
  }
}

// The screen never goes to a terminal too small for it, where it would wrap and scroll:
// the terminal shows the notice until it is large enough, then the whole screen.
TEST(TerminalBackendTest, TooSmallTerminalShowsTheNoticeUntilItIsLargeEnough) {
  PseudoTerminal terminal;
  TerminalBackend backend(terminal.Slave());
  VirtualScreen screen;
  screen.Write("VORNIX");
  const std::string_view clear = "\x1b[0m\x1b[H\x1b[2J";

  terminal.Resize(70, 20);
  backend.Present(screen);
  const std::string first = terminal.OutputUntil("\x1b[?25h");
  EXPECT_EQ(first, std::string(clear) + "Please enlarge the terminal to at least 80x25 (it is 70x20).\x1b[?25h");
  EXPECT_TRUE(backend.TooSmall());
  screen.Write(" 1");
  backend.Present(screen);
  // Silence can be shown only by waiting the full time, so the wait is cut to 100 ms.
  EXPECT_EQ(terminal.OutputUntil("\x1b", std::chrono::milliseconds(100)), "") << "the same size: nothing again";

  terminal.Resize(80, 24);
  backend.Present(screen);
  // The marker names the new size, so output left from the earlier notice cannot satisfy it.
  const std::string second = terminal.OutputUntil("(it is 80x24).\x1b[?25h");
  EXPECT_EQ(second.find("VORNIX"), std::string::npos) << second;
  EXPECT_EQ(second.substr(0, clear.size()), clear);

  terminal.Resize(100, 30);  // no resize signal: the next frame looks at the size anyway
  screen.Write(" ok");
  backend.Present(screen);
  EXPECT_FALSE(backend.TooSmall());
  TerminalModel model;
  model.Take(terminal.OutputUntil("\x1b[?25h"));
  // The whole screen must follow a clear, or remains of the notice would stay between the glyphs.
  EXPECT_EQ(model.clears, 1);
  ExpectShows(model, screen);
}

TEST(TerminalSessionTest, KeysWaitWhileTheTerminalIsTooSmall) {
  PseudoTerminal terminal;
  TerminalSession session(terminal.Slave(), terminal.Slave());
  terminal.Resize(70, 20);
  TerminalBackend backend(terminal.Slave());
  VirtualScreen screen;
  screen.Write("Your choice: ");
  backend.Present(screen);
  ASSERT_TRUE(backend.TooSmall());
  Pipe in;
  TerminalKeys keys(in.ReadEnd());
  // The key is waiting before the terminal grows, so any delay in ReadKey comes from the size and
  // not from missing input.
  in.Send("e");
  std::thread enlarger([&terminal] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    terminal.Resize(80, 25);
  });
  const auto start = std::chrono::steady_clock::now();
  // The test does not call Present after the resize, so ReadKey itself has to notice the new size
  // and get the screen drawn.
  EXPECT_EQ(keys.ReadKey(), 'e');
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(300));
  // The thread holds a reference to the terminal, so it must finish before the terminal is
  // destroyed.
  enlarger.join();
  EXPECT_FALSE(backend.TooSmall());
  EXPECT_NE(terminal.OutputUntil("Your choice: ").find("Your choice: "), std::string::npos)
      << "the screen is drawn before the key is taken";
}

}  // namespace
}  // namespace platform
