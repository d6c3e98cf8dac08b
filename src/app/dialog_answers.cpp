// Recognising the dialogs' questions by their prompts in the input window.
#include "app/dialog_answers.h"

#include <string_view>

#include "platform/run_time_error.h"

namespace app {

namespace {

// The input window: screen columns 1 to 39, rows 14 to 23.
constexpr int kInputLeft = 1;
constexpr int kInputRight = 39;
constexpr int kInputTop = 14;
constexpr int kInputBottom = 23;

// Rows count from 1 at the window's top, and one outside the window reads as empty, so asking for
// the row above the first is harmless. A blank row also comes back empty: npos + 1 is 0, and the
// erase takes the whole text.
std::string InputRow(const platform::VirtualScreen& screen, int row) {
  if (row < 1 || row > kInputBottom - kInputTop + 1) return {};
  std::string text = screen.Text(kInputTop + row - 1, kInputLeft, kInputRight);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Compares whole rows with trailing blanks removed, so a row with anything before or after the
// line does not match.
bool WindowHolds(const platform::VirtualScreen& screen, std::string_view line) {
  for (int row = 1; row <= kInputBottom - kInputTop + 1; ++row) {
    if (InputRow(screen, row) == line) return true;
  }
  return false;
}

}  // namespace

bool RecogniseQuestion(const platform::VirtualScreen& screen, Question& question) {
  const platform::Region& region = screen.CurrentRegion();
  // The prompts are looked up at this window's fixed coordinates, so they count only while exactly
  // this region is current.
  if (region.left != kInputLeft || region.top != kInputTop || region.right != kInputRight || region.bottom != kInputBottom) {
    return false;
  }
  const int row = screen.CursorRow();
  const std::string prompt = InputRow(screen, row);
  const std::string above = InputRow(screen, row - 1);
  struct Prompt {
    std::string_view prompt;
    std::string_view heading;  // a line the window must also hold; empty: none needed
    Question question;
  };
  static constexpr Prompt kPrompts[] = {
      {"Enter your choice (A-D): [A]", "For which TOLVERA TVRL version", Question::kTvrlVersion},
      {"polylines (Y/N)? [Y]", "Group the individual blocks and", Question::kGrouping},
      {"Enter your choice (1-6): [1]", "Select the font for all text data:", Question::kTextFont},
  };
  for (const Prompt& p : kPrompts) {
    // Only the start must match, as other text may follow the prompt on its row.
    if (!StartsWith(prompt, p.prompt)) continue;
    // The heading may stand on any row of the window; finding it directly above the prompt only
    // saves the scan.
    if (!p.heading.empty() && above != p.heading && !WindowHolds(screen, p.heading)) continue;
    question = p.question;
    return true;
  }
  return false;
}

char AnswerKey(Question question, const TvrlAnswers& tvrl) {
  switch (question) {
    case Question::kTvrlVersion: return tvrl.version;
    case Question::kGrouping: return tvrl.group ? 'Y' : 'N';
    // One digit character, font 3 giving '3', so this holds for 0 to 9 only.
    case Question::kTextFont: return static_cast<char>('0' + tvrl.font);
  }
  return '\r';
}

unsigned char DialogAnswerKeys::ReadKey() {
  Question question{};
  // The null test comes first because recognition needs the screen; without a console the report
  // quotes an empty line.
  if (console_ == nullptr || !RecogniseQuestion(console_->Screen(), question)) {
    std::string shown;
    if (console_ != nullptr) {
      const platform::VirtualScreen& screen = console_->Screen();
      // Text takes screen rows, hence ScreenCursorRow here and not the window's CursorRow.
      shown = screen.Text(screen.ScreenCursorRow(), 1, 80);
      shown.erase(shown.find_last_not_of(' ') + 1);
    }
    platform::RaiseRunTimeError(platform::kConsoleFailure, "a question without an answer: '" + shown + "'");
  }
  // Reached only for a recognised question, since the raise above does not return.
  asked_.push_back(question);
  return static_cast<unsigned char>(AnswerKey(question, tvrl_));
}

}  // namespace app
