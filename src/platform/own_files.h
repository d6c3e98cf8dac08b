// The temporary files of a translation, known by their names so that they never cost a
// look at a folder's entries.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class Drive;

// The temporary files of the translation under way, by their DOS names (drive and bare
// name, as the translation made them), each with the host path it has. A name held here
// resolves to that path at once, so making, opening and erasing one of these files never
// looks at a folder's entries, however many there are: only the names that come from the
// user go through the matching of HostPath. Lookups take constant time.
//
// A table belongs to one translation and is registered with the drive that is current
// when it is made, for its own lifetime: the drive's names resolve through it until it
// goes, and the table before it (if any) is the drive's again. It goes with its
// translation, erasing the files made that are still there, so that a translation that
// ends early (interrupted, or stopped by a failure outside the data) leaves none behind.
class OwnFileTable {
 public:
  OwnFileTable();
  ~OwnFileTable();
  OwnFileTable(const OwnFileTable&) = delete;
  OwnFileTable& operator=(const OwnFileTable&) = delete;

  // Places dos_name, a bare name of DOS characters after an optional drive, in its
  // folder under exactly that name, and says whether the name is free there: false when
  // an entry of that name (of any kind) is on the drive already. A free name stays placed
  // for the file about to be made.
  bool Claim(std::string_view dos_name);
  // The file of that name has been made: it is erased with the others. A name that was
  // not claimed is placed where HostPath finds it.
  void Register(std::string_view dos_name);
  // The host path of a name placed here; nullptr for any other name.
  const std::string* Place(std::string_view dos_name) const;
  // Erases the files made whose names match the pattern (an optional drive, then a bare
  // 8.3 pattern; see MatchesPattern) and forgets every name it matches; a file that
  // cannot be erased is passed over.
  void EraseMatching(std::string_view dos_pattern);
  // Erases every file made and forgets every name.
  void EraseAll();
  bool Empty() const { return entries_.empty(); }

 private:
  struct Entry {
    std::string place;  // the host path
    bool made = false;
  };
  Drive& drive_;
  OwnFileTable* previous_;  // the drive's table before this one
  // By the name in upper case, as DOS compares names (and as the seam is handed it).
  std::unordered_map<std::string, Entry> entries_;
};

// The table registered with the current drive: the own files of the translation under
// way. There must be one; asking outside a translation is a programming error.
OwnFileTable& OwnFiles();

}  // namespace platform
