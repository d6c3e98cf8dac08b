// DOS short names: which host names fit 8.3 as they are, and the short aliases
// ("VERYLO~1.TVR") that the others get, stable for the whole run.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// True when a name in PC characters is a valid DOS 8.3 name: 1 to 8 characters, then
// optionally a dot and up to 3 more, none of them a blank, a control character or one of
// " * + , / : ; < = > ? [ \ ] |. Letter case does not matter.
bool FitsEightDotThree(std::string_view pc_name);

// An entry of a host directory as a DOS program sees it.
struct DosEntry {
  std::string host_name;   // the name on the host's disk
  std::string long_name;   // its PC form; empty when it has none (not UTF-8, or no glyph)
  std::string short_name;  // long_name when that fits 8.3, else the alias; empty for a
                           // hidden (dot) name that does not fit
};

// Every entry of a host directory ("" is the current one), "." and ".." left out, with
// short names. A name that does not fit 8.3 keeps the alias it got when it was first
// seen; new ones are numbered in byte order of their host names, skipping every short
// name in use in that directory. Empty when the directory cannot be read.
std::vector<DosEntry> DosEntries(const std::string& directory);

// Forgets every alias given (a new drive root, or a test's fresh directories).
void ForgetShortNames();

}  // namespace platform
