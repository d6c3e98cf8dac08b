// Block file names: the base of a block's name, and a numbered one where it is taken.
#include "dxf_to_tvrl/block_file_names.h"

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "platform/dos_names.h"
#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace {

constexpr std::size_t kBaseLength = 8;
constexpr std::string_view kExtension = ".BLK";
// Numbered names beyond this are not tried; no drawing holds that many look-alike names.
constexpr int kMostNumberedNames = 99999;

std::string FileNameOfBase(std::string_view base) {
  return shell::Run().DefaultDrive + std::string(base) + std::string(kExtension);
}

// The base for a block met for the first time: its own, or the first numbered one that
// neither another block nor a file on the drive has.
bool ChooseBase(std::string_view block_name, std::string& base) {
  BlockFileNames& names = Current().block_names;
  const std::string own = BlockBaseName(block_name);
  const auto known = names.next_number.find(own);
  int n = known == names.next_number.end() ? 0 : known->second;
  for (; n <= kMostNumberedNames; ++n) {
    std::string candidate = own;
    if (n > 0) {
      const std::string suffix = "~" + std::string(FormatInteger(n).View());
      candidate = own.substr(0, kBaseLength - suffix.size()) + suffix;
    }
    if (names.bases_taken.count(candidate) != 0) continue;
    if (!Current().own_files.Claim(FileNameOfBase(candidate))) continue;
    base = candidate;
    // A block that takes its own base leaves no number to remember: the next one of that
    // base finds it taken at once.
    if (n > 0 || known != names.next_number.end()) names.next_number.insert_or_assign(own, n + 1);
    return true;
  }
  if (known != names.next_number.end()) known->second = n;
  return false;
}

}  // namespace

std::string BlockBaseName(std::string_view block_name) {
  std::string base;
  for (char c : block_name) {
    if (c == ' ') continue;
    if (c == '*') c = 'Z';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!platform::IsDosNameCharacter(c)) c = '_';
    base += c;
  }
  base = base.substr(0, kBaseLength);
  if (base.empty()) base = "_";
  // A device name would open the device, not a file.
  if (platform::IsDosDeviceName(base)) base = base.substr(0, kBaseLength - 1) + "_";
  return base;
}

std::string BlockFileName(std::string_view block_name) {
  const BlockFileNames& names = Current().block_names;
  const auto known = names.file_of_block.find(std::string(block_name));
  return known == names.file_of_block.end() ? std::string() : known->second;
}

std::string NameBlockFile(std::string_view block_name) {
  std::string file_name = BlockFileName(block_name);
  if (!file_name.empty()) return file_name;
  std::string base;
  // The file's name comes from the name's first 12 characters, as it always has.
  if (!ChooseBase(ShownName(block_name), base)) return file_name;
  file_name = FileNameOfBase(base);
  Current().block_names.bases_taken.insert(base);
  Current().block_names.file_of_block.emplace(block_name, file_name);
  return file_name;
}

}  // namespace dxf_to_tvrl
