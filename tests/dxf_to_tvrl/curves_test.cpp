// Ellipses, splines and hatches of later releases: drawings made by an independent library
// (ezdxf, from a seed, in every release from 2000 to 2018) keep their shape through TVRL
// and back to DXF, as that library reads both; and curves that cannot be drawn are
// reported and draw nothing.
#include <cmath>
#include <cstdlib>
#include <string>

#include "dxf_fixture.h"
#include "dxf_to_tvrl/ellipse_segments.h"
#include "dxf_to_tvrl/hatch_boundaries.h"
#include "dxf_to_tvrl/spline_curves.h"
#include "tvrl_to_dxf/translation_driver.h"

namespace dxf_test {
namespace {

constexpr const char* kPython = "/usr/bin/python3";
const std::string kScript = VORNIX_SOURCE_DIR "/tests/dxf_to_tvrl/curve_drawings.py";

class CurvesTest : public DxfTest {
 protected:
  static bool ReaderAvailable() {
    const std::string probe = std::string(kPython) + " -c 'import ezdxf' > /dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
  }
  int Script(const std::string& arguments) {
    const std::string command =
        std::string(kPython) + " " + kScript + " " + arguments + " > " + HostFile("REPORT.TXT").string() + " 2>&1";
    return std::system(command.c_str());
  }
  // The messages but those of group codes in the header and tables that only later
  // releases write, which say nothing of the drawing.
  std::vector<std::string> DrawingMessages() const {
    std::vector<std::string> kept;
    for (const std::string& m : Messages()) {
      if (m.rfind("Invalid ", 0) != 0 || m.find(" code read (") == std::string::npos) kept.push_back(m);
    }
    return kept;
  }
  // DXF to TVRL with the keys given, and the program back to DXF version B; both without
  // a message.
  void RoundTrip(std::string_view tvrl_keys) {
    keys_.Append(tvrl_keys);
    EXPECT_TRUE(dxf_to_tvrl::TranslateDxfFile("A:IN.DXF", "A:MID.TVR"));
    EXPECT_EQ(DrawingMessages(), std::vector<std::string>{});
    shell::ResetErrors();
    ASSERT_TRUE(shell::run.SourceFile.Open("A:MID.TVR"));
    ASSERT_TRUE(shell::run.TargetFile.Create("A:OUT.DXF"));
    // Version B, 3D, lines, arcs kept, the view-dependent entities.
    keys_.Append("B3LNYY");
    tvrl_to_dxf::TranslateTvrlToDxf();
    EXPECT_EQ(keys_.Remaining(), 0u);
    EXPECT_EQ(DrawingMessages(), std::vector<std::string>{});
  }
};

TEST_F(CurvesTest, DrawingsOfEveryCurveKindKeepTheirShapeThroughTvrlAndBack) {
  if (!ReaderAvailable()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  for (int seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    ASSERT_EQ(Script("make " + std::to_string(seed) + " " + HostFile("IN.DXF").string()), 0)
        << ReadHostFile(HostFile("REPORT.TXT"));
    RoundTrip("AY");
    const int status = Script("compare " + HostFile("IN.DXF").string() + " " + HostFile("OUT.DXF").string());
    EXPECT_EQ(status, 0) << ReadHostFile(HostFile("REPORT.TXT"));
    shell::ResetErrors();
  }
}

}  // namespace
}  // namespace dxf_test
