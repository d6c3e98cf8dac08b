// Block file lines read back: texts, and the numbers of data lines.
#include "dxf_to_tvrl/block_record_lines.h"

#include "dxf_to_tvrl/block_records.h"
#include "platform/plain_decimal.h"
#include "platform/word_scan.h"

namespace dxf_to_tvrl {

namespace word_scan = platform::word_scan;

namespace {

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The word of a data line that starts at `at` (not a blank), as the number layer reads a
// real (0 where it reads none); `at` moves to the end of the word. The records hold this
// program's own numbers: integers, and six-decimal plain decimals (of more than 15 digits
// only beyond 10^9, which the general conversion takes).
double ParseWord(const char* line, std::size_t& at, std::size_t end) {
  const std::size_t first = at;
  while (at < end && !IsBlank(line[at])) ++at;
  double value = 0;
  platform::ParseReal(std::string_view(line + first, at - first), value);
  return value;
}

// ParseWord for a word of at most seven whole digits and seven decimals, a word at a time;
// false (nothing read) for any other word. The line must have 24 readable bytes after
// `at`, which may lie beyond `end`.
bool ParseShortWord(const char* line, std::size_t& at, std::size_t end, double& value) {
  std::size_t p = at;
  const word_scan::WordDecimal number = word_scan::ScanDecimalWords(line, p);
  const unsigned whole = number.whole;
  const unsigned fraction = number.fraction;
  if (whole + fraction == 0 || whole == 8 || fraction == 8 || (p != end && !IsBlank(line[p]))) return false;
  value = platform::PlainDecimalValue(number.digits, fraction, number.negative);
  at = p;
  return true;
}

// ParseNumbers of a line of `end` characters; `words` when the line has 24 readable bytes
// after its end.
std::size_t ParseNumbers(const char* line, std::size_t end, bool words, double* out) {
  std::size_t stored = 0;
  std::size_t at = 0;
  while (at < end && stored < kMostLineNumbers) {
    while (at < end && IsBlank(line[at])) ++at;
    if (at == end) break;
    double value = 0;
    if (!words || !ParseShortWord(line, at, end, value)) value = ParseWord(line, at, end);
    out[stored++] = value;
  }
  return stored;
}

// The data line straight from the reader's buffer when the buffer holds it whole with 32
// bytes after it; nothing read otherwise.
bool ReadNumbersAhead(platform::TextReader& file, double* out, std::size_t& stored) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = file.Ahead();
  const char* const line = ahead.data();
  std::size_t end = 0;
  for (;;) {
    if (end + 32 > ahead.size() || end > kRecordLineKeep) return false;
    const unsigned found = word_scan::FirstLineEnd(word_scan::Load(line + end));
    end += found;
    if (found < 8) break;
  }
  // A line the reader would cut, or one that meets the end mark, takes the line-by-line way.
  if (end > kRecordLineKeep || static_cast<unsigned char>(line[end]) == platform::kEndOfFileMark) return false;
  stored = ParseNumbers(line, end, true, out);
  file.SkipThroughLineBreak(end);
  return true;
}

}  // namespace

RecordLine ReadRecordLine(platform::TextReader& file) {
  RecordLine line;
  line.size = file.ReadLineInto(line.data, kRecordLineKeep);
  return line;
}

std::size_t ParseNumbers(std::string_view line, double* out) { return ParseNumbers(line.data(), line.size(), false, out); }

std::size_t ReadNumbers(platform::TextReader& file, double* out) {
  std::size_t stored = 0;
  if (ReadNumbersAhead(file, out, stored)) return stored;
  return ParseNumbers(ReadRecordLine(file).View(), out);
}

}  // namespace dxf_to_tvrl
