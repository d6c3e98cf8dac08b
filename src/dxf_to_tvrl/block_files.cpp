// Block files: names, records written while the BLOCKS section is read, records read back.
#include "dxf_to_tvrl/block_files.h"

#include <array>
#include <charconv>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"

namespace dxf_to_tvrl {

BlockFileState block_file;

namespace {

// Which file each block defined in this translation went to, and the bases taken (in
// upper case, as DOS compares names).
struct BlockFileNames {
  std::unordered_map<std::string, std::string> file_of_block;
  std::unordered_set<std::string> bases_taken;
};
BlockFileNames names;

// Block files read again and again (every insert reads its block and every block nested in
// it) are read from the disk once and then from a copy in memory: an insert then costs no
// system call. Small files only, and a bounded total, so that memory stays the same
// whatever the drawing; a file written again loses its copy.
constexpr std::size_t kCopiedFileLength = 64 * 1024;
constexpr std::size_t kCopiedBytes = 4 * 1024 * 1024;
struct BlockCopies {
  // By file name; an empty pointer for a file that is read from the disk each time.
  std::unordered_map<std::string, std::shared_ptr<const std::string>> of_file;
  std::size_t bytes = 0;
};
BlockCopies copies;

std::shared_ptr<const std::string> CopyOfBlockFile(const std::string& file_name) {
  const auto known = copies.of_file.find(file_name);
  if (known != copies.of_file.end()) return known->second;
  std::shared_ptr<const std::string> copy;
  std::string bytes;
  if (copies.bytes < kCopiedBytes && platform::ReadFileBytes(file_name, bytes, kCopiedFileLength) &&
      copies.bytes + bytes.size() <= kCopiedBytes) {
    copies.bytes += bytes.size();
    copy = std::make_shared<const std::string>(std::move(bytes));
  }
  copies.of_file.emplace(file_name, copy);
  return copy;
}

void ForgetCopy(const std::string& file_name) {
  const auto known = copies.of_file.find(file_name);
  if (known == copies.of_file.end()) return;
  if (known->second) copies.bytes -= known->second->size();
  copies.of_file.erase(known);
}

constexpr std::size_t kBaseLength = 8;
constexpr std::string_view kExtension = ".BLK";
// Numbered names beyond this are not tried; no drawing holds that many look-alike names.
constexpr int kMostNumberedNames = 99999;

// Polyline and vertex flags that the segments depend on, as in the ENTITIES section.

bool DosNameCharacter(char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'()-@^_`{}~").find(c) != std::string_view::npos;
}

// Names that DOS takes for its devices, whatever the extension.
bool DeviceName(std::string_view base) {
  static constexpr std::array<std::string_view, 6> kDevices = {"CON", "PRN", "AUX", "NUL", "CLOCK$", "CONFIG$"};
  for (std::string_view device : kDevices) {
    if (base == device) return true;
  }
  const bool numbered = base.size() == 4 && base[3] >= '1' && base[3] <= '9';
  return numbered && (base.substr(0, 3) == "COM" || base.substr(0, 3) == "LPT");
}

std::string FileNameOfBase(std::string_view base) {
  return shell::run.DefaultDrive + std::string(base) + std::string(kExtension);
}

// The base for a block met for the first time: its own, or the first numbered one that
// neither another block nor a file on the drive has.
bool ChooseBase(std::string_view block_name, std::string& base) {
  const std::string own = BlockBaseName(block_name);
  for (int n = 0; n <= kMostNumberedNames; ++n) {
    std::string candidate = own;
    if (n > 0) {
      const std::string suffix = "~" + std::string(FormatInteger(n).View());
      candidate = own.substr(0, kBaseLength - suffix.size()) + suffix;
    }
    if (names.bases_taken.count(candidate) != 0) continue;
    if (platform::Files().Exists(FileNameOfBase(candidate))) continue;
    base = candidate;
    return true;
  }
  return false;
}

// ---- record output ----

platform::TextWriter& Out() { return block_file.file; }

void PutReal(double value) {
  Out().Write(FormatCoordinate(value).View());
  Out().Put(' ');
}
void PutLastReal(double value) {
  Out().Write(FormatCoordinate(value).View());
  Out().NewLine();
}
void PutIntegers(std::initializer_list<int> values) {
  bool first = true;
  for (int value : values) {
    if (!first) Out().Put(' ');
    Out().Write(FormatInteger(value).View());
    first = false;
  }
  Out().NewLine();
}
void PutKind(int kind) { Out().WriteLine(FormatInteger(kind).View()); }
void PutPoint(const DxfEntity& e, std::size_t k) {
  PutReal(e.X[k]);
  PutReal(e.Y[k]);
  PutReal(e.Z[k]);
}
void PutAttributes(const DxfEntity& e) { PutIntegers({e.Colour, e.Level, e.LineType}); }

void PutLineRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kLine));
  PutPoint(e, 1);
  PutPoint(e, 2);
  PutAttributes(e);
}

void PutArcRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kArc));
  PutPoint(e, 1);
  PutReal(e.Size);
  PutReal(e.Angle1);
  PutReal(e.Angle2);
  PutAttributes(e);
}

void PutFaceRecord(const DxfEntity& e, int kind) {
  PutKind(kind);
  PutPoint(e, 1);
  PutReal(e.X[2]);
  PutReal(e.Y[2]);
  PutLastReal(e.Z[2]);
  PutPoint(e, 3);
  PutPoint(e, 4);
  PutAttributes(e);
}

void Lift(DxfEntity& e, std::size_t first, std::size_t last) {
  for (std::size_t k = first; k <= last; ++k) e.Z[k] += e.Elevation + block_file.BlockElevation;
}

// A polyline segment from point 2 to point 1; point 1 is the segment's end again after.
void AppendSegment(DxfEntity& e) {
  MakeSegment(e);
  WriteBlockSegment(e);
  if (e.Kind == EntityKind::kArc) {
    e.X[1] = e.X[4];
    e.Y[1] = e.Y[4];
  }
}

void AddVertex(DxfEntity& e) {
  PolylineVertex(e, [](DxfEntity& v) { Lift(v, 1, 2); }, AppendSegment);
}

void BeginPolyline(DxfEntity& e) {
  // Right-aligned in two columns, which is the same text.
  PutKind(static_cast<int>(EntityKind::kPolyline));
  e.PolylineFlags = e.Flags;
  translation.EntityState = 'P';
}

void EndSequence(DxfEntity& e) {
  TranslationState& t = translation;
  if (t.EntityState != 'A' && t.EntityState != 'P') {
    Report(shell::msg::kSeqendWithoutBeginning, " ", " ");
  }
  if (t.EntityState == 'P') {
    ClosePolyline(e, AppendSegment);
    PutKind(static_cast<int>(EntityKind::kSeqend));
  }
  t.EntityState = 'X';
}

// A light polyline is recorded exactly as the POLYLINE with VERTEXes that it stands for.
const PolylineSteps kRecordedPolyline = {BeginPolyline, AddVertex, EndSequence};
// In a block whose file could not be made, nothing is recorded.
void RecordNothing(DxfEntity&) {}
const PolylineSteps kUnrecordedPolyline = {RecordNothing, RecordNothing, RecordNothing};

// Each line of a LEADER as a LINE record of its own.
void AppendLeaderLine(DxfEntity& e) {
  Lift(e, 1, 2);
  PutLineRecord(e);
}

void AppendRecord(DxfEntity& e) {
  switch (e.Kind) {
    case EntityKind::kLine:
      Lift(e, 1, 2);
      PutLineRecord(e);
      break;
    case EntityKind::k3dLine:
      PutLineRecord(e);
      break;
    case EntityKind::kPoint:
      Lift(e, 1, 1);
      PutKind(static_cast<int>(EntityKind::kPoint));
      PutPoint(e, 1);
      PutIntegers({e.Colour, e.Level});
      break;
    case EntityKind::kCircle:
      Lift(e, 1, 1);
      PutKind(static_cast<int>(EntityKind::kCircle));
      PutPoint(e, 1);
      PutReal(e.Size);
      PutAttributes(e);
      break;
    case EntityKind::kArc:
      Lift(e, 1, 1);
      PutArcRecord(e);
      break;
    case EntityKind::kTrace:
    case EntityKind::kSolid:
      Lift(e, 1, 4);
      PutFaceRecord(e, static_cast<int>(e.Kind));
      break;
    case EntityKind::k3dFace:
      PutFaceRecord(e, block_record::k3dFace);
      break;
    case EntityKind::kText:
      PutKind(static_cast<int>(EntityKind::kText));
      PutReal(e.X[1]);
      PutReal(e.Y[1]);
      PutReal(e.Size);
      PutReal(e.Angle1);
      PutReal(e.ScaleX);
      PutReal(e.X[2]);
      PutAttributes(e);
      Out().WriteLine(e.Text);
      break;
    case EntityKind::kInsert:
      PutKind(static_cast<int>(EntityKind::kInsert));
      PutReal(e.X[1]);
      PutReal(e.Y[1]);
      PutReal(e.ScaleX == 0 ? 1 : e.ScaleX);
      PutReal(e.ScaleY == 0 ? 1 : e.ScaleY);
      PutReal(e.ScaleZ);
      PutReal(e.Angle1);
      PutReal(e.Elevation + block_file.BlockElevation);
      PutAttributes(e);
      Out().WriteLine(e.BlockName);
      Out().WriteLine(e.Layer);
      break;
    case EntityKind::kDimension:
      PutKind(static_cast<int>(EntityKind::kDimension));
      Out().WriteLine(e.BlockName);
      PutIntegers({e.Flags, e.Colour});
      break;
    case EntityKind::kAttrib:
      translation.EntityState = 'A';
      break;
    case EntityKind::kPolyline:
      BeginPolyline(e);
      break;
    case EntityKind::kVertex:
      // Outside a polyline the name is one of a later release that begins with V (such
      // as VIEWPORT), which has no vertex to give.
      if (translation.EntityState == 'P') AddVertex(e);
      break;
    case EntityKind::kSeqend:
      EndSequence(e);
      break;
    case EntityKind::kShape:
    case EntityKind::kAttdef:
    case EntityKind::kEndblk:
    case EntityKind::kNotRecognised:
      break;
  }
}

// ---- record input ----

constexpr bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The numbers of one data line, in order; missing ones read as 0.
struct Numbers {
  std::array<double, 12> value{};
  std::size_t count = 0;
  double Next() { return count < value.size() ? value[count++] : 0.0; }
  int NextInteger() { return static_cast<int>(Next()); }
};

Numbers ParseNumbers(std::string_view line) {
  Numbers numbers;
  std::size_t stored = 0;
  std::size_t at = 0;
  while (at < line.size() && stored < numbers.value.size()) {
    while (at < line.size() && IsBlank(line[at])) ++at;
    std::size_t end = at;
    while (end < line.size() && !IsBlank(line[end])) ++end;
    if (end > at) {
      double value = 0;
      // The records hold this program's own numbers, nearly all of the short form.
      if (!ParseShortDecimal(line.substr(at, end - at), value)) {
        std::from_chars(line.data() + at, line.data() + end, value);
      }
      numbers.value[stored++] = value;
    }
    at = end;
  }
  return numbers;
}

void ReadPoint(Numbers& n, DxfEntity& e, std::size_t k) {
  e.X[k] = n.Next();
  e.Y[k] = n.Next();
  e.Z[k] = n.Next();
}
void ReadAttributes(Numbers& n, DxfEntity& e) {
  e.Colour = n.NextInteger();
  e.Level = n.NextInteger();
  e.LineType = n.NextInteger();
}

// Data lines of each record kind.
int DataLines(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case block_record::kBaseX: case block_record::kBaseY:
      return 1;
    case 5: case 6: case 9: case 18: case block_record::k3dFace:
      return 2;
    case 11:
      return 3;
    default:
      return 0;
  }
}

}  // namespace

EntityKind FaceKindOfRecord(int record_kind) {
  if (record_kind == static_cast<int>(EntityKind::kTrace)) return EntityKind::kTrace;
  if (record_kind == static_cast<int>(EntityKind::kSolid)) return EntityKind::kSolid;
  return EntityKind::k3dFace;
}

void ResetBlockFiles() {
  names = BlockFileNames{};
  copies = BlockCopies{};
  block_file.file.Close();
  block_file.open = false;
}

std::string BlockBaseName(std::string_view block_name) {
  std::string base;
  for (char c : block_name) {
    if (c == ' ') continue;
    if (c == '*') c = 'Z';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!DosNameCharacter(c)) c = '_';
    base += c;
  }
  base = base.substr(0, kBaseLength);
  if (base.empty()) base = "_";
  // A device name would open the device, not a file.
  if (DeviceName(base)) base = base.substr(0, kBaseLength - 1) + "_";
  return base;
}

std::string BlockFileName(std::string_view block_name) {
  const auto known = names.file_of_block.find(std::string(block_name.substr(0, kNameLength)));
  return known == names.file_of_block.end() ? std::string() : known->second;
}

void OpenBlockFile() {
  block_file.open = false;
  const std::string block_name = block_file.BlockName.substr(0, kNameLength);
  std::string file_name = BlockFileName(block_name);
  if (file_name.empty()) {
    std::string base;
    if (ChooseBase(block_name, base)) {
      file_name = FileNameOfBase(base);
      names.bases_taken.insert(base);
      names.file_of_block.emplace(block_name, file_name);
    }
  }
  if (!file_name.empty()) ForgetCopy(file_name);
  if (!file_name.empty() && block_file.file.Create(file_name)) {
    shell::RegisterTemporaryFile(file_name);
    block_file.open = true;
    return;
  }
  Report(shell::msg::kWriteBlockFile, block_file.BlockName, " ");
}

void CloseBlockFile() {
  if (block_file.open) block_file.file.Close();
  block_file.open = false;
}

std::string WriteBlockEntity() {
  DxfEntity& e = translation.entity;
  std::string word = ReadName();
  ClassifyEntity(word, e.Kind);
  if (IsLightPolyline(word, e.Kind)) {
    ReadLightPolyline(e, block_file.open ? kRecordedPolyline : kUnrecordedPolyline);
    return word;
  }
  if (IsLeader(word, e.Kind)) {
    ReadLeader(e, block_file.open ? AppendLeaderLine : RecordNothing);
    return word;
  }
  ReadEntityGroups(e);
  if (!block_file.open) return word;
  if (e.Kind == EntityKind::kNotRecognised) {
    Report(shell::msg::kInvalidEntityInBlock, word, block_file.BlockName);
    return word;
  }
  AppendRecord(e);
  return word;
}

void WriteBlockSegment(const DxfEntity& e) {
  if (!block_file.open) return;
  if (e.Kind == EntityKind::kArc) {
    PutArcRecord(e);
  } else {
    PutLineRecord(e);
  }
}

bool BlockFileReader::Open(std::string_view block_name) {
  file_.Close();
  copy_.reset();
  const std::string file_name = BlockFileName(block_name);
  if (file_name.empty()) return false;
  copy_ = CopyOfBlockFile(file_name);
  if (!copy_) return file_.Open(file_name);
  file_.OpenBytes(*copy_);
  return true;
}

bool BlockFileReader::ReadKind(int& kind) {
  // A file that could not be opened again reads as one that has ended.
  if (!file_.IsOpen()) return false;
  while (!file_.AtEnd()) {
    const std::string line = file_.ReadLine();
    if (ParseInteger(line, kind)) return true;
  }
  return false;
}

double BlockFileReader::ReadRealLine() { return ParseNumbers(file_.ReadLine()).Next(); }

void BlockFileReader::ReadRecord(int kind, DxfEntity& e) {
  switch (kind) {
    case 1: {
      Numbers n = ParseNumbers(file_.ReadLine());
      ReadPoint(n, e, 1);
      ReadPoint(n, e, 2);
      ReadAttributes(n, e);
      break;
    }
    case 2: {
      Numbers n = ParseNumbers(file_.ReadLine());
      ReadPoint(n, e, 1);
      e.Colour = n.NextInteger();
      e.Level = n.NextInteger();
      break;
    }
    case 3:
    case 4: {
      Numbers n = ParseNumbers(file_.ReadLine());
      ReadPoint(n, e, 1);
      e.Size = n.Next();
      if (kind == 4) {
        e.Angle1 = n.Next();
        e.Angle2 = n.Next();
      }
      ReadAttributes(n, e);
      break;
    }
    case 5:
    case 6:
    case block_record::k3dFace: {
      Numbers first = ParseNumbers(file_.ReadLine());
      ReadPoint(first, e, 1);
      ReadPoint(first, e, 2);
      Numbers second = ParseNumbers(file_.ReadLine());
      ReadPoint(second, e, 3);
      ReadPoint(second, e, 4);
      ReadAttributes(second, e);
      break;
    }
    case 9: {
      Numbers n = ParseNumbers(file_.ReadLine());
      e.X[1] = n.Next();
      e.Y[1] = n.Next();
      e.Size = n.Next();
      e.Angle1 = n.Next();
      e.ScaleX = n.Next();
      e.X[2] = n.Next();
      ReadAttributes(n, e);
      e.Text = file_.ReadLine(kTextLength);
      break;
    }
    case 11: {
      Numbers n = ParseNumbers(file_.ReadLine());
      e.X[1] = n.Next();
      e.Y[1] = n.Next();
      e.ScaleX = n.Next();
      e.ScaleY = n.Next();
      e.ScaleZ = n.Next();
      e.Angle1 = n.Next();
      e.Elevation = n.Next();
      ReadAttributes(n, e);
      e.BlockName = file_.ReadLine(kNameLength);
      e.Layer = file_.ReadLine(kNameLength);
      break;
    }
    case 18: {
      e.BlockName = file_.ReadLine(kNameLength);
      Numbers n = ParseNumbers(file_.ReadLine());
      e.Flags = n.NextInteger();
      e.Colour = n.NextInteger();
      break;
    }
    default:
      SkipRecord(kind);
      break;
  }
}

void BlockFileReader::SkipRecord(int kind) {
  for (int i = DataLines(kind); i > 0; --i) file_.SkipLine();
}

}  // namespace dxf_to_tvrl
