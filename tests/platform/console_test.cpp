// Tests of the console: line input editing and echo, and when the screen is presented.
#include "platform/console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/run_time_error.h"

namespace platform {
namespace {

constexpr Region kInputWindow{1, 14, 39, 23};

// Counts presents and keeps the generation and cursor of the last frame it was shown.
class FakePresenter : public ScreenPresenter {
 public:
  void Present(const VirtualScreen& screen) override {
    ++presents;
    generation = screen.Generation();
    cursor = {screen.ScreenCursorColumn(), screen.ScreenCursorRow()};
  }
  int presents = 0;
  std::uint64_t generation = 0;
  std::pair<int, int> cursor{};
};

// Scripted keys that note, at each wait, whether the presenter had been shown the screen
// as it stood.
class WatchingKeys : public ScriptedKeys {
 public:
  WatchingKeys(std::string_view script, const FakePresenter& presenter) : ScriptedKeys(script), presenter_(presenter) {}
  void Watch(const Console& console) { console_ = &console; }
  unsigned char ReadKey() override {
    const VirtualScreen& screen = console_->Screen();
    if (presenter_.generation != screen.Generation() ||
        presenter_.cursor != std::pair{screen.ScreenCursorColumn(), screen.ScreenCursorRow()}) {
      ++stale_waits;
    }
    ++waits;
    return ScriptedKeys::ReadKey();
  }
  int waits = 0;
  int stale_waits = 0;

 private:
  const FakePresenter& presenter_;
  const Console* console_ = nullptr;
};

TEST(ConsoleReadLineTest, TypedKeysAreEditedAndEchoedInWhite) {
  struct Case {
    const char* name;
    std::string keys;
    std::size_t max_length;
    std::string line;
  };
  const Case cases[] = {
      {"plain", "b:part.tvr\r", 255, "b:part.tvr"},
      {"backspace", "abc\b\bd\r", 255, "ad"},
      {"backspace on nothing keeps the prompt", "\b\bx\r", 255, "x"},
      {"keys beyond the length are dropped", "abcdef\b\r", 3, "ab"},
      {"zero key and its scan code swallowed", std::string("a\0Kb\0\x48\r", 7), 255, "ab"},
      {"escape and controls ignored", "a\x1b\t\x01\nb\r", 255, "ab"},
      {"DEL is Backspace", "abc\x7f\r", 255, "ab"},
      {"upper half kept", "\x84\xe1\r", 255, "\x84\xe1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedKeys keys(c.keys);
    Console console(keys);
    console.SetRegion(kInputWindow);
    console.SetColour(12);
    console.Write("Name: ");
    EXPECT_EQ(console.ReadLine(c.max_length), c.line);
    const VirtualScreen& screen = console.Screen();
    EXPECT_EQ(screen.Text(14, 1, 39), "Name: " + c.line + std::string(33 - c.line.size(), ' '));
    EXPECT_EQ(screen.At(1, 14).colour, 12);
    EXPECT_EQ(screen.At(7, 14).colour, 15);
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 2);
    EXPECT_EQ(screen.Colour(), 12);
    EXPECT_EQ(keys.Remaining(), 0u);
  }
}

// The echo of a line input stays on the row it started on, whatever the length of the
// line: a name typed near the right edge must not wrap onto the row below and stay there.
TEST(ConsoleReadLineTest, EchoStaysOnItsRowAndShowsTheEndOfALongLine) {
  constexpr Region kTopPanel{1, 1, 80, 13};
  struct Case {
    const char* name;
    std::string keys;
    std::string line;
    std::string shown;  // columns 66 to 80 of row 8
  };
  const Case cases[] = {
      {"short", "AB\r", "AB", "AB" + std::string(13, ' ')},
      {"just fits", "ABCDEFGHIJKLMN\r", "ABCDEFGHIJKLMN", "ABCDEFGHIJKLMN "},
      {"longer: its end is shown", "ABCDEFGHIJKLMNOPQRST\r", "ABCDEFGHIJKLMNOPQRST", "GHIJKLMNOPQRST "},
      {"backspace brings the start back", "ABCDEFGHIJKLMNOP\b\b\b\r", "ABCDEFGHIJKLM",
       "ABCDEFGHIJKLM  "},
      {"kept length", "ABCDEFGHIJKLMNOPQRSTUVWXYZ\r", "ABCDEFGHIJKLMNOPQRST", "GHIJKLMNOPQRST "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedKeys keys(c.keys);
    Console console(keys);
    console.SetRegion(kTopPanel);
    console.GotoXY(59, 8);
    console.Write("[.DXF] ");
    console.Write("\x1b");  // a mark in the cell before the echo: it must stay
    console.GotoXY(66, 8);
    EXPECT_EQ(console.ReadLine(20), c.line);
    const VirtualScreen& screen = console.Screen();
    EXPECT_EQ(screen.Text(8, 59, 65), "[.DXF] ");
    EXPECT_EQ(screen.Text(8, 66, 80), c.shown);
    EXPECT_EQ(screen.RowText(9), std::string(80, ' ')) << "nothing wrapped onto the next row";
    EXPECT_EQ(screen.CursorColumn(), 1);
    EXPECT_EQ(screen.CursorRow(), 9);
  }
}

TEST(ConsoleReadLineTest, WithNoRoomLeftOnTheRowTheLineIsReadUnshown) {
  ScriptedKeys keys("abc\r");
  Console console(keys);
  console.SetRegion(kInputWindow);
  console.GotoXY(39, 1);
  EXPECT_EQ(console.ReadLine(), "abc");
  EXPECT_EQ(console.Screen().Text(14, 38, 39), "  ");
  EXPECT_EQ(console.Screen().RowText(15), std::string(80, ' '));
  EXPECT_EQ(console.Screen().CursorRow(), 2);
}

// A cursor or function key is two keys; when a one-key prompt took only its first half,
// the second (a scan code such as 'P' for Down) must not become part of the next line.
TEST(ConsoleReadLineTest, SecondHalfOfAKeyNeverBecomesACharacterOfTheLine) {
  struct Case {
    const char* name;
    std::string keys;
    int one_key_reads;  // at the prompts before the line input
    std::string line;
  };
  const Case cases[] = {
      {"Down at a prompt", std::string("\0PAB\r", 5), 1, "AB"},
      {"F1 at a prompt", std::string("\0;AB\r", 5), 1, "AB"},
      {"both halves taken by prompts", std::string("\0PAB\r", 5), 2, "AB"},
      {"second half taken by a later prompt", std::string("\0PxAB\r", 6), 3, "AB"},
      {"an ordinary key before", "xPAB\r", 1, "PAB"},
      {"arrows inside the line", std::string("A\0KB\0M\0H\r", 9), 0, "AB"},
      {"a zero key as a prompt's second half", std::string("\0\0AB\r", 5), 2, "AB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedKeys keys(c.keys);
    Console console(keys);
    for (int i = 0; i < c.one_key_reads; ++i) console.ReadKey();
    EXPECT_EQ(console.ReadLine(), c.line);
    EXPECT_EQ(keys.Remaining(), 0u);
  }
}

TEST(ConsoleReadLineTest, PipedLineAfterAKeyOfTwoHalvesAtAPrompt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string bytes("\0PNAME\n", 7);
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  StreamKeys keys(fds[0]);
  Console console(keys);
  EXPECT_EQ(console.ReadKey(), 0);
  EXPECT_EQ(console.ReadLine(), "NAME");
  close(fds[0]);
}

TEST(ConsoleReadLineTest, PipedLineIsCutEchoedAndFollowedByANewLine) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string_view bytes = "a long file name\r\nY";
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  StreamKeys keys(fds[0]);
  Console console(keys);
  console.SetRegion(kInputWindow);
  console.SetColour(12);
  console.GotoXY(3, 2);
  EXPECT_EQ(console.ReadLine(6), "a long");
  EXPECT_EQ(console.Screen().Text(15, 1, 10), "  a long  ");
  EXPECT_EQ(console.Screen().At(3, 15).colour, 15);
  EXPECT_EQ(console.Screen().CursorRow(), 3);
  EXPECT_EQ(console.Screen().Colour(), 12);
  EXPECT_EQ(console.ReadKey(), 'Y');
  EXPECT_THROW(console.ReadLine(), RunTimeError);
  close(fds[0]);
}

TEST(ConsoleReadLineTest, PipedEchoStaysOnItsRowToo) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string_view bytes = "ABCDEFGHIJKLMNOPQRST\n";
  ASSERT_EQ(write(fds[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  close(fds[1]);
  StreamKeys keys(fds[0]);
  Console console(keys);
  console.SetRegion({1, 1, 80, 13});
  console.GotoXY(66, 8);
  EXPECT_EQ(console.ReadLine(40), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(console.Screen().Text(8, 66, 80), "GHIJKLMNOPQRST ");
  EXPECT_EQ(console.Screen().RowText(9), std::string(80, ' '));
  close(fds[0]);
}

TEST(ConsoleFlushTest, AMillionWritesArePresentedOnlyAFewTimes) {
  FakePresenter presenter;
  ScriptedKeys keys;
  Console console(keys, &presenter);
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 1000000; ++i) {
    console.GotoXY(1, 5);
    console.Write("Entity count: ");
    console.Write(i % 2 == 0 ? "1234" : "1235");
  }
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_GE(presenter.presents, 1);
  EXPECT_LE(presenter.presents, elapsed / Console::kFlushInterval + 2);
  console.Flush();
  EXPECT_EQ(presenter.generation, console.Screen().Generation());
}

// The clock is read only now and then, yet a busy program's screen still comes within a
// few operations once the interval has passed.
TEST(ConsoleFlushTest, ABusyScreenIsPresentedSoonAfterTheInterval) {
  FakePresenter presenter;
  ScriptedKeys keys;
  Console console(keys, &presenter);
  console.Flush();
  const int before = presenter.presents;
  std::this_thread::sleep_for(Console::kFlushInterval + std::chrono::milliseconds(5));
  for (int i = 0; i < Console::kChangesPerClockCheck; ++i) console.Write("x");
  EXPECT_EQ(presenter.presents, before + 1);
  for (int i = 0; i < Console::kChangesPerClockCheck; ++i) console.Write("y");
  EXPECT_EQ(presenter.presents, before + 1);  // the interval has not passed again
}

TEST(ConsoleFlushTest, EveryWaitForAKeyComesAfterTheScreenWasPresented) {
  FakePresenter presenter;
  WatchingKeys keys("xab\b\r", presenter);
  Console console(keys, &presenter);
  keys.Watch(console);
  console.Write("Choice: ");  // the first change presents at once, later ones wait
  console.Write("[A] ");
  console.ReadKey();
  console.Write("Name: ");
  EXPECT_EQ(console.ReadLine(), "a");
  EXPECT_EQ(keys.waits, 5);
  EXPECT_EQ(keys.stale_waits, 0);
}

}  // namespace
}  // namespace platform
