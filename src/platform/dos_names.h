// The rules of DOS file names that need no disk: comparing and matching them as DOS does,
// which names may be made, and what a name taken from a file's data may become.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// The letters a to z in upper case, every other character as it is: DOS compares names
// so, whatever the code page.
inline char UpperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
std::string UpperAscii(std::string_view text);

// True when both names are the same but for the case of the letters a to z, as DOS
// compares names.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

// True when name matches pattern as an 8.3 name does: base and extension (split at the
// last dot) are matched separately, "*" matches the rest of its part, "?" one character
// or nothing at the part's end; letter case is ignored. So "*.TVR" does not match
// PART.TVR.BAK, "*" matches only names without an extension, and "*.*" matches all.
// Searches match it against short names, so VeryLongDrawingName.tvr is found by "*.TVR"
// and "VERY*.*" as VERYLO~1.TVR.
bool MatchesPattern(std::string_view name, std::string_view pattern);

// True when a DOS name may name a new file: its last component (after the drive and the
// last separator) is not empty, does not start with a dot, and no part of the name holds
// a wildcard "*" or "?".
bool IsNewFileName(std::string_view dos_name);

// A file name made from data read out of a file (a block or array name) that stays on
// the drive it is put on: path separators, drive colons and control characters become
// '_', a leading dot becomes '_', and an empty name becomes "_".
std::string SafeFileName(std::string_view name_from_data);

// The characters of a DOS file name: upper-case letters, digits and the DOS name signs
// !#$%&'()-@^_`{}~. The names that translations make from names in the data (block and
// array files) keep to them.
bool IsDosNameCharacter(char c);

// True when an upper-case base name (no extension) is one that DOS opens as a device
// whatever the extension: CON, PRN, AUX, NUL, CLOCK$, CONFIG$, COM1-COM9 and LPT1-LPT9.
// A name made from data must not be one, or writing the file would write to the device.
bool IsDosDeviceName(std::string_view base);

}  // namespace platform
