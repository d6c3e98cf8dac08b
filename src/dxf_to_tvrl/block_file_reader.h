// Reading a block file back, one record at a time, as often as the insert and dimension
// expansion use the block: from the file, or from its copy in memory, with the same
// results.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "dxf_to_tvrl/block_records.h"
#include "dxf_to_tvrl/dxf_entity.h"
#include "platform/text_reader.h"

namespace dxf_to_tvrl {

struct BlockFileCopy;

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
