// Block files: each block definition of the BLOCKS section copied to a temporary text file
// of its own on the default drive, in a compact record form that the insert and dimension
// expansion read back as often as the block is used. This module owns the file names, the
// writing of the records and their reading.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "dxf_to_tvrl/dxf_entity.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"

namespace dxf_to_tvrl {

// Record kinds of a block file that are not entity kinds.
namespace block_record {
inline constexpr int kBaseX = 10;
inline constexpr int kBaseY = 20;
inline constexpr int k3dFace = 21;  // 3DFACE; its entity kind 20 would read as a base Y
inline constexpr int kInsertRecord = 11;
}  // namespace block_record

// Kind of the entity that a face record (5, 6 or 21) holds.
EntityKind FaceKindOfRecord(int record_kind);

// The block being written while the BLOCKS section is read.
struct BlockFileState {
  std::string BlockName = "NULL";  // group 2 of the BLOCK
  double BlockElevation = 0;       // group 38 of the BLOCK, added to flat entities' Z
  platform::TextWriter file;       // the current block's file
  bool open = false;               // the file could be created and takes records
};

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

// The copies in memory of the block files read again and again.
struct BlockFileCopy;
struct BlockCopies {
  // By file name; an empty pointer for a file that is read from the disk each time.
  std::unordered_map<std::string, std::shared_ptr<const BlockFileCopy>> of_file;
  std::size_t bytes = 0;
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

// Creates (or, for a block defined again, empties) the file of block_file.BlockName;
// on failure reports error 35 and leaves the file closed. A name that no block has
// taken and no file on the drive bears is chosen, so a user's file is never overwritten.
void OpenBlockFile();
void CloseBlockFile();

// Reads one entity of the block (its name, then its groups) and appends its record;
// returns the entity's name.
std::string WriteBlockEntity();
// Appends the kind 1 or kind 4 record of a polyline segment made by MakeSegment.
void WriteBlockSegment(const DxfEntity& entity);

// A block file read once and kept in memory as its lines, each already read as a kind and
// as numbers the way the record readers read it.
struct BlockFileCopy;

// A data line of a block file holds at most this many numbers.
inline constexpr std::size_t kMostLineNumbers = 12;

// Reading a block file back, one record at a time: from the file, or from its copy in
// memory, with the same results.
class BlockFileReader {
 public:
  // False when the block has no file or it cannot be opened.
  bool Open(std::string_view block_name);
  void Close();
  bool AtEnd();
  // The kind line of the next record; false at the end of the file.
  bool ReadKind(int& kind);
  // The data lines of a record of that kind into a record the caller has cleared (and
  // given the kind the record holds): points, sizes, angles, scales, colour, level, line
  // type, names and text as the record form puts them. Kinds without data read nothing.
  void ReadRecord(int kind, DxfEntity& entity);
  // One value line read as a real (base point records).
  double ReadRealLine();
  // Passes over the data lines of a record of that kind.
  void SkipRecord(int kind);

 private:
  // The next line's numbers (missing ones read as 0) or its first `keep` characters;
  // nothing, at the end.
  struct LineNumbers {
    const double* value = nullptr;
    std::size_t stored = 0;
    std::size_t count = 0;
    double Next() { return count < stored ? value[count++] : 0.0; }
    int NextInteger() { return static_cast<int>(Next()); }
  };
  LineNumbers NextNumbers();
  std::string NextText(std::size_t keep);

  platform::TextReader file_;
  std::shared_ptr<const BlockFileCopy> copy_;  // the file's lines, when read from memory
  std::size_t line_ = 0;                       // the next line of the copy
  std::array<double, kMostLineNumbers> numbers_;  // the numbers of a line read from the file
};

}  // namespace dxf_to_tvrl
