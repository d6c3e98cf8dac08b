// The bytes that shape a text file, and the buffers that its readers fill.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <utility>

namespace platform {

inline constexpr unsigned char kEndOfFileMark = 26;
inline constexpr unsigned char kCarriageReturn = 13;
inline constexpr unsigned char kLineFeed = 10;

inline constexpr std::size_t kTextBufferSize = 64 * 1024;

// Buffers of closed text readers kept for the next ones: the insert expansion opens and
// closes a reader for every block it reads, and a fresh 64 KiB block each time costs an
// allocation and the page faults of touching it. Every buffer is kTextBufferSize bytes,
// so any reader may take one that another gave back.
class SpareTextBuffers {
 public:
  // A spare buffer, or a new one when none is spare.
  std::unique_ptr<unsigned char[]> Take() {
    if (count_ == 0) return std::make_unique_for_overwrite<unsigned char[]>(kTextBufferSize);
    return std::move(spare_[--count_]);
  }
  // Keeps a buffer for the next reader; one beyond those kept is freed.
  void GiveBack(std::unique_ptr<unsigned char[]> buffer) {
    if (buffer && count_ < spare_.size()) spare_[count_++] = std::move(buffer);
  }

 private:
  std::array<std::unique_ptr<unsigned char[]>, 48> spare_;
  std::size_t count_ = 0;
};

}  // namespace platform
