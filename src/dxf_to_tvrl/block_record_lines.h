// The lines of a block file read back: a line's text as the reader keeps it, and the
// numbers of a data line, read through the platform's number layer.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/text_reader.h"

namespace dxf_to_tvrl {

// A line of a block file as ReadLine gives it (its first 255 characters), without a
// string of its own.
inline constexpr std::size_t kRecordLineKeep = 255;
struct RecordLine {
  char data[kRecordLineKeep];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};
RecordLine ReadRecordLine(platform::TextReader& file);

// The numbers of a data line, its words in order (separated by blanks and tabs), into
// `out`; their count, at most kMostLineNumbers. A word that is no number reads as 0.
std::size_t ParseNumbers(std::string_view line, double* out);
// The numbers of the next line of the file into `out`, as ParseNumbers reads them; their
// count. Where the reader's buffer holds the whole line, a word at a time.
std::size_t ReadNumbers(platform::TextReader& file, double* out);

}  // namespace dxf_to_tvrl
