// TVRL arrays: the ARRAY statement, which streams its values into an array file of reals
// on the default drive, the array-name field of the statements that refer to an array, and
// the reading back of an array file by the one statement that uses it (and then erases it).
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/drive_files.h"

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
// the values over any number of lines, "}") and writes the array file, then skips the
// rest of the statement's last line. Errors 1, 3, 4 and 9 as the data ask.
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
// defined it yet.
std::string DefinedArrayFileName(std::string_view array_name);

// One array file read back by the statement that uses it.
class ArrayReader {
 public:
  ArrayReader() = default;
  ArrayReader(const ArrayReader&) = delete;
  ArrayReader& operator=(const ArrayReader&) = delete;
  ~ArrayReader();  // closes (without erasing) a file still open

  // Opens the file of the array that this translation defined (DefinedArrayFileName);
  // when there is none or it cannot be opened, reports error 2 with the name
  // and the kind word of the statement code, and returns false.
  bool Open(std::string_view array_name, int command);
  bool IsOpen() const { return file_.IsOpen(); }
  // No record left (also when not open).
  bool AtEnd();
  // The next record; false (and value 0) at the end of the file.
  bool Read(double& value);
  // The next values.size() records; false when the file ends before all are read (the
  // values not read are 0).
  bool Read(std::span<double> values);
  // Closes the file and erases it: an array serves one statement per definition.
  void CloseAndErase();

 private:
  platform::RealFile file_;
  std::string file_name_;
};

}  // namespace tvrl_to_dxf
