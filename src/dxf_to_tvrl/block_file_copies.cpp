// Block file copies: made from the file's bytes, kept within a bounded total.
#include "dxf_to_tvrl/block_file_copies.h"

#include "dxf_to_tvrl/block_record_lines.h"
#include "dxf_to_tvrl/block_records.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/file_system.h"
#include "platform/text_reader.h"

namespace dxf_to_tvrl {

namespace {

// Small files only, and a bounded total (the copies counted with their lines and
// numbers), so that memory stays the same whatever the drawing.
constexpr std::size_t kCopiedFileLength = 64 * 1024;
constexpr std::size_t kCopiedBytes = 4 * 1024 * 1024;

// Parses each line both as a kind and as numbers, since nothing here tells which of the two the
// reader will want.
std::shared_ptr<const BlockFileCopy> MakeCopy(const std::string& bytes) {
  auto copy = std::make_shared<BlockFileCopy>();
  platform::TextReader reader;
  reader.OpenBytes(bytes);
  while (!reader.AtEnd()) {
    const RecordLine text = ReadRecordLine(reader);
    BlockFileCopy::Line line;
    // Taken before the append, so the offset marks where this line starts; the same holds for the
    // numbers below.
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
  // Bytes() counts capacity, so spare room left by growth would be charged to the total.
  copy->texts.shrink_to_fit();
  copy->lines.shrink_to_fit();
  copy->numbers.shrink_to_fit();
  return copy;
}

}  // namespace

std::shared_ptr<const BlockFileCopy> CopyOfBlockFile(const std::string& file_name) {
  BlockCopies& copies = Current().block_copies;
  const auto known = copies.of_file.find(file_name);
  if (known != copies.of_file.end()) return known->second;
  std::shared_ptr<const BlockFileCopy> copy;
  std::string bytes;
  // The raw size is only a first test: a line "10" is 2 characters in the file, but its copy adds
  // a Line record and 8 bytes for a stored number.
  if (copies.bytes < kCopiedBytes && platform::ReadFileBytes(file_name, bytes, kCopiedFileLength) &&
      copies.bytes + bytes.size() <= kCopiedBytes) {
    copy = MakeCopy(bytes);
    if (copies.bytes + copy->Bytes() <= kCopiedBytes) {
      copies.bytes += copy->Bytes();
    } else {
      copy.reset();
    }
  }
  // An empty pointer is stored too, so a file refused once is not tried again until ForgetCopy
  // drops its entry.
  copies.of_file.emplace(file_name, copy);
  return copy;
}

void ForgetCopy(const std::string& file_name) {
  BlockCopies& copies = Current().block_copies;
  const auto known = copies.of_file.find(file_name);
  if (known == copies.of_file.end()) return;
  // Gives back exactly what was added, as the copy is const; an empty entry added nothing. A
  // caller still holding the pointer keeps the old copy alive.
  if (known->second) copies.bytes -= known->second->Bytes();
  copies.of_file.erase(known);
}

}  // namespace dxf_to_tvrl
