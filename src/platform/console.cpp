// The console: screen operations that reach the presenter coalesced, key reads and line input.
#include "platform/console.h"

#include <utility>

#include "platform/terminal.h"

namespace platform {
namespace {

constexpr int kEchoColour = 15;

// The echo of a line input. It stays on the row where the input started, between the
// cursor and the region's right edge, and never reaches the last column (writing there
// would wrap onto the next row); a line longer than that room shows its last characters.
class LineEcho {
 public:
  explicit LineEcho(VirtualScreen& screen)
      : screen_(screen),
        column_(screen.CursorColumn()),
        row_(screen.CursorRow()),
        room_(static_cast<std::size_t>(screen.CurrentRegion().Width() - screen.CursorColumn())) {}

  void Show(std::string_view line) {
    if (room_ == 0) return;
    const std::string_view visible = line.size() > room_ ? line.substr(line.size() - room_) : line;
    screen_.GotoXY(column_, row_);
    for (const char ch : visible) screen_.Put(static_cast<unsigned char>(ch));
    for (std::size_t i = visible.size(); i < shown_; ++i) screen_.Put(' ');
    shown_ = visible.size();
    screen_.GotoXY(column_ + static_cast<int>(shown_), row_);
  }

 private:
  VirtualScreen& screen_;
  int column_;
  int row_;
  std::size_t room_;
  std::size_t shown_ = 0;
};

}  // namespace

Console::Console(KeySource& keys, ScreenPresenter* presenter) : keys_(keys), presenter_(presenter) {}

void Console::SetRegion(const Region& region) {
  screen_.SetRegion(region);
  Changed();
}

void Console::SetColour(int colour) {
  screen_.SetColour(colour);
  Changed();
}

void Console::GotoXY(int column, int row) {
  screen_.GotoXY(column, row);
  Changed();
}

void Console::Write(std::string_view text) {
  screen_.Write(text);
  Changed();
}

void Console::NewLine() {
  screen_.NewLine();
  Changed();
}

void Console::ClearRegion() {
  screen_.ClearRegion();
  Changed();
}

void Console::ClearToEndOfLine() {
  screen_.ClearToEndOfLine();
  Changed();
}

unsigned char Console::ReadKey() {
  Flush();
  const unsigned char key = keys_.ReadKey();
  // A zero key is the first half of a cursor or function key; the key after it is its
  // second half, unless this zero was itself a second half.
  second_half_pending_ = key == 0 && !second_half_pending_;
  return key;
}

std::string Console::ReadLine(std::size_t max_length) {
  const int colour_before = screen_.Colour();
  screen_.SetColour(kEchoColour);
  LineEcho echo(screen_);
  std::string line;
  Flush();
  // A one-key prompt that took only the first half of a cursor or function key left its
  // second half waiting; it is no character of the line.
  if (std::exchange(second_half_pending_, false)) keys_.ReadKey();
  if (keys_.LineKeys()) {
    line = keys_.ReadLine(max_length);
    echo.Show(line);
  } else {
    LineEditor editor(max_length);
    for (;;) {
      const unsigned char key = keys_.ReadKey();
      if (key == kKeyEnter && !editor.SecondHalfNext()) break;
      if (editor.Apply(key)) {
        echo.Show(editor.Line());
        Flush();
      }
    }
    line = editor.Take();
  }
  screen_.NewLine();
  screen_.SetColour(colour_before);
  Changed();
  return line;
}

void Console::Flush() {
  if (presenter_ == nullptr) return;
  presenter_->Present(screen_);
  last_present_ = std::chrono::steady_clock::now();
}

void Console::Changed() {
  ++generation_;
  if (presenter_ == nullptr) {
    // Without a screen to present, a busy translation still notices an end signal here.
    CheckInterrupt();
    return;
  }
  if (++changes_unchecked_ < kChangesPerClockCheck) return;
  changes_unchecked_ = 0;
  if (std::chrono::steady_clock::now() - last_present_ >= kFlushInterval) Flush();
}

}  // namespace platform
