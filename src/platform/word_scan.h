// Eight bytes at a time: the blanks, digits and line ends of buffered lines found and the
// digits converted without a step per character, for the readers of number fields, DXF
// group lines and block file records. Only on little-endian hosts (the first byte of a
// line is the low byte of the word); elsewhere the callers keep to their character loops.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace platform::word_scan {

inline constexpr bool kAvailable = std::endian::native == std::endian::little;

inline constexpr std::uint64_t kOnes = 0x0101010101010101ULL;

inline std::uint64_t Load(const char* bytes) {
  std::uint64_t word = 0;
  std::memcpy(&word, bytes, sizeof word);
  return word;
}

// Index of the first byte of the word that has a bit set; 8 for none (countr_zero of 0 is
// 64, so no branch is needed for that case: the lengths of lines vary too much for one to
// be predicted).
inline unsigned FirstSet(std::uint64_t mask) { return static_cast<unsigned>(std::countr_zero(mask)) / 8U; }

// Index of the first marked byte of a mask that holds 0x80 in marked bytes; 8 for none.
inline unsigned FirstMarked(std::uint64_t mask) { return FirstSet(mask); }

// How many of the first bytes equal `byte` (0 to 8).
inline unsigned Leading(std::uint64_t word, unsigned char byte) { return FirstSet(word ^ (kOnes * byte)); }

// How many of the first bytes are the digits 0 to 9 (0 to 8). A byte is a digit when its
// high half is 3 and its low half below 10; adding 6 to the low halves carries into no
// other byte.
inline unsigned LeadingDigits(std::uint64_t word) {
  const std::uint64_t high_not_3 = (word & 0xF0F0F0F0F0F0F0F0ULL) ^ 0x3030303030303030ULL;
  const std::uint64_t low_above_9 = ((word & 0x0F0F0F0F0F0F0F0FULL) + 0x0606060606060606ULL) & 0xF0F0F0F0F0F0F0F0ULL;
  return FirstSet(high_not_3 | low_above_9);
}

// Marks (0x80) the bytes that are zero; a byte above a zero one may be marked too, so only
// the first mark is certain, which is all FirstMarked takes.
inline std::uint64_t ZeroBytes(std::uint64_t word) { return (word - kOnes) & ~word & (kOnes * 0x80); }

// Marks the CR, LF and end-of-text (26) bytes of the word (the first mark certain).
inline std::uint64_t LineEndMarks(std::uint64_t word) {
  return ZeroBytes(word ^ (kOnes * 13)) | ZeroBytes(word ^ (kOnes * 10)) | ZeroBytes(word ^ (kOnes * 26));
}

// Index of the first CR, LF or end-of-text mark (26) of the word; 8 when there is none.
inline unsigned FirstLineEnd(std::uint64_t word) { return FirstMarked(LineEndMarks(word)); }

// The marks (0x80 bytes) of a word as eight bits, byte i as bit i: one multiplication
// gathers them in the top byte, each partial product on a bit of its own.
inline unsigned MarkBits(std::uint64_t marks) {
  return static_cast<unsigned>((((marks >> 7U) & kOnes) * 0x0102040810204080ULL) >> 56U);
}

// Marks the bytes below 32 (control characters: CR, LF, the end mark, tabs and the
// like); as with ZeroBytes only the first mark is certain (a borrow runs only upwards).
inline std::uint64_t ControlBytes(std::uint64_t word) { return (word - kOnes * 0x20) & ~word & (kOnes * 0x80); }

// Index of the first control character (below 32) of the 16 bytes of two words; 16 when
// there is none. Without a branch: line lengths vary too much for one to be predicted.
// Every line end (CR, LF, the end mark) is a control character, so a line ends at the
// index found or its first characters hold another one (such as a tab).
inline unsigned FirstControl(std::uint64_t first, std::uint64_t second) {
  const unsigned bits = MarkBits(ControlBytes(first)) | (MarkBits(ControlBytes(second)) << 8U) | (1U << 16U);
  return static_cast<unsigned>(std::countr_zero(bits));
}

// The value of the first `count` bytes (0 to 8), all of them digits, the first byte the
// most significant: moved to the top of the word (in two shifts, so that a count of 0
// shifts everything out without a shift by 64), they are combined in pairs, fours and
// eights.
inline std::uint64_t DigitsValue(std::uint64_t word, unsigned count) {
  const unsigned half_shift = 4U * (8U - count);
  word = (word << half_shift) << half_shift;
  word &= 0x0F0F0F0F0F0F0F0FULL;
  word = (word * 10U + (word >> 8U)) & 0x00FF00FF00FF00FFULL;
  word = (word * 100U + (word >> 16U)) & 0x0000FFFF0000FFFFULL;
  return (word * 10000U + (word >> 32U)) & 0xFFFFFFFFULL;
}

// 10 to the power n for n from 0 to 8.
inline constexpr std::uint64_t kPowersOfTen[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};

// The digits from `at` on, eight bytes at a time while `end` leaves room for a word (then
// a byte at a time), appended to `digits`; returns where they end.
inline const char* ScanDigits(const char* at, const char* end, std::uint64_t& digits) {
  if constexpr (kAvailable) {
    while (end - at >= 8) {
      const std::uint64_t word = Load(at);
      const unsigned count = LeadingDigits(word);
      digits = digits * kPowersOfTen[count] + DigitsValue(word, count);
      at += count;
      if (count < 8) return at;
    }
  }
  while (at < end && *at >= '0' && *at <= '9') digits = digits * 10 + static_cast<std::uint64_t>(*at++ - '0');
  return at;
}

// The sign and digits of a plain decimal at `at`: an optional minus, whole digits, and a
// point with the digits after it, each part read as one word (so at most eight digits in
// each; a ninth is left where it stands). `at` is left after them. The line must have 17
// readable bytes after `at`.
struct WordDecimal {
  std::uint64_t digits = 0;  // whole and decimal digits as one integer
  unsigned whole = 0;
  unsigned fraction = 0;     // digits after the point
  bool negative = false;
};
inline WordDecimal ScanDecimalWords(const char* line, std::size_t& at) {
  WordDecimal number;
  number.negative = line[at] == '-';
  at += number.negative ? 1 : 0;
  const std::uint64_t whole_word = Load(line + at);
  number.whole = LeadingDigits(whole_word);
  at += number.whole;
  number.digits = DigitsValue(whole_word, number.whole);
  if (line[at] == '.') {
    const std::uint64_t fraction_word = Load(line + at + 1);
    number.fraction = LeadingDigits(fraction_word);
    number.digits = number.digits * kPowersOfTen[number.fraction] + DigitsValue(fraction_word, number.fraction);
    at += 1 + number.fraction;
  }
  return number;
}

}  // namespace platform::word_scan
