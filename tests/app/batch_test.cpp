// Batch translation: every target is the file of the interactive translation with the
// same answers, byte for byte and message for message; the answers reach the questions
// actually asked; failures are reported with their exit codes; parallel batches share
// no temporary file and leave none behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_plan.h"
#include "app/batch_runner.h"
#include "app/option_answers.h"
#include "support/collected_reports.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/console.h"
#include "platform/drive.h"
#include "platform/key_input.h"
#include "platform/run_time_error.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "shell/run_loop.h"
#include "shell/screen_regions.h"
#include "tvrl_to_dxf/option_dialogs.h"
#include "tvrl_to_dxf/translation_driver.h"
#include "tvrl_to_dxf/translation_state.h"

namespace {

namespace fs = std::filesystem;

const fs::path kFixtures = fs::path(VORNIX_TEST_SOURCE) / "data";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const fs::path& path, std::string_view content) { std::ofstream(path, std::ios::binary) << content; }

// The records of a DXF file's ENTITIES section, read line by line: the count that the
// report must give for the target.
long CountDxfEntities(const fs::path& dxf) {
  std::ifstream in(dxf, std::ios::binary);
  std::string code;
  std::string value;
  bool in_entities = false;
  bool section_name_next = false;
  long count = 0;
  const auto trim = [](std::string& text) {
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    const std::size_t first = text.find_first_not_of(' ');
    text.erase(0, first == std::string::npos ? text.size() : first);
  };
  while (std::getline(in, code) && std::getline(in, value)) {
    trim(code);
    trim(value);
    if (code == "0") {
      section_name_next = value == "SECTION";
      if (value == "ENDSEC") {
        in_entities = false;
      } else if (in_entities) {
        ++count;
      }
    } else if (code == "2" && section_name_next) {
      in_entities = value == "ENTITIES";
      section_name_next = false;
    }
  }
  return count;
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

struct BatchRun {
  int code = -1;
  std::string report;
  std::string errors;
};

// What an interactive translation of one file left: the target and the messages.
struct InteractiveRun {
  std::string target;
  std::vector<std::string> messages;
};

class BatchTest : public ::testing::Test {
 protected:
  BatchTest() {
    char pattern[] = "/tmp/vornix_batch_XXXXXX";
    root_ = mkdtemp(pattern);
    old_cwd_ = fs::current_path();
    fs::create_directory(root_ / "src");
    for (const auto& entry : fs::directory_iterator(kFixtures)) fs::copy_file(entry.path(), root_ / "src" / entry.path().filename());
  }
  ~BatchTest() override {
    fs::current_path(old_cwd_);
    fs::remove_all(root_);
  }

  static BatchRun Batch(std::vector<std::string> args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    const app::ParsedCommandLine parsed = app::ParseCommandLine(views);
    BatchRun run;
    if (!parsed.error.empty()) {
      run.code = 2;
      run.errors = parsed.error;
      return run;
    }
    std::ostringstream report;
    std::ostringstream errors;
    const app::BatchStreams streams{report, errors, false};
    run.code = app::RunBatch(parsed.options, streams);
    run.report = report.str();
    run.errors = errors.str();
    return run;
  }

  // The interactive program in this process, from its first menu: the menu key, the
  // first-run notice, both names typed, the dialog keys, the completion screen, E.
  InteractiveRun Interactive(char menu, const std::string& source, const std::string& target, const std::string& dialog_keys) {
    const fs::path folder = root_ / "interactive";
    fs::create_directories(folder);
    fs::copy_file(root_ / "src" / source, folder / source, fs::copy_options::overwrite_existing);
    fs::current_path(folder);
    platform::Drive drive(folder.string());
    const platform::CurrentDrive current_drive(drive);
    platform::ScriptedKeys keys(std::string(1, menu) + " " + source + "\r" + target + "\r" + dialog_keys + " E");
    platform::Console console(keys);
    InteractiveRun run;
    test_support::CollectedReports shown(nullptr, &run.messages);
    try {
      shell::RunVornix(console, {&tvrl_to_dxf::TranslateTvrlToDxf, &dxf_to_tvrl::TranslateDxfEntry}, &shown);
    } catch (const platform::RunTimeError& error) {
      ADD_FAILURE() << source << ": the keys ran out (" << error.what << ")";
    }
    EXPECT_EQ(keys.Remaining(), 0U) << source << ": keys left unread";
    fs::current_path(old_cwd_);
    run.target = ReadFile(folder / target);
    fs::remove_all(folder);
    return run;
  }

  // The messages a --messages report lists after the line of a source.
  static std::vector<std::string> ReportedMessages(const std::string& report, const std::string& source) {
    std::vector<std::string> messages;
    std::istringstream lines(report);
    std::string line;
    bool inside = false;
    while (std::getline(lines, line)) {
      if (line.rfind("  ", 0) != 0) {
        inside = line.find("/" + source + " -> ") != std::string::npos;
      } else if (inside) {
        messages.push_back(line.substr(line.find(". ") + 2));
      }
    }
    return messages;
  }

  struct AnswerSet;
  struct FixtureCase;
  // Batches with -j 4, one per answer set, over the folder of fixtures; each target and
  // its messages compared with the interactive translation of the file.
  void CompareWithInteractive(const std::string& command, char menu, const std::vector<AnswerSet>& sets,
                              const std::vector<FixtureCase>& fixtures);

  fs::path root_;
  fs::path old_cwd_;
};

// ---- byte for byte the interactive translation ------------------------------------------

struct BatchTest::AnswerSet {
  const char* name;
  std::vector<std::string> options;
  // Keys of the dialog at the start; then the key of each question asked only for some
  // files: the spline segments at the first spline, then the blend (TVRL), or the font
  // at the first text (DXF).
  std::string start_keys;
  std::string later_key;
  std::string spline_key = "";
};

struct BatchTest::FixtureCase {
  const char* source;
  const char* target;
  bool later_question;  // both text and graphics (TVRL), or a text (DXF)
  bool spline = false;
};

void BatchTest::CompareWithInteractive(const std::string& command, char menu, const std::vector<AnswerSet>& sets,
                                       const std::vector<FixtureCase>& fixtures) {
  // With -j 1 one worker translates every file after another: nothing of a translation
  // may reach the next one.
  for (const char* jobs : {"4", "1"}) {
    for (const AnswerSet& set : sets) {
      SCOPED_TRACE(std::string(set.name) + " -j " + jobs);
      const fs::path out = root_ / (std::string("out_") + set.name + "_" + jobs);
      std::vector<std::string> args{command, "-j", jobs, "--messages", "-o", out.string()};
      args.insert(args.end(), set.options.begin(), set.options.end());
      args.push_back((root_ / "src").string());
      const BatchRun run = Batch(args);
      ASSERT_EQ(run.code, 0) << run.errors;
      for (const FixtureCase& fixture : fixtures) {
        SCOPED_TRACE(fixture.source);
        const std::string keys = set.start_keys + (fixture.spline ? set.spline_key : "") + (fixture.later_question ? set.later_key : "");
        const InteractiveRun expected = Interactive(menu, fixture.source, fixture.target, keys);
        ASSERT_FALSE(expected.target.empty());
        EXPECT_TRUE(ReadFile(out / fixture.target) == expected.target) << "the batch target differs";
        EXPECT_EQ(ReportedMessages(run.report, fixture.source), expected.messages);
      }
    }
  }
}

TEST_F(BatchTest, TvrlToDxfTargetsAreThoseOfTheInteractiveTranslation) {
  const std::vector<AnswerSet> sets = {
      {"release9", {"--dxf-version", "A"}, "\r\r\r\r\r\r\r", "\r", "\r"},
      {"release9_3d", {"--dxf-version", "a", "--dimensions", "3", "--polylines", "--arcs-as-segments", "--text", "--blend", "B", "--spline-segments", "5"}, "A3PYYN", "B", "5"},
      {"version_b", {"--dxf-version", "b", "--lines", "--drawing", "--blend", "C", "--spline-segments=2"}, "B\r\rL\rNY", "C", "2"},
      {"version_c", {"--dxf-version", "C", "--no-elevation", "--arcs-as-segments"}, "C\rNYNN", "A", "1"},
  };
  const std::vector<FixtureCase> fixtures = {
      {"MIXED.TVR", "MIXED.DXF", true},
      {"SHAPES.TVR", "SHAPES.DXF", false},
      {"DIMS.TVR", "DIMS.DXF", true},
      {"NOTE.TVR", "NOTE.DXF", false},
      {"CURVE.TVR", "CURVE.DXF", true, true},
  };
  CompareWithInteractive("to-dxf", 'A', sets, fixtures);
}

// With no version option to-dxf writes the Release 12 form: the dialogs' version A file
// with its version in the HEADER and LINE for 3DLINE; in 3D with polylines, 3D polylines.
TEST_F(BatchTest, DefaultDxfFormIsRelease12) {
  const auto release12 = [](std::string dxf) {
    const std::string head = "  0\r\nSECTION\r\n  2\r\nHEADER\r\n";
    if (dxf.compare(0, head.size(), head) == 0) dxf.insert(head.size(), "  9\r\n$ACADVER\r\n  1\r\nAC1009\r\n");
    for (std::size_t at = dxf.find("\r\n3DLINE\r\n"); at != std::string::npos; at = dxf.find("\r\n3DLINE\r\n", at)) {
      dxf.replace(at, 10, "\r\nLINE\r\n");
    }
    return dxf;
  };
  for (const std::string option : {"", "--dxf-version=r12"}) {
    SCOPED_TRACE(option);
    const fs::path out = root_ / ("out" + option);
    std::vector<std::string> args{"to-dxf", "-o", out.string()};
    if (!option.empty()) args.push_back(option);
    args.push_back((root_ / "src").string());
    ASSERT_EQ(Batch(args).code, 0);
    for (const char* name : {"MIXED", "DIMS", "SHAPES"}) {
      SCOPED_TRACE(name);
      const InteractiveRun dialog = Interactive('A', std::string(name) + ".TVR", std::string(name) + ".DXF", "\r\r\r\r\r\r\r\r\r");
      const std::string written = ReadFile(out / (std::string(name) + ".DXF"));
      EXPECT_EQ(written.find("3DLINE"), std::string::npos);
      EXPECT_TRUE(written == release12(dialog.target)) << "not the Release 12 form of version A";
    }
  }
  // A 3D polyline carries the z of its vertices.
  const fs::path out = root_ / "out3d";
  ASSERT_EQ(Batch({"to-dxf", "-o", out.string(), "--dimensions", "3", "--polylines", "--arcs-as-segments", (root_ / "src").string()}).code, 0);
  const std::string curve = ReadFile(out / "CURVE.DXF");
  EXPECT_NE(curve.find("POLYLINE\r\n  8\r\n"), std::string::npos);
  EXPECT_NE(curve.find(" 66\r\n     1\r\n 70\r\n     8\r\n"), std::string::npos) << curve;
  EXPECT_NE(curve.find(" 30\r\n"), std::string::npos);
  EXPECT_NE(curve.find(" 70\r\n    32\r\n"), std::string::npos);
}

TEST_F(BatchTest, DxfToTvrlTargetsAreThoseOfTheInteractiveTranslation) {
  const std::vector<AnswerSet> sets = {
      {"defaults", {}, "\r\r", "\r"},
      {"version_d_font4", {"--tvrl-version", "D", "--font", "4"}, "D", "4"},
      {"version_c_ungrouped", {"--tvrl-version", "C", "--no-group", "--font", "6"}, "CN", "6"},
  };
  const std::vector<FixtureCase> fixtures = {
      {"PLAN.DXF", "PLAN.TVR", true},
      {"DOORS.DXF", "DOORS.TVR", false},
  };
  CompareWithInteractive("to-tvrl", 'B', sets, fixtures);
}

// ---- the answers reach the questions asked ----------------------------------------------

// A translation in this process with the batch's answers, on a scratch drive. The console's
// keys are those of the batch: none, every wait a run-time error, so a translation that
// read a key would fail.
class AnswerTest : public BatchTest {
 protected:
  // The batch's answers, each question recorded as it is asked.
  class RecordingAnswers final : public tvrl_to_dxf::Answers {
   public:
    explicit RecordingAnswers(const app::DxfAnswers& dxf) : answers_(dxf) {}
    char DxfVersion() override { return Asked("version"), answers_.DxfVersion(); }
    bool ThreeDimensions() override { return Asked("dimensions"), answers_.ThreeDimensions(); }
    bool Elevation() override { return Asked("elevation"), answers_.Elevation(); }
    bool Polylines(char version) override { return Asked("polylines"), answers_.Polylines(version); }
    bool ArcsAsSegments(bool polylines) override { return Asked("arcs"), answers_.ArcsAsSegments(polylines); }
    bool ViewDependentText() override { return Asked("view text"), answers_.ViewDependentText(); }
    bool ViewDependentDrawing() override { return Asked("view drawing"), answers_.ViewDependentDrawing(); }
    bool Release12() override { return answers_.Release12(); }
    char TextBlend() override { return Asked("blend"), answers_.TextBlend(); }
    int SplineSegments() override { return Asked("spline segments"), answers_.SplineSegments(); }
    std::vector<std::string> asked;

   private:
    void Asked(const char* question) { asked.emplace_back(question); }
    app::DxfOptionAnswers answers_;
  };
  class RecordingTvrlAnswers final : public dxf_to_tvrl::Answers {
   public:
    explicit RecordingTvrlAnswers(const app::TvrlAnswers& tvrl) : answers_(tvrl) {}
    char TvrlVersion() override { return Asked("version"), answers_.TvrlVersion(); }
    bool Grouping() override { return Asked("grouping"), answers_.Grouping(); }
    int TextFont() override { return Asked("font"), answers_.TextFont(); }
    std::vector<std::string> asked;

   private:
    void Asked(const char* question) { asked.emplace_back(question); }
    app::TvrlOptionAnswers answers_;
  };

  // The questions asked, in order.
  std::vector<std::string> Translate(char menu, const std::string& source, const app::BatchOptions& options) {
    app::NoKeys keys;
    platform::Console console(keys);
    keys.Attach(&console);
    platform::Drive drive((root_ / "src").string());
    const platform::CurrentDrive current_drive(drive);
    shell::RunState run(console);
    const shell::CurrentRun current_run(run);
    fs::current_path(root_ / "src");
    EXPECT_TRUE(shell::Run().SourceFile.Open(source));
    EXPECT_TRUE(shell::Run().TargetFile.Create("OUT.TMP"));
    shell::SelectWindow(shell::kTopPanel);
    std::vector<std::string> asked;
    if (menu == 'A') {
      RecordingAnswers answers(options.dxf);
      EXPECT_NO_THROW(dxf_options_ = tvrl_to_dxf::TranslateTvrlToDxf(answers).options);
      dxf_asked_ = asked = answers.asked;
    } else {
      RecordingTvrlAnswers answers(options.tvrl);
      EXPECT_NO_THROW(tvrl_result_ = dxf_to_tvrl::TranslateDxfToTvrl(answers));
      asked = answers.asked;
    }
    fs::current_path(old_cwd_);
    return asked;
  }
  // The questions and the options of the last TVRL-to-DXF translation.
  std::vector<std::string> dxf_asked_;
  tvrl_to_dxf::DxfOptions dxf_options_;
  // What the last DXF-to-TVRL translation told.
  dxf_to_tvrl::TranslationResult tvrl_result_;
};

TEST_F(AnswerTest, EachDxfAnswerSetsItsOption) {
  using Asked = std::vector<std::string>;
  app::BatchOptions options;
  options.dxf = {'B', '2', false, 'L', true, true, false, 'C', 1};
  Translate('A', "MIXED.TVR", options);
  EXPECT_EQ(dxf_asked_, (Asked{"version", "dimensions", "elevation", "polylines", "arcs", "view text",
                               "view drawing", "blend"}));
  const tvrl_to_dxf::DxfOptions& o = dxf_options_;
  EXPECT_EQ(o.DxfVersion, 'B');
  EXPECT_EQ(o.OutputDimensions, 2);
  EXPECT_FALSE(o.UsePolylines);
  EXPECT_EQ(o.ArcsToSegments, 'Y');
  EXPECT_TRUE(o.TranslateViewDependentText);
  EXPECT_FALSE(o.TranslateViewDependentDrawing);
  EXPECT_EQ(o.TextBlend, 'C');
  EXPECT_FALSE(o.Release12);  // the Release 12 form is version A's only

  // The polyline question's default follows the version; 3D skips the elevation; a
  // program of graphics only is not asked for the blend.
  options.dxf = app::DxfAnswers{};
  options.dxf.version = 'B';
  options.dxf.dimensions = '3';
  Translate('A', "SHAPES.TVR", options);
  EXPECT_EQ(dxf_asked_, (Asked{"version", "dimensions", "polylines", "arcs", "view text", "view drawing"}));
  EXPECT_TRUE(dxf_options_.UsePolylines);
  EXPECT_EQ(dxf_options_.OutputDimensions, 3);

  // Version C has no polylines question, and lines only.
  options.dxf = app::DxfAnswers{};
  options.dxf.version = 'C';
  Translate('A', "SHAPES.TVR", options);
  EXPECT_EQ(dxf_asked_, (Asked{"version", "dimensions", "elevation", "arcs", "view text", "view drawing"}));
  EXPECT_FALSE(dxf_options_.UsePolylines);

  // The spline question comes in the first pass, the blend after it; the defaults are
  // R12: version A in the Release 12 form, lines, 2D with elevation.
  options.dxf = app::DxfAnswers{};
  options.dxf.spline_segments = 4;
  Translate('A', "CURVE.TVR", options);
  ASSERT_EQ(dxf_asked_.size(), 9U);
  EXPECT_EQ(dxf_asked_[7], "spline segments");
  EXPECT_EQ(dxf_asked_[8], "blend");
  EXPECT_EQ(dxf_options_.SplineSegments, 4);
  EXPECT_TRUE(dxf_options_.Release12);
  EXPECT_FALSE(dxf_options_.UsePolylines);
  EXPECT_EQ(dxf_options_.OutputDimensions, 4);
}

// For every set of the command line's DXF answers, the batch's answers set the options
// that the keys of the same answers set in the dialog.
TEST_F(AnswerTest, TheBatchAnswersSetTheOptionsOfTheDialogsKeys) {
  WriteFile(root_ / "src" / "EMPTY.TVR", "");
  const auto options_of = [&](tvrl_to_dxf::Answers& answers, const std::string& keys) {
    platform::ScriptedKeys scripted(keys);
    platform::Console console(scripted);
    platform::Drive drive((root_ / "src").string());
    const platform::CurrentDrive current_drive(drive);
    shell::RunState run(console);
    const shell::CurrentRun current_run(run);
    fs::current_path(root_ / "src");
    EXPECT_TRUE(shell::Run().SourceFile.Open("EMPTY.TVR"));
    EXPECT_TRUE(shell::Run().TargetFile.Create("OUT.TMP"));
    tvrl_to_dxf::DxfOptions options;
    EXPECT_NO_THROW(options = tvrl_to_dxf::TranslateTvrlToDxf(answers).options);
    EXPECT_EQ(scripted.Remaining(), 0U);
    fs::current_path(old_cwd_);
    return options;
  };
  const auto yes_no = [](bool yes) { return yes ? 'Y' : 'N'; };
  for (const char version : {'A', 'B', 'C'}) {
    for (const char dimensions : {'2', '3'}) {
      for (const bool elevation : {true, false}) {
        for (const char polylines : {'\0', 'P', 'L'}) {
          if (version == 'C' && polylines != 0) continue;  // refused on the command line
          for (int flags = 0; flags < 8; ++flags) {
            app::DxfAnswers dxf;
            dxf.version = version;
            dxf.release12 = version == 'A';
            dxf.dimensions = dimensions;
            dxf.elevation = elevation;
            dxf.polylines = polylines;
            dxf.arcs_as_segments = (flags & 1) != 0;
            dxf.view_text = (flags & 2) != 0;
            dxf.view_drawing = (flags & 4) != 0;
            std::string keys{version, dimensions};
            if (dimensions == '2') keys += yes_no(elevation);
            if (version != 'C') keys += polylines != 0 ? polylines : '\r';
            keys += {yes_no(dxf.arcs_as_segments), yes_no(dxf.view_text), yes_no(dxf.view_drawing)};
            SCOPED_TRACE(keys);
            tvrl_to_dxf::DialogAnswers dialog(dxf.release12);
            app::DxfOptionAnswers batch(dxf);
            const tvrl_to_dxf::DxfOptions asked = options_of(dialog, keys);
            const tvrl_to_dxf::DxfOptions given = options_of(batch, "");
            EXPECT_EQ(given.DxfVersion, asked.DxfVersion);
            EXPECT_EQ(given.OutputDimensions, asked.OutputDimensions);
            EXPECT_EQ(given.UsePolylines, asked.UsePolylines);
            EXPECT_EQ(given.ArcsToSegments, asked.ArcsToSegments);
            EXPECT_EQ(given.TranslateViewDependentText, asked.TranslateViewDependentText);
            EXPECT_EQ(given.TranslateViewDependentDrawing, asked.TranslateViewDependentDrawing);
            EXPECT_EQ(given.Release12, asked.Release12);
          }
        }
      }
    }
  }
}

TEST_F(AnswerTest, EachTvrlAnswerSetsItsOption) {
  using Asked = std::vector<std::string>;
  app::BatchOptions options;
  options.tvrl = {'B', false, 5};
  EXPECT_EQ(Translate('B', "PLAN.DXF", options), (Asked{"version", "grouping", "font"}));
  EXPECT_EQ(tvrl_result_.TvrlVersion, 'B');
  EXPECT_FALSE(tvrl_result_.Grouping);
  EXPECT_EQ(tvrl_result_.TextFont, 5 - 11);
  // Version D has no grouping question; a drawing without text no font question.
  options.tvrl = {'D', true, 1};
  EXPECT_EQ(Translate('B', "DOORS.DXF", options), (Asked{"version"}));
  EXPECT_FALSE(tvrl_result_.Grouping);
}

TEST(NoKeys, AWaitForAKeyIsARunTimeError) {
  app::NoKeys keys;
  platform::Console console(keys);
  keys.Attach(&console);
  shell::RunState run(console);
  const shell::CurrentRun current_run(run);
  shell::SelectWindow(shell::kInputWindow);
  shell::ClearWindow();
  shell::WriteAt("Press any key to continue. . .", shell::kLightRed, 1, 9, shell::kWhite);
  EXPECT_THROW(shell::ReadKeyUpper(), platform::RunTimeError);
}

// ---- failures and their exit codes ------------------------------------------------------

TEST_F(BatchTest, FilesThatCannotBeDoneAreNamedAndGiveExitCodeOne) {
  const fs::path src = root_ / "src";
  WriteFile(src / "SHAPES.DXF", "KEEP");
  const BatchRun run = Batch({"to-dxf", (src / "SHAPES.TVR").string(), (src / "MISSING.TVR").string(),
                              (src / "PLAN.DXF").string(), (src / "NOTE.TVR").string(), "--report",
                              (root_ / "report.csv").string()});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.errors.find("SHAPES.TVR: target " + (src / "SHAPES.DXF").string() + " exists (--force writes over it)\n"), std::string::npos) << run.errors;
  EXPECT_NE(run.errors.find("MISSING.TVR: no such file or folder\n"), std::string::npos);
  EXPECT_NE(run.errors.find("PLAN.DXF: target " + (src / "PLAN.DXF").string() + " would name a source; it is never written\n"), std::string::npos);
  EXPECT_EQ(ReadFile(src / "SHAPES.DXF"), "KEEP");
  EXPECT_EQ(ReadFile(src / "PLAN.DXF"), ReadFile(kFixtures / "PLAN.DXF"));
  // The file that could be done is done, and reported.
  EXPECT_EQ(run.report, (src / "NOTE.TVR").string() + " -> " + (src / "NOTE.DXF").string() + ": 2 entities, 0 messages\n" +
                            "1 file translated: 2 entities, 0 messages; 3 failed\n");
  const std::string csv = ReadFile(root_ / "report.csv");
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "source,target,bytes,entities,messages,seconds,error");
  EXPECT_NE(csv.find((src / "MISSING.TVR").string() + ",,0,,,0.000,no such file or folder\n"), std::string::npos) << csv;
  EXPECT_NE(csv.find((src / "NOTE.TVR").string() + "," + (src / "NOTE.DXF").string() + "," +
                     std::to_string(fs::file_size(src / "NOTE.TVR")) + ",2,0,"), std::string::npos) << csv;

  // --force writes over a target, never over a source; nothing of the scratch drives stays.
  const BatchRun forced = Batch({"to-dxf", "--force", (src / "SHAPES.TVR").string()});
  EXPECT_EQ(forced.code, 0) << forced.errors;
  EXPECT_NE(ReadFile(src / "SHAPES.DXF"), "KEEP");
  for (const std::string& name : Entries(src)) EXPECT_EQ(name.find(".vornix-"), std::string::npos) << name;

  // A target that is a source under another name, a hard link or a symbolic link, is
  // never written, --force or not.
  const fs::path linked = root_ / "linked";
  fs::create_directory(linked);
  fs::copy_file(src / "NOTE.TVR", linked / "HARD.TVR");
  fs::create_hard_link(linked / "HARD.TVR", linked / "HARD.DXF");
  fs::copy_file(src / "NOTE.TVR", linked / "SOFT.TVR");
  fs::create_symlink(linked / "SOFT.TVR", linked / "SOFT.DXF");
  const BatchRun same = Batch({"to-dxf", "--force", linked.string()});
  EXPECT_EQ(same.code, 1);
  for (const char* name : {"HARD", "SOFT"}) {
    const fs::path target = linked / (std::string(name) + ".DXF");
    EXPECT_NE(same.errors.find("target " + target.string() + " would name a source; it is never written\n"), std::string::npos) << same.errors;
    EXPECT_EQ(ReadFile(target), ReadFile(src / "NOTE.TVR"));
  }

  // A folder stands for its files of the command's extension only.
  fs::create_directory(root_ / "empty");
  fs::copy_file(src / "NOTE.TVR", root_ / "empty" / "NOTE.TVR");
  const BatchRun none = Batch({"to-tvrl", (root_ / "empty").string()});
  EXPECT_EQ(none.code, 1);
  EXPECT_EQ(none.errors, "vornix: " + (root_ / "empty").string() + ": folder holds no .DXF file\n");
}

TEST(CommandLine, WrongCommandLinesAreRefusedWithOneReason) {
  struct Case {
    std::vector<std::string_view> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {{"convert", "X.TVR"}, "unknown command 'convert' (to-dxf, to-tvrl, preview or catalogue; see vornix --help)"},
      {{"to-dxf"}, "to-dxf needs at least one FILE or folder (see vornix --help)"},
      {{"to-dxf", "--bogus", "X"}, "unknown option --bogus (see vornix --help)"},
      {{"to-dxf", "--force=yes", "X"}, "unknown option --force (see vornix --help)"},
      {{"to-dxf", "--font", "2", "X"}, "option --font belongs to to-tvrl, not to to-dxf"},
      {{"to-tvrl", "--blend", "A", "X"}, "option --blend belongs to to-dxf, not to to-tvrl"},
      {{"to-dxf", "--dxf-version", "D", "X"}, "option --dxf-version takes R12, A, B or C, not 'D'"},
      {{"to-dxf", "--spline-segments=6", "X"}, "option --spline-segments takes a number from 1 to 5, not '6'"},
      {{"to-dxf", "X", "--dimensions"}, "option --dimensions needs a value (2 or 3)"},
      {{"to-dxf", "-j", "0", "X"}, "option -j takes a number of translations from 1 to 4096, not '0'"},
      {{"to-dxf", "--dimensions", "3", "--elevation", "X"}, "--elevation and --no-elevation apply to 2D output only, not to --dimensions 3"},
      {{"to-dxf", "--dxf-version", "C", "--polylines", "X"}, "DXF version C has no polylines: --polylines and --lines need --dxf-version R12, A or B"},
      {{"to-tvrl", "--tvrl-version", "D", "--no-group", "X"}, "TVRL version D has no groups: --group and --no-group need --tvrl-version A, B or C"},
      {{"preview", "--messages", "X"}, "option --messages belongs to to-dxf and to-tvrl, not to preview"},
      {{"catalogue", "lib"}, "catalogue needs -o DIR, the folder of its page"},
      {{"catalogue", "--force", "-o", "out", "lib"}, "option --force belongs to to-dxf and to-tvrl, not to catalogue"},
      {{"catalogue", "--update", "-o", "OUT", "X"}, "option --update belongs to to-dxf, to-tvrl and preview, not to catalogue"},
      {{"to-dxf", "--shard", "4/3", "X"}, "option --shard takes I/N, share I of N, 1 <= I <= N <= 100000, not '4/3'"},
      {{"to-dxf", "--shard=0/3", "X"}, "option --shard takes I/N, share I of N, 1 <= I <= N <= 100000, not '0/3'"},
      {{"to-tvrl", "--shard", "2", "X"}, "option --shard takes I/N, share I of N, 1 <= I <= N <= 100000, not '2'"},
      {{"preview", "--shard", "1/", "X"}, "option --shard takes I/N, share I of N, 1 <= I <= N <= 100000, not '1/'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(app::ParseCommandLine(c.args).error, c.error) << c.args[0];
  }
}

TEST(CommandLine, AnswersAndRunOptionsAreParsed) {
  const app::ParsedCommandLine parsed = app::ParseCommandLine(
      {"to-dxf", "A.TVR", "--dxf-version=b", "-j3", "--no-elevation", "--lines", "--spline-segments", "4",
       "--blend", "c", "-oOUT", "--", "--odd.TVR"});
  ASSERT_EQ(parsed.error, "");
  const app::BatchOptions& o = parsed.options;
  EXPECT_EQ(o.command, app::Command::kToDxf);
  EXPECT_EQ(o.dxf.version, 'B');
  EXPECT_FALSE(o.dxf.elevation);
  EXPECT_EQ(o.dxf.polylines, 'L');
  EXPECT_EQ(o.dxf.spline_segments, 4);
  EXPECT_EQ(o.dxf.blend, 'C');
  EXPECT_EQ(o.jobs, 3);
  EXPECT_EQ(o.output_dir, "OUT");
  EXPECT_EQ(o.files, (std::vector<std::string>{"A.TVR", "--odd.TVR"}));
  EXPECT_FALSE(o.dxf.release12);
  // The DXF form: Release 12 unless a version is named.
  EXPECT_TRUE(app::ParseCommandLine({"to-dxf", "X"}).options.dxf.release12);
  for (const char* r12 : {"R12", "r12"}) {
    const app::DxfAnswers a = app::ParseCommandLine({"to-dxf", "--dxf-version", r12, "X"}).options.dxf;
    EXPECT_TRUE(a.release12);
    EXPECT_EQ(a.version, 'A');
  }
  EXPECT_FALSE(app::ParseCommandLine({"to-dxf", "--dxf-version", "A", "X"}).options.dxf.release12);
  EXPECT_NE(app::ParseCommandLine({"to-dxf", "--dxf-version", "R13", "X"}).error, "");
  EXPECT_FALSE(o.recursive || o.update);
  const app::BatchOptions archive = app::ParseCommandLine({"preview", "-r", "--update", "--shard", "2/5", "lib"}).options;
  EXPECT_TRUE(archive.recursive && archive.update);
  EXPECT_EQ(archive.shard_index, 2);
  EXPECT_EQ(archive.shard_count, 5);
  // Defaults are the dialogs' defaults.
  const app::BatchOptions d = app::ParseCommandLine({"to-tvrl", "X"}).options;
  EXPECT_EQ(d.tvrl.version, 'A');
  EXPECT_TRUE(d.tvrl.group);
  EXPECT_EQ(d.tvrl.font, 1);
  EXPECT_EQ(d.jobs, 0);
  EXPECT_EQ(app::ParseCommandLine({"to-dxf", "--help"}).options.command, app::Command::kHelp);
}

// ---- the program itself ---------------------------------------------------------------

struct ProgramRun {
  int code = -1;
  std::string out;
  std::string err;
};

// A shell command line, its standard output and error caught in files of the scratch folder.
ProgramRun RunShell(const std::string& command, const fs::path& scratch) {
  const std::string out = (scratch / "stdout").string();
  const std::string err = (scratch / "stderr").string();
  const int status = std::system((command + " >" + out + " 2>" + err + " </dev/null").c_str());
  ProgramRun run;
  run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.out = ReadFile(out);
  run.err = ReadFile(err);
  fs::remove(out);
  fs::remove(err);
  return run;
}

ProgramRun RunProgram(const std::string& arguments, const fs::path& scratch) {
  return RunShell(std::string(VORNIX_EXE) + " " + arguments, scratch);
}

TEST_F(BatchTest, TheProgramGivesOneLineAndTheDocumentedExitCode) {
  const ProgramRun wrong = RunProgram("to-dxf --dimensions 4 X.TVR", root_);
  EXPECT_EQ(wrong.code, 2);
  EXPECT_EQ(wrong.err, "vornix: option --dimensions takes 2 or 3, not '4'\n");
  const ProgramRun missing = RunProgram("to-tvrl " + (root_ / "NONE.DXF").string(), root_);
  EXPECT_EQ(missing.code, 1);
  EXPECT_EQ(missing.err, "vornix: " + (root_ / "NONE.DXF").string() + ": no such file or folder\n");
  EXPECT_EQ(missing.out, "0 files translated: 0 entities, 0 messages; 1 failed\n");
  const ProgramRun version = RunProgram("--version", root_);
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, "vornix 1.2a\n");
  const ProgramRun help = RunProgram("--help", root_);
  EXPECT_EQ(help.code, 0);
  for (const char* option : {"--dxf-version", "--dimensions", "--elevation", "--polylines", "--arcs-as-segments", "--text",
                             "--drawing", "--blend", "--spline-segments", "--tvrl-version", "--group", "--font", "-o DIR",
                             "--force", "-j N", "--messages", "--report", "-r, --recursive", "--update", "--shard I/N"}) {
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
  }
  // Without a terminal on standard error there is no progress line: the report only.
  const ProgramRun done = RunProgram("to-dxf -j 2 " + (root_ / "src").string(), root_);
  EXPECT_EQ(done.code, 0);
  EXPECT_EQ(done.err, "");
  EXPECT_NE(done.out.find("MIXED.TVR -> "), std::string::npos);
}

// A file size limit fails the large file's target only, with the write error of a full
// disk (the program does not die of SIGXFSZ): its scratch drive goes, the worker goes on
// with the next files, the report stays in the order of the files and the exit code is 1.
TEST_F(BatchTest, AFileSizeLimitFailsItsFileOnly) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for ulimit -f";
  const fs::path in = root_ / "in";
  fs::create_directories(in);
  fs::copy_file(root_ / "src" / "NOTE.TVR", in / "A.TVR");
  fs::copy_file(root_ / "src" / "SHAPES.TVR", in / "C.TVR");
  std::string big = "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000\r\n";
  for (int i = 0; i < 3000; ++i) big += "LINE " + std::to_string(i) + ",0,0," + std::to_string(i) + ",10,0\r\n";
  WriteFile(in / "B.TVR", big);
  const fs::path out = root_ / "out";
  const fs::path csv = root_ / "report.csv";
  const std::string command = std::string(VORNIX_EXE) + " to-dxf -j 1 --report " + csv.string() + " -o " + out.string() + " " + in.string();
  const ProgramRun run = RunShell("bash -c 'ulimit -f 64; exec " + command + "'", root_);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "vornix: " + (in / "B.TVR").string() + ": Run-time error 101: write error: File too large\n");
  const long c_entities = CountDxfEntities(out / "C.DXF");
  EXPECT_EQ(run.out, (in / "A.TVR").string() + " -> " + (out / "A.DXF").string() + ": 2 entities, 0 messages\n" +
                         (in / "C.TVR").string() + " -> " + (out / "C.DXF").string() + ": " +
                         std::to_string(c_entities) + " entities, 0 messages\n2 files translated: " +
                         std::to_string(2 + c_entities) + " entities, 0 messages; 1 failed\n");
  EXPECT_EQ(Entries(out), (std::set<std::string>{"A.DXF", "C.DXF"}));
  const std::string report = ReadFile(csv);
  EXPECT_NE(report.find((in / "B.TVR").string() + ",," + std::to_string(big.size()) + ",,,"), std::string::npos) << report;

  // The interactive program, too, ends with the write error of a full disk.
  const fs::path alone = root_ / "alone";
  fs::create_directories(alone);
  fs::copy_file(in / "B.TVR", alone / "B.TVR");
  const ProgramRun interactive = RunShell("(cd " + alone.string() + " && printf 'A B.TVR\\rB.DXF\\r\\r\\r\\r\\r\\r\\r\\r\\r E' | bash -c 'ulimit -f 64; exec " +
                                              std::string(VORNIX_EXE) + " >/dev/null')", root_);
  EXPECT_EQ(interactive.code, 101);
  EXPECT_EQ(interactive.err, "Run-time error 101: write error: File too large\n");

  // The targets are those of a batch without the limit.
  ASSERT_EQ(Batch({"to-dxf", "-o", (root_ / "free").string(), (in / "A.TVR").string(), (in / "C.TVR").string()}).code, 0);
  EXPECT_TRUE(ReadFile(out / "A.DXF") == ReadFile(root_ / "free" / "A.DXF"));
  EXPECT_TRUE(ReadFile(out / "C.DXF") == ReadFile(root_ / "free" / "C.DXF"));
}

// A DXF-to-TVRL translation that fails half way, in a drawing of blocks, inserts, layers
// and texts, leaves nothing to the files after it in the same worker: their targets are
// those of a run without the failure.
TEST_F(BatchTest, AFailedDxfFileLeavesNothingToTheNextFiles) {
  if (std::system("command -v bash >/dev/null 2>&1") != 0) GTEST_SKIP() << "no bash for ulimit -f";
  const fs::path in = root_ / "in";
  fs::create_directories(in);
  fs::copy_file(root_ / "src" / "DOORS.DXF", in / "A.DXF");
  fs::copy_file(root_ / "src" / "PLAN.DXF", in / "C.DXF");
  fs::copy_file(root_ / "src" / "DOORS.DXF", in / "D.DXF");
  const auto group = [](int code, const std::string& value) { return std::to_string(code) + "\r\n" + value + "\r\n"; };
  std::string big = group(0, "SECTION") + group(2, "HEADER") + group(9, "$CLAYER") + group(8, "WALLS") + group(0, "ENDSEC");
  big += group(0, "SECTION") + group(2, "TABLES") + group(0, "TABLE") + group(2, "LAYER") + group(70, "1") + group(0, "LAYER") +
         group(2, "WALLS") + group(70, "0") + group(62, "3") + group(6, "DASHED") + group(0, "ENDTAB") + group(0, "ENDSEC");
  big += group(0, "SECTION") + group(2, "BLOCKS") + group(0, "BLOCK") + group(8, "0") + group(2, "DOOR") + group(70, "0") +
         group(10, "0") + group(20, "0") + group(0, "LINE") + group(8, "0") + group(10, "0") + group(20, "0") + group(11, "1") +
         group(21, "1") + group(0, "TEXT") + group(8, "WALLS") + group(10, "0") + group(20, "0") + group(40, "1") +
         group(1, "door") + group(0, "ENDBLK") + group(8, "0") + group(0, "ENDSEC");
  big += group(0, "SECTION") + group(2, "ENTITIES");
  for (int i = 0; i < 3000; ++i) {
    big += group(0, "INSERT") + group(8, "WALLS") + group(2, "DOOR") + group(10, std::to_string(i)) + group(20, "5");
  }
  big += group(0, "ENDSEC") + group(0, "EOF");
  WriteFile(in / "B.DXF", big);
  const fs::path out = root_ / "out";
  const std::string command = std::string(VORNIX_EXE) + " to-tvrl -j 1 --font 3 -o " + out.string() + " " + in.string();
  const ProgramRun run = RunShell("bash -c 'ulimit -f 64; exec " + command + "'", root_);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.err, "vornix: " + (in / "B.DXF").string() + ": Run-time error 101: write error: File too large\n");
  EXPECT_EQ(Entries(out), (std::set<std::string>{"A.TVR", "C.TVR", "D.TVR"}));
  // The targets are those of a batch without the failing file.
  fs::remove(in / "B.DXF");
  ASSERT_EQ(Batch({"to-tvrl", "-j", "1", "--font", "3", "-o", (root_ / "free").string(), in.string()}).code, 0);
  for (const char* name : {"A.TVR", "C.TVR", "D.TVR"}) {
    SCOPED_TRACE(name);
    EXPECT_TRUE(ReadFile(out / name) == ReadFile(root_ / "free" / name));
  }
}

// On a terminal, standard error carries the progress line, redrawn in place; the report
// on standard output is the same as without it.
TEST_F(BatchTest, AProgressLineOnlyOnATerminal) {
  if (std::system("command -v script >/dev/null 2>&1") != 0) GTEST_SKIP() << "no script(1) to make a terminal";
  const fs::path typescript = root_ / "typescript";
  const std::string command = std::string(VORNIX_EXE) + " to-dxf -o " + (root_ / "out").string() + " " + (root_ / "src").string() +
                              " >" + (root_ / "report").string();
  ASSERT_EQ(std::system(("script -qec '" + command + "' " + typescript.string() + " >/dev/null").c_str()), 0);
  const std::string shown = ReadFile(typescript);
  EXPECT_NE(shown.find("\r\033[K5 of 5 files, "), std::string::npos) << shown;
  EXPECT_NE(shown.find(" MB/s, 2 messages"), std::string::npos) << shown;
  const std::string report = ReadFile(root_ / "report");
  EXPECT_EQ(report.find('\033'), std::string::npos);
  EXPECT_NE(report.find("MIXED.TVR -> "), std::string::npos);
}

// Two batches in one folder at once, and a third over the same sources into a subfolder:
// every target is the one a batch alone makes, and no temporary file remains.
TEST_F(BatchTest, ConcurrentBatchesInOneFolderShareNoTemporaryFile) {
  const fs::path alone = root_ / "alone";
  const fs::path busy = root_ / "busy";
  fs::create_directories(alone);
  fs::create_directories(busy);
  std::set<std::string> sources;
  for (int copy = 0; copy < 6; ++copy) {
    for (const char* name : {"MIXED", "SHAPES", "DIMS", "NOTE"}) {
      const std::string file = std::string(name) + "_" + std::to_string(copy) + ".TVR";
      fs::copy_file(root_ / "src" / (std::string(name) + ".TVR"), alone / file);
      fs::copy_file(root_ / "src" / (std::string(name) + ".TVR"), busy / file);
      sources.insert(file);
    }
  }
  ASSERT_EQ(Batch({"to-dxf", "-j", "1", alone.string()}).code, 0);

  const std::string both = VORNIX_EXE " to-dxf --force -j 3 " + busy.string() + " >/dev/null";
  const std::string other = VORNIX_EXE " to-dxf --blend B -j 2 -o " + (busy / "sub").string() + " " + busy.string() + " >/dev/null";
  ASSERT_EQ(std::system(("(" + both + ") & (" + both + ") & (" + other + ") & wait").c_str()), 0);
  std::set<std::string> expected = sources;
  for (const std::string& source : sources) expected.insert(source.substr(0, source.size() - 4) + ".DXF");
  expected.insert("sub");
  EXPECT_EQ(Entries(busy), expected);
  for (const std::string& source : sources) {
    const std::string target = source.substr(0, source.size() - 4) + ".DXF";
    EXPECT_TRUE(ReadFile(busy / target) == ReadFile(alone / target)) << target;
  }
  EXPECT_EQ(Entries(busy / "sub").size(), sources.size());
}

}  // namespace


// The report's entity count of each target is the number of records in its ENTITIES
// section, polyline vertices and sequence ends included, whichever order the blend gives.
TEST_F(BatchTest, TheEntityCountOfATvrlTranslationIsThatOfItsTarget) {
  for (const std::string blend : {"A", "B", "C"}) {
    const fs::path out = root_ / ("out" + blend);
    const BatchRun run = Batch({"to-dxf", "--polylines", "--blend", blend, "-j", "1", "-o", out.string(), (root_ / "src").string()});
    ASSERT_EQ(run.code, 0) << run.errors;
    std::istringstream report(run.report);
    int files = 0;
    for (std::string line; std::getline(report, line);) {
      // The summary.
      if (line.find(" files translated: ") != std::string::npos || line.rfind("Not drawn: ", 0) == 0) continue;
      const std::size_t arrow = line.find(" -> ");
      const std::size_t colon = line.rfind(": ");
      ASSERT_TRUE(arrow != std::string::npos && colon != std::string::npos) << line;
      const fs::path target = line.substr(arrow + 4, colon - arrow - 4);
      const long entities = CountDxfEntities(target);
      EXPECT_GT(entities, 0) << line;
      EXPECT_EQ(std::stol(line.substr(colon + 2)), entities) << blend << ": " << line;
      ++files;
    }
    EXPECT_EQ(files, 5) << run.report;
  }
}

namespace {

// Every file below a folder, by its path relative to it.
std::set<std::string> Tree(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_directory()) names.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return names;
}

}  // namespace

// With -r a folder stands for every file below it; below -o the targets keep the tree, so
// files of one name in different folders never meet. A link back up the tree is walked
// once, names starting with a dot are passed over, and each target is the one a run over
// its folder alone makes.
TEST_F(BatchTest, ARecursiveRunKeepsTheTreeBelowTheOutputFolder) {
  const fs::path lib = root_ / "library";
  fs::create_directories(lib / "elektro" / "relay");
  fs::create_directories(lib / "plan");
  fs::create_directories(lib / ".hidden");
  fs::copy_file(root_ / "src" / "PLAN.DXF", lib / "elektro" / "relay" / "r1.dxf");
  fs::copy_file(root_ / "src" / "DOORS.DXF", lib / "plan" / "r1.dxf");
  fs::copy_file(root_ / "src" / "PLAN.DXF", lib / "top.DXF");
  fs::copy_file(root_ / "src" / "PLAN.DXF", lib / ".hidden" / "h.dxf");
  fs::copy_file(root_ / "src" / "PLAN.DXF", lib / "plan" / ".dot.dxf");
  fs::create_directory_symlink("../..", lib / "elektro" / "relay" / "up");
  const fs::path out = root_ / "out";
  const BatchRun run = Batch({"to-tvrl", "-r", "-j", "2", "-o", out.string(), lib.string()});
  ASSERT_EQ(run.code, 0) << run.errors;
  EXPECT_EQ(Tree(out), (std::set<std::string>{"elektro/relay/r1.TVR", "plan/r1.TVR", "top.TVR"}));
  EXPECT_EQ(run.report.substr(0, run.report.find('\n')),
            (lib / "elektro" / "relay" / "r1.dxf").string() + " -> " + (out / "elektro" / "relay" / "r1.TVR").string() +
                ": 11 entities, 2 messages");
  const BatchRun alone = Batch({"to-tvrl", "-o", (root_ / "alone").string(), (lib / "plan").string()});
  ASSERT_EQ(alone.code, 0) << alone.errors;
  EXPECT_TRUE(ReadFile(out / "plan" / "r1.TVR") == ReadFile(root_ / "alone" / "r1.TVR"));

  // Without -o each target goes beside its source; without -r only the folder's own files.
  ASSERT_EQ(Batch({"preview", "--recursive", (lib / "elektro").string()}).code, 0);
  EXPECT_TRUE(fs::exists(lib / "elektro" / "relay" / "r1.dxf.svg"));
  const BatchRun flat = Batch({"to-tvrl", "-o", (root_ / "flat").string(), (lib / "elektro").string()});
  EXPECT_EQ(flat.code, 1);
  EXPECT_EQ(flat.errors, "vornix: " + (lib / "elektro").string() + ": folder holds no .DXF file\n");
}

namespace {

// A TVRL program of many lines: long enough to be cut short in the middle of a run.
std::string LongProgram(int lines) {
  std::string text = "VIEW    1, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000, 0.0000, 0.0000, 0.0000, 1.0000\r\n";
  for (int i = 0; i < lines; ++i) text += "LINE " + std::to_string(i) + ",0,0," + std::to_string(i) + ",10,0\r\n";
  return text;
}

std::size_t LinesWith(const std::string& text, std::string_view part) {
  std::size_t count = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) count += line.find(part) != std::string::npos ? 1 : 0;
  return count;
}

// The program started with its output into files, signalled once its report has the
// given number of lines, and waited for.
int SignalMidRun(const std::vector<std::string>& args, const fs::path& out, const fs::path& err, std::size_t lines, int signal_number) {
  const pid_t pid = fork();
  if (pid == 0) {
    freopen(out.c_str(), "w", stdout);
    freopen(err.c_str(), "w", stderr);
    std::vector<char*> argv{const_cast<char*>(VORNIX_EXE)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(VORNIX_EXE, argv.data());
    _exit(127);
  }
  for (int waited = 0; waited < 20000 && LinesWith(ReadFile(out), " -> ") < lines; ++waited) usleep(500);
  kill(pid, signal_number);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::set<std::string> ScratchNames(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(".vornix", 0) == 0) names.insert(fs::relative(entry.path(), folder).generic_string());
  }
  return names;
}

}  // namespace

// SIGHUP, SIGTERM and SIGINT stop a run alike: its workers are stopped and waited for, so
// no target appears after the parent has ended and no scratch drive stays; the closing
// line counts the targets written and the files not done; the report of the run before
// stays whole. The same command with --update then does only what is missing, removing
// a scratch drive that a killed run left but nothing else of the name; once more, it has
// nothing to do.
TEST_F(BatchTest, AStoppedRunLeavesNoTargetAfterItAndUpdateFinishesIt) {
  const fs::path in = root_ / "in";
  const std::string program = LongProgram(5000);
  const int files = 40;
  for (int i = 0; i < files; ++i) {
    // A line end in a folder's name reaches the worker's report to the parent too, where
    // the name must not be cut to that of the user's folder out/a.
    const fs::path folder = in / (i % 2 == 0 ? "b" : "a\nb");
    fs::create_directories(folder);
    WriteFile(folder / ("P" + std::to_string(i) + ".TVR"), program);
  }
  WriteFile(root_ / "ONE.TVR", program);
  ASSERT_EQ(Batch({"to-dxf", (root_ / "ONE.TVR").string()}).code, 0);
  const std::string reference = ReadFile(root_ / "ONE.DXF");
  const fs::path out = root_ / "out";
  const fs::path report = root_ / "report.csv";
  ASSERT_EQ(Batch({"to-dxf", "--report", report.string(), "-o", (root_ / "first").string(), (root_ / "ONE.TVR").string()}).code, 0);
  const std::string previous_report = ReadFile(report);
  // What a killed run left in a folder of targets, and a folder and a file of the user's
  // that only look like it.
  fs::create_directories(out / "b" / ".vornix-Kx81Qa");
  WriteFile(out / "b" / ".vornix-Kx81Qa" / ".vornix-scratch", "vornix scratch drive\n");
  WriteFile(out / "b" / ".vornix-Kx81Qa" / "OUT.DXF", "half a target");
  fs::create_directories(out / "a" / ".vornix-mine01");
  WriteFile(out / "a" / ".vornix-mine01" / "notes", "keep");
  WriteFile(out / "a" / ".vornix-file01", "keep");
  const std::set<std::string> users = {"a/.vornix-mine01", "a/.vornix-file01"};

  const std::vector<std::string> command = {"to-dxf", "-r", "-j", "2", "--report", report.string(), "-o", out.string(), in.string()};
  struct Stop {
    int signal_number;
    const char* name;
  };
  std::vector<std::string> update = command;
  update.insert(update.begin() + 1, "--update");
  const auto targets = [&out]() {
    std::size_t count = 0;
    for (const std::string& name : Tree(out)) count += name.size() > 4 && name.substr(name.size() - 4) == ".DXF" ? 1 : 0;
    return count;
  };
  std::size_t written = 0;
  for (const Stop stop : {Stop{SIGHUP, "SIGHUP"}, Stop{SIGTERM, "SIGTERM"}, Stop{SIGINT, "SIGINT"}}) {
    SCOPED_TRACE(stop.name);
    // The first run is a plain one; the later ones go on with --update.
    const int code = SignalMidRun(written == 0 ? command : update, root_ / "stdout", root_ / "stderr", written + 2, stop.signal_number);
    EXPECT_EQ(code, 128 + stop.signal_number);
    const std::set<std::string> at_end = Tree(out);
    usleep(300000);
    EXPECT_EQ(Tree(out), at_end) << "a target appeared after the run ended";
    EXPECT_EQ(ScratchNames(out), users);
    const std::string shown = ReadFile(root_ / "stdout");
    const std::size_t now_written = targets();
    ASSERT_LT(now_written, static_cast<std::size_t>(files)) << "the run ended before the signal";
    EXPECT_EQ(LinesWith(shown, ".DXF: 5000 entities, 0 messages"), now_written - written);
    const std::string err = ReadFile(root_ / "stderr");
    EXPECT_EQ(err, "vornix: stopped by " + std::string(stop.name) + "; " + std::to_string(now_written - written) +
                       " targets written, " + std::to_string(files - now_written) + " files not done\n");
    EXPECT_EQ(ReadFile(report), previous_report);
    for (const std::string& name : at_end) {
      if (users.count(name) == 0 && name != "a/.vornix-mine01/notes") {
        EXPECT_TRUE(ReadFile(out / name) == reference) << name;
      }
    }
    written = now_written;
  }

  // The files done are up to date, the rest is translated.
  const BatchRun rest = Batch(update);
  EXPECT_EQ(rest.code, 0) << rest.errors;
  EXPECT_EQ(LinesWith(rest.report, ": up to date"), written);
  EXPECT_EQ(LinesWith(rest.report, ".DXF: 5000 entities, 0 messages"), files - written);
  EXPECT_EQ(targets(), static_cast<std::size_t>(files));
  EXPECT_EQ(LinesWith(ReadFile(report), ".TVR"), static_cast<std::size_t>(files));
  EXPECT_TRUE(ReadFile(out / "a\nb" / "P1.DXF") == reference);

  const BatchRun again = Batch(update);
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(again.report.substr(again.report.rfind('\n', again.report.size() - 2) + 1),
            "Nothing to do: " + std::to_string(files) + " targets up to date\n");
  // A target older than its source is translated again.
  fs::last_write_time(out / "b" / "P0.DXF", fs::last_write_time(in / "b" / "P0.TVR") - std::chrono::hours(1));
  const BatchRun older = Batch(update);
  EXPECT_EQ(older.code, 0);
  EXPECT_NE(older.report.find("P0.DXF: 5000 entities, 0 messages\n"), std::string::npos) << older.report;
  EXPECT_EQ(LinesWith(older.report, ": up to date"), files - 1U);
}

// --report names a file that it may take: never a source or a target of the run, nor a
// file that is no report of ours unless --force; nothing is translated when it is refused.
TEST_F(BatchTest, AReportNeverEatsAFile) {
  const fs::path src = root_ / "src";
  const std::string note = (src / "NOTE.TVR").string();
  const std::string shapes = (src / "SHAPES.TVR").string();
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"a source", {"to-dxf", "--report", note, note}, "report " + note + " is a source of the run; it is never written"},
      {"a source, forced", {"to-dxf", "--force", "--report", note, src.string()}, "report " + note + " is a source of the run; it is never written"},
      {"the first of *.TVR", {"to-dxf", "--report", shapes, note}, "report " + shapes + " exists and is no report of vornix (--force writes over it)"},
      {"a target", {"to-dxf", "--report", (src / "NOTE.DXF").string(), note}, "report " + (src / "NOTE.DXF").string() + " is a target of the run; it is never written"},
      {"a folder", {"to-dxf", "--force", "--report", src.string(), note}, "report " + src.string() + " is not a file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const BatchRun run = Batch(c.args);
    EXPECT_EQ(run.code, 2);
    EXPECT_EQ(run.errors, "vornix: " + c.error + "\n");
    EXPECT_EQ(run.report, "");
  }
  EXPECT_TRUE(ReadFile(note) == ReadFile(kFixtures / "NOTE.TVR"));
  EXPECT_TRUE(ReadFile(shapes) == ReadFile(kFixtures / "SHAPES.TVR"));
  EXPECT_FALSE(fs::exists(src / "NOTE.DXF"));

  // A report of ours is replaced; --force takes any other file; no temporary file stays.
  const fs::path report = root_ / "old.csv";
  WriteFile(report, "my own notes\n");
  const std::string out = (root_ / "out").string();
  EXPECT_EQ(Batch({"to-dxf", "--report", report.string(), "-o", out, note}).code, 2);
  EXPECT_EQ(ReadFile(report), "my own notes\n");
  ASSERT_EQ(Batch({"to-dxf", "--force", "--report", report.string(), "-o", out, note}).code, 0);
  ASSERT_EQ(Batch({"to-dxf", "--force", "--report", report.string(), "-o", out, shapes}).code, 0);
  const std::string csv = ReadFile(report);
  EXPECT_EQ(csv.substr(0, csv.find('\n')), "source,target,bytes,entities,messages,seconds,error");
  EXPECT_NE(csv.find(shapes + ","), std::string::npos);
  EXPECT_EQ(Entries(root_), (std::set<std::string>{"src", "out", "old.csv"}));
}

// Three shares of a run, run at once into one tree, are the whole run: each file in one
// share only, each target the one the whole run makes.
TEST_F(BatchTest, ThreeSharesMakeOneWholeRun) {
  const fs::path lib = root_ / "lib";
  std::set<std::string> sources;
  for (const char* folder : {"a", "a/x", "b", "c/y/z"}) {
    fs::create_directories(lib / folder);
    for (const char* name : {"MIXED", "NOTE", "SHAPES", "CURVE", "DIMS", "N1", "N2", "N3"}) {
      const std::string source = std::string(name).size() == 2 ? "NOTE" : name;
      fs::copy_file(root_ / "src" / (source + ".TVR"), lib / folder / (std::string(name) + ".TVR"));
      sources.insert(std::string(folder) + "/" + name + ".TVR");
    }
  }
  ASSERT_EQ(Batch({"to-dxf", "-r", "-o", (root_ / "whole").string(), lib.string()}).code, 0);
  const fs::path shared = root_ / "shared";
  std::string both;
  for (const char* share : {"1_3", "2_3", "3_3"}) {
    if (!both.empty()) both += " & ";
    both += std::string(VORNIX_EXE) + " to-dxf -r -j 2 --shard " + share[0] + "/3 -o " + shared.string() + " " + lib.string() +
            " >" + (root_ / share).string() + ".txt";
  }
  ASSERT_EQ(std::system(("(" + both + "; wait)").c_str()), 0);
  const std::set<std::string> whole = Tree(root_ / "whole");
  EXPECT_EQ(whole.size(), sources.size());
  EXPECT_EQ(Tree(shared), whole);
  for (const std::string& target : whole) EXPECT_TRUE(ReadFile(shared / target) == ReadFile(root_ / "whole" / target)) << target;
  std::multiset<std::string> done;
  for (const char* share : {"1_3", "2_3", "3_3"}) {
    std::istringstream report(ReadFile(root_ / (std::string(share) + ".txt")));
    std::size_t in_share = 0;
    for (std::string line; std::getline(report, line);) {
      if (line.find(" -> ") == std::string::npos) continue;
      done.insert(line.substr(0, line.find(" -> ")));
      ++in_share;
    }
    EXPECT_GT(in_share, 0U) << share;
  }
  EXPECT_EQ(done.size(), sources.size());
  EXPECT_EQ(std::set<std::string>(done.begin(), done.end()).size(), sources.size()) << "a file in two shares";
  // The share of a file is its path's below the folder named, wherever that folder is.
  EXPECT_EQ(app::ShareOf("a/x/NOTE.TVR", 3), app::ShareOf(fs::path("a") / "x" / "NOTE.TVR", 3));
  EXPECT_EQ(app::ShareOf("a", 1000000007), static_cast<int>(0xaf63dc4c8601ec8cULL % 1000000007ULL));  // FNV-1a 64 of "a"
}

// Names with control characters are shown escaped on standard output and error, and kept
// exact in the CSV; a name longer than the system allows is said to be so.
TEST_F(BatchTest, HostileNamesAreEscapedOnTheTerminalAndExactInTheReport) {
  const fs::path in = root_ / "in";
  fs::create_directories(in);
  const std::string hostile = "a\x1b[2Jb\nc,\"d\".TVR";
  fs::copy_file(root_ / "src" / "NOTE.TVR", in / hostile);
  const std::string too_long = (in / (std::string(300, 'x') + ".TVR")).string();
  const fs::path csv = root_ / "r.csv";
  const ProgramRun run = RunProgram("to-dxf --report " + csv.string() + " '" + in.string() + "' " + too_long, root_);
  EXPECT_EQ(run.code, 1);
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')), in.string() + "/a\\e[2Jb\\nc,\"d\".TVR -> " + in.string() +
                                                        "/a\\e[2Jb\\nc,\"d\".DXF: 2 entities, 0 messages");
  EXPECT_EQ(run.err, "vornix: " + too_long + ": file name too long\n");
  EXPECT_NE(ReadFile(csv).find("\"" + in.string() + "/a\x1b[2Jb\nc,\"\"d\"\".TVR\","), std::string::npos) << ReadFile(csv);
  EXPECT_TRUE(fs::exists(in / "a\x1b[2Jb\nc,\"d\".DXF"));
}
