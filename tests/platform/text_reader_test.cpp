// Text files read through a buffer.
#include "platform/text_reader.h"

#include <cstdint>
#include <string>

#include "scratch_drives.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

// Reads small files through TextReader and checks that CR, LF and CR LF all come out as CR LF and
// that character 26 ends the text. Bytes from a file and bytes held in memory must read alike, and
// the line calls must leave the reader where character by character reading would. Rewind has to
// drop all state of the earlier pass, a pending LF or a reached end included. Get, Peek and Rewind
// need an open reader and otherwise raise kFileNotOpen.
TEST_F(ScratchDrivesTest, TextReaderNormalisesLineBreaks) {
  // One character short of the buffer size, so a CR after it is the last byte of a buffer-sized
  // block and its LF the first byte of the next.
  const std::string block(kTextBufferSize - 1, 'x');
  struct Case {
    const char* name;
    std::string bytes;
    std::string text;
  };
  // In the mixed case "\n\r" counts as two breaks, and so does "\r\r\n": a lone CR, then a CR LF
  // pair.
  const Case cases[] = {
      {"CR LF", "A\r\nB\r\n", "A\r\nB\r\n"},
      {"LF", "A\nB\n", "A\r\nB\r\n"},
      {"CR", "A\rB\r", "A\r\nB\r\n"},
      {"mixed", "A\r\nB\nC\rD\n\rE\r\r\nF", "A\r\nB\r\nC\r\nD\r\n\r\nE\r\n\r\nF"},
      {"no final break", "A\r\nB", "A\r\nB"},
      {"character 26", "AB\x1a\r\nCD", "AB"},
      {"character 26 at the end", "A\r\n\x1a", "A\r\n"},
      {"empty", "", ""},
      {"CR LF across blocks", block + "\r\nY", block + "\r\nY"},
      {"CR at the end of a block", block + "\rY", block + "\r\nY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put("B/IN.TXT", c.bytes);
    TextReader reader;
    ASSERT_TRUE(reader.Open("B:IN.TXT"));
    EXPECT_EQ(ReadAll(reader), c.text);
    // ReadAll has already taken one end mark; asking again must go on giving it.
    EXPECT_EQ(reader.Get(), kEndOfFileMark);
    EXPECT_EQ(reader.Peek(), kEndOfFileMark);
    EXPECT_TRUE(reader.AtEnd());
    // The same bytes held in memory read the same, before and after a rewind.
    std::string bytes;
    // The last argument is the largest size accepted, and a file of exactly that size still
    // passes.
    ASSERT_TRUE(ReadFileBytes("B:IN.TXT", bytes, c.bytes.size()));
    EXPECT_EQ(bytes, c.bytes);
    reader.OpenBytes(bytes);
    EXPECT_TRUE(reader.IsOpen());
    EXPECT_EQ(ReadAll(reader), c.text);
    EXPECT_TRUE(reader.AtEnd());
    reader.Rewind();
    EXPECT_EQ(ReadAll(reader), c.text);
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
  }
  // Preset to show that a refused read empties the string instead of leaving old contents.
  std::string bytes = "left over";
  EXPECT_FALSE(ReadFileBytes("B:IN.TXT", bytes, cases[0].bytes.size()));  // the last case is larger
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(ReadFileBytes("B:NONE.TXT", bytes, 100));
}

TEST_F(ScratchDrivesTest, TextReaderLines) {
  Put("B/IN.TXT", "FIRST LINE\nsecond\r\nthird\rfourth");
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  // The limit cuts only what is returned: " LINE" and the break are consumed too, so the next
  // character is the 's' of "second".
  EXPECT_EQ(reader.ReadLine(5), "FIRST");
  EXPECT_FALSE(reader.AtLineEnd());
  EXPECT_EQ(reader.Get(), 's');
  reader.SkipLine();
  EXPECT_EQ(reader.Peek(), 't');
  EXPECT_EQ(reader.ReadLine(), "third");
  EXPECT_EQ(reader.ReadLine(), "fourth");
  EXPECT_TRUE(reader.AtEnd());
  EXPECT_TRUE(reader.AtLineEnd());
  // At the end of the text, skipping or reading a line is no error and gives an empty line.
  reader.SkipLine();
  EXPECT_EQ(reader.ReadLine(), "");
  EXPECT_EQ(reader.Peek(), kEndOfFileMark);

  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(), "FIRST LINE");
  EXPECT_EQ(reader.Get(), 's');

  // A break read half-way (CR given, LF pending) is cleared by Rewind too.
  reader.Rewind();
  // The ten characters of "FIRST LINE" are taken, so the next Get gives the CR made from the bare
  // LF.
  for (int i = 0; i < 10; ++i) reader.Get();
  EXPECT_EQ(reader.Get(), kCarriageReturn);
  reader.Rewind();
  EXPECT_EQ(reader.ReadLine(), "FIRST LINE");
}

// The block-wise line reader against the character path it stands for: lines of every
// break form, lines cut short, breaks and end marks on both sides of a block boundary.
TEST_F(ScratchDrivesTest, ReadLineIntoMatchesTheCharacterPath) {
  std::string bytes;
  std::uint32_t seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7fff; };
  const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
  while (bytes.size() < 3 * kTextBufferSize) {
    bytes.append(next() % 40 == 0 ? 300 : next() % 20, static_cast<char>('a' + next() % 26));
    bytes += breaks[next() % 5];
  }
  // The end mark lies seven bytes into the second block, and "tail" must never be read.
  const std::string with_mark = bytes.substr(0, kTextBufferSize + 7) + "\x1a" + "tail";
  for (const std::string& contents : {bytes, with_mark, std::string(kTextBufferSize - 1, 'x') + "\r\nY",
                                      std::string(kTextBufferSize - 1, 'x') + "\r", std::string("no break")}) {
    Put("B/IN.TXT", contents);
    TextReader fast;
    TextReader slow;
    ASSERT_TRUE(fast.Open("B:IN.TXT"));
    ASSERT_TRUE(slow.Open("B:IN.TXT"));
    int lines = 0;
    while (!slow.AtEnd() && lines < 100000) {
      SCOPED_TRACE(lines);
      std::string expected;
      // The slow reader consumes the whole line but keeps its first 12 characters, the size of the
      // buffer given to the fast one.
      while (!slow.AtLineEnd()) {
        const unsigned char c = slow.Get();
        if (expected.size() < 12) expected += static_cast<char>(c);
      }
      // Each break arrives as two characters, whatever its form in the file; a last line without
      // one has nothing to take.
      if (slow.Peek() == kCarriageReturn) {
        slow.Get();
        slow.Get();
      }
      char line[12];
      const std::size_t kept = fast.ReadLineInto(line, sizeof line);
      ASSERT_EQ(std::string(line, kept), expected);
      // Equal text is not enough: both readers must also stand at the same place for the next
      // line.
      ASSERT_EQ(fast.Peek(), slow.Peek());
      ++lines;
    }
    EXPECT_TRUE(fast.AtEnd());
    EXPECT_EQ(fast.ReadLineInto(nullptr, 0), 0u);
  }
  // A line break half read (its LF still to come) goes the character path.
  Put("B/IN.TXT", "AB\r\nCD\r\n");
  TextReader reader;
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  reader.Get();
  reader.Get();
  EXPECT_EQ(reader.Get(), kCarriageReturn);
  char line[8];
  // The pending LF does not end the line but is its first character. The string copies the buffer
  // only after its arguments, and so the read, are done.
  EXPECT_EQ(std::string(line, reader.ReadLineInto(line, sizeof line)), "\nCD");
}

TEST_F(ScratchDrivesTest, TextReaderRewindAfterEndMark) {
  // The literal is split because C and D are hex digits and would otherwise be read as part of the
  // \x escape.
  Put("B/IN.TXT", "AB\x1a" "CD");
  TextReader reader;
  ASSERT_TRUE(reader.Open("b:in.txt"));
  EXPECT_EQ(ReadAll(reader), "AB");
  reader.Rewind();
  EXPECT_EQ(ReadAll(reader), "AB");
}

TEST_F(ScratchDrivesTest, ClosedOrMissingTextFilesReport) {
  TextReader reader;
  EXPECT_FALSE(reader.Open("B:MISSING.TXT"));
  EXPECT_FALSE(reader.IsOpen());
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Get(); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Peek(); }), kFileNotOpen);
  EXPECT_EQ(RunTimeErrorCode([&] { reader.Rewind(); }), kFileNotOpen);
}

TEST_F(ScratchDrivesTest, FailedReadsAreRunTimeErrors) {
  TextReader reader;
  {
    // A directory can be opened for reading, so Open succeeds and the failure first shows in Get.
    FailingFileSystem directory(root_.c_str());  // a read of a directory fails
    const ScopedFileSystem seam(directory);
    ASSERT_TRUE(reader.Open("B:IN.TXT"));
    EXPECT_EQ(RunTimeErrorCode([&] { reader.Get(); }), kDiskReadError);
  }
  Put("B/IN.TXT", "x");
  // The reader is still open on the failed descriptor; opening again must start afresh.
  ASSERT_TRUE(reader.Open("B:IN.TXT"));
  EXPECT_EQ(reader.Get(), 'x');
}

}  // namespace
}  // namespace platform
