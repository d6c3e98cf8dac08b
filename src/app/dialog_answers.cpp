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

// Rows count from 1 at the top of the window, so row 1 is screen row 14 and row 10 is screen row
// 23. Trailing blanks are cut so that a row can be compared with a plain literal; leading blanks
// stay and count in every match.
std::string InputRow(const platform::VirtualScreen& screen, int row) {
  // A row outside the window reads as empty text. RecogniseQuestion relies on this when the cursor
  // is on row 1 and it asks for row 0 as the line above.
  if (row < 1 || row > kInputBottom - kInputTop + 1) return {};
  std::string text = screen.Text(kInputTop + row - 1, kInputLeft, kInputRight);
  // On a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// The whole trimmed row must equal the line, unlike the prompts, which need only match at their
// start.
bool WindowHolds(const platform::VirtualScreen& screen, std::string_view line) {
  for (int row = 1; row <= kInputBottom - kInputTop + 1; ++row) {
    if (InputRow(screen, row) == line) return true;
  }
  return false;
}

}  // namespace

// Leaves question untouched when it returns false, so callers must test the result before using
// it.
bool RecogniseQuestion(const platform::VirtualScreen& screen, Question& question) {
  const platform::Region& region = screen.CurrentRegion();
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
  // The first entry whose prompt and heading both fit wins. The blend prompt is a prefix of the
  // version prompt, so for a row ending in "[A]" only the heading decides between them. Prompts
  // that stop at "[" accept whatever default the dialog shows there.
  static constexpr Prompt kPrompts[] = {
      {"Enter your choice (A-B-C): [A]", "For which AutoCAD DXF version is", Question::kDxfVersion},
      {"Enter your choice (A-B-C): [", "Text and Graphics Blend", Question::kTextBlend},
      {"file (2 or 3): [2]", "Enter the dimensions for the output", Question::kDimensions},
      {"point height (Y/N)? [Y]", "Elevate entities to the starting", Question::kElevation},
      {"Use Polylines or Lines (P/L)? [", "", Question::kPolylines},
      {"polylines (Y/N)? [N]", "Convert View 1 arcs/circles to", Question::kArcsAsSegments},
      {"lines segments (Y/N)? [N]", "Convert View 1 arcs/circles to", Question::kArcsAsSegments},
      {"  text entities (Y/N)? [N]", "Translate active-view dependent:", Question::kViewText},
      {"  drawing entities (Y/N)? [N]", "Translate active-view dependent:", Question::kViewDrawing},
      {"between node points (1-5): [1]", "segments to be substituted", Question::kSplineSegments},
      {"Enter your choice (A-D): [A]", "For which TOLVERA TVRL version", Question::kTvrlVersion},
      {"polylines (Y/N)? [Y]", "Group the individual blocks and", Question::kGrouping},
      {"Enter your choice (1-6): [1]", "Select the font for all text data:", Question::kTextFont},
  };
  for (const Prompt& p : kPrompts) {
    if (!StartsWith(prompt, p.prompt)) continue;
    // Two prompts read "polylines (Y/N)?": the line above tells them apart.
    if (!p.heading.empty() && above != p.heading && !WindowHolds(screen, p.heading)) continue;
    question = p.question;
    return true;
  }
  return false;
}

char AnswerKey(Question question, const DxfAnswers& dxf, const TvrlAnswers& tvrl) {
  const auto yes_no = [](bool yes) { return yes ? 'Y' : 'N'; };
  switch (question) {
    case Question::kDxfVersion: return dxf.version;
    case Question::kDimensions: return dxf.dimensions;
    case Question::kElevation: return yes_no(dxf.elevation);
    // Enter takes the default the dialog shows for the chosen version.
    case Question::kPolylines: return dxf.polylines != 0 ? dxf.polylines : '\r';
    case Question::kArcsAsSegments: return yes_no(dxf.arcs_as_segments);
    case Question::kViewText: return yes_no(dxf.view_text);
    case Question::kViewDrawing: return yes_no(dxf.view_drawing);
    case Question::kTextBlend: return dxf.blend;
    // One digit character carries the number, 3 giving '3', so the value must stay within 0 to 9;
    // the prompt offers 1 to 5.
    case Question::kSplineSegments: return static_cast<char>('0' + dxf.spline_segments);
    case Question::kTvrlVersion: return tvrl.version;
    case Question::kGrouping: return yes_no(tvrl.group);
    case Question::kTextFont: return static_cast<char>('0' + tvrl.font);
  }
  // Every enumerator returns above, so only a value outside the enumeration gets here.
  return '\r';
}

// Attach must have supplied a console first, as a null one takes the same error path as an unknown
// question.
unsigned char DialogAnswerKeys::ReadKey() {
  Question question{};
  if (console_ == nullptr || !RecogniseQuestion(console_->Screen(), question)) {
    std::string shown;
    if (console_ != nullptr) {
      const platform::VirtualScreen& screen = console_->Screen();
      // Quotes the full screen row of the cursor, since the wait may be outside the input window.
      shown = screen.Text(screen.ScreenCursorRow(), 1, 80);
      shown.erase(shown.find_last_not_of(' ') + 1);
    }
    platform::RaiseRunTimeError(platform::kConsoleFailure, "a question without an answer: '" + shown + "'");
  }
  // Recorded at each key, so a question asked twice is listed twice.
  asked_.push_back(question);
  return static_cast<unsigned char>(AnswerKey(question, dxf_, tvrl_));
}

}  // namespace app
