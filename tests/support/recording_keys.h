// Keys from a script for tests that drive the program on the in-memory screen: before it
// hands out each key it keeps a copy of the screen, so that a test can look at every page
// and question the program showed while it waited. When the script runs out, the console
// input has ended, as it has for a real program.
#pragma once

#include <deque>
#include <string_view>
#include <vector>

#include "platform/console.h"
#include "platform/run_time_error.h"

namespace test_support {

class RecordingKeys : public platform::KeySource {
 public:
  void Attach(const platform::Console* console) { console_ = console; }
  void Append(std::string_view keys) { keys_.insert(keys_.end(), keys.begin(), keys.end()); }
  unsigned char ReadKey() override {
    if (console_ != nullptr) waits.push_back(console_->Screen());
    if (keys_.empty()) platform::RaiseRunTimeError(platform::kConsoleFailure, "console input ended");
    const auto key = static_cast<unsigned char>(keys_.front());
    keys_.pop_front();
    return key;
  }
  std::size_t Remaining() const { return keys_.size(); }
  void Clear() { keys_.clear(); }
  std::vector<platform::VirtualScreen> waits;

 private:
  const platform::Console* console_ = nullptr;
  std::deque<char> keys_;
};

}  // namespace test_support
