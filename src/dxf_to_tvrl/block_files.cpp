// Block files: names, records written while the BLOCKS section is read, records read back.
#include "dxf_to_tvrl/block_files.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/group_lines.h"
#include "dxf_to_tvrl/insert_grid.h"
#include "dxf_to_tvrl/later_entities.h"
#include "dxf_to_tvrl/polyline_segments.h"
#include "dxf_to_tvrl/translation_state.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "platform/dos_names.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"
#include "platform/text_writer.h"
#include "platform/plain_decimal.h"
#include "platform/word_scan.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace word_scan = platform::word_scan;

// The lines of a block file as the reader reads them one after another up to the end of
// its text: each line's first 255 characters, and what ParseInteger (a kind line) and
// ParseNumbers (a data line) make of them, so that a block inserted again and again is
// read once.
struct BlockFileCopy {
  struct Line {
    std::uint32_t text = 0;     // where its characters start in `texts`
    std::uint32_t numbers = 0;  // where its numbers start in `numbers`
    std::uint16_t size = 0;     // its characters
    std::uint8_t stored = 0;    // its numbers
    bool is_kind = false;       // ParseInteger took it, giving `kind`
    int kind = 0;
  };
  std::string texts;
  std::vector<Line> lines;
  std::vector<double> numbers;
  std::size_t Bytes() const {
    return texts.capacity() + lines.capacity() * sizeof(Line) + numbers.capacity() * sizeof(double);
  }
};

namespace {

// Block files read again and again (every insert reads its block and every block nested in
// it) are read from the disk once and then from a copy in memory: an insert then costs no
// system call and no reading of numbers. Small files only, and a bounded total (the copies
// counted with their lines and numbers), so that memory stays the same whatever the
// drawing; a file written again loses its copy.
constexpr std::size_t kCopiedFileLength = 64 * 1024;
constexpr std::size_t kCopiedBytes = 4 * 1024 * 1024;

std::shared_ptr<const BlockFileCopy> MakeCopy(const std::string& bytes);

std::shared_ptr<const BlockFileCopy> CopyOfBlockFile(const std::string& file_name) {
  const auto known = Current().block_copies.of_file.find(file_name);
  if (known != Current().block_copies.of_file.end()) return known->second;
  std::shared_ptr<const BlockFileCopy> copy;
  std::string bytes;
  if (Current().block_copies.bytes < kCopiedBytes && platform::ReadFileBytes(file_name, bytes, kCopiedFileLength) &&
      Current().block_copies.bytes + bytes.size() <= kCopiedBytes) {
    copy = MakeCopy(bytes);
    if (Current().block_copies.bytes + copy->Bytes() <= kCopiedBytes) {
      Current().block_copies.bytes += copy->Bytes();
    } else {
      copy.reset();
    }
  }
  Current().block_copies.of_file.emplace(file_name, copy);
  return copy;
}

void ForgetCopy(const std::string& file_name) {
  const auto known = Current().block_copies.of_file.find(file_name);
  if (known == Current().block_copies.of_file.end()) return;
  if (known->second) Current().block_copies.bytes -= known->second->Bytes();
  Current().block_copies.of_file.erase(known);
}

constexpr std::size_t kBaseLength = 8;
constexpr std::string_view kExtension = ".BLK";
// Numbered names beyond this are not tried; no drawing holds that many look-alike names.
constexpr int kMostNumberedNames = 99999;

std::string FileNameOfBase(std::string_view base) {
  return shell::Run().DefaultDrive + std::string(base) + std::string(kExtension);
}

// The base for a block met for the first time: its own, or the first numbered one that
// neither another block nor a file on the drive has.
bool ChooseBase(std::string_view block_name, std::string& base) {
  const std::string own = BlockBaseName(block_name);
  const auto known = Current().block_names.next_number.find(own);
  int n = known == Current().block_names.next_number.end() ? 0 : known->second;
  for (; n <= kMostNumberedNames; ++n) {
    std::string candidate = own;
    if (n > 0) {
      const std::string suffix = "~" + std::string(FormatInteger(n).View());
      candidate = own.substr(0, kBaseLength - suffix.size()) + suffix;
    }
    if (Current().block_names.bases_taken.count(candidate) != 0) continue;
    if (!shell::ClaimTemporaryFileName(FileNameOfBase(candidate))) continue;
    base = candidate;
    // A block that takes its own base leaves no number to remember: the next one of that
    // base finds it taken at once.
    if (n > 0 || known != Current().block_names.next_number.end()) Current().block_names.next_number.insert_or_assign(own, n + 1);
    return true;
  }
  if (known != Current().block_names.next_number.end()) known->second = n;
  return false;
}

// ---- record output ----

platform::TextWriter& Out() { return Current().block_file.file; }

void WriteReal(double value) {
  char room[kSixDecimalsRoom];
  NumberText general;
  Out().Write(CoordinateText(value, room, general));
}
void PutReal(double value) {
  WriteReal(value);
  Out().Put(' ');
}
void PutLastReal(double value) {
  WriteReal(value);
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
  for (std::size_t k = first; k <= last; ++k) e.Z[k] += e.Elevation + Current().block_file.BlockElevation;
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
  Current().state.EntityState = 'P';
}

void EndSequence(DxfEntity& e) {
  TranslationState& t = Current().state;
  if (t.EntityState != 'A' && t.EntityState != 'P') {
    Report(shell::msg::kSeqendWithoutBeginning, " ", " ");
  }
  if (t.EntityState == 'P') {
    ClosePolyline(e, AppendSegment);
    PutKind(static_cast<int>(EntityKind::kSeqend));
  }
  t.EntityState = 'X';
}

void AppendRecord(DxfEntity& e);

// A light polyline is recorded exactly as the POLYLINE with VERTEXes that it stands for.
const PolylineSteps kRecordedPolyline = {BeginPolyline, AddVertex, EndSequence};
// In a block whose file could not be made, nothing is recorded.
void RecordNothing(DxfEntity&) {}
const PolylineSteps kUnrecordedPolyline = {RecordNothing, RecordNothing, RecordNothing};

// A line of a later kind's text (MTEXT) as a TEXT record.
void AppendTextLine(DxfEntity& e) { AppendRecord(e); }

// Each line of a LEADER as a LINE record of its own.
void AppendLeaderLine(DxfEntity& e) {
  Lift(e, 1, 2);
  PutLineRecord(e);
}

// A face of a curve's fill as a SOLID record, which keeps its corners in DXF order.
void AppendCurveFace(DxfEntity& e) {
  std::swap(e.X[3], e.X[4]);
  std::swap(e.Y[3], e.Y[4]);
  std::swap(e.Z[3], e.Z[4]);
  Lift(e, 1, 4);
  PutFaceRecord(e, static_cast<int>(EntityKind::kSolid));
}
const CurveSteps kRecordedCurves = {kRecordedPolyline, AppendCurveFace, AppendLeaderLine};
const CurveSteps kUnrecordedCurves = {kUnrecordedPolyline, RecordNothing, RecordNothing};

void PutTextRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kText));
  PutReal(e.X[1]);
  PutReal(e.Y[1]);
  PutReal(e.Size);
  PutReal(e.Angle1);
  PutReal(e.ScaleX);
  PutReal(e.X[2]);
  PutAttributes(e);
  Out().WriteLine(e.Text);
}

void PutInsertRecord(const DxfEntity& e) {
  PutKind(static_cast<int>(EntityKind::kInsert));
  PutReal(e.X[1]);
  PutReal(e.Y[1]);
  PutReal(e.ScaleX == 0 ? 1 : e.ScaleX);
  PutReal(e.ScaleY == 0 ? 1 : e.ScaleY);
  PutReal(e.ScaleZ);
  PutReal(e.Angle1);
  PutReal(e.Elevation + Current().block_file.BlockElevation);
  PutAttributes(e);
  Out().WriteLine(e.BlockName);
  Out().WriteLine(e.Layer);
}

void AppendRecord(DxfEntity& e) {
  if (e.Kind != EntityKind::kInsert) CarryToWorld(e);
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
      PutTextRecord(e);
      break;
    case EntityKind::kInsert:
      // A MINSERT's grid as one insert record a copy.
      ForEachGridCopy(e, Current().state.LaterRelease, PutInsertRecord);
      break;
    case EntityKind::kDimension:
      PutKind(static_cast<int>(EntityKind::kDimension));
      Out().WriteLine(e.BlockName);
      PutIntegers({e.Flags, e.Colour});
      break;
    case EntityKind::kAttrib:
      Current().state.EntityState = 'A';
      if (IsShownAttribute(Current().state, e)) PutTextRecord(e);
      break;
    case EntityKind::kPolyline:
      BeginPolyline(e);
      break;
    case EntityKind::kVertex:
      // Outside a polyline the name is one of a later release that begins with V (such
      // as VIEWPORT), which has no vertex to give.
      if (Current().state.EntityState == 'P') AddVertex(e);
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

// The word of a data line that starts at `at` (not a blank), as the plain-decimal reader or
// else the general conversion reads it; `at` moves to the end of the word. The records hold
// this program's own numbers, nearly all of them plain decimals of at most 15 digits.
double ParseWord(const char* line, std::size_t& at, std::size_t end) {
  const std::size_t first = at;
  while (at < end && !IsBlank(line[at])) ++at;
  const std::string_view word(line + first, at - first);
  double value = 0;
  if (!platform::ParsePlainDecimal(word, value, false)) std::from_chars(word.data(), word.data() + word.size(), value);
  return value;
}

// ParseWord for a word of at most seven whole digits and seven decimals, a word at a time;
// false (nothing read) for any other word. The line must have 24 readable bytes after
// `at`, which may lie beyond `end`.
bool ParseShortWord(const char* line, std::size_t& at, std::size_t end, double& value) {
  std::size_t p = at;
  const word_scan::WordDecimal number = word_scan::ScanDecimalWords(line, p);
  const unsigned whole = number.whole;
  const unsigned fraction = number.fraction;
  if (whole + fraction == 0 || whole == 8 || fraction == 8 || (p != end && !IsBlank(line[p]))) return false;
  value = platform::PlainDecimalValue(number.digits, fraction, number.negative);
  at = p;
  return true;
}

// The numbers of a data line, its words in order, into `out`; their count (at most
// kMostLineNumbers) is returned. `words` when the line has 24 readable bytes after its end.
std::size_t ParseNumbers(const char* line, std::size_t end, bool words, double* out) {
  std::size_t stored = 0;
  std::size_t at = 0;
  while (at < end && stored < kMostLineNumbers) {
    while (at < end && IsBlank(line[at])) ++at;
    if (at == end) break;
    double value = 0;
    if (!words || !ParseShortWord(line, at, end, value)) value = ParseWord(line, at, end);
    out[stored++] = value;
  }
  return stored;
}

std::size_t ParseNumbers(std::string_view line, double* out) { return ParseNumbers(line.data(), line.size(), false, out); }

// A line of a block file as ReadLine gives it (its first 255 characters), without a
// string of its own.
constexpr std::size_t kRecordLineKeep = 255;
struct RecordLine {
  char data[kRecordLineKeep];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};

RecordLine ReadRecordLine(platform::TextReader& file) {
  RecordLine line;
  line.size = file.ReadLineInto(line.data, kRecordLineKeep);
  return line;
}

// The data line straight from the reader's buffer when the buffer holds it whole with 32
// bytes after it; nothing read otherwise.
bool ReadNumbersAhead(platform::TextReader& file, double* out, std::size_t& stored) {
  if constexpr (!word_scan::kAvailable) return false;
  const std::string_view ahead = file.Ahead();
  const char* const line = ahead.data();
  std::size_t end = 0;
  for (;;) {
    if (end + 32 > ahead.size() || end > kRecordLineKeep) return false;
    const unsigned found = word_scan::FirstLineEnd(word_scan::Load(line + end));
    end += found;
    if (found < 8) break;
  }
  // A line the reader would cut, or one that meets the end mark, takes the line-by-line way.
  if (end > kRecordLineKeep || static_cast<unsigned char>(line[end]) == platform::kEndOfFileMark) return false;
  stored = ParseNumbers(line, end, true, out);
  file.SkipThroughLineBreak(end);
  return true;
}

// The numbers of the next data line into `out`; their count.
std::size_t ReadNumbers(platform::TextReader& file, double* out) {
  std::size_t stored = 0;
  if (ReadNumbersAhead(file, out, stored)) return stored;
  return ParseNumbers(ReadRecordLine(file).View(), out);
}

std::shared_ptr<const BlockFileCopy> MakeCopy(const std::string& bytes) {
  auto copy = std::make_shared<BlockFileCopy>();
  platform::TextReader reader;
  reader.OpenBytes(bytes);
  while (!reader.AtEnd()) {
    const RecordLine text = ReadRecordLine(reader);
    BlockFileCopy::Line line;
    line.text = static_cast<std::uint32_t>(copy->texts.size());
    line.size = static_cast<std::uint16_t>(text.size);
    copy->texts.append(text.View());
    line.is_kind = ParseInteger(text.View(), line.kind);
    double numbers[kMostLineNumbers];
    const std::size_t stored = ParseNumbers(text.View(), numbers);
    line.numbers = static_cast<std::uint32_t>(copy->numbers.size());
    line.stored = static_cast<std::uint8_t>(stored);
    copy->numbers.insert(copy->numbers.end(), numbers, numbers + stored);
    copy->lines.push_back(line);
  }
  reader.Close();
  copy->texts.shrink_to_fit();
  copy->lines.shrink_to_fit();
  copy->numbers.shrink_to_fit();
  return copy;
}

template <typename LineNumbers>
void ReadPoint(LineNumbers& n, DxfEntity& e, std::size_t k) {
  e.X[k] = n.Next();
  e.Y[k] = n.Next();
  e.Z[k] = n.Next();
}
template <typename LineNumbers>
void ReadAttributes(LineNumbers& n, DxfEntity& e) {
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

std::string BlockBaseName(std::string_view block_name) {
  std::string base;
  for (char c : block_name) {
    if (c == ' ') continue;
    if (c == '*') c = 'Z';
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    if (!platform::IsDosNameCharacter(c)) c = '_';
    base += c;
  }
  base = base.substr(0, kBaseLength);
  if (base.empty()) base = "_";
  // A device name would open the device, not a file.
  if (platform::IsDosDeviceName(base)) base = base.substr(0, kBaseLength - 1) + "_";
  return base;
}

std::string BlockFileName(std::string_view block_name) {
  const auto known = Current().block_names.file_of_block.find(std::string(block_name));
  return known == Current().block_names.file_of_block.end() ? std::string() : known->second;
}

void OpenBlockFile() {
  Current().block_file.open = false;
  const std::string& block_name = Current().block_file.BlockName;
  std::string file_name = BlockFileName(block_name);
  if (file_name.empty()) {
    std::string base;
    // The file's name comes from the name's first 12 characters, as it always has.
    if (ChooseBase(ShownName(block_name), base)) {
      file_name = FileNameOfBase(base);
      Current().block_names.bases_taken.insert(base);
      Current().block_names.file_of_block.emplace(block_name, file_name);
    }
  }
  if (!file_name.empty()) ForgetCopy(file_name);
  if (!file_name.empty() && Current().block_file.file.Create(file_name)) {
    shell::RegisterTemporaryFile(file_name);
    Current().block_file.open = true;
    return;
  }
  Report(shell::msg::kWriteBlockFile, ShownName(Current().block_file.BlockName), " ");
}

void CloseBlockFile() {
  if (Current().block_file.open) Current().block_file.file.Close();
  Current().block_file.open = false;
}

std::string WriteBlockEntity() {
  DxfEntity& e = Current().state.entity;
  std::string word = ReadName();
  ClassifyEntity(word, e.Kind);
  const bool recording = Current().block_file.open;
  switch (ReadingOf(word, e.Kind)) {
    case EntityReading::kMText:
      ReadMTextEntity(e, recording ? AppendTextLine : RecordNothing);
      return word;
    case EntityReading::kNotTranslated:
      SkipNotTranslated(word, e);
      return word;
    case EntityReading::kLightPolyline:
      ReadLightPolyline(e, recording ? kRecordedPolyline : kUnrecordedPolyline);
      return word;
    case EntityReading::kCurve:
      ReadCurveEntity(word, e, recording ? kRecordedCurves : kUnrecordedCurves);
      return word;
    case EntityReading::kLeader:
      ReadLeader(e, recording ? AppendLeaderLine : RecordNothing);
      return word;
    case EntityReading::kByKind:
    case EntityReading::kNotRecognised:
      break;
  }
  ReadEntityGroups(e);
  if (!Current().block_file.open) return word;
  if (e.Kind == EntityKind::kNotRecognised) {
    Report(shell::msg::kInvalidEntityInBlock, word, ShownName(Current().block_file.BlockName));
    return word;
  }
  AppendRecord(e);
  return word;
}

void WriteBlockSegment(const DxfEntity& e) {
  if (!Current().block_file.open) return;
  if (e.Kind == EntityKind::kArc) {
    PutArcRecord(e);
  } else {
    PutLineRecord(e);
  }
}

bool BlockFileReader::Open(std::string_view block_name) {
  Close();
  const std::string file_name = BlockFileName(block_name);
  if (file_name.empty()) return false;
  copy_ = CopyOfBlockFile(file_name);
  if (!copy_) return file_.Open(file_name);
  return true;
}

void BlockFileReader::Close() {
  file_.Close();
  copy_.reset();
  line_ = 0;
}

bool BlockFileReader::AtEnd() { return copy_ ? line_ >= copy_->lines.size() : file_.AtEnd(); }

bool BlockFileReader::ReadKind(int& kind) {
  if (copy_) {
    while (line_ < copy_->lines.size()) {
      const BlockFileCopy::Line& line = copy_->lines[line_++];
      if (line.is_kind) {
        kind = line.kind;
        return true;
      }
    }
    return false;
  }
  // A file that could not be opened again reads as one that has ended.
  if (!file_.IsOpen()) return false;
  while (!file_.AtEnd()) {
    if (group_lines::IntegerWords(file_, kind, true)) return true;
    if (ParseInteger(ReadRecordLine(file_).View(), kind)) return true;
  }
  return false;
}

BlockFileReader::LineNumbers BlockFileReader::NextNumbers() {
  if (copy_) {
    if (line_ >= copy_->lines.size()) return {};
    const BlockFileCopy::Line& line = copy_->lines[line_++];
    return {copy_->numbers.data() + line.numbers, line.stored, 0};
  }
  return {numbers_.data(), ReadNumbers(file_, numbers_.data()), 0};
}

std::string BlockFileReader::NextText(std::size_t keep) {
  if (copy_) {
    if (line_ >= copy_->lines.size()) return {};
    const BlockFileCopy::Line& line = copy_->lines[line_++];
    return copy_->texts.substr(line.text, std::min<std::size_t>(keep, line.size));
  }
  return file_.ReadLine(keep);
}

double BlockFileReader::ReadRealLine() { return NextNumbers().Next(); }

void BlockFileReader::ReadRecord(int kind, DxfEntity& e) {
  switch (kind) {
    case 1: {
      LineNumbers n = NextNumbers();
      ReadPoint(n, e, 1);
      ReadPoint(n, e, 2);
      ReadAttributes(n, e);
      break;
    }
    case 2: {
      LineNumbers n = NextNumbers();
      ReadPoint(n, e, 1);
      e.Colour = n.NextInteger();
      e.Level = n.NextInteger();
      break;
    }
    case 3:
    case 4: {
      LineNumbers n = NextNumbers();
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
      LineNumbers first = NextNumbers();
      ReadPoint(first, e, 1);
      ReadPoint(first, e, 2);
      LineNumbers second = NextNumbers();
      ReadPoint(second, e, 3);
      ReadPoint(second, e, 4);
      ReadAttributes(second, e);
      break;
    }
    case 9: {
      LineNumbers n = NextNumbers();
      e.X[1] = n.Next();
      e.Y[1] = n.Next();
      e.Size = n.Next();
      e.Angle1 = n.Next();
      e.ScaleX = n.Next();
      e.X[2] = n.Next();
      ReadAttributes(n, e);
      e.Text = NextText(kTextLength);
      break;
    }
    case 11: {
      LineNumbers n = NextNumbers();
      e.X[1] = n.Next();
      e.Y[1] = n.Next();
      e.ScaleX = n.Next();
      e.ScaleY = n.Next();
      e.ScaleZ = n.Next();
      e.Angle1 = n.Next();
      e.Elevation = n.Next();
      ReadAttributes(n, e);
      e.BlockName = NextText(kBlockNameLength);
      e.Layer = NextText(kNameLength);
      break;
    }
    case 18: {
      e.BlockName = NextText(kBlockNameLength);
      LineNumbers n = NextNumbers();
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
  for (int i = DataLines(kind); i > 0; --i) {
    if (copy_) {
      if (line_ < copy_->lines.size()) ++line_;
    } else {
      file_.SkipLine();
    }
  }
}

}  // namespace dxf_to_tvrl
