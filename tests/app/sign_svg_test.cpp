// desksign --svg: the picture holds every line of the viewer file in its colour, the
// viewer file is the same as without the option, and a wrong command line is refused.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desksign/sign_svg.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The search resumes one character after each hit, so overlapping hits count too: "aa" is found
// twice in "aaa".
std::size_t Count(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SignSvg, EveryLineOfTheViewerFileIsDrawnInItsColour) {
  // The expected number of lines is counted here straight from the viewer file, independently of
  // the code under test.
  const std::string klv = ReadFile(VORNIX_TEST_DATA "/desksign/HELLO.KLV");
  std::size_t records = 0;
  bool in_lines = false;
  std::size_t at = 0;
  while (at < klv.size()) {
    const std::size_t end = klv.find('\n', at);
    // Without a final line end, end is npos, and the huge length makes substr take all that is
    // left.
    const std::string line = klv.substr(at, end - at);
    at = end == std::string::npos ? klv.size() : end + 1;
    if (line.rfind("LineList", 0) == 0) {
      in_lines = true;
    } else if (line.rfind("Set", 0) == 0 || line.rfind("EndpointList", 0) == 0) {
      // A colour record or a new list of points ends the list of lines; what follows is not
      // counted until the next LineList.
      in_lines = false;
    } else if (in_lines && !line.empty()) {
      ++records;
    }
  }
  const std::string svg = desksign::SignSvg(klv, "HELLO.KLV");
  // Keeps the comparison below from passing with nothing on either side.
  EXPECT_GT(records, 20U);
  EXPECT_EQ(Count(svg, "<line "), records);
  EXPECT_NE(svg.find(">HELLO.KLV</text>"), std::string::npos);

  // A constant axis comes from the colour record; a line to an unknown point is left out.
  const std::string flat = desksign::SignSvg(
      "Set Color 2 Z 5\r\nEndpointList X Y Name\r\n0 0 A\r\n10 0 B\r\nLineList From To\r\nA B\r\nA C\r\n", "x");
  EXPECT_EQ(Count(flat, "<line "), 1U);
  EXPECT_NE(flat.find("stroke=\"#00aa00\""), std::string::npos);
}

// Gives the exit code, or -1 when the command did not exit normally.
int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SignSvg, TheOptionAddsAPictureAndChangesNothingElse) {
  char pattern[] = "/tmp/vornix_sign_XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  // The answers in order: file name, three colours, one text line and the empty line that ends the
  // text. The doubled backslashes leave \n for the shell's printf to expand.
  const std::string answers = "printf 'plain\\n1\\n2\\n3\\nHELLO\\n\\n' | ";
  const std::string answers_svg = "printf 'pictured\\n1\\n2\\n3\\nHELLO\\n\\n' | ";
  EXPECT_EQ(Shell("cd " + dir.string() + " && " + answers + DESKSIGN_EXE " >/dev/null"), 0);
  EXPECT_EQ(Shell("cd " + dir.string() + " && " + answers_svg + DESKSIGN_EXE " --svg plate.svg >/dev/null"), 0);
  EXPECT_EQ(ReadFile(dir / "PLAIN.KLV"), ReadFile(dir / "PICTURED.KLV"));
  const std::string svg = ReadFile(dir / "plate.svg");
  // The caption names the viewer file and the view; building the same picture here checks that the
  // program passes on the finished file unchanged.
  EXPECT_EQ(svg, desksign::SignSvg(ReadFile(dir / "PICTURED.KLV"), "PICTURED.KLV \xe2\x80\x94 three-quarter view"));
  if (Shell("command -v rsvg-convert >/dev/null 2>&1") == 0) {
    EXPECT_EQ(Shell("rsvg-convert -o " + (dir / "plate.png").string() + " " + (dir / "plate.svg").string()), 0);
  }
  // The option without its value must end with exit code 2 and the usage line on the error stream.
  EXPECT_EQ(Shell(DESKSIGN_EXE " --svg 2>" + (dir / "err").string()), 2);
  EXPECT_EQ(ReadFile(dir / "err"), "desksign: usage: desksign [--svg FILE.svg]\n");
  // The picture never takes the place of the viewer file.
  EXPECT_NE(Shell("cd " + dir.string() + " && " + answers + DESKSIGN_EXE " --svg PLAIN.KLV >/dev/null 2>&1"), 0);
  // The refused run must also leave the existing viewer file as it was.
  EXPECT_EQ(ReadFile(dir / "PLAIN.KLV"), ReadFile(dir / "PICTURED.KLV"));
  fs::remove_all(dir);
}

}  // namespace
