// Typed files of reals, read and written in blocks.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// A typed file of reals: one 8-byte record per real, in the host's double format.
// Reading past the end, a failed read or write, or use while closed raises the run-time
// error report; the destructor closes without raising.
class RealFile {
 public:
  RealFile();
  ~RealFile();
  RealFile(const RealFile&) = delete;
  RealFile& operator=(const RealFile&) = delete;

  bool Create(std::string_view dos_name);  // creates or empties, for reading and writing
  bool Open(std::string_view dos_name);    // an existing file, for reading and writing
  void Close();  // writes what is gathered; a failure is a run-time error
  bool IsOpen() const { return fd_ >= 0; }

  std::int64_t Size();                 // number of records
  void Seek(std::int64_t record);      // position of the next read or write
  bool AtEnd();                        // no record at the position
  double Read();
  void Write(double value);

 private:
  void CheckOpen() const;
  std::int64_t RecordsOnDisk();  // from the file's size
  bool FillReadBuffer();  // the block from the position; false when it holds no record
  bool WriteGathered();  // false when the host refuses the bytes
  void FlushWrites();    // WriteGathered, a refusal being a run-time error
  int fd_ = -1;
  std::int64_t position_ = 0;  // record index of the next read or write
  // Writes are gathered here (records starting at write_start_) and reads served from
  // here (records starting at read_start_), so that streaming costs one call per block.
  std::vector<double> write_buffer_;
  std::int64_t write_start_ = 0;
  std::vector<double> read_buffer_;
  std::int64_t read_start_ = 0;
  // Records known to be in the file (-1: not looked at yet); the file only grows while
  // it is open, so a read below it needs no look at the size.
  std::int64_t on_disk_ = -1;
};

}  // namespace platform
