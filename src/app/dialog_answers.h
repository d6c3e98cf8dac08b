// Keys for the DXF-to-TVRL dialogs, chosen from what the screen asks. A batch run answers
// the same questions with the same keys as a user at the keyboard, so its files are those
// of the interactive translation by construction; and since the questions depend on the
// file (the font question at the first text), each key follows the question actually on
// the screen, not a fixed script. (The TVRL-to-DXF translation asks its questions of
// DxfOptionAnswers instead, and reads no key in a batch.)
#pragma once

#include <string>
#include <vector>

#include "app/batch_options.h"
#include "platform/console.h"
#include "platform/key_input.h"

namespace app {

// The questions of the DXF-to-TVRL translation.
enum class Question { kTvrlVersion, kGrouping, kTextFont };

// Which question the input window shows with the cursor at its prompt; false when it
// shows none of them.
bool RecogniseQuestion(const platform::VirtualScreen& screen, Question& question);

// The key that gives the answer to the question.
char AnswerKey(Question question, const TvrlAnswers& tvrl);

// A key source that reads the question on the console's screen at every key it is asked
// for. A wait that is not one of the questions raises the run-time error report: a batch
// never guesses.
class DialogAnswerKeys final : public platform::KeySource {
 public:
  explicit DialogAnswerKeys(const TvrlAnswers& tvrl) : tvrl_(tvrl) {}
  void Attach(const platform::Console* console) { console_ = console; }
  unsigned char ReadKey() override;
  // The questions answered so far, in order.
  const std::vector<Question>& Asked() const { return asked_; }

 private:
  TvrlAnswers tvrl_;
  const platform::Console* console_ = nullptr;
  std::vector<Question> asked_;
};

}  // namespace app
