// Short aliases of long host names, made as DOS makes them and kept by their drive.
#include "platform/short_names.h"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/dos_names.h"
#include "platform/drive.h"
#include "platform/file_system.h"
#include "platform/pc_names.h"

namespace platform {
namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::size_t kExtensionLength = 3;
constexpr std::string_view kNotInShortNames = "\"*+,/:;<=>?[\\]|";
constexpr unsigned kLastAliasNumber = 9999999;  // "X~9999999" still has 8 characters

bool IsShortNameCharacter(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 128 || (byte > ' ' && byte != 127 && kNotInShortNames.find(c) == std::string_view::npos);
}

// The base part and extension of an alias, before its number: the name in PC characters
// (those without a PC form become '_'), upper case, blanks left out, the characters
// that a short name cannot hold as '_', the extension being what follows the last dot and
// the base what precedes it, without its dots.
std::pair<std::string, std::string> AliasStem(std::string_view host_name) {
  const std::string pc = PcNameFromHostLossy(host_name, '_');
  const std::size_t dot = pc.rfind('.');
  const auto clean = [](std::string_view part, std::size_t limit) {
    std::string out;
    for (const char c : part) {
      if (out.size() == limit) break;
      if (c == ' ' || c == '.') continue;
      out += IsShortNameCharacter(c) ? UpperAscii(c) : '_';
    }
    return out;
  };
  std::string base = clean(std::string_view(pc).substr(0, dot), 6);
  std::string extension = dot == std::string::npos ? std::string() : clean(std::string_view(pc).substr(dot + 1), 3);
  if (base.empty()) base = "_";
  return {std::move(base), std::move(extension)};
}

std::string AliasWithNumber(const std::pair<std::string, std::string>& stem, unsigned number) {
  const std::string tail = "~" + std::to_string(number);
  std::string alias = stem.first.substr(0, kBaseLength - tail.size()) + tail;
  if (!stem.second.empty()) alias += "." + stem.second;
  return alias;
}

}  // namespace

// Gives an alias to each name of new_names (sorted), avoiding the aliases already given
// and the names in taken (upper case short names of the directory that fit 8.3).
void ShortNames::GiveAliases(DirectoryAliases& aliases, const std::vector<std::string>& new_names,
                             const std::unordered_set<std::string>& taken) {
  for (const std::string& host_name : new_names) {
    const auto stem = AliasStem(host_name);
    const std::string stem_key = stem.first + "." + stem.second;
    unsigned& number = aliases.next_number.try_emplace(stem_key, 1).first->second;
    for (; number <= kLastAliasNumber; ++number) {
      std::string alias = AliasWithNumber(stem, number);
      if (taken.count(alias) == 0 && aliases.given.count(alias) == 0) {
        aliases.given.insert(alias);
        aliases.alias_of.emplace(host_name, std::move(alias));
        ++number;
        break;
      }
    }
  }
}

bool FitsEightDotThree(std::string_view pc_name) {
  const std::size_t dot = pc_name.find('.');
  const std::string_view base = pc_name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : pc_name.substr(dot + 1);
  return !base.empty() && base.size() <= kBaseLength && extension.size() <= kExtensionLength &&
         extension.find('.') == std::string_view::npos &&
         std::all_of(base.begin(), base.end(), IsShortNameCharacter) &&
         std::all_of(extension.begin(), extension.end(), IsShortNameCharacter);
}

std::vector<DosEntry> ShortNames::Entries(const std::string& directory, FileSystem& files) {
  std::vector<DosEntry> entries;
  const char* path = directory.empty() ? "." : directory.c_str();
  struct stat info {};
  if (::stat(path, &info) != 0) return entries;
  std::vector<std::string> names;
  if (!files.ListDirectory(directory, names)) return entries;
  entries.reserve(names.size());
  for (std::string& name : names) entries.push_back({std::move(name), {}, {}});

  DirectoryAliases& aliases = directories_[{info.st_dev, info.st_ino}];
  std::unordered_set<std::string> taken;
  std::vector<std::string> new_names;
  for (DosEntry& entry : entries) {
    if (std::optional<std::string> pc = PcNameFromHost(entry.host_name)) entry.long_name = std::move(*pc);
    if (!entry.long_name.empty() && FitsEightDotThree(entry.long_name)) {
      entry.short_name = entry.long_name;
      taken.insert(UpperAscii(entry.short_name));
    } else if (entry.host_name.front() != '.' && aliases.alias_of.count(entry.host_name) == 0) {
      new_names.push_back(entry.host_name);
    }
  }
  if (!new_names.empty()) {
    std::sort(new_names.begin(), new_names.end());
    GiveAliases(aliases, new_names, taken);
  }
  for (DosEntry& entry : entries) {
    if (!entry.short_name.empty()) continue;
    if (const auto alias = aliases.alias_of.find(entry.host_name); alias != aliases.alias_of.end()) {
      entry.short_name = alias->second;
    }
  }
  return entries;
}

std::vector<DosEntry> DosEntries(const std::string& directory) {
  Drive& drive = TheDrive();
  return drive.Aliases().Entries(directory, drive.Files());
}

}  // namespace platform
