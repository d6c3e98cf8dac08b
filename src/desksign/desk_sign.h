// The desk-sign dialogue and the geometry of the sign.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "desksign/text_strokes.h"

namespace desksign {

// ---- Run-time errors -------------------------------------------------------------------
// A failed console or file operation ends the program with the run-time error report. The
// number is shown to the user and is the exit code.
inline constexpr int kPathNotFound = 3;          // output file: the name leads nowhere (see CreateFailure)
inline constexpr int kTooManyOpenFiles = 4;      // output file: no file handle left
inline constexpr int kFileAccessDenied = 5;      // output file: any other reason it cannot be created
inline constexpr int kInputEnded = 100;          // end of input while waiting for the name or a colour
inline constexpr int kDiskWriteError = 101;      // the viewer file could not be written or closed
inline constexpr int kInvalidNumericFormat = 106;  // a colour entry that is not a whole number
inline constexpr int kConsoleOutputFailed = 162;   // standard output takes no more text

// Thrown by the dialogue; caught only in main.
struct RunTimeError {
  int number;
  std::string message;
};

// The line for standard error, e.g. "Run-time error 106: invalid numeric format".
std::string RunTimeErrorText(const RunTimeError& error);

// ---- The output file -------------------------------------------------------------------
// The created (and so empty) viewer file. The dialogue writes the whole text at once when
// it closes the file; a file that is never written stays empty.
class SignFile {
 public:
  virtual ~SignFile() = default;
  virtual void WriteAndClose(std::string_view contents) = 0;  // throws RunTimeError 101
};

// Creates or empties the file of that name; throws RunTimeError when it cannot.
using CreateSignFile = std::function<std::unique_ptr<SignFile>(const std::string& file_name)>;

// The real file system (name relative to the current directory, or a typed path).
std::unique_ptr<SignFile> CreateDiskFile(const std::string& file_name);

// The report of a file that the system refused to create, naming it: ENOENT and ENOTDIR
// give 3 "path not found", ENAMETOOLONG 3 "file name too long", EMFILE and ENFILE 4 "too
// many open files", everything else 5 "file access denied".
RunTimeError CreateFailure(int system_error, std::string_view file_name);

// ---- Pieces of the dialogue ------------------------------------------------------------
// a to z become A to Z; nothing else changes.
std::string UpperCase(std::string_view text);

// The typed name with its file name (the part after the last "/") upper-cased; the folders
// of a path stay as typed, since the system tells their case apart.
std::string ConvertName(std::string_view typed);

// The converted name, followed by ".KLV" when its file name holds no "."; kept to its first
// 255 characters like every string of the dialogue.
std::string OutputFileName(std::string_view converted_name);

// Reads a whole number: skips blanks, tabs and line ends, takes an optional sign and
// digits, and discards the rest of the line. Invalid numeric format (106) when there are
// no digits, when the value lies outside -32768..32767, or when anything but a blank, a tab
// or the line end follows the digits directly ("12abc"); "12 abc" gives 12. End of input
// before the number: input ended (100).
std::int16_t ReadWholeNumber(std::istream& in);

// ---- The sign --------------------------------------------------------------------------
inline constexpr int kMaxSignLines = 10;
inline constexpr std::size_t kMaxStringLength = 255;

struct SignRequest {
  std::int16_t base_colour = 0;
  std::int16_t text_colour = 0;
  std::int16_t border_colour = 0;
  std::vector<std::string> lines;  // 1 to 10 text lines as typed
};

// The whole viewer file of the sign (after the dialogue): body points and lines,
// border, layer record, then the text lines, every line ended by CR LF.
std::string BuildSignFile(const SignRequest& request);

// The whole dialogue on in/out; creates the file through create. Returns
// normally for every ending with exit code 0 (including "No lines were entered" and
// "Too many lines for the sign"); throws RunTimeError otherwise, also for a name that
// cannot make a file (empty, ending in "/", holding a NUL byte), before anything is
// created, and when out takes no more text.
void RunDeskSign(std::istream& in, std::ostream& out, const CreateSignFile& create);

}  // namespace desksign
