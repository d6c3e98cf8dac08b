// The console: screen operations that reach the presenter coalesced, key reads and line input.
#include "platform/console.h"

namespace platform {
namespace {

constexpr int kEchoColour = 15;

bool IsTypedCharacter(unsigned char key) { return (key >= 32 && key <= 126) || key >= 128; }

// Blanks the cell before the cursor and moves the cursor onto it, across a wrap to the end
// of the previous row when the cursor is in column 1.
void EraseBack(VirtualScreen& screen) {
  int column = screen.CursorColumn();
  int row = screen.CursorRow();
  if (column > 1) {
    --column;
  } else if (row > 1) {
    --row;
    column = screen.CurrentRegion().Width();
  } else {
    return;  // the character has scrolled out of the region
  }
  screen.GotoXY(column, row);
  screen.Put(' ');  // never the region's last cell, so this cannot scroll
  screen.GotoXY(column, row);
}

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
  return keys_.ReadKey();
}

std::string Console::ReadLine(std::size_t max_length) {
  const int colour_before = screen_.Colour();
  screen_.SetColour(kEchoColour);
  std::string line;
  if (keys_.LineKeys()) {
    Flush();
    line = keys_.ReadLine();
    if (line.size() > max_length) line.resize(max_length);
    screen_.Write(line);
    screen_.NewLine();
  } else {
    for (;;) {
      Flush();
      const unsigned char key = keys_.ReadKey();
      if (key == kKeyEnter) {
        screen_.NewLine();
        break;
      }
      if (key == 0) {
        keys_.ReadKey();  // the scan code of a cursor or function key
      } else if (key == kKeyBackspace) {
        if (!line.empty()) {
          line.pop_back();
          EraseBack(screen_);
        }
      } else if (IsTypedCharacter(key) && line.size() < max_length) {
        line += static_cast<char>(key);
        screen_.Put(key);
      }
    }
  }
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
  if (presenter_ == nullptr) return;
  if (std::chrono::steady_clock::now() - last_present_ >= kFlushInterval) Flush();
}

}  // namespace platform
