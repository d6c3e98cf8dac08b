// Block file records read back into entity records.
#include "dxf_to_tvrl/block_file_reader.h"

#include <algorithm>

#include "dxf_to_tvrl/block_file_copies.h"
#include "dxf_to_tvrl/block_file_names.h"
#include "dxf_to_tvrl/block_record_lines.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/group_lines.h"

namespace dxf_to_tvrl {

namespace {

// Hands a block file's records back as entity fields, one line at a time, from a shared copy in
// memory or from the file itself. Open settles which of the two it is, and the later calls follow
// copy_. Lines bear no mark of the record they belong to, so a caller must follow each ReadKind
// with the one call that takes exactly that record's data lines. Within a line the numbers are
// handed out in order, so the order of reading here must match the order in which the writer puts
// them.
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

}  // namespace

bool BlockFileReader::Open(std::string_view block_name) {
  Close();
  const std::string file_name = BlockFileName(block_name);
  if (file_name.empty()) return false;
  copy_ = CopyOfBlockFile(file_name);
  // No copy comes back for a file over the length limit or once the copies' total is used up; the
  // lines then come from the disk.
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
    // Lines that are no integer are passed over until a kind line is found; line_ is left on the
    // record's first data line.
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

// The result points into the copy or into numbers_, which the next line read from the file
// overwrites, so one line must be used up before the next is fetched.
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
      // A circle has no angles: its colour follows the size at once.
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
      // Twelve coordinates lie on two lines, points 1 and 2 on the first, points 3 and 4 with the
      // attributes on the second.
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
      // The only record here whose name comes before its numbers.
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
  // Names and texts count as lines too: an insert (11) passes three, its numbers, block name and
  // layer.
  for (int i = DataLines(kind); i > 0; --i) {
    if (copy_) {
      if (line_ < copy_->lines.size()) ++line_;
    } else {
      file_.SkipLine();
    }
  }
}

}  // namespace dxf_to_tvrl
