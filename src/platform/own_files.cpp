// The temporary files of the translation under way, placed by their names.
#include "platform/own_files.h"

#include <optional>
#include <utility>

#include "platform/dos_names.h"
#include "platform/dos_paths.h"
#include "platform/drive.h"
#include "platform/file_system.h"
#include "platform/pc_names.h"

namespace platform {

namespace {

// The drive part ("B:" or empty) and the bare name after it.
std::pair<std::string_view, std::string_view> DriveAndBare(std::string_view name) {
  if (name.size() >= 2 && name[1] == ':') return {name.substr(0, 2), name.substr(2)};
  return {{}, name};
}

}  // namespace

// The initialisers read the drive's current table into previous_ before the body replaces it, so
// nested tables form a stack and must go in the reverse order of their making.
OwnFileTable::OwnFileTable() : drive_(TheDrive()), previous_(drive_.own_files_) { drive_.own_files_ = this; }

// The files are erased while this table is still the drive's, so their names resolve to the places
// held here; only then does the earlier table return.
OwnFileTable::~OwnFileTable() {
  EraseAll();
  drive_.own_files_ = previous_;
}

OwnFileTable& OwnFiles() {
  OwnFileTable* const table = TheDrive().OwnFiles();
  if (table == nullptr) ProgrammingError("no translation's own files are registered with the drive");
  return *table;
}

bool OwnFileTable::Claim(std::string_view dos_name) {
  const auto [drive, bare] = DriveAndBare(dos_name);
  // The explicit length 4 keeps the NUL in the set of refused characters; without it the view
  // would end before it.
  const bool plain = !bare.empty() && bare != "." && bare != ".." &&
                     bare.find_first_of(std::string_view("\\/:\0", 4)) == std::string_view::npos;
  std::optional<std::string> directory;
  if (plain) directory = drive.empty() ? std::optional<std::string>(std::string()) : DriveDirectory(drive[0]);
  if (!directory) return !drive_.Files().Exists(dos_name);  // a drive that is not ready, or no plain name
  const std::string key = UpperAscii(dos_name);
  auto [at, added] = entries_.try_emplace(key);
  Entry& entry = at->second;
  // The entry goes in before the Exists call below, so that the lookup finds this exact path. An
  // entry already made keeps its place.
  if (added || !entry.made) entry = {JoinHostPath(*directory, HostNameFromPc(bare)), false};
  if (!drive_.Files().Exists(dos_name)) return true;
  // A name taken by something else is forgotten, so that it is neither resolved here nor erased
  // later.
  if (!entry.made) entries_.erase(at);
  return false;
}

void OwnFileTable::Register(std::string_view dos_name) {
  const std::string key = UpperAscii(dos_name);
  if (const auto known = entries_.find(key); known != entries_.end()) {
    known->second.made = true;
    return;
  }
  std::optional<std::string> place = HostPath(dos_name);
  // When HostPath finds nothing the place stays empty: Place then answers nullptr, yet the file is
  // still marked for erasing.
  entries_.emplace(key, Entry{place.value_or(std::string()), true});
}

const std::string* OwnFileTable::Place(std::string_view dos_name) const {
  if (entries_.empty()) return nullptr;
  const auto known = entries_.find(UpperAscii(dos_name));
  return known == entries_.end() || known->second.place.empty() ? nullptr : &known->second.place;
}

void OwnFileTable::EraseMatching(std::string_view dos_pattern) {
  const auto [pattern_drive, name_pattern] = DriveAndBare(dos_pattern);
  for (auto at = entries_.begin(); at != entries_.end();) {
    const auto [drive, bare] = DriveAndBare(at->first);
    // Both parts must match, so a pattern without a drive passes over "B:X.TMP".
    if (!EqualIgnoringCase(drive, pattern_drive) || !MatchesPattern(bare, name_pattern)) {
      ++at;
      continue;
    }
    // The file goes before its entry, because erasing it by name needs the place the entry holds.
    if (at->second.made) drive_.Files().Erase(at->first);
    at = entries_.erase(at);
  }
}

void OwnFileTable::EraseAll() {
  for (const auto& [name, entry] : entries_) {
    if (entry.made) drive_.Files().Erase(name);
  }
  entries_.clear();
}

}  // namespace platform
