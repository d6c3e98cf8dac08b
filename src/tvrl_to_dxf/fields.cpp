// Integer, real and delimited-text fields of TVRL statements.
#include "tvrl_to_dxf/fields.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "platform/plain_decimal.h"
#include "platform/word_scan.h"

namespace tvrl_to_dxf {

namespace {

constexpr std::size_t kIntegerFieldLength = 12;
constexpr std::size_t kRealFieldLength = 30;
constexpr unsigned char kTab = 9;
constexpr unsigned char kEnd = platform::kEndOfFileMark;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
char Upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// Keeps a text line at 79 characters.
void AppendToLine(std::string& line, unsigned char c) {
  if (line.size() < kTextLineLength) line += static_cast<char>(c);
}

}  // namespace

int IntegerFieldError(std::string_view text, int& value) {
  std::size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
  if (at == text.size()) return static_cast<int>(at) + 1;
  long magnitude = 0;
  for (; at < text.size(); ++at) {
    if (!IsDigit(text[at])) return static_cast<int>(at) + 1;
    magnitude = magnitude * 10 + (text[at] - '0');
    if (magnitude > 32768) return static_cast<int>(at) + 1;  // past the range of any sign
  }
  const long n = negative ? -magnitude : magnitude;
  if (n > std::numeric_limits<std::int16_t>::max()) return static_cast<int>(text.size());
  value = static_cast<int>(n);
  return 0;
}

int RealFieldError(std::string_view text, double& value) {
  if (platform::ParsePlainDecimal(text, value, true)) return 0;
  // The form is checked before the conversion, so that it never sees what it would take
  // but the field form does not allow (a lower-case exponent, inf, nan, hex).
  const platform::DecimalRealForm form = platform::ScanDecimalReal(text, false);
  if (!form.complete || form.end != text.size()) return static_cast<int>(form.end) + 1;
  if (!platform::ConvertDecimalReal(text, value)) return static_cast<int>(text.size());
  return 0;
}

// The common field as it lies in the reader's buffer, read in one scan: blanks (and, for
// integer fields, "["), an optional sign, at least one digit with at most one point among
// them (none in an integer), then the separator (",", a blank, or "]" after an integer),
// which is consumed, or the line break, which is left for the next reader. The number
// is the one that the field rules and the plain conversions give for that text. False,
// with nothing consumed, for any other form, which the general readers take.
struct ScannedNumber {
  std::uint64_t digits = 0;
  std::size_t fraction = 0;  // digits after the point
  bool negative = false;
  bool empty = false;        // no character at all before the separator
};

using platform::word_scan::ScanDigits;

inline bool ScanNumberAhead(std::string_view ahead, bool integer, ScannedNumber& number, std::size_t& consumed) {
  const char* const begin = ahead.data();
  const char* const end = begin + ahead.size();
  const char* at = begin;
  while (at < end && (*at == ' ' || (integer && *at == '['))) ++at;
  if (at == end) return false;
  bool sign = false;
  if (*at == '-' || *at == '+') {
    number.negative = *at == '-';
    sign = true;
    ++at;
  }
  std::uint64_t digits = 0;
  const char* const first = at;
  at = ScanDigits(at, end, digits);
  std::size_t count = static_cast<std::size_t>(at - first);
  std::size_t fraction = 0;
  bool point = false;
  if (!integer && at < end && *at == '.') {
    point = true;
    const char* const after_point = ++at;
    at = ScanDigits(at, end, digits);
    fraction = static_cast<std::size_t>(at - after_point);
    count += fraction;
  }
  if (at == end) return false;
  // Integers beyond five digits, and reals beyond what one exact division converts, are
  // left to the general readers with their own length and range rules.
  if (count > (integer ? 5 : platform::kExactDecimalDigits)) return false;
  if (count == 0 && (sign || point)) return false;
  const char separator = *at;
  if (separator == ',' || separator == ' ' || (integer && separator == ']')) {
    consumed = static_cast<std::size_t>(at - begin) + 1;
  } else if (separator == platform::kCarriageReturn || separator == platform::kLineFeed) {
    consumed = static_cast<std::size_t>(at - begin);
  } else {
    return false;
  }
  number.digits = digits;
  number.fraction = fraction;
  number.empty = count == 0;
  return true;
}

// The values of a scanned field: an integer field of at most five digits is out of range
// beyond 32767 (32768 with a minus), and an empty or out-of-range one is -1; a real is
// its digits over the exact power of ten of its decimals, which rounds correctly.
inline int IntegerOf(const ScannedNumber& number) {
  const auto magnitude = static_cast<int>(number.digits);
  const bool in_range = magnitude <= (number.negative ? 32768 : 32767);
  return number.empty || !in_range ? -1 : (number.negative ? -magnitude : magnitude);
}
inline double RealOf(const ScannedNumber& number) {
  return platform::PlainDecimalValue(number.digits, number.fraction, number.negative);
}

// True when the reader stands at a line break that its buffer holds: a field there is
// empty, and the fields after the last one given on a line all meet one.
inline bool AtBufferedLineBreak(std::string_view ahead) {
  return !ahead.empty() && (ahead.front() == platform::kCarriageReturn || ahead.front() == platform::kLineFeed);
}

// The next field of the bytes in `rest` by the quick rules, `rest` moved past what it
// consumes: a line break ahead is an empty field and stays. False, with `rest` as it was,
// when the field is of another form.
inline bool ScanFieldAhead(std::string_view& rest, bool integer, ScannedNumber& number) {
  if (AtBufferedLineBreak(rest)) {
    number.empty = true;
    return true;
  }
  std::size_t consumed = 0;
  if (!ScanNumberAhead(rest, integer, number, consumed)) return false;
  rest.remove_prefix(consumed);
  return true;
}

// ScanFieldAhead on the reader's buffer, consuming the field.
inline bool TakeScannedField(platform::TextReader& source, bool integer, ScannedNumber& number) {
  const std::string_view ahead = source.Ahead();
  std::string_view rest = ahead;
  if (!ScanFieldAhead(rest, integer, number)) return false;
  source.Skip(ahead.size() - rest.size());
  return true;
}

void ReadIntegerField(platform::TextReader& source, int& value) {
  if (ScannedNumber number; TakeScannedField(source, true, number)) {
    value = IntegerOf(number);
    return;
  }
  char text[kIntegerFieldLength];
  std::size_t length = 0;
  std::size_t n = 0;
  unsigned char current = ' ';
  while ((current == ' ' || current == '[') && !source.AtLineEnd()) current = source.Get();
  while (current != ',' && current != ']' && current != ' ') {
    ++n;
    if (length < kIntegerFieldLength) text[length++] = static_cast<char>(current);
    // The field never reads past the line end: there it ends as if at a comma.
    current = source.AtLineEnd() ? ',' : source.Get();
  }
  value = -1;
  if (n == 0) return;
  int parsed = 0;
  if (IntegerFieldError(std::string_view(text, length), parsed) == 0) value = parsed;
}

void ReadRealField(platform::TextReader& source, double& value, int& status) {
  if (ScannedNumber number; TakeScannedField(source, false, number)) {
    value = RealOf(number);
    status = number.empty ? kRealEmpty : kRealValid;
    return;
  }
  char text[kRealFieldLength];
  std::size_t length = 0;
  bool after_exponent = false;
  unsigned char current = ' ';
  status = 0;
  while ((current == ' ' || current <= kTab) && !source.AtLineEnd()) current = source.Get();
  while (current != ',' && current != ' ') {
    const char c = Upper(current);
    if ((after_exponent && c == '0') || current <= kTab) {
      // dropped; the exponent state stays
    } else {
      ++status;
      if (length < kRealFieldLength) text[length++] = c;
      after_exponent = c == 'E' || (c == '-' && after_exponent);
    }
    current = (source.AtLineEnd() || current <= kTab) ? ',' : source.Get();
  }
  value = 0.0;
  if (status == 0) {
    status = kRealEmpty;
    return;
  }
  const std::string_view field(text, length);
  double parsed = 0.0;
  status = RealFieldError(field, parsed);
  if (status == kRealValid) {
    value = parsed;
  } else if (field.find('}') != std::string_view::npos) {
    status = kRealHasBrace;
  }
}

bool ReadPlainFieldsAhead(platform::TextReader& source, std::span<double* const> reals,
                          std::span<int* const> integers) {
  const std::string_view ahead = source.Ahead();
  std::string_view rest = ahead;
  // Each field sees the bytes that ReadRealField or ReadIntegerField would see as Ahead().
  // The values go out only once every field has read, so that a field of another form
  // leaves the record as it was for the field readers.
  double real_values[kMostPlainFields];
  int integer_values[kMostPlainFields];
  if (reals.size() > kMostPlainFields || integers.size() > kMostPlainFields) return false;
  for (std::size_t i = 0; i < reals.size(); ++i) {
    ScannedNumber number;
    if (!ScanFieldAhead(rest, false, number)) return false;
    real_values[i] = RealOf(number);
  }
  for (std::size_t i = 0; i < integers.size(); ++i) {
    ScannedNumber number;
    if (!ScanFieldAhead(rest, true, number)) return false;
    integer_values[i] = IntegerOf(number);
  }
  source.Skip(ahead.size() - rest.size());
  for (std::size_t i = 0; i < reals.size(); ++i) *reals[i] = real_values[i];
  for (std::size_t i = 0; i < integers.size(); ++i) *integers[i] = integer_values[i];
  return true;
}

std::size_t ReadPlainRealsAhead(platform::TextReader& source, double* values, std::size_t most) {
  const std::string_view ahead = source.Ahead();
  std::string_view rest = ahead;
  std::size_t count = 0;
  while (count < most && !AtBufferedLineBreak(rest)) {
    ScannedNumber number;
    std::size_t consumed = 0;
    if (!ScanNumberAhead(rest, false, number, consumed) || number.empty) break;
    values[count++] = RealOf(number);
    rest.remove_prefix(consumed);
  }
  source.Skip(ahead.size() - rest.size());
  return count;
}

void ReadTextString(platform::TextReader& source, EntityRecord& rec) {
  // Reading stops at the end of the source as well as at the delimiter: a text whose
  // closing delimiter never comes keeps what was read. Lines past the tenth are read
  // (so that the statement is read to its end) and dropped.
  const auto keep = [&rec](int index, const std::string& line) {
    if (index < kTextLines) rec.Text[static_cast<std::size_t>(index)] = line;
  };
  unsigned char current = source.Get();
  while (current == ' ') current = source.Get();
  const unsigned char delimiter = current;
  current = source.Get();
  int count = 0;
  std::string line;  // line `count` as it is read
  while (current != delimiter && current != kEnd) {
    line.clear();
    while (!source.AtLineEnd() && current != delimiter) {
      AppendToLine(line, current);
      current = source.Get();
    }
    if (source.AtLineEnd()) {
      AppendToLine(line, current);
      source.SkipLine();
      current = source.Get();
      keep(count, line);
      ++count;
      line.clear();
    }
  }
  keep(count, line);
  if (line.empty()) --count;  // an empty last line is dropped; "" gives no line at all
  rec.Count = std::min(count, kTextLines - 1);
  // Normally the comma after the closing delimiter. A delimiter that opens the last source
  // line of the text may end that line too: its line break is left for the fields, which
  // are then empty, so that the next statement is not read as this one's fields.
  if (!source.AtLineEnd()) source.Get();
}

int ReadInteger(platform::TextReader& source) {
  int value = 0;
  ReadIntegerField(source, value);
  return value;
}

double ReadReal(platform::TextReader& source) {
  double value = 0.0;
  int status = 0;
  ReadRealField(source, value, status);
  return value;
}

void ReadAttributeFields(platform::TextReader& source, EntityRecord& rec) {
  rec.Colour = ReadInteger(source);
  rec.Level = ReadInteger(source);
  rec.LineType = ReadInteger(source);
  rec.Spare1 = ReadInteger(source);
  rec.Spare2 = ReadInteger(source);
  rec.Pen = ReadInteger(source);
}

}  // namespace tvrl_to_dxf
