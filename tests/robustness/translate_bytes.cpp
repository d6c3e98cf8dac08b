// Whole translations of arbitrary bytes on a scratch drive; see translate_bytes.h.
#include "translate_bytes.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "support/collected_reports.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "platform/console.h"
#include "platform/drive.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/option_dialogs.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace robustness {
namespace {

namespace fs = std::filesystem;

// The budget of arrays held in memory in the TVRL-to-DXF translations.
std::size_t held_array_budget = tvrl_to_dxf::kHeldArrayBudget;

// Each string is typed one key per question. The 2D rows carry one key more than the 3D rows of
// the same version, the elevation answer after the 2, and the version C rows have no P or L key. A
// row whose keys slip by one would answer the wrong questions from there on.
constexpr AnswerSet kTvrlToDxfAnswers[] = {
    {"defaults", ""},
    {"A 3D polylines arcs as segments, view text and drawing", "A3PYYY"},
    {"A 2D not elevated lines", "A2NLNNN"},
    {"B 2D elevated polylines", "B2YPYNY"},
    {"B 3D lines", "B3LNYN"},
    {"C 3D", "C3YYY"},
    {"C 2D not elevated", "C2NNNN"},
};

// The keys are the version letter, then Y or N for grouping, then the font digit. The empty first
// row leaves every question to Enter.
constexpr AnswerSet kDxfToTvrlAnswers[] = {
    {"defaults", ""},
    {"A grouped font 1", "AY1"},
    {"A not grouped font 6", "AN6"},
    {"B grouped", "BY3"},
    {"C not grouped", "CN2"},
    {"D grouped", "DY4"},
};

// Answers first, then Enter for as long as questions come. A translation that keeps
// asking is stuck: after many more keys than any dialog has, the input ends.
class AnsweringKeys : public platform::KeySource {
 public:
  explicit AnsweringKeys(std::string_view answers) : answers_(answers) {}
  // With answers "AY1" the first three calls return A, Y and 1, the next 1000 return Enter, and
  // the one after that raises the run-time error, which TranslateBytes turns into a fault instead
  // of hanging.
  unsigned char ReadKey() override {
    if (next_ < answers_.size()) return static_cast<unsigned char>(answers_[next_++]);
    if (++extra_ > kMostExtraKeys) platform::RaiseRunTimeError(platform::kConsoleFailure, "console input ended");
    return '\r';
  }

 private:
  static constexpr int kMostExtraKeys = 1000;
  // Only a view, so the text behind it must outlive the translation.
  std::string_view answers_;
  std::size_t next_ = 0;
  int extra_ = 0;
};

// One scratch folder for the whole process, removed when the process ends so that a test
// run leaves nothing in the system's temporary folder.
class ScratchFolder {
 public:
  // mkdtemp writes the chosen name over the X characters, so the pattern must be a writable array,
  // not a literal. The working folder of the whole process moves here, and relative paths used
  // afterwards resolve inside it.
  ScratchFolder() {
    char pattern[] = "/tmp/vornix_robust_XXXXXX";
    const char* made = mkdtemp(pattern);
    if (made == nullptr) abort();
    path_ = made;
    fs::current_path(path_);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  // The error_code overload keeps a failed removal from throwing out of a destructor.
  ~ScratchFolder() {
    std::error_code error;
    fs::remove_all(path_, error);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

const fs::path& ScratchDrive() {
  // Made on the first call only and destroyed at normal process exit, so all runs share one folder
  // and each must leave it empty for the next.
  static const ScratchFolder scratch;
  return scratch.path();
}

// A file that cannot be opened reads as empty, which the checks in TranslateBytes then see as
// unframed or lost.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The length test must come first: for a shorter text the subtraction would wrap around and substr
// would throw.
bool EndsWith(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

}  // namespace

ArraysInFiles::ArraysInFiles() { held_array_budget = 0; }
// Puts back the default budget, not the value found by the constructor, so the end of one object
// also ends the effect of any other still alive.
ArraysInFiles::~ArraysInFiles() { held_array_budget = tvrl_to_dxf::kHeldArrayBudget; }

std::string_view AnswerKeys(Direction direction, unsigned choice) {
  // The remainder makes every fuzzer byte valid: with seven rows here, choice 8 gives row 1,
  // "A3PYYY".
  if (direction == Direction::kTvrlToDxf) return kTvrlToDxfAnswers[choice % std::size(kTvrlToDxfAnswers)].keys;
  return kDxfToTvrlAnswers[choice % std::size(kDxfToTvrlAnswers)].keys;
}

unsigned AnswerSetCount(Direction direction) {
  return direction == Direction::kTvrlToDxf ? std::size(kTvrlToDxfAnswers) : std::size(kDxfToTvrlAnswers);
}

Outcome TranslateBytes(Direction direction, std::string_view answers, std::string_view source,
                       std::initializer_list<std::string_view> blocked, platform::FileSystem* files) {
  const fs::path& scratch = ScratchDrive();
  platform::Drive drive(scratch.string(), files);
  const platform::CurrentDrive current_drive(drive);
  const bool to_dxf = direction == Direction::kTvrlToDxf;
  const std::string source_name = to_dxf ? "PART.TVR" : "PART.DXF";
  const std::string target_name = to_dxf ? "PART.DXF" : "PART.TVR";
  // The user's own file that matches the temporary files' patterns must survive.
  const std::string own_file = to_dxf ? "MINE.TMP" : "MINE.BLK";
  {
    // The unnamed stream closes at the end of the statement, so the bytes are on disk before the
    // translation opens the file. Binary mode and the explicit length keep line ends and zero
    // bytes as given.
    std::ofstream(scratch / source_name, std::ios::binary).write(source.data(), static_cast<std::streamsize>(source.size()));
    std::ofstream(scratch / own_file) << "keep";
  }
  for (const std::string_view name : blocked) fs::create_directory(scratch / name);

  AnsweringKeys keys(answers);
  platform::Console console(keys);
  shell::RunState run(console);
  const shell::CurrentRun current_run(run);
  // Declared before the collector below, which holds a pointer to its messages.
  Outcome outcome;
  test_support::CollectedReports shown(nullptr, &outcome.messages);
  run.reports = &shown;
  try {
    if (to_dxf) {
      // This direction expects the run's source and target to be open already, while the DXF one
      // is handed the two names.
      if (!shell::Run().SourceFile.Open(source_name) || !shell::Run().TargetFile.Create(target_name)) {
        outcome.fault = "the files could not be opened";
      } else {
        tvrl_to_dxf::DialogAnswers dialog;
        tvrl_to_dxf::TranslateTvrlToDxf(dialog, held_array_budget);
      }
    } else if (!dxf_to_tvrl::TranslateDxfFile(source_name, target_name)) {
      outcome.fault = "the files could not be opened";
    }
  } catch (const platform::RunTimeError& error) {
    outcome.fault = "run-time error " + std::to_string(error.code) + ": " + error.what;
  }
  // The collector is destroyed before the run, so the run must not keep pointing to it.
  run.reports = nullptr;
  // Closed here whichever way the translation ended, before the target is read back and the folder
  // emptied.
  shell::Run().SourceFile.Close();
  shell::Run().TargetFile.Close();

  outcome.target = ReadAll(scratch / target_name);
  // Each check runs or reports only while no fault is set, so the first broken promise is the one
  // returned.
  if (outcome.fault.empty()) {
    const bool framed = to_dxf ? EndsWith(outcome.target, "  0\r\nEOF\r\n") : EndsWith(outcome.target, "REDRAW \r\n");
    if (!framed) outcome.fault = "the target file is not framed to its end";
  }
  if (outcome.fault.empty() && ReadAll(scratch / own_file) != "keep") outcome.fault = "the user's " + own_file + " was lost";
  std::error_code error;
  for (const std::string_view name : blocked) {
    if (!fs::is_directory(scratch / name) && outcome.fault.empty()) outcome.fault = "the user's " + std::string(name) + " was lost";
  }
  // Expected files are removed along with stray ones, so the next run starts from an empty folder;
  // only the first stray name is reported.
  for (const fs::directory_entry& entry : fs::directory_iterator(scratch, error)) {
    const std::string name = entry.path().filename().string();
    const bool ours = name == source_name || name == target_name || name == own_file ||
                      std::find(blocked.begin(), blocked.end(), name) != blocked.end();
    if (!ours && outcome.fault.empty()) {
      outcome.fault = "left behind: " + name;
    }
    fs::remove_all(entry.path(), error);
  }
  return outcome;
}

}  // namespace robustness
