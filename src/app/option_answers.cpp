// The batch's key source, which has no key to give.
#include "app/option_answers.h"

#include <string>

#include "platform/run_time_error.h"

namespace app {

unsigned char NoKeys::ReadKey() {
  std::string shown;
  if (console_ != nullptr) {
    const platform::VirtualScreen& screen = console_->Screen();
    shown = screen.Text(screen.ScreenCursorRow(), 1, 80);
    shown.erase(shown.find_last_not_of(' ') + 1);
  }
  platform::RaiseRunTimeError(platform::kConsoleFailure, "a question without an answer: '" + shown + "'");
}

}  // namespace app
