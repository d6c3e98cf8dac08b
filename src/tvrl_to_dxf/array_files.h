// TVRL arrays: the ARRAY statement, which streams its values into memory (a small array,
// ArrayStore) or into an array file of reals on the default drive, the array-name field of
// the statements that refer to an array, and the reading back of an array by the one
// statement that uses it (and then erases it).
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_reader.h"
#include "platform/real_file.h"

namespace tvrl_to_dxf {

inline constexpr std::size_t kArrayNameLength = 8;
inline constexpr char kArrayFileExtension[] = ".ARR";
inline constexpr char kArrayFilePattern[] = "*.ARR";
// The name a referring statement gets when its name field is empty.
inline constexpr char kNullArrayName[] = "NULL";

// The most values an array file holds: no statement reads more than 32767 items of at
// most 12 reals (a cubic 3D spline span, a dimension's line, arc and arrowhead each).
inline constexpr long kMostArrayValues = 12L * 32767L;

// Reads an ARRAY statement after its command word (name, dimensions in brackets, "={",
// the values over any number of lines, "}") and keeps the values, held in memory when
// they fit the store's limit and budget, else in the array file; then skips the rest of
// the statement's last line. Errors 1, 3, 4 and 9 (only for a file) as the data ask.
void DefineArray(platform::TextReader& source);

// Reads the array-name field of the statement with the given code (POLYGON 8, POLYLINE
// 10, VPOLYGON 12, XHATCH 13, SPLINE 33, GENDIM 5) into name, at most 8 characters in
// upper case, "NULL" when the field is empty; error 7 for an empty or too long name. The
// field ends at its comma (consumed) or before the line end.
void ReadArrayReference(platform::TextReader& source, std::string& name, int command);

// Next character of an ARRAY statement: at the line end (and at the end of the source) ","
// and the line is skipped; otherwise the character upper-cased, with any control
// character up to tab turned into a blank.
void ReadArrayCharacter(platform::TextReader& source, char& ch);
// Next character of an array-name field: at the line end (and at the end of the source)
// "," with nothing consumed; otherwise the character upper-cased, a tab turned into a
// blank.
void ReadNameCharacter(platform::TextReader& source, char& ch);

// The kind word of a referring statement as error 7 shows it ("Polygon"), and as error 2
// shows it ("polygon"); empty for other codes.
std::string_view ArrayKindName(int command);
std::string_view ArrayKindWord(int command);

// The file of an array: DefaultDrive + a name that DOS can hold + ".ARR". A name that
// is a DOS file name already (letters, digits and the DOS name signs, not a device) is
// kept; trailing blanks are dropped, as DOS pads names with them. Any other name - one
// holding "/", "\", ":", ".", a blank or a control character, or naming a device - is
// turned into its DOS characters with "_" for the others, cut to 3, then "~" and four hex
// digits of a checksum of the whole name: the same name always gives the same file, in
// every pass, so definition and use still meet, and it never leaves the default drive.
std::string ArrayFileName(std::string_view array_name);

// The file that this translation keeps the array in: chosen at the array's first
// definition (ArrayFileName, or a numbered name when a file of that name is on the drive
// already, ChooseTemporaryFileName) and kept until the next translation starts, so that a
// later definition of the same array, every pass and every reader find the same file.
// Empty when no name was free.
std::string ChooseArrayFileName(std::string_view array_name);
// The file chosen for the array in this translation; empty when no ARRAY statement has
// defined it in a file yet.
std::string DefinedArrayFileName(std::string_view array_name);
// The values of the array as held in memory; nullptr when its current definition is not
// held (none yet, in its file, or erased after use).
const std::vector<double>* HeldArrayValues(std::string_view array_name);

// One array read back by the statement that uses it, from memory or from its file.
class ArrayReader {
 public:
  ArrayReader() = default;
  ArrayReader(const ArrayReader&) = delete;
  ArrayReader& operator=(const ArrayReader&) = delete;
  ~ArrayReader();  // closes (without erasing) a file still open; a held array stays

  // Opens the array that this translation defined: the values held in memory, else its
  // file (DefinedArrayFileName); when there is neither or the file cannot be opened,
  // reports error 2 with the name and the kind word of the statement code, and returns
  // false.
  bool Open(std::string_view array_name, int command);
  bool IsOpen() const { return held_ || file_.IsOpen(); }
  // No record left (also when not open).
  bool AtEnd() { return held_ ? next_ == end_ : FileAtEnd(); }
  // The next record; false (and value 0) at the end of the array.
  bool Read(double& value) {
    if (!held_) return ReadFromFile(value);
    if (next_ == end_) {
      value = 0.0;
      return false;
    }
    value = *next_++;
    return true;
  }
  // The next values.size() records; false when the array ends before all are read (the
  // values not read are 0).
  bool Read(std::span<double> values);
  // Closes the array and erases it (its file, or its memory given back): an array serves
  // one statement per definition.
  void CloseAndErase();

 private:
  bool FileAtEnd();
  bool ReadFromFile(double& value);
  // Held in memory: the values not yet read are [next_, end_).
  bool held_ = false;
  const double* next_ = nullptr;
  const double* end_ = nullptr;
  std::string key_;  // the array's file name (ArrayFileName), which the store holds it by
  platform::RealFile file_;
  std::string file_name_;
};

}  // namespace tvrl_to_dxf
