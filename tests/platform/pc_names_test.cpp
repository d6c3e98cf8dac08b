// File names between PC characters and UTF-8.
#include "platform/pc_names.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(PcNames, ConvertBothWays) {
  struct Case {
    const char* name;
    std::string host;
    std::optional<std::string> pc;  // nothing: no PC form
    std::string lossy;
  };
  const Case cases[] = {
      {"ASCII", "PART.TVR", "PART.TVR", "PART.TVR"},
      {"accents", "\xc3\xa9t\xc3\xa9.tvr", "\x82t\x82.tvr", "\x82t\x82.tvr"},
      {"box and Greek", "\xe2\x95\x94\xce\xb1", "\xc9\xe0", "\xc9\xe0"},
      {"no-break space", "A\xc2\xa0" "B", "A\xff" "B", "A\xff" "B"},
      {"CJK", "\xe6\x97\xa5\xe6\x9c\xac.tvr", std::nullopt, "??.tvr"},
      {"euro", "\xe2\x82\xac", std::nullopt, "?"},
      {"Latin-1 bytes", "Caf\xe9.dxf", std::nullopt, "Caf?.dxf"},
      {"cut sequence", "A\xc3", std::nullopt, "A?"},
      {"overlong slash", "\xc0\xaf", std::nullopt, "??"},
      {"overlong three bytes", "\xe0\x80\xaf", std::nullopt, "???"},
      {"surrogate", "\xed\xa0\x80", std::nullopt, "???"},
      {"beyond Unicode", "\xf4\x90\x80\x80", std::nullopt, "????"},
      {"PC symbol of a control position", "\xe2\x98\xba", std::nullopt, "?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PcNameFromHost(c.host), c.pc);
    EXPECT_EQ(PcNameFromHostLossy(c.host, '?'), c.lossy);
    // The way back is checked just where a PC form exists, since a '?' no longer tells which
    // character it replaced.
    if (c.pc) {
      EXPECT_EQ(HostNameFromPc(*c.pc), c.host);
    }
  }
}

TEST(PcNames, EveryPcCharacterMakesValidUtf8AndComesBack) {
  for (int byte = 1; byte < 256; ++byte) {
    const std::string pc(1, static_cast<char>(byte));
    const std::string host = HostNameFromPc(pc);
    // Bytes below 128 stay one byte, control codes included, while the upper half needs at least
    // two bytes in UTF-8.
    EXPECT_EQ(host.size() == 1, byte < 128) << byte;
    EXPECT_EQ(PcNameFromHost(host), pc) << byte;
  }
}

}  // namespace
}  // namespace platform
