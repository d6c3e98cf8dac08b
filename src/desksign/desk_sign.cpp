// The desk-sign dialogue and the sign geometry.
#include "desksign/desk_sign.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <utility>

#include "desksign/stroke_font.h"

namespace desksign {
namespace {

[[noreturn]] void Fail(int number, std::string message) { throw RunTimeError{number, std::move(message)}; }

// ---- Console input ---------------------------------------------------------------------

// One line without its end (LF, or CR LF), kept to its first 255 characters. False at end
// of input when nothing at all was read.
bool ReadLine(std::istream& in, std::string& line) {
  line.clear();
  if (!std::getline(in, line)) return false;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > kMaxStringLength) line.resize(kMaxStringLength);
  return true;
}

bool IsBlank(int c) { return c == ' ' || c == '\t'; }

// Everything up to and including the next line end.
void DiscardRestOfLine(std::istream& in) {
  for (int c = in.get(); c != std::char_traits<char>::eof() && c != '\n'; c = in.get()) {
  }
}

// ---- The output file on disk -----------------------------------------------------------

class DiskFile final : public SignFile {
 public:
  explicit DiskFile(std::FILE* file) : file_(file) {}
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
    if (!written || !closed) Fail(kDiskWriteError, "disk write error");
  }

 private:
  std::FILE* file_;
};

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

std::unique_ptr<SignFile> CreateDiskFile(const std::string& file_name) {
  errno = 0;
  std::FILE* file = std::fopen(file_name.c_str(), "wb");
  if (file == nullptr) {
    switch (errno) {
      case ENOENT:
      case ENOTDIR:
      case ENAMETOOLONG:
        Fail(kPathNotFound, "path not found");
      case EMFILE:
      case ENFILE:
        Fail(kTooManyOpenFiles, "too many open files");
      default:
        Fail(kFileAccessDenied, "file access denied");
    }
  }
  return std::make_unique<DiskFile>(file);
}

std::string UpperCase(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

std::string OutputFileName(std::string_view converted_name) {
  std::string name(converted_name);
  if (name.find('.') == std::string::npos) name += ".KLV";
  return name;
}

std::int16_t ReadWholeNumber(std::istream& in) {
  constexpr int kEof = std::char_traits<char>::eof();
  int c = in.get();
  while (IsBlank(c) || c == '\r' || c == '\n') c = in.get();
  if (c == kEof) Fail(kDiskReadError, "disk read error");

  bool negative = false;
  if (c == '+' || c == '-') {
    negative = c == '-';
    c = in.get();
  }
  long value = 0;
  int digits = 0;
  bool too_large = false;
  for (; c >= '0' && c <= '9'; c = in.get()) {
    ++digits;
    if (!too_large) {
      value = value * 10 + (c - '0');
      too_large = value > 32768;
    }
  }
  // What follows the digits: a blank, a tab, the line end or the end of input.
  const bool clean_end = c == kEof || c == '\n' || c == '\r' || IsBlank(c);
  if (c != kEof && c != '\n') DiscardRestOfLine(in);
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
  out << "Enter a name for the output file: " << std::flush;
  std::string typed;
  if (!ReadLine(in, typed)) Fail(kDiskReadError, "disk read error");
  const std::string name = UpperCase(typed);

  // 2. The file, before any other question.
  const std::unique_ptr<SignFile> file = create(OutputFileName(name));

  // 3. and 4. The colours.
  out << "\n"
         "(You can view colors 1-15 by entering the command KELVIRO COLORS when\n"
         "you return to the DOS prompt)\n";
  SignRequest request;
  out << "Enter the color number for the base of the desk sign (1-255): " << std::flush;
  request.base_colour = ReadWholeNumber(in);
  out << "Enter the color number for the text on the desk sign (1-255): " << std::flush;
  request.text_colour = ReadWholeNumber(in);
  out << "Enter the color number for the border around the text (1-255): " << std::flush;
  request.border_colour = ReadWholeNumber(in);

  // 5. to 7. The text lines; the end of input ends the list like an empty line.
  out << "\n"
         "Enter up to 10 lines of text for the desk sign, followed by an empty line.\n"
         "The supported characters are the uppercase letters, digits, spaces, periods,\n"
         "double quotes, single quotes, dashes, and commas.  Lowercase letters will be\n"
         "converted to uppercase.  You should not enter any spaces to the left or right\n"
         "of the text because the program will automatically center each line on the\n"
         "sign.\n"
      << std::flush;
  std::string line;
  while (ReadLine(in, line) && !line.empty()) {
    if (request.lines.size() == kMaxSignLines) {
      out << "Too many lines for the sign\n" << std::flush;
      return;
    }
    request.lines.push_back(line);
  }
  if (request.lines.empty()) {
    out << "No lines were entered\n" << std::flush;
    return;
  }

  // 8. to 10. Geometry, text, closing, final message.
  file->WriteAndClose(BuildSignFile(request));
  out << "To view your desk sign, enter the command KELVIRO " << name << " at the DOS prompt.\n"
      << std::flush;
}

}  // namespace desksign
