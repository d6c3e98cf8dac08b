// Copies in memory of the block files read again and again (every insert reads its block
// and every block nested in it): read from the disk once and then from memory, an insert
// costs no system call and no reading of numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace dxf_to_tvrl {

// The lines of a block file as the reader reads them one after another up to the end of
// its text: each line's first 255 characters, and what ParseInteger (a kind line) and
// ParseNumbers (a data line) make of them, so that a block inserted again and again is
// read once.
struct BlockFileCopy {
  struct Line {
    std::uint32_t text = 0;     // where its characters start in `texts`
    std::uint32_t numbers = 0;  // where its numbers start in `numbers`
    std::uint16_t size = 0;     // its characters
    std::uint8_t stored = 0;    // its numbers
    bool is_kind = false;       // ParseInteger took it, giving `kind`
    int kind = 0;
  };
  std::string texts;
  std::vector<Line> lines;
  std::vector<double> numbers;
  std::size_t Bytes() const {
    return texts.capacity() + lines.capacity() * sizeof(Line) + numbers.capacity() * sizeof(double);
  }
};

// The copies of this translation.
struct BlockCopies {
  // By file name; an empty pointer for a file that is read from the disk each time.
  std::unordered_map<std::string, std::shared_ptr<const BlockFileCopy>> of_file;
  std::size_t bytes = 0;
};

// The copy of a block file, made at its first reading; empty for a file read from the disk
// each time.
std::shared_ptr<const BlockFileCopy> CopyOfBlockFile(const std::string& file_name);
// A file written again loses its copy.
void ForgetCopy(const std::string& file_name);

}  // namespace dxf_to_tvrl
