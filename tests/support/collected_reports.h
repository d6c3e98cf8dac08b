// A report sink for tests: the reports a run made and the messages its error window
// showed, each appended to a list of the test's when one is given.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "shell/error_window.h"

namespace test_support {

class CollectedReports final : public shell::ReportSink {
 public:
  explicit CollectedReports(std::vector<shell::ReportedError>* reports = nullptr,
                            std::vector<std::string>* messages = nullptr)
      : reports_(reports), messages_(messages) {}
  void Reported(const shell::ReportedError& report) override {
    if (reports_ != nullptr) reports_->push_back(report);
  }
  void Shown(std::string_view message) override {
    if (messages_ != nullptr) messages_->emplace_back(message);
  }

 private:
  std::vector<shell::ReportedError>* reports_;
  std::vector<std::string>* messages_;
};

}  // namespace test_support
