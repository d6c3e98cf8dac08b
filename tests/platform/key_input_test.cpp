// Tests of the key sources: the escape-sequence decoder, piped key scripts and scripts.
#include "platform/key_input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <thread>

#include "platform/run_time_error.h"

namespace platform {
namespace {

// The two keys of a key without a character.
std::string Scan(unsigned char code) { return std::string{'\0', static_cast<char>(code)}; }

// Takes every key that is ready and joins them into a string. NextKey returns an optional because
// 0 is itself a key, the first half of a key without a character; the loop tests for a value and
// not for a nonzero one.
std::string Drain(KeyDecoder& decoder) {
  std::string keys;
  while (const std::optional<unsigned char> key = decoder.NextKey()) keys += static_cast<char>(*key);
  return keys;
}

TEST(KeyDecoderTest, TurnsTerminalBytesIntoKeys) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  };
  // In "\x1b[1;5A" the numbers hold a modifier and are ignored, which leaves the Up arrow. An
  // unknown sequence is dropped up to its final byte, so only the x after "\x1b[99~" remains. A
  // control inside a sequence drops what came before and counts itself. A UTF-8 character becomes
  // its PC character or vanishes whole, while bytes that can't be UTF-8 pass as they are.
  const Case cases[] = {
      {"plain text", "ab1 ", "ab1 "},
      {"DEL is Backspace", "\x7f", "\b"},
      {"LF is Enter", "\n", "\r"},
      {"CR is Enter", "\r", "\r"},
      {"arrows", "\x1b[A\x1b[B\x1b[C\x1b[D",
       Scan(scan::kUp) + Scan(scan::kDown) + Scan(scan::kRight) + Scan(scan::kLeft)},
      {"application arrows", "\x1bOA\x1bOD", Scan(scan::kUp) + Scan(scan::kLeft)},
      {"home forms", "\x1b[H\x1b[1~\x1b[7~\x1bOH", Scan(scan::kHome) + Scan(scan::kHome) + Scan(scan::kHome) + Scan(scan::kHome)},
      {"end forms", "\x1b[F\x1b[4~\x1b[8~\x1bOF", Scan(scan::kEnd) + Scan(scan::kEnd) + Scan(scan::kEnd) + Scan(scan::kEnd)},
      {"editing keys", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~",
       Scan(scan::kInsert) + Scan(scan::kDelete) + Scan(scan::kPageUp) + Scan(scan::kPageDown)},
      {"F1 to F4", "\x1bOP\x1bOS\x1b[11~\x1b[14~", Scan(59) + Scan(62) + Scan(59) + Scan(62)},
      {"F5 to F10", "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       Scan(63) + Scan(64) + Scan(65) + Scan(66) + Scan(67) + Scan(68)},
      {"Linux console F1 and F5", "\x1b[[A\x1b[[E", Scan(59) + Scan(63)},
      {"modifiers ignored", "\x1b[1;5A\x1b[3;2~\x1b[1;2P", Scan(scan::kUp) + Scan(scan::kDelete) + Scan(59)},
      {"keys around a sequence", "a\x1b[Bb", "a" + Scan(scan::kDown) + "b"},
      {"unknown sequences dropped", "\x1b[99~x\x1b[Zy\x1b[?1;2cz\x1bOjw\x1bO~v", "xyzwv"},
      {"sequence broken by a control", "\x1b[1\ra", "\ra"},
      {"Alt and a letter", "\x1bx", "\x1bx"},
      {"UTF-8 with a PC character", "\xc3\xa4\xe2\x94\x80", "\x84\xc4"},
      {"UTF-8 without one", "\xe2\x82\xac" "a\xe2\x98\xba", "a"},
      {"bytes that are not UTF-8", "\xff\x80\xc3" "a", "\xff\x80\xc3" "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    for (const char byte : c.bytes) decoder.Feed(static_cast<unsigned char>(byte));
    // Each row ends on a complete key or sequence, so the decoder must not be waiting for more.
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(Drain(decoder), c.keys);
  }
}

TEST(KeyDecoderTest, IncompleteInputWaitsAndExpiresAsItStands) {
  struct Case {
    const char* name;
    std::string bytes;
    std::string keys;
  };
  const Case cases[] = {
      {"lone ESC", "\x1b", "\x1b"},
      {"ESC ESC", "\x1b\x1b", "\x1b\x1b"},
      {"ESC [", "\x1b[", "\x1b["},
      {"half a UTF-8 character", "\xe2\x94", "\xe2\x94"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KeyDecoder decoder;
    for (const char byte : c.bytes) decoder.Feed(static_cast<unsigned char>(byte));
    EXPECT_TRUE(decoder.Pending());
    // A lone ESC may be the Esc key or the start of a sequence, and the bytes alone can't tell.
    // Expire settles it: what has been held back is given out unchanged, and the same goes for
    // half a UTF-8 character.
    decoder.Expire();
    EXPECT_FALSE(decoder.Pending());
    EXPECT_EQ(Drain(decoder), c.keys);
  }
}

TEST(KeyDecoderTest, SequenceArrivingByteByByteGivesItsKeysOnlyAtTheEnd) {
  KeyDecoder decoder;
  for (const char byte : std::string_view("\x1b[15")) {
    decoder.Feed(static_cast<unsigned char>(byte));
    EXPECT_TRUE(decoder.Pending());
    // Nothing may come out early: if the ESC were given now, the finished sequence could no longer
    // become a single function key.
    EXPECT_EQ(decoder.NextKey(), std::nullopt);
  }
  decoder.Feed('~');
  EXPECT_EQ(Drain(decoder), Scan(63));
  decoder.Expire();
  EXPECT_EQ(Drain(decoder), "") << "nothing is left to expire";
}

// A pipe holding the given bytes, closed for writing, so that reads reach its end.
class PipeInput {
 public:
  // Writes everything before anyone reads, so the bytes must fit into the pipe's own buffer or the
  // write would block. Closing the write end is what lets a reader see the end of the input.
  // EXPECT is used because an ASSERT can't return from a constructor.
  explicit PipeInput(std::string_view bytes) {
    EXPECT_EQ(pipe(fds_), 0);
    EXPECT_EQ(write(fds_[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    close(fds_[1]);
  }
  ~PipeInput() { close(fds_[0]); }
  int fd() const { return fds_[0]; }

 private:
  int fds_[2] = {-1, -1};
};

// Reads a line or a key and demands the run-time error for ended input, both its code and its
// text. Returning normally is reported as a failure.
void ExpectInputEnded(KeySource& keys, bool line) {
  try {
    if (line) {
      keys.ReadLine();
    } else {
      keys.ReadKey();
    }
    ADD_FAILURE() << "no run-time error at the end of input";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(error.code, kConsoleFailure);
    EXPECT_EQ(RunTimeErrorText(error), "Run-time error 162: console input ended");
  }
}

TEST(StreamKeysTest, LinesEndAtCrOrLfAndCrLfCountsOnce) {
  PipeInput input("one\rtwo\nthree\r\nfour\n\rfive\r\n");
  StreamKeys keys(input.fd());
  EXPECT_TRUE(keys.LineKeys());
  // In "four\n\rfive" the LF ends "four" and the CR ends an empty line, since only CR followed by
  // LF counts as one line end.
  for (const char* line : {"one", "two", "three", "four", "", "five"}) EXPECT_EQ(keys.ReadLine(), line);
  ExpectInputEnded(keys, true);
}

TEST(StreamKeysTest, KeysAreBytesAsTheyAreExceptTheLfOfALineEndingInCrLf) {
  PipeInput input("name\r\nA\r\n\x1b\x7f");
  StreamKeys keys(input.fd());
  EXPECT_EQ(keys.ReadLine(), "name");
  std::string read;
  // ReadLine ended at the CR, so the LF after "name" is skipped and the first key is 'A'. The
  // later CR is read as a key, so its LF is given too, which makes five keys.
  for (int i = 0; i < 5; ++i) read += static_cast<char>(keys.ReadKey());
  EXPECT_EQ(read, "A\r\n\x1b\x7f");
  ExpectInputEnded(keys, false);
}

TEST(StreamKeysTest, PipedLinesAreEditedAsTypedKeysAre) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t max_length;
    std::string line;
  };
  // Editing follows what has been kept. With a length of 3, "abcdef" keeps "abc" and drops the
  // rest, the two backspaces then remove c and b, and x gives "ax". A NUL and the byte after it
  // form one key and go together; the length 8 is given because the text holds NULs.
  const Case cases[] = {
      {"backspace", "abc\b\bd\n", 255, "ad"},
      {"DEL is backspace", "abc\x7f\x7f\n", 255, "a"},
      {"backspace on nothing", "\b\x7fx\n", 255, "x"},
      {"controls dropped", "a\tb\x1b\x01\x1a\x07" "c\n", 255, "abc"},
      {"a key of two halves dropped whole", std::string("a\0Kb\0\x48" "c\n", 8), 255, "abc"},
      {"characters past the length dropped", "abcdef\n", 3, "abc"},
      {"backspace after the length", "abcdef\b\bx\n", 3, "ax"},
      {"upper half kept", "\x84\xe1\n", 255, "\x84\xe1"},
      {"erased to nothing is still a line", "ab\b\b\r\n", 255, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The Y is a marker behind the line end. Reading it afterwards shows that ReadLine took the
    // whole line and nothing beyond it.
    PipeInput input(c.bytes + "Y");
    StreamKeys keys(input.fd());
    EXPECT_EQ(keys.ReadLine(c.max_length), c.line);
    EXPECT_EQ(keys.ReadKey(), 'Y') << "the line ended at its line end";
  }
}

TEST(StreamKeysTest, LastLineErasedToNothingBeforeTheEndIsALine) {
  PipeInput input("ab\b\b");
  StreamKeys keys(input.fd());
  // Keys were typed before the input ended, so this is an empty line and not the end. Only the
  // next call reports the error.
  EXPECT_EQ(keys.ReadLine(), "");
  ExpectInputEnded(keys, true);
}

// Counts the largest block that operator new is asked for, so that a test can tell whether
// a reader kept a whole line in memory.
std::atomic<std::size_t> largest_allocation{0};

TEST(StreamKeysTest, LineLongerThanTheReadBufferIsReadInConstantMemory) {
  // 16 MB without a line end: a reader that kept it would ask for a block at least as big.
  constexpr std::size_t kChunk = 1 << 16;
  constexpr int kChunks = 256;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  // A pipe holds far less than these 16 MB, so the writing has to run beside the reading; in one
  // thread the write would block for good.
  std::thread writer([fd = fds[1]] {
    const std::string chunk(kChunk, 'x');
    for (int i = 0; i < kChunks; ++i) {
      // A write to a pipe may take only part of the data, so the rest is sent until the chunk is
      // gone.
      std::string_view rest = chunk;
      while (!rest.empty()) {
        const ssize_t done = write(fd, rest.data(), rest.size());
        if (done <= 0) break;
        rest.remove_prefix(static_cast<std::size_t>(done));
      }
    }
    const std::string_view end = "\nB";
    EXPECT_EQ(write(fd, end.data(), end.size()), 2);
    close(fd);
  });
  StreamKeys keys(fds[0]);
  // The writer may allocate its chunk before or after this reset. Either way that is about 64 KB,
  // well under the 1 MB limit checked below.
  largest_allocation = 0;
  const std::string line = keys.ReadLine(255);
  // Taken at once, before the comparisons allocate strings of their own.
  const std::size_t largest = largest_allocation;
  writer.join();
  EXPECT_EQ(line, std::string(255, 'x'));
  EXPECT_LT(largest, std::size_t{1} << 20);
  EXPECT_EQ(keys.ReadKey(), 'B');
  close(fds[0]);
}

TEST(ScriptedKeysTest, GivesTheScriptThenEndsTheInput) {
  ScriptedKeys keys("a");
  // The length is given because a plain literal would end at its leading NUL. The two bytes are
  // the two keys of the Up arrow.
  keys.Append(std::string("\0H", 2));
  EXPECT_EQ(keys.Remaining(), 3u);
  EXPECT_EQ(keys.ReadKey(), 'a');
  EXPECT_EQ(keys.ReadKey(), 0);
  EXPECT_EQ(keys.ReadKey(), scan::kUp);
  ExpectInputEnded(keys, false);
}

}  // namespace
}  // namespace platform

// Every plain allocation of this test program goes through here, so that the largest one
// can be seen; the memory itself comes from malloc as usual.
void* operator new(std::size_t size) {
  // The counter is set up at compile time, so allocations made before main can use it as well.
  // Relaxed order is enough because it guards no other data.
  std::size_t seen = platform::largest_allocation.load(std::memory_order_relaxed);
  // A failed exchange reloads the current value into seen, so the loop ends when this size is
  // stored or another thread has stored one at least as large.
  while (size > seen && !platform::largest_allocation.compare_exchange_weak(seen, size, std::memory_order_relaxed)) {
  }
  // operator new must return a real pointer even for size 0, while malloc(0) may return null, so
  // one byte is asked for.
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// g++ sees free() meet a pointer from operator new and warns, not knowing that this
// operator new is the one above, which takes its memory from malloc.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Must be replaced together with operator new, since memory from malloc may only go back through
// free. The form with a size does the same, because free doesn't need it.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif
