// The common group lines of a DXF source read straight from the reader's buffer, eight
// bytes at a time: a code or integer, a plain decimal, a short name. Each reader takes a
// line only when the buffer holds it whole, with its line break and enough bytes beyond
// for the words it loads, and gives exactly the value that the line-by-line way gives it;
// for any other line it reads nothing and returns false, and the caller goes that way.
// Inline, so that the loops over an entity's groups run without a call per line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text_reader.h"
#include "platform/plain_decimal.h"
#include "platform/word_scan.h"
#include "shell/file_selection.h"

namespace dxf_to_tvrl::group_lines {

namespace word_scan = platform::word_scan;

inline platform::TextReader& Source() { return shell::Run().SourceFile; }

// Bytes the buffer must hold ahead: at most 7 spaces, a sign, 7 digits, a point, 7 digits
// and the line break (or 15 characters of a name and its line break) lie within them, and
// so does every word loaded.
inline constexpr std::size_t kWordsAhead = 32;

// True when a line break that the buffer holds whole stands at `at`: an LF, a CR LF, or a
// CR with a byte after it (a CR on its own).
inline bool LineBreakAt(std::string_view ahead, std::size_t at) {
  const auto c = static_cast<unsigned char>(ahead[at]);
  return c == platform::kLineFeed || (c == platform::kCarriageReturn && at + 1 < ahead.size());
}

// Where the current line ends in the buffer, when it ends within its first 16 characters
// with a line break that the buffer holds whole (an LF, a CR LF, or a CR with a byte after
// it, a CR on its own) and holds no other control character; 16 for any other line (a
// longer one, one with a tab, or the end mark). Found from the bytes alone, so that the
// reader moves on to the next line while the characters of this one are still being read:
// every reader below checks its line against this end.
inline std::size_t LineEnd(std::string_view ahead) {
  const char* const line = ahead.data();
  const std::size_t end = word_scan::FirstControl(word_scan::Load(line), word_scan::Load(line + 8));
  if (end == 16) return end;
  return LineBreakAt(ahead, end) ? end : 16;
}

// An integer line: at most 7 spaces, a minus sign when `sign` allows it, one to five digits
// of a 16-bit value, the line break. The digits themselves show where the line ends, which
// is cheaper for these short lines than finding the end first.
inline bool IntegerWords(platform::TextReader& in, int& value, bool sign) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = in.Ahead();
  if (ahead.size() < kWordsAhead) return false;
  const char* const line = ahead.data();
  std::size_t at = word_scan::Leading(word_scan::Load(line), ' ');
  const bool negative = sign && line[at] == '-';
  at += negative ? 1 : 0;
  const std::uint64_t word = word_scan::Load(line + at);
  const unsigned digits = word_scan::LeadingDigits(word);
  const auto magnitude = static_cast<int>(word_scan::DigitsValue(word, digits));
  at += digits;
  if (digits == 0 || digits > 5 || !LineBreakAt(ahead, at) || magnitude > (negative ? 32768 : 32767)) return false;
  value = negative ? -magnitude : magnitude;
  in.SkipThroughLineBreak(at);
  return true;
}

// The characters of a decimal line (at least kWordsAhead readable bytes from their start
// on) in the form most writers use, six decimals as "%.6f" writes them: an optional minus
// sign, one to eight whole digits, the point and six digits, nothing before or after. The
// point's place follows from the length, so the parts are read where they stand and only
// checked to be digits; the digits make the same integer as in DecimalWords, and the same
// division gives the same value. False, with nothing set, for any other line.
inline bool SixDecimalsOfLine(std::string_view line, double& value) {
  const char* const text = line.data();
  const std::size_t size = line.size();
  if (size < 8 || text[size - 7] != '.') return false;
  const bool negative = text[0] == '-';
  const std::size_t sign = negative ? 1 : 0;
  const auto whole = static_cast<unsigned>(size - 7 - sign);
  const std::uint64_t whole_word = word_scan::Load(text + sign);
  // The decimals are the top six bytes of the word that ends with the line; the two below
  // them (a whole digit or the sign, and the point) count as zeros.
  const std::uint64_t decimals_word = word_scan::Load(text + size - 8) & ~std::uint64_t{0xFFFF};
  if (whole == 0 || word_scan::LeadingDigits(whole_word) != whole ||
      word_scan::LeadingDigits(decimals_word | 0x3030) != 8) {
    return false;
  }
  const std::uint64_t digits = word_scan::DigitsValue(whole_word, whole) * 1000000U + word_scan::DigitsValue(decimals_word, 8);
  value = platform::PlainDecimalValue(digits, 6, negative);
  return true;
}

// A plain decimal line: at most 7 spaces, an optional minus sign, at most eight whole
// digits, optionally a point and at most eight digits after it (one digit at least in
// all, the line at most 15 characters), the line break. The digits make one integer, exact, and the value is that integer
// divided by the exact power of ten of the decimals, which rounds correctly.
inline bool DecimalWords(platform::TextReader& in, double& value) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = in.Ahead();
  if (ahead.size() < kWordsAhead) return false;
  const std::size_t end = LineEnd(ahead);
  if (end == 16) return false;
  if (SixDecimalsOfLine(ahead.substr(0, end), value)) {
    in.SkipThroughLineBreak(end);
    return true;
  }
  const char* const line = ahead.data();
  std::size_t at = word_scan::Leading(word_scan::Load(line), ' ');
  const word_scan::WordDecimal number = word_scan::ScanDecimalWords(line, at);
  // The line has at most 15 characters, so at most 14 digits; a part of eight digits may
  // run on, and then the line goes on after it and fails the comparison.
  if (number.whole + number.fraction == 0 || at != end) return false;
  value = platform::PlainDecimalValue(number.digits, number.fraction, number.negative);
  in.SkipThroughLineBreak(end);
  return true;
}

// A line of at most 15 characters, of which the first `keep` are copied to `out`; `kept`
// is their count.
inline bool ShortLineWords(platform::TextReader& in, char* out, std::size_t keep, std::size_t& kept) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = in.Ahead();
  if (ahead.size() < kWordsAhead) return false;
  const std::size_t end = LineEnd(ahead);
  if (end == 16) return false;
  kept = end < keep ? end : keep;
  std::memcpy(out, ahead.data(), kept);
  in.SkipThroughLineBreak(end);
  return true;
}

// ShortLineWords into a kept string, which keeps its storage.
inline bool ShortLineWords(platform::TextReader& in, std::string& out, std::size_t keep) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = in.Ahead();
  if (ahead.size() < kWordsAhead) return false;
  const std::size_t end = LineEnd(ahead);
  if (end == 16) return false;
  out.assign(ahead.data(), end < keep ? end : keep);
  in.SkipThroughLineBreak(end);
  return true;
}

}  // namespace dxf_to_tvrl::group_lines
