// ARRAY statements, array-name fields and array files.
#include "tvrl_to_dxf/array_files.h"

#include <array>
#include <cmath>
#include <cstdint>

#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/temporary_files.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr unsigned char kTab = 9;
constexpr std::size_t kKeptCharacters = 3;  // of a name that DOS cannot hold

char Upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

// The characters of a DOS file name besides letters and digits.
bool DosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Names that DOS takes for its devices, whatever the extension.
bool DeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 13> kDevices = {
      "CON", "PRN", "AUX", "NUL", "CLOCK$", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3", "CONFIG$"};
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  return false;
}

// 16 bits of the FNV-1a hash of the name: a fixed function, so every pass finds the file.
unsigned NameChecksum(std::string_view name) {
  std::uint32_t hash = 2166136261U;
  for (char c : name) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619U;
  }
  return static_cast<unsigned>((hash >> 16) ^ (hash & 0xFFFFU));
}

// Reads the dimensions from the current character up to the "=" that follows a "]"
// directly. False when the source ends first.
bool ReadDimensions(platform::TextReader& source, char& current, double& total) {
  ReadingState& r = state.reading;
  int dims = 0;
  total = 1.0;
  do {
    while (current != '[' && current != '=') {
      if (source.AtEnd()) return false;
      ReadArrayCharacter(source, current);
    }
    if (current == '[') {
      ++dims;
      int size = 0;
      ReadIntegerField(source, size);
      // Beyond the tenth, a dimension is not kept but still counts in the number of
      // values, so that the statement's values are read as written.
      if (dims <= kMaxArrayDimensions) {
        r.ArrayDims[dims] = size;
      } else if (dims == kMaxArrayDimensions + 1) {
        Report(shell::msg::kArrayDimensionErrors, r.DefinedArrayName);
      }
      if (size < 0) Report(shell::msg::kArrayDimensionErrors, r.DefinedArrayName);
      total *= size;
    }
    ReadArrayCharacter(source, current);
  } while (current != '=');
  return true;
}

}  // namespace

void ReadArrayCharacter(platform::TextReader& source, char& ch) {
  if (source.AtLineEnd()) {
    ch = ',';
    source.SkipLine();
    return;
  }
  const unsigned char c = source.Get();
  ch = c <= kTab ? ' ' : Upper(c);
}

void ReadNameCharacter(platform::TextReader& source, char& ch) {
  if (source.AtLineEnd()) {
    ch = ',';
    return;
  }
  const unsigned char c = source.Get();
  ch = c == kTab ? ' ' : Upper(c);
}

std::string_view ArrayKindName(int command) {
  switch (command) {
    case stmt::kGendim: return "Gendim";
    case stmt::kPolygon: return "Polygon";
    case stmt::kPolyline: return "Polyline";
    case stmt::kVpolygon: return "Vpolygon";
    case stmt::kXhatch: return "Xhatch";
    case stmt::kSpline: return "Spline";
    default: return "";
  }
}

std::string_view ArrayKindWord(int command) {
  switch (command) {
    case stmt::kGendim: return "gendim";
    case stmt::kPolygon: return "polygon";
    case stmt::kPolyline: return "polyline";
    case stmt::kVpolygon: return "vpolygon";
    case stmt::kXhatch: return "xhatch";
    case stmt::kSpline: return "spline";
    default: return "";
  }
}

namespace {

// ArrayFileName without the drive and the extension.
std::string ArrayBaseName(std::string_view array_name) {
  std::string upper;
  for (char c : array_name) upper += Upper(static_cast<unsigned char>(c));
  upper.erase(upper.find_last_not_of(' ') + 1);
  bool safe = !upper.empty() && !DeviceName(upper);
  for (char c : upper) safe = safe && DosNameCharacter(c);
  std::string base;
  if (safe) {
    base = upper;
  } else {
    for (char c : upper) {
      if (base.size() == kKeptCharacters) break;
      base += DosNameCharacter(c) ? c : '_';
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const unsigned sum = NameChecksum(upper);
    base += '~';
    for (int shift = 12; shift >= 0; shift -= 4) base += kHex[(sum >> shift) & 0xFU];
  }
  return base;
}

}  // namespace

std::string ArrayFileName(std::string_view array_name) {
  return shell::run.DefaultDrive + ArrayBaseName(array_name) + kArrayFileExtension;
}

std::string DefinedArrayFileName(std::string_view array_name) {
  const auto& chosen = state.files.ArrayFileNames;
  const auto known = chosen.find(ArrayFileName(array_name));
  return known == chosen.end() ? std::string() : known->second;
}

std::string ChooseArrayFileName(std::string_view array_name) {
  std::string name = DefinedArrayFileName(array_name);
  if (!name.empty()) return name;  // ours since its first definition: written over
  name = ChooseTemporaryFileName(ArrayBaseName(array_name), kArrayFileExtension);
  if (!name.empty()) state.files.ArrayFileNames.emplace(ArrayFileName(array_name), name);
  return name;
}

void DefineArray(platform::TextReader& source) {
  ReadingState& r = state.reading;
  char current = ' ';
  while (current == ' ') ReadArrayCharacter(source, current);

  r.DefinedArrayName.clear();
  int n = 0;
  for (;;) {
    if (r.DefinedArrayName.size() < kArrayNameLength) r.DefinedArrayName += current;
    ++n;
    // A name never runs on past its line (or the end of the source).
    if (source.AtLineEnd()) {
      current = ' ';
      break;
    }
    current = static_cast<char>(source.Get());
    if (current == ' ' || current == '[' || current == ',') break;
  }
  if (n > static_cast<int>(kArrayNameLength)) Report(shell::msg::kArrayNameTooLong, " ");

  platform::RealFile file;
  const std::string file_name = ChooseArrayFileName(r.DefinedArrayName);
  const bool open = !file_name.empty() && file.Create(file_name);
  if (open) {
    shell::RegisterTemporaryFile(file_name);
  } else {
    Report(shell::msg::kTemporarySpace, " ");
  }

  // The end of the source inside the header: error 3, and the file stays empty.
  double total = 1.0;
  bool header_read = ReadDimensions(source, current, total);
  while (header_read && current != '{') {
    if (source.AtEnd()) {
      header_read = false;
    } else {
      ReadArrayCharacter(source, current);
    }
  }
  if (!header_read) {
    Report(shell::msg::kArrayDataError, " ");
    if (open) file.Close();
    return;
  }

  // More values than any statement can read are not kept (error 1, the rest ignored).
  long values = kMostArrayValues;
  if (total <= static_cast<double>(kMostArrayValues)) {
    values = std::lround(total);
  } else {
    Report(shell::msg::kArrayDimensionErrors, r.DefinedArrayName);
  }

  long count = 0;
  bool early = false;  // "}" met before all values were read
  bool ended = false;  // the source ended before all values were read
  while (count < values && !early && !ended) {
    ++count;
    double value = 0.0;
    int status = kRealValid;
    do {
      if (source.AtEnd()) {
        ended = true;
        break;
      }
      ReadRealField(source, value, status);
      if (status != kRealValid) {
        if (status == kRealHasBrace) {
          status = kRealValid;
          early = true;
        }
        if (source.AtLineEnd()) {
          // A field left empty at a line end just goes on with the next line.
          source.SkipLine();
          if (early) Report(shell::msg::kArrayDataError, " ");
        } else {
          Report(shell::msg::kArrayDataError, " ");
        }
      }
    } while (status != kRealValid);
    if (!early && !ended && open) file.Write(value);
  }

  if (ended) {
    // The end of the source inside the values: error 3, and the missing values are 0,
    // as after an early "}", so that the file holds every position.
    Report(shell::msg::kArrayDataError, " ");
  }
  if (early || ended) {
    if (open) {
      for (long i = count; i <= values; ++i) file.Write(0.0);
    }
  } else {
    if (values == 0 && open) file.Write(0.0);  // the product, 0 (never -0)
    // Values beyond the last position are ignored, up to the closing brace. Without any
    // position to fill (a size of 0 or below) the values are passed over as well, so that
    // lines of values are never read as statements.
    while (current != '}' && !source.AtEnd()) ReadArrayCharacter(source, current);
  }
  if (!source.AtEnd()) source.SkipLine();
  if (open) file.Close();
}

void ReadArrayReference(platform::TextReader& source, std::string& name, int command) {
  char ch = ' ';
  while (ch == ' ') ReadNameCharacter(source, ch);
  name.clear();
  int n = 0;
  do {
    if (n < static_cast<int>(kArrayNameLength)) name += ch;
    ++n;
    ReadNameCharacter(source, ch);
  } while (ch != ',');
  if (n > static_cast<int>(kArrayNameLength) || name == ",") {
    Report(shell::msg::kArrayNameIncorrect, ArrayKindName(command));
  }
  if (name == ",") name = kNullArrayName;
}

ArrayReader::~ArrayReader() = default;

bool ArrayReader::Open(std::string_view array_name, int command) {
  // Only a file that an ARRAY statement of this translation wrote is read (and erased
  // after use): a file of the array's name that was on the drive before is the user's.
  file_name_ = DefinedArrayFileName(array_name);
  if (!file_name_.empty() && file_.Open(file_name_)) return true;
  Report(shell::msg::kArrayNotFound, array_name, ArrayKindWord(command));
  return false;
}

bool ArrayReader::AtEnd() { return !file_.IsOpen() || file_.AtEnd(); }

bool ArrayReader::Read(double& value) {
  value = 0.0;
  if (AtEnd()) return false;
  value = file_.Read();
  return true;
}

bool ArrayReader::Read(std::span<double> values) {
  bool all = true;
  for (double& value : values) all = Read(value) && all;
  return all;
}

void ArrayReader::CloseAndErase() {
  if (!file_.IsOpen()) return;
  file_.Close();
  platform::EraseFile(file_name_);
}

}  // namespace tvrl_to_dxf
