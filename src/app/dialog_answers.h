// Keys for the translators' dialogs, chosen from what the screen asks. A batch run answers
// the same questions with the same keys as a user at the keyboard, so its files are those
// of the interactive translation by construction; and since the questions a translator
// asks depend on the file (the blend question only when text and graphics both occur, the
// spline and font questions at the first spline or text), each key follows the question
// actually on the screen, not a fixed script.
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"
#include "platform/console.h"
#include "platform/key_input.h"

namespace app {

// The questions of both translators.
enum class Question {
  kDxfVersion, kDimensions, kElevation, kPolylines, kArcsAsSegments, kViewText,
  kViewDrawing, kTextBlend, kSplineSegments, kTvrlVersion, kGrouping, kTextFont,
};

// Which question the input window shows with the cursor at its prompt; false when it
// shows none of them.
bool RecogniseQuestion(const platform::VirtualScreen& screen, Question& question);

// The key that gives the answer to the question.
char AnswerKey(Question question, const DxfAnswers& dxf, const TvrlAnswers& tvrl);

// A key source that reads the question on the console's screen at every key it is asked
// for. A wait that is not one of the questions raises the run-time error report: a batch
// never guesses.
class DialogAnswerKeys final : public platform::KeySource {
 public:
  DialogAnswerKeys(const DxfAnswers& dxf, const TvrlAnswers& tvrl) : dxf_(dxf), tvrl_(tvrl) {}
  void Attach(const platform::Console* console) { console_ = console; }
  unsigned char ReadKey() override;
  // The questions answered so far, in order.
  const std::vector<Question>& Asked() const { return asked_; }

 private:
  DxfAnswers dxf_;
  TvrlAnswers tvrl_;
  const platform::Console* console_ = nullptr;
  std::vector<Question> asked_;
};

}  // namespace app
