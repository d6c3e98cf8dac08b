// ARRAY statements, array-name fields and array files.
#include "tvrl_to_dxf/array_files.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"
#include "platform/real_file.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "tvrl_to_dxf/array_store.h"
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
// directly, counting the error 1 reports that they call for. False when the source ends
// first.
bool ReadDimensions(platform::TextReader& source, char& current, double& total, int& errors) {
  ReadingState& r = Current().reading;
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
        ++errors;
      }
      if (size < 0) ++errors;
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

// Appends ArrayFileName without the drive and the extension to out.
void AppendArrayBaseName(std::string_view array_name, std::string& out) {
  // Every statement that defines or reads an array names its file: the common name, a DOS
  // name already, is appended upper-cased without a string of its own.
  const std::string_view trimmed = array_name.substr(0, array_name.find_last_not_of(' ') + 1);
  bool plain = !trimmed.empty();
  for (const char c : trimmed) plain = plain && platform::IsDosNameCharacter(Upper(static_cast<unsigned char>(c)));
  if (plain) {
    const std::size_t start = out.size();
    for (const char c : trimmed) out += Upper(static_cast<unsigned char>(c));
    if (!platform::IsDosDeviceName(std::string_view(out).substr(start))) return;
    out.resize(start);
  }

  std::string upper;
  for (char c : array_name) upper += Upper(static_cast<unsigned char>(c));
  upper.erase(upper.find_last_not_of(' ') + 1);
  bool safe = !upper.empty() && !platform::IsDosDeviceName(upper);
  for (char c : upper) safe = safe && platform::IsDosNameCharacter(c);
  std::string base;
  if (safe) {
    base = upper;
  } else {
    for (char c : upper) {
      if (base.size() == kKeptCharacters) break;
      base += platform::IsDosNameCharacter(c) ? c : '_';
    }
    static constexpr char kHex[] = "0123456789ABCDEF";
    const unsigned sum = NameChecksum(upper);
    base += '~';
    for (int shift = 12; shift >= 0; shift -= 4) base += kHex[(sum >> shift) & 0xFU];
  }
  out += base;
}

std::string ArrayBaseName(std::string_view array_name) {
  std::string base;
  AppendArrayBaseName(array_name, base);
  return base;
}

// ArrayFileName into name, whose buffer is reused.
void SetArrayFileName(std::string_view array_name, std::string& name) {
  name = shell::Run().DefaultDrive;
  AppendArrayBaseName(array_name, name);
  name += kArrayFileExtension;
}

}  // namespace

std::string ArrayFileName(std::string_view array_name) {
  std::string name;
  SetArrayFileName(array_name, name);
  return name;
}

namespace {

// DefinedArrayFileName by the array's own file name.
std::string DefinedFileOf(const std::string& key) {
  const auto& chosen = Current().files.ArrayFileNames;
  if (chosen.empty()) return {};
  const auto known = chosen.find(key);
  return known == chosen.end() ? std::string() : known->second;
}

// Where an ARRAY statement's values go: the buffer held in memory, else the file.
struct ArrayOutput {
  std::vector<double>* memory = nullptr;  // room for every value was reserved
  platform::RealFile file;
  bool file_open = false;

  void Write(double value) {
    if (memory != nullptr) {
      memory->push_back(value);
    } else if (file_open) {
      file.Write(value);
    }
  }
  void Close() {
    if (file_open) file.Close();
  }
};

}  // namespace

std::string DefinedArrayFileName(std::string_view array_name) { return DefinedFileOf(ArrayFileName(array_name)); }

const std::vector<double>* HeldArrayValues(std::string_view array_name) {
  const HeldArray* held = FindHeldArray(Current().files.Arrays, ArrayFileName(array_name));
  return held == nullptr ? nullptr : &held->Values;
}

std::string ChooseArrayFileName(std::string_view array_name) {
  std::string name = DefinedArrayFileName(array_name);
  if (!name.empty()) return name;  // ours since its first definition: written over
  name = ChooseTemporaryFileName(ArrayBaseName(array_name), kArrayFileExtension);
  if (!name.empty()) Current().files.ArrayFileNames.emplace(ArrayFileName(array_name), name);
  return name;
}

void DefineArray(platform::TextReader& source) {
  ReadingState& r = Current().reading;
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

  // The header is read before the values get a place, as their number decides where
  // they are kept; its reports wait for the file's (error 9), so that they come in the
  // order of a file made before the header.
  double total = 1.0;
  int dimension_errors = 0;
  bool header_read = ReadDimensions(source, current, total, dimension_errors);
  while (header_read && current != '{') {
    if (source.AtEnd()) {
      header_read = false;
    } else {
      ReadArrayCharacter(source, current);
    }
  }
  // More values than any statement can read are not kept (error 1, the rest ignored).
  long values = 0;
  bool too_many = false;
  if (header_read) {
    too_many = !(total <= static_cast<double>(kMostArrayValues));  // a product that overflowed to NaN too
    values = too_many ? kMostArrayValues : std::lround(total);
  }
  // The values written below: every position, a lone 0 for a size of 0, and nothing for
  // a negative size or a header that the source cut short.
  const std::size_t written = values > 0 ? static_cast<std::size_t>(values) : (values == 0 && header_read ? 1 : 0);

  ArrayStore& store = Current().files.Arrays;
  const std::string key = ArrayFileName(r.DefinedArrayName);
  ArrayOutput out;
  out.memory = HoldArray(store, key, written);
  if (out.memory != nullptr) {
    // The file of an earlier definition that no statement used would otherwise still be
    // found once this one is erased after use.
    if (!store.InFiles.empty() && store.InFiles.erase(key) != 0) platform::EraseFile(DefinedFileOf(key));
  } else {
    const std::string file_name = ChooseArrayFileName(r.DefinedArrayName);
    out.file_open = !file_name.empty() && out.file.Create(file_name);
    if (out.file_open) {
      Current().own_files.Register(file_name);
      ReleaseArray(store, key);  // an earlier definition held in memory is written over
      store.InFiles.insert(key);
    } else {
      Report(shell::msg::kTemporarySpace, " ");
    }
  }
  for (int i = 0; i < dimension_errors; ++i) Report(shell::msg::kArrayDimensionErrors, r.DefinedArrayName);

  // The end of the source inside the header: error 3, and the array stays empty.
  if (!header_read) {
    Report(shell::msg::kArrayDataError, " ");
    out.Close();
    return;
  }
  if (too_many) Report(shell::msg::kArrayDimensionErrors, r.DefinedArrayName);

  long count = 0;
  bool early = false;  // "}" met before all values were read
  bool ended = false;  // the source ended before all values were read
  constexpr std::size_t kValuesAtOnce = 32;
  double plain[kValuesAtOnce];
  while (count < values && !early && !ended) {
    // The common values, plain numbers, a run of them at a time; whatever else comes
    // (a line end, an empty field, a brace, another form) goes the field by field way.
    const std::size_t taken =
        ReadPlainRealsAhead(source, plain, std::min<std::size_t>(kValuesAtOnce, static_cast<std::size_t>(values - count)));
    for (std::size_t i = 0; i < taken; ++i) out.Write(plain[i]);
    count += static_cast<long>(taken);
    if (taken > 0) continue;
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
    if (!early && !ended) out.Write(value);
  }

  if (ended) {
    // The end of the source inside the values: error 3, and the missing values are 0,
    // as after an early "}", so that the file holds every position.
    Report(shell::msg::kArrayDataError, " ");
  }
  if (early || ended) {
    for (long i = count; i <= values; ++i) out.Write(0.0);
  } else {
    if (values == 0) out.Write(0.0);  // the product, 0 (never -0)
    // Values beyond the last position are ignored, up to the closing brace. Without any
    // position to fill (a size of 0 or below) the values are passed over as well, so that
    // lines of values are never read as statements.
    while (current != '}' && !source.AtEnd()) ReadArrayCharacter(source, current);
  }
  if (!source.AtEnd()) source.SkipLine();
  out.Close();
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
  held_ = false;
  next_ = end_ = nullptr;
  SetArrayFileName(array_name, key_);
  if (const HeldArray* held = FindHeldArray(Current().files.Arrays, key_)) {
    held_ = true;
    next_ = held->Values.data();
    end_ = next_ + held->Values.size();
    return true;
  }
  // Only a file that an ARRAY statement of this translation wrote is read (and erased
  // after use): a file of the array's name that was on the drive before is the user's.
  file_name_ = DefinedFileOf(key_);
  if (!file_name_.empty() && file_.Open(file_name_)) return true;
  Report(shell::msg::kArrayNotFound, array_name, ArrayKindWord(command));
  return false;
}

bool ArrayReader::FileAtEnd() { return !file_.IsOpen() || file_.AtEnd(); }

bool ArrayReader::ReadFromFile(double& value) {
  value = 0.0;
  if (FileAtEnd()) return false;
  value = file_.Read();
  return true;
}

bool ArrayReader::Read(std::span<double> values) {
  if (held_) {
    const std::size_t n = std::min(static_cast<std::size_t>(end_ - next_), values.size());
    std::copy_n(next_, n, values.begin());
    next_ += n;
    std::fill(values.begin() + static_cast<std::ptrdiff_t>(n), values.end(), 0.0);
    return n == values.size();
  }
  bool all = true;
  for (double& value : values) all = ReadFromFile(value) && all;
  return all;
}

void ArrayReader::CloseAndErase() {
  if (held_) {
    held_ = false;
    next_ = end_ = nullptr;
    ReleaseArray(Current().files.Arrays, key_);
    return;
  }
  if (!file_.IsOpen()) return;
  file_.Close();
  platform::EraseFile(file_name_);
  std::unordered_set<std::string>& in_files = Current().files.Arrays.InFiles;
  if (!in_files.empty()) in_files.erase(key_);
}

}  // namespace tvrl_to_dxf
