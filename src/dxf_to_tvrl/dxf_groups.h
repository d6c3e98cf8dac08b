// The one reader through which every line of the DXF source is read: group codes, names,
// texts and numbers, and the checks that insist on a particular group.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "dxf_to_tvrl/group_lines.h"
#include "platform/dxf_group_codes.h"

namespace dxf_to_tvrl {

// Names and group values take part in the translation with at most this many characters;
// group 1 (a text value) with at most kTextLength.
inline constexpr std::size_t kNameLength = 12;
inline constexpr std::size_t kTextLength = 79;
// Block names are held whole (up to the longest line the reader keeps): blocks of later
// releases often agree in their first 12 characters (title_block_field_001, _002) and are
// still different blocks. Messages show such a name with its first kNameLength characters.
inline constexpr std::size_t kBlockNameLength = 255;

// Group codes by meaning.
namespace group = platform::dxf_group;

// What the reader knows about the source as a whole; part of the translation.
struct SourceState {
  bool ended = false;         // a read found nothing left: every further read yields 0 or ""
  bool end_reported = false;  // the early end has been shown in the error window
};

// Locale-free number parsing of a value line: optional blanks and tabs, then the number,
// which ends at a blank, a tab or the end of the line; whatever follows that blank is the
// rest of the line and is not looked at. Integers are 16-bit signed; reals are decimal
// numbers with optional sign, fraction and exponent.
bool ParseInteger(std::string_view text, int& value);
bool ParseReal(std::string_view text, double& value);

// The line-by-line ways of the readers below, for the lines that the buffer words do not
// take. Only those readers call them.
namespace line_by_line {
void ReadGroupCode(int& code);
void ReadNameInto(std::string& name);
double ReadReal();
int ReadInteger();
}  // namespace line_by_line

// The readers of the common lines take them from the reader's buffer in line (inline, so
// that the loops over an entity's groups run without a call per line), and the others
// the line-by-line way.

// Reads a group code line; blanks, tabs and empty lines before it are skipped. A line
// that holds no number is reported (error 34, "Number" expected) and reads as 0; at the
// end of the source the code is 0.
inline void ReadGroupCode(int& code) {
  if (!group_lines::IntegerWords(group_lines::Source(), code, false)) line_by_line::ReadGroupCode(code);
}
// A value line as a short string (its first 12 characters as they stand) or, for group 1,
// a long string (its first 79).
std::string ReadName();
std::string ReadText();
// ReadName into a string that is kept (such as a field of the entity record), which keeps
// its storage.
inline void ReadNameInto(std::string& name) {
  if (!group_lines::ShortLineWords(group_lines::Source(), name, kNameLength)) line_by_line::ReadNameInto(name);
}
// A value line kept whole (its first kBlockNameLength characters): a block name, or a
// chunk of a long text of a later release (MTEXT carries 250 characters a group).
void ReadWholeValueInto(std::string& value);
inline void ReadBlockNameInto(std::string& name) { ReadWholeValueInto(name); }
// A block name as messages show it: its first kNameLength characters.
inline std::string_view ShownName(std::string_view name) { return name.substr(0, kNameLength); }
// A value line as a number; one that holds no number is reported like a code line and
// reads as 0.
inline double ReadReal() {
  double value = 0;
  if (group_lines::DecimalWords(group_lines::Source(), value)) return value;
  return line_by_line::ReadReal();
}
inline int ReadInteger() {
  int value = 0;
  if (group_lines::IntegerWords(group_lines::Source(), value, true)) return value;
  return line_by_line::ReadInteger();
}
// Consumes a value line that nothing uses.
void SkipValue();
// Reads groups, skipping their values, up to and including the next group code 0: the rest
// of an entity that draws nothing.
void SkipEntityGroups();
// Reads groups, skipping their values, up to and including a group 0 with the value `word`
// (such as "ENDTAB" or "ENDSEC"), or to the end of the source.
void SkipPast(std::string_view word);

bool SourceEnded();
// When the source has ended, reports once per translation that it ended while `awaited`
// was expected. The loops that stop at the end call it with the word they wait for.
void NoteSourceEnd(std::string_view awaited);

// Reads a short string and reports error 34 when it is not `expected`.
void ExpectText(std::string_view expected);
// Reads a group code into `actual` and reports error 22 when it is not `code`.
void ExpectGroupCode(int code, int& actual);
// ExpectGroupCode, with any comment groups (999) before the code skipped: writers put a
// comment at the head of the file, before its first section.
void ExpectGroupCodeAfterComments(int code, int& actual);
// One whole group: its code, then its value.
void ExpectGroup(int code, std::string_view text);

// Group codes that only later releases write, which carry nothing that a TVRL program can
// draw: handles (5, 105), 32-bit integers (90-99), subclass markers (100), application
// groups (102), 64-bit and 16-bit integers (160-179), 8-bit integers and flags (280-299),
// strings, handles and pointers (300-369), line weights, plot styles, true colours and
// transparencies (370-481), extended data (1000-1071). The HEADER and the tables skip them
// without a word, as the entities do.
constexpr bool IsLaterReleaseCode(int code) {
  return code == 5 || (code >= 90 && code <= 99) || code == 100 || code == 102 || code == 105 ||
         (code >= 160 && code <= 179) || (code >= 280 && code <= 481) || (code >= 1000 && code <= 1071);
}

// Decimal text of a number, cut to its first `length` characters (as messages show codes).
std::string CodeText(int code, std::size_t length);

// The groups of a DXF file read outside a translation (a preview): from a reader of the
// caller's, by the translation's own rules for line ends, codes, numbers and the end of the
// file, but with names and texts kept whole (up to kWholeValueLength characters) and with
// nothing reported: a line that holds no number where one belongs reads as 0, and the
// reader tells the caller so.
class GroupReader {
 public:
  // Longer than any value the format allows; the rest of a longer line is passed over.
  static constexpr std::size_t kWholeValueLength = 4096;

  explicit GroupReader(platform::TextReader& in) : in_(in) {}

  // The next group's code, as ReadGroupCode reads it; 0 at the end of the file, and for a
  // code with nothing after it, which is no group.
  int Code() {
    int code = 0;
    if (!group_lines::IntegerWords(in_, code, false)) CodeLine(code);
    if (!in_.AtEnd()) return code;
    source_.ended = true;
    return 0;
  }
  // Its value as it stands, or as a number (false when the line holds no number).
  void Value(std::string& value);
  bool Real(double& value) { return group_lines::DecimalWords(in_, value) || RealLine(value); }
  bool Integer(int& value) { return group_lines::IntegerWords(in_, value, true) || IntegerLine(value); }
  void Skip();
  // True once the end of the file was met: every further read yields 0 or "".
  bool Ended() const { return source_.ended; }

 private:
  void CodeLine(int& code);
  bool RealLine(double& value);
  bool IntegerLine(int& value);

  platform::TextReader& in_;
  SourceState source_;
};

}  // namespace dxf_to_tvrl
