// The base of the fixtures that drive the program on the in-memory screen: the test's keys,
// the console they feed, and the run that the test works in, on that console; FreshRun
// starts another run in its place.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "platform/console.h"
#include "shell/file_selection.h"

namespace test_support {

template <typename Keys>
class RunFixture : public ::testing::Test {
 protected:
  RunFixture() : console_(keys_) {}
  void FreshRun() {
    run_.reset();
    run_.emplace(console_);
  }

  Keys keys_;
  platform::Console console_;
  std::optional<shell::RunState> run_{std::in_place, console_};
  shell::CurrentRun current_run_{*run_};
};

}  // namespace test_support
