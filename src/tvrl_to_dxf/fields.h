// The field readers of TVRL statements: integers, reals and delimited texts, read
// positionally from the source. A missing or unreadable field counts as not given.
#pragma once

#include <span>
#include <string_view>

#include "platform/text_reader.h"
#include "tvrl_to_dxf/entity_record.h"

namespace tvrl_to_dxf {

// ReadRealField status values besides the position of an offending character.
inline constexpr int kRealValid = 0;
inline constexpr int kRealEmpty = 1;
inline constexpr int kRealHasBrace = -101;  // the field contained "}"

// One integer field; -1 when empty or not a 16-bit signed decimal integer. Ends at a
// comma, "]" or blank (consumed), or before the line end.
void ReadIntegerField(platform::TextReader& source, int& value);
// One real field: status 0 valid, 1 empty, -101 contained "}", other non-zero invalid;
// value 0 unless valid. Ends at a comma or blank (consumed), a control character up to
// tab, or before the line end. Zeros right after an exponent letter are dropped.
void ReadRealField(platform::TextReader& source, double& value, int& status);
// The real fields and then the integer fields of a statement at once, when each is a
// plain number (or empty) that the reader's buffer holds: the values that ReadReal and
// ReadInteger give for them one by one, with the same bytes consumed. False, with nothing
// consumed and nothing stored, when a field has any other form; the field readers then
// read them. At most kMostPlainFields of each.
inline constexpr std::size_t kMostPlainFields = 8;
bool ReadPlainFieldsAhead(platform::TextReader& source, std::span<double* const> reals,
                          std::span<int* const> integers);
// The real fields that follow, as long as each is a plain number (not empty) that the
// reader's buffer holds, at most `most` of them, into `values`: each the value that
// ReadRealField gives it (with status valid), with the same bytes consumed. Returns how
// many were read; it stops before a line break, an empty field and any other form, which
// ReadRealField then reads. The values of an ARRAY statement come this way, a line of
// them in one scan.
std::size_t ReadPlainRealsAhead(platform::TextReader& source, double* values, std::size_t most);
// A delimited text, possibly over several source lines, into rec.Text[0..Count].
void ReadTextString(platform::TextReader& source, EntityRecord& rec);

// The same readers for handlers that only want the value.
int ReadInteger(platform::TextReader& source);
double ReadReal(platform::TextReader& source);

// Colour, level, line type, the two spare fields and the pen, in the order the statements
// that refer to an array or draw an arrow give them.
void ReadAttributeFields(platform::TextReader& source, EntityRecord& rec);

// The conversions of the field texts: 0 and the value when valid, else the 1-based
// position of the offending character (one past the end for a text cut short).
int IntegerFieldError(std::string_view text, int& value);
int RealFieldError(std::string_view text, double& value);

}  // namespace tvrl_to_dxf
