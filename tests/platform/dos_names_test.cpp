// DOS names compared, matched and made safe.
#include "platform/dos_names.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace platform {
namespace {

// The base name and the extension are matched separately, ignoring case, and split at the last
// dot: PART.TVR.BAK has extension BAK. A pattern without a dot needs an empty extension, so PA*
// takes PARTS but not PARTS.TVR, while *.* takes PART too.
TEST(DosNames, MatchesPatternFollowsEightDotThreeRules) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  };
  const Case cases[] = {
      {"PART.TVR", "*.TVR", true},       {"part.tvr", "*.TVR", true},
      {"PART.TVR.BAK", "*.TVR", false},  {"PART.TVR.BAK", "*.BAK", true},
      {"PART", "*", true},               {"PART.TVR", "*", false},
      {"PART.TVR", "*.*", true},         {"PART", "*.*", true},
      {"PART.TVR", "PART?.TVR", true},   {"PART1.TVR", "PART?.TVR", true},
      {"PART12.TVR", "PART?.TVR", false}, {"PAR.TVR", "PART?.TVR", false},
      {"PART.TV", "PART.T??", true},     {"PART.TVRX", "PART.T??", false},
      {"PXRT.TVR", "P?RT.TVR", true},    {"PRT.TVR", "P?RT.TVR", false},
      {"PARTS.TVR", "PA*", false},       {"PARTS", "PA*", true},
      {"TABLE.TMP", "*.TMP", true},      {"TABLE.TMP", "*.ARR", false},
      {"PART.", "*", true},              {"PART.TVR", "PART.TVR", true},
      {"PART.TVR", "PARTX.TVR", false},  {"PARTX.TVR", "PART.TVR", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.pattern);
    // A ? may match nothing only at the end of its part: PART? accepts PART, but P?RT rejects PRT,
    // where ? uses up the R and the pattern's R then meets T.
    EXPECT_EQ(MatchesPattern(c.name, c.pattern), c.matches);
  }
}

TEST(DosNames, SafeFileNameKeepsNamesOnTheirDrive) {
  struct Case {
    // A view with an explicit length lets a case include a trailing NUL byte.
    std::string_view from_data;
    std::string safe;
  };
  const Case cases[] = {
      {"WHEEL", "WHEEL"},
      {"..\\..\\ETC", "_._.._ETC"},
      {"../x", "_._x"},
      {"C:BOLT", "C_BOLT"},
      {".HIDDEN", "_HIDDEN"},
      {"A.B", "A.B"},
      {std::string_view("T\tA\nB\x7f\0", 7), "T_A_B__"},
      {"\xe9t\xe9", "\xe9t\xe9"},
      {"", "_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.safe);
    // Replacement is one for one, and only a leading dot changes: ..\..\ETC becomes _._.._ETC. An
    // empty name becomes a single underscore.
    EXPECT_EQ(SafeFileName(c.from_data), c.safe);
  }
}

TEST(DosNames, DeviceNamesAreTheOnesDosOpensAsDevices) {
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$", "COM1", "COM9", "LPT1", "LPT9"}) {
    EXPECT_TRUE(IsDosDeviceName(device)) << device;
  }
  // The whole name must match, in upper case, with a port digit from 1 to 9.
  for (std::string_view name : {"COM0", "LPT0", "COM10", "COM", "CONS", "CO", "", "con", "LPTX"}) {
    EXPECT_FALSE(IsDosDeviceName(name)) << name;
  }
}

}  // namespace
}  // namespace platform
