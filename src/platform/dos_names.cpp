// DOS names compared, matched and made safe, with no look at a disk.
#include "platform/dos_names.h"

#include <algorithm>
#include <array>
#include <utility>

namespace platform {

namespace {

// Splits a name at its last dot into base and extension (no dot: all base).
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  // "PART" and "PART." both end up with an empty extension, so matching treats them alike.
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One pass without backtracking: '*' accepts whatever is left, so pattern characters after it are
// not looked at and "A*B" matches "AXC". Without a '*' the whole part must be used up: "A?"
// matches "A" and "AB" but not "ABC".
bool MatchesPart(std::string_view part, std::string_view pattern) {
  std::size_t at = 0;
  for (const char p : pattern) {
    if (p == '*') return true;
    if (p == '?') {
      if (at < part.size()) ++at;  // past the part's end, '?' matches nothing
      continue;
    }
    if (at >= part.size() || UpperAscii(part[at]) != UpperAscii(p)) return false;
    ++at;
  }
  return at == part.size();
}

constexpr std::array<bool, 256> kDosNameCharacters = [] {
  std::array<bool, 256> table{};
  for (int c = 'A'; c <= 'Z'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) table[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("!#$%&'()-@^_`{}~")) table[static_cast<unsigned char>(c)] = true;
  return table;
}();

}  // namespace

std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = UpperAscii(c);
  return upper;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes go first because std::equal takes its length from a alone and would read past a
  // shorter b.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return UpperAscii(x) == UpperAscii(y); });
}

bool IsNewFileName(std::string_view dos_name) {
  if (dos_name.find_first_of("*?") != std::string_view::npos) return false;
  const std::size_t cut = dos_name.find_last_of(":\\/");
  // "B:SUB\PART" leaves "PART"; "B:" and "SUB\" leave nothing and are refused below.
  const std::string_view bare = cut == std::string_view::npos ? dos_name : dos_name.substr(cut + 1);
  return !bare.empty() && bare.front() != '.';
}

bool MatchesPattern(std::string_view name, std::string_view pattern) {
  const auto [name_base, name_extension] = SplitExtension(name);
  const auto [pattern_base, pattern_extension] = SplitExtension(pattern);
  return MatchesPart(name_base, pattern_base) && MatchesPart(name_extension, pattern_extension);
}

// The cast keeps a char above 127, negative where char is signed, from indexing outside the table.
bool IsDosNameCharacter(char c) { return kDosNameCharacters[static_cast<unsigned char>(c)]; }

bool IsDosDeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$"};
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  // The length test keeps base[3] in range and rules out "COM10"; "COM0" fails the digit test.
  const bool numbered = base.size() == 4 && base[3] >= '1' && base[3] <= '9';
  return numbered && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT");
}

std::string SafeFileName(std::string_view name_from_data) {
  std::string name(name_from_data);
  for (char& c : name) {
    const auto byte = static_cast<unsigned char>(c);
    // Compared as unsigned, bytes from 128 up are kept. Different names can become one: "A/B" and
    // "A:B" both give "A_B".
    if (c == '/' || c == '\\' || c == ':' || byte < 32 || byte == 127) c = '_';
  }
  if (name.empty()) return "_";
  // Only the first dot changes: "../A" is ".._A" by now and ends as "_._A".
  if (name.front() == '.') name.front() = '_';
  return name;
}

}  // namespace platform
