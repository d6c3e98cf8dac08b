// Real drawings, written by later releases than the reader was made for: every DXF file of
// the librecad-data package is translated in-process, must end as a closed, framed TVRL
// program within a few seconds with the reader in step all through, and that program must
// read back through our own TVRL reader without a single unknown statement.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/collected_reports.h"
#include "support/run_fixture.h"
#include "support/sanitized.h"
#include "support/scratch_drive.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/console.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kLibrary = "/usr/share/librecad/library";

using test_support::kSanitized;

// Seconds one file may take (a sanitized debug build runs several times slower), and the
// time after which the watchdog takes a file for hung and ends the test run.
const double kFileSeconds = kSanitized ? 8.0 : 3.0;
constexpr int kHangSeconds = 60;

// Every question takes its default answer: version A, grouping on, font 1; and on the way
// back the defaults of the DXF options.
class DefaultKeys : public platform::KeySource {
 public:
  unsigned char ReadKey() override { return '\r'; }
};

std::string ReadHostFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<fs::path> LibraryFiles() {
  std::vector<fs::path> files;
  std::error_code error;
  for (fs::recursive_directory_iterator it(kLibrary, error), end; !error && it != end; it.increment(error)) {
    std::string extension = it->path().extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(), [](unsigned char c) { return std::toupper(c); });
    if (it->is_regular_file() && extension == ".DXF") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Ends the whole run, naming the file, when one translation does not finish: a hang would
// otherwise only show as the test's time running out.
class Watchdog {
 public:
  Watchdog() : thread_([this] { Watch(); }) {}
  ~Watchdog() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void Start(const std::string& name) {
    std::lock_guard<std::mutex> lock(mutex_);
    name_ = name;
    ++generation_;
    wake_.notify_all();
  }

 private:
  void Watch() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!done_) {
      const long seen = generation_;
      if (!wake_.wait_for(lock, std::chrono::seconds(kHangSeconds), [&] { return done_ || generation_ != seen; })) {
        std::fprintf(stderr, "translation of %s did not end within %d s\n", name_.c_str(), kHangSeconds);
        std::abort();
      }
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_;
  std::string name_ = "(none)";
  long generation_ = 0;
  bool done_ = false;
  std::thread thread_;
};

class LibrecadFilesTest : public test_support::RunFixture<DefaultKeys> {
 protected:
  test_support::ScratchDrive drive_{"vornix_librecad"};

  LibrecadFilesTest() {
    FreshRun();
    fs::create_directory(scratch_ / "A");
    shell::Run().DefaultDrive = "A:";
  }
  ~LibrecadFilesTest() override {
    shell::Run().reports = nullptr;
    FreshRun();
  }
  fs::path HostFile(const char* name) const { return scratch_ / "A" / name; }

  const fs::path scratch_ = drive_.Path();
};

// Every kind these drawings hold is drawn, but the one raster image that TVRL cannot show,
// reported once by its kind; the group codes of later releases in the HEADER and the tables
// draw nothing and are not reported. Any other message is a fault: a value line taken for
// a name, a kind left out, a code reported.
bool InStep(const dxf_to_tvrl::ReportedError& report) {
  return report.code == shell::msg::kKindNotTranslated && report.first == "IMAGE" && report.second == "1";
}

// A few files carry a HEADER that an old writer closed early, going on with its variables
// after that ENDSEC; the reader reports the stray groups and finds the next section.
bool HeaderClosedEarly(const std::string& dxf) {
  const std::size_t end = dxf.find("ENDSEC");
  return end != std::string::npos && dxf.find("$", end) < dxf.find("SECTION", end);
}

constexpr std::string_view kViewLine =
    "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000";

TEST_F(LibrecadFilesTest, EveryDrawingTranslatesToAFramedProgramThatReadsBack) {
  const std::vector<fs::path> files = LibraryFiles();
  if (files.empty()) GTEST_SKIP() << "librecad-data is not installed";
  Watchdog watchdog;
  std::vector<dxf_to_tvrl::ReportedError> reports;
  std::vector<tvrl_to_dxf::ReportedError> read_back;
  double slowest = 0;
  std::string slowest_name;
  for (const fs::path& file : files) {
    const std::string name = file.lexically_relative(kLibrary).string();
    SCOPED_TRACE(name);
    watchdog.Start(name);
    fs::copy_file(file, HostFile("IN.DXF"), fs::copy_options::overwrite_existing);

    reports.clear();
    test_support::CollectedReports collected_reports(&reports);
    shell::Run().reports = &collected_reports;
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(dxf_to_tvrl::TranslateDxfFile("A:IN.DXF", "A:OUT.TVR"));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (seconds > slowest) {
      slowest = seconds;
      slowest_name = name;
    }
    EXPECT_LT(seconds, kFileSeconds);
    shell::Run().reports = nullptr;
    if (!HeaderClosedEarly(ReadHostFile(file))) {
      for (const dxf_to_tvrl::ReportedError& report : reports) {
        EXPECT_TRUE(InStep(report)) << report.code << " (" << report.first << ") (" << report.second << ")";
      }
    }
    EXPECT_FALSE(shell::Run().SourceFile.IsOpen());
    EXPECT_FALSE(shell::Run().TargetFile.IsOpen());

    const std::vector<std::string> program = Lines(ReadHostFile(HostFile("OUT.TVR")));
    ASSERT_GE(program.size(), 4u);
    EXPECT_EQ(program.front(), kViewLine);
    const std::size_t n = program.size();
    EXPECT_EQ(program[n - 3].rfind("LEVELS  1, 1, ", 0), 0u) << program[n - 3];
    EXPECT_EQ(program[n - 2], "AUTO   ");
    EXPECT_EQ(program[n - 1], "REDRAW ");

    // Back through the TVRL reader: every statement written is one it knows.
    shell::ResetErrors();
    read_back.clear();
    test_support::CollectedReports collected_read_back(&read_back);
    shell::Run().reports = &collected_read_back;
    ASSERT_TRUE(shell::Run().SourceFile.Open("A:OUT.TVR"));
    ASSERT_TRUE(shell::Run().TargetFile.Create("A:BACK.DXF"));
    tvrl_to_dxf::TranslateTvrlToDxf();
    shell::Run().reports = nullptr;
    for (const tvrl_to_dxf::ReportedError& error : read_back) {
      EXPECT_NE(error.code, shell::msg::kInvalidCommand) << "(" << error.first << ") " << error.second;
    }
    if (::testing::Test::HasFailure()) break;  // one file's faults are enough to read
  }
  std::printf("%zu drawings, slowest %.2f s: %s\n", files.size(), slowest, slowest_name.c_str());
}

}  // namespace
