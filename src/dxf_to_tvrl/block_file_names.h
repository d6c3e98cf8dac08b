// The names of block files: each block definition of the BLOCKS section gets a temporary
// file of its own on the default drive, named after the block as DOS file names allow.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace dxf_to_tvrl {

// Which file each block defined in this translation went to, and the bases taken (in
// upper case, as DOS compares names).
struct BlockFileNames {
  std::unordered_map<std::string, std::string> file_of_block;
  std::unordered_set<std::string> bases_taken;
  // For the own bases that look-alike blocks share, the first number not yet found taken:
  // names are only ever taken, so the search for the next look-alike block starts there,
  // not at the own base again, and a drawing of many look-alike names costs no more per
  // block than another.
  std::unordered_map<std::string, int> next_number;
};

// The 8-character base of a block file name: blanks removed, '*' as 'Z' (anonymous
// blocks such as *D1 become ZD1), every character that a DOS file name cannot hold
// (path separators, drive colons, dots, wildcards, control bytes and the like) as '_',
// letters in upper case, the first 8 characters kept; "_" for a name that leaves nothing.
std::string BlockBaseName(std::string_view block_name);

// DefaultDrive, name and ".BLK" of the file that holds the block of that name, a name
// held whole, as the reader keeps it (blocks that agree in their first 12 characters are
// still different blocks). Each block name defined in this
// translation has a file of its own, also when its base agrees with another block's
// (DOORFRAME1 and DOORFRAME2): the later one gets a numbered name (DOORFR~1). Empty for a
// block that was not defined, so that an insert of it never reads another block's file.
std::string BlockFileName(std::string_view block_name);

// The file of a block being defined: the one it had when defined before, else a name that
// no block has taken and no file on the drive bears (so a user's file is never
// overwritten), claimed for the translation. Empty when no such name is left.
std::string NameBlockFile(std::string_view block_name);

}  // namespace dxf_to_tvrl
