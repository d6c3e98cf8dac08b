// DOS short names: which host names fit 8.3 as they are, and the short aliases
// ("VERYLO~1.TVR") that the others get, stable for as long as their drive lives.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace platform {

class FileSystem;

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

// The aliases given so far in the folders of one drive.
class ShortNames {
 public:
  // Every entry of a host directory ("" is the current one), "." and ".." left out, with
  // short names, the names listed through files. A name that does not fit 8.3 keeps the
  // alias it got when it was first seen; new ones are numbered in byte order of their
  // host names, skipping every short name in use in that directory. Empty when the
  // directory cannot be read.
  std::vector<DosEntry> Entries(const std::string& directory, FileSystem& files);

 private:
  // The aliases given in one directory.
  struct DirectoryAliases {
    std::unordered_map<std::string, std::string> alias_of;  // host name -> alias
    std::unordered_set<std::string> given;                  // the aliases, upper case
    // Where the search for a free number of a stem (base part and extension) goes on, so
    // that many long names with one stem do not retry every number taken before.
    std::unordered_map<std::string, unsigned> next_number;
  };
  static void GiveAliases(DirectoryAliases& aliases, const std::vector<std::string>& new_names,
                          const std::unordered_set<std::string>& taken);
  // Directories by device and inode, so that every path to a folder shares its aliases.
  std::map<std::pair<dev_t, ino_t>, DirectoryAliases> directories_;
};

// The entries of a host directory with the short names of the current drive.
std::vector<DosEntry> DosEntries(const std::string& directory);

}  // namespace platform
