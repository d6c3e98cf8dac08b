// The desk-sign dialogue and the sign geometry.
#include "desksign/desk_sign.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>
#include <ostream>
#include <utility>

#include "desksign/stroke_font.h"

namespace desksign {
namespace {

[[noreturn]] void Fail(int number, std::string message) { throw RunTimeError{number, std::move(message)}; }

// ---- Console input and output ---------------------------------------------------------

constexpr int kEof = std::char_traits<char>::eof();

// One line without its end (LF, or CR LF), kept to its first 255 characters; the rest is
// discarded as it is read, so that memory stays the same whatever the length of the line.
// With stop_at_nul, a NUL byte among the kept characters ends the reading at once: such a
// name is refused whatever follows, and an endless stream of NULs must not keep the
// program reading. False at end of input when nothing at all was read.
bool ReadLine(std::istream& in, std::string& line, bool stop_at_nul = false) {
  line.clear();
  std::streambuf& input = *in.rdbuf();
  int c = input.sbumpc();
  if (c == kEof) return false;
  // One character more than is kept, so that the CR of a CR LF after 255 characters is
  // not taken for text.
  for (; c != kEof && c != '\n'; c = input.sbumpc()) {
    if (line.size() > kMaxStringLength) continue;
    line.push_back(static_cast<char>(c));
    if (stop_at_nul && c == '\0' && line.size() <= kMaxStringLength) return true;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxStringLength) line.resize(kMaxStringLength);
  return true;
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// Everything up to and including the next line end.
void DiscardRestOfLine(std::streambuf& input) {
  for (int c = input.sbumpc(); c != kEof && c != '\n'; c = input.sbumpc()) {
  }
}

// Text for the user, shown at once: every question must be on the screen before the
// program waits for its answer. A console that takes no more text ends the program, so
// that a full disk or a reader that went away is never reported as success.
void Show(std::ostream& out, std::string_view text) {
  out << text;
  out.flush();
  if (!out) Fail(kConsoleOutputFailed, "console output failed");
}

std::string Quoted(std::string_view file_name) {
  std::string quoted;
  quoted.reserve(file_name.size() + 2);
  quoted.append(1, '"').append(file_name).append(1, '"');
  return quoted;
}

// ---- The output file on disk -----------------------------------------------------------

class DiskFile final : public SignFile {
 public:
  DiskFile(std::FILE* file, std::string name) : file_(file), name_(std::move(name)) {}
  ~DiskFile() override {
    if (file_ != nullptr) std::fclose(file_);
  }
  DiskFile(const DiskFile&) = delete;
  DiskFile& operator=(const DiskFile&) = delete;

  void WriteAndClose(std::string_view contents) override {
    std::FILE* file = file_;
    file_ = nullptr;
    const bool written = std::fwrite(contents.data(), 1, contents.size(), file) == contents.size();
    const bool closed = std::fclose(file) == 0;
    if (!written || !closed) Fail(kDiskWriteError, "disk write error: " + Quoted(name_));
  }

 private:
  std::FILE* file_;
  std::string name_;
};

// Where the file name of a path starts: after its last "/".
std::size_t FileNameStart(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? 0 : slash + 1;
}

// Names that can make no file are refused before anything is created: the system would
// read a name with a NUL byte only up to it (and empty a different file), and an empty
// file name would become the hidden ".KLV".
void RefuseUnusableName(std::string_view typed) {
  if (typed.find('\0') != std::string_view::npos) Fail(kPathNotFound, "file name holds a NUL character");
  if (typed.empty()) Fail(kPathNotFound, "no file name given");
  if (FileNameStart(typed) == typed.size()) Fail(kPathNotFound, "no file name after " + Quoted(typed));
}

// ---- Sign geometry ---------------------------------------------------------------------

constexpr double kAngle50 = 0.8726646259971648;  // 50 degrees in radians, to this many digits

// Coordinates of the body round half away from zero.
long long R(double value) { return std::llround(value); }

struct BodyPoint {
  long long x, y, z;
};

void WritePoint(ViewerFile& file, const BodyPoint& p, int kind, int end) {
  file.PutInt(p.x);
  file.Put(" ");
  file.PutInt(p.y);
  file.Put(" ");
  file.PutInt(p.z);
  file.Put(" P");
  file.PutInt(kind);
  file.PutInt(end);
  file.EndLine();
}

// "Pk1 Pm2" style line record between two named body points.
void WriteLine(ViewerFile& file, int kind_a, int end_a, int kind_b, int end_b) {
  file.Put("P");
  file.PutInt(kind_a);
  file.PutInt(end_a);
  file.Put(" P");
  file.PutInt(kind_b);
  file.PutInt(end_b);
  file.EndLine();
}

void WriteColour(ViewerFile& file, int colour) {
  file.Put("Set Color ");
  file.PutInt(colour);
  file.EndLine();
}

}  // namespace

std::string RunTimeErrorText(const RunTimeError& error) {
  return "Run-time error " + std::to_string(error.number) + ": " + error.message;
}

RunTimeError CreateFailure(int system_error, std::string_view file_name) {
  const std::string name = Quoted(file_name);
  switch (system_error) {
    case ENOENT:
    case ENOTDIR:
      return {kPathNotFound, "path not found: " + name};
    case ENAMETOOLONG:
      return {kPathNotFound, "file name too long: " + name};
    case EMFILE:
    case ENFILE:
      return {kTooManyOpenFiles, "too many open files: " + name};
    default:
      return {kFileAccessDenied, "file access denied: " + name};
  }
}

std::unique_ptr<SignFile> CreateDiskFile(const std::string& file_name) {
  errno = 0;
  std::FILE* file = std::fopen(file_name.c_str(), "wb");
  if (file == nullptr) throw CreateFailure(errno, file_name);
  return std::make_unique<DiskFile>(file, file_name);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string ConvertName(std::string_view typed) {
  const std::size_t start = FileNameStart(typed);
  return std::string(typed.substr(0, start)) + UpperCase(typed.substr(start));
}

std::string OutputFileName(std::string_view converted_name) {
  std::string name(converted_name);
  if (name.find('.', FileNameStart(name)) == std::string::npos) name += ".KLV";
  if (name.size() > kMaxStringLength) name.resize(kMaxStringLength);
  return name;
}

std::int16_t ReadWholeNumber(std::istream& in) {
  std::streambuf& input = *in.rdbuf();
  int c = input.sbumpc();
  while (IsBlank(c) || c == '\r' || c == '\n') c = input.sbumpc();
  if (c == kEof) Fail(kInputEnded, "console input ended");

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = input.sbumpc();
  }
  long value = 0;
  int digits = 0;
  bool too_large = false;
  for (; c >= '0' && c <= '9'; c = input.sbumpc()) {
    ++digits;
    if (!too_large) {
      value = value * 10 + (c - '0');
      too_large = value > 32768;
    }
  }
  // What follows the digits: a blank, a tab, the line end or the end of input.
  const bool clean_end = c == kEof || c == '\n' || c == '\r' || IsBlank(c);
  if (c != kEof && c != '\n') DiscardRestOfLine(input);
  if (digits == 0 || too_large || !clean_end || (!negative && value > 32767)) {
    Fail(kInvalidNumericFormat, "invalid numeric format");
  }
  return static_cast<std::int16_t>(negative ? -value : value);
}

std::string BuildSignFile(const SignRequest& request) {
  const int n = static_cast<int>(request.lines.size());

  // Widths of the lines and the largest of them.
  std::vector<double> w;
  w.reserve(request.lines.size());
  double w_max = 0;
  for (const std::string& line : request.lines) {
    w.push_back(TextWidth(line) - 1.0 / 6.0);
    w_max = std::max(w_max, w.back());
  }

  const double h2 = ((n - 1) * 0.5 + n + 1) + 0.5;
  const double w2 = (w_max + 1) + 0.5;
  const double s50 = std::sin(kAngle50);
  const double c50 = std::cos(kAngle50);
  const double f = (1 / s50 + 1 / c50) * 0.1 + 1;

  ViewerFile file;
  file.text.reserve(4096 + 48 * 255 * request.lines.size());

  // Body points: nine for the end at negative X, then nine for the end at positive X.
  file.Put("EndpointList X Y Z Name");
  file.EndLine();
  for (int end = 1; end <= 2; ++end) {
    const double s = end == 1 ? -1.0 : 1.0;
    const long long xa = R(s * 1000 * (0.5 * w2 + 0.1 * h2));
    const long long xb = R(s * 1000 * 0.5 * w2);
    const long long xc = R(s * 1000 * (0.5 * w2 - 0.25));
    const BodyPoint points[9] = {
        {xa, 0, 0},
        {xa, R(1000 * h2 * (f * s50 - 0.1 / c50)), 0},
        {xa, 0, R(1000 * h2 * (f * c50 - 0.1 / s50))},
        {xb, R(1000 * h2 * (s50 + 0.1)), 0},
        {xb, R(1000 * h2 * (s50 + 0.1)), R(1000 * h2 * 0.1)},
        {xb, R(1000 * h2 * 0.1), R(1000 * h2 * (c50 + 0.1))},
        {xb, 0, R(1000 * h2 * (c50 + 0.1))},
        {xc, R(1000 * (0.25 * s50 + 0.1 * h2)), R(1000 * ((c50 + 0.1) * h2 - 0.25 * c50))},
        {xc, R(1000 * ((h2 - 0.25) * s50 + 0.1 * h2)), R(1000 * (0.1 * h2 + 0.25 * c50))},
    };
    for (int k = 1; k <= 9; ++k) WritePoint(file, points[k - 1], k, end);
  }

  // Body lines: the end triangles and section outlines, then the long edges.
  WriteColour(file, request.base_colour);
  file.Put("LineList From To");
  file.EndLine();
  static constexpr int kEndLines[10][2] = {{1, 2}, {2, 3}, {3, 1}, {2, 4}, {2, 5},
                                           {3, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}};
  for (int end = 1; end <= 2; ++end) {
    for (const auto& line : kEndLines) WriteLine(file, line[0], end, line[1], end);
  }
  for (const int kind : {1, 4, 5, 6, 7}) WriteLine(file, kind, 1, kind, 2);

  // Border on the sloped face.
  WriteColour(file, request.border_colour);
  file.Put("LineList From To");
  file.EndLine();
  WriteLine(file, 8, 1, 8, 2);
  WriteLine(file, 8, 1, 9, 1);
  WriteLine(file, 8, 2, 9, 2);
  WriteLine(file, 9, 1, 9, 2);

  file.Put("Set Layer 1");
  file.EndLine();

  // Text lines, each centred, from the top of the sloped face towards the lip.
  const double d = (((0.1 * h2) / s50 + 0.5) + 0.25) + 1.5 * (n - 1);
  double y = d * s50;
  double z = (h2 * c50) * f - d * c50;
  for (int i = 0; i < n; ++i) {
    DrawTextLine(file, request.text_colour, 1000, 1000, -40, 0, 0, -500 * w[static_cast<std::size_t>(i)],
                 1000 * y, 1000 * z, request.lines[static_cast<std::size_t>(i)]);
    y = y - 1.5 * s50;
    z = 1.5 * c50 + z;
  }
  return std::move(file.text);
}

void RunDeskSign(std::istream& in, std::ostream& out, const CreateSignFile& create) {
  // 1. The name.
  Show(out, "Enter a name for the output file: ");
  std::string typed;
  if (!ReadLine(in, typed, true)) Fail(kInputEnded, "console input ended");
  RefuseUnusableName(typed);
  const std::string name = ConvertName(typed);

  // 2. The file, before any other question.
  const std::unique_ptr<SignFile> file = create(OutputFileName(name));

  // 3. and 4. The colours.
  Show(out,
       "\n"
       "(You can view colors 1-15 by entering the command KELVIRO COLORS when\n"
       "you return to the DOS prompt)\n");
  SignRequest request;
  Show(out, "Enter the color number for the base of the desk sign (1-255): ");
  request.base_colour = ReadWholeNumber(in);
  Show(out, "Enter the color number for the text on the desk sign (1-255): ");
  request.text_colour = ReadWholeNumber(in);
  Show(out, "Enter the color number for the border around the text (1-255): ");
  request.border_colour = ReadWholeNumber(in);

  // 5. to 7. The text lines; the end of input ends the list like an empty line.
  Show(out,
       "\n"
       "Enter up to 10 lines of text for the desk sign, followed by an empty line.\n"
       "The supported characters are the uppercase letters, digits, spaces, periods,\n"
       "double quotes, single quotes, dashes, and commas.  Lowercase letters will be\n"
       "converted to uppercase.  You should not enter any spaces to the left or right\n"
       "of the text because the program will automatically center each line on the\n"
       "sign.\n");
  std::string line;
  while (ReadLine(in, line) && !line.empty()) {
    if (request.lines.size() == kMaxSignLines) {
      Show(out, "Too many lines for the sign\n");
      return;
    }
    request.lines.push_back(line);
  }
  if (request.lines.empty()) {
    Show(out, "No lines were entered\n");
    return;
  }

  // 8. to 10. Geometry, text, closing, final message.
  file->WriteAndClose(BuildSignFile(request));
  Show(out, "To view your desk sign, enter the command KELVIRO " + name + " at the DOS prompt.\n");
}

}  // namespace desksign
