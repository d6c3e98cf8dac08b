// Two translations in one process, each on a drive of its own, the one run in the middle
// of the other: neither sees the other's block files, and each writes the program that it
// writes alone.
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "dxf_to_tvrl/answers.h"
#include "dxf_to_tvrl/translation_driver.h"
#include "platform/console.h"
#include "platform/key_input.h"
#include "shell/file_selection.h"
#include "shell/screen_regions.h"
#include "support/scratch_drive.h"

namespace {

namespace fs = std::filesystem;

// A drawing whose block DOOR holds the entity given, and whose entities are a text, then
// an insert of DOOR: the block file is made before the font is asked, and read only after.
std::string Drawing(const std::string& block_entity, const std::string& text) {
  return "  0\r\nSECTION\r\n  2\r\nBLOCKS\r\n  0\r\nBLOCK\r\n  8\r\n0\r\n  2\r\nDOOR\r\n 70\r\n0\r\n 10\r\n0\r\n"
         " 20\r\n0\r\n" + block_entity + "  0\r\nENDBLK\r\n  0\r\nENDSEC\r\n  0\r\nSECTION\r\n  2\r\nENTITIES\r\n"
         "  0\r\nTEXT\r\n  8\r\n0\r\n 10\r\n1\r\n 20\r\n1\r\n 40\r\n2.5\r\n  1\r\n" + text + "\r\n"
         "  0\r\nINSERT\r\n  8\r\n0\r\n  2\r\nDOOR\r\n 10\r\n5\r\n 20\r\n5\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n";
}
const std::string kOuter =
    Drawing("  0\r\nLINE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 11\r\n1\r\n 21\r\n1\r\n", "OUTER");
const std::string kInner = Drawing("  0\r\nCIRCLE\r\n  8\r\n0\r\n 10\r\n0\r\n 20\r\n0\r\n 40\r\n3\r\n", "INNER");

// The defaults; the first font question runs `inside` before it is answered.
class Answering final : public dxf_to_tvrl::Answers {
 public:
  char TvrlVersion() override { return 'A'; }
  bool Grouping() override { return true; }
  int TextFont() override {
    if (inside) std::exchange(inside, nullptr)();
    return 1;
  }
  std::function<void()> inside;
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::set<std::string> Entries(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
  return names;
}

// Translates the drawing as A:IN.DXF into A:OUT.TVR on the drive of the scratch folder
// (the current one), in a run of its own on a console of its own; the program written.
std::string Translate(const test_support::ScratchDrive& scratch, const std::string& drawing, Answering& answers) {
  fs::create_directory(scratch.Path() / "A");
  std::ofstream(scratch.Path() / "A" / "IN.DXF", std::ios::binary) << drawing;
  platform::ScriptedKeys keys;
  platform::Console console(keys);
  shell::RunState run(console);
  const shell::CurrentRun current_run(run);
  run.DefaultDrive = "A:";
  EXPECT_TRUE(run.SourceFile.Open("A:IN.DXF"));
  EXPECT_TRUE(run.TargetFile.Create("A:OUT.TVR"));
  shell::SelectWindow(shell::kTopPanel);
  dxf_to_tvrl::TranslateDxfToTvrl(answers);
  EXPECT_EQ(Entries(scratch.Path() / "A"), (std::set<std::string>{"IN.DXF", "OUT.TVR"})) << "the block file is gone";
  return ReadAll(scratch.Path() / "A" / "OUT.TVR");
}

TEST(SeparateDrivesTest, ATranslationInTheMiddleOfAnotherSharesNoFileWithIt) {
  const auto alone = [](const std::string& drawing) {
    const test_support::ScratchDrive scratch("vornix_alone");
    Answering answers;
    return Translate(scratch, drawing, answers);
  };
  const std::string outer_alone = alone(kOuter);
  const std::string inner_alone = alone(kInner);
  ASSERT_NE(outer_alone.find("LINE"), std::string::npos);
  ASSERT_NE(inner_alone.find("CIRCLE"), std::string::npos);

  // Both name their block file A:DOOR.BLK, each on its own drive.
  const test_support::ScratchDrive outer("vornix_outer");
  std::string inner_program;
  Answering answers;
  answers.inside = [&] {
    const test_support::ScratchDrive inner("vornix_inner");
    Answering inner_answers;
    inner_program = Translate(inner, kInner, inner_answers);
  };
  EXPECT_EQ(Translate(outer, kOuter, answers), outer_alone);
  EXPECT_EQ(inner_program, inner_alone);
}

}  // namespace
