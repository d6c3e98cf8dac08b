// The dialogue, the file naming, the early endings and whole sign files.
#include "desksign/desk_sign.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <streambuf>
#include <string>
#include <unistd.h>
#include <vector>

#include "desksign/compact_number.h"
#include "desksign/stroke_font.h"
#include "viewer_lines.h"

namespace desksign {
namespace {

using namespace std::string_literals;  // names with a NUL byte

// ---- Helpers -----------------------------------------------------------------------------

// Files "created" by the dialogue in memory: name -> contents (empty until written).
struct MemoryDisk {
  // Each File holds a reference to its entry here. That works because a std::map leaves its
  // elements in place when others are added; a vector or a hash map with values moved about would
  // not do.
  std::map<std::string, std::string> files;
  // Kept beside the map because the map sorts its names and holds each once, while this list also
  // shows order and repeated creation.
  std::vector<std::string> created;  // in order

  // The returned function keeps a pointer to this disk, so the disk must stay alive and in place
  // while the dialogue runs.
  CreateSignFile Creator() {
    return [this](const std::string& name) -> std::unique_ptr<SignFile> {
      created.push_back(name);
      // Creating a file empties an existing one of that name and leaves an entry at once. The
      // tests can therefore tell "created but never written" (an empty string) from "never
      // created" (no entry).
      files[name].clear();
      return std::make_unique<File>(files[name]);
    };
  }

  struct File final : SignFile {
    explicit File(std::string& target) : contents(target) {}
    void WriteAndClose(std::string_view text) override { contents.assign(text); }
    // Refers to the entry in the disk's map, so the contents can be read after the dialogue has
    // destroyed this object.
    std::string& contents;
  };
};

// The console text and the files of one finished run, returned together so that a test can check
// either.
struct DialogueRun {
  std::string console;
  MemoryDisk disk;
};

// Runs the whole dialogue on the given keyboard input.
DialogueRun RunWith(const std::string& input) {
  DialogueRun run;
  std::istringstream in(input);
  std::ostringstream out;
  // The creator refers to run.disk and is used up within this call, before the result is handed
  // back to the caller.
  RunDeskSign(in, out, run.disk.Creator());
  run.console = out.str();
  return run;
}

// The run-time error that the dialogue raises on that input.
RunTimeError ErrorOf(const std::string& input, MemoryDisk& disk) {
  std::istringstream in(input);
  std::ostringstream out;
  try {
    // The disk belongs to the caller, so what was created before the error can still be examined
    // after the throw.
    RunDeskSign(in, out, disk.Creator());
  } catch (const RunTimeError& error) {
    return error;
  }
  ADD_FAILURE() << "no run-time error for input: " << input;
  // Number 0 and an empty message match no error the tests expect, so the caller's own checks fail
  // as well.
  return {0, ""};
}

// Splits at any white space, so a carriage return left at the end of a line does not become part
// of the last word.
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> words;
  std::istringstream in(line);
  for (std::string word; in >> word;) words.push_back(word);
  return words;
}

// The prompts follow each other without line breaks because the typed answers come from the input
// stream and are not echoed to the output. This is all the text up to the message that ends a run.
const char* const kIntroduction =
    "Enter a name for the output file: "
    "\n"
    "(You can view colors 1-15 by entering the command KELVIRO COLORS when\n"
    "you return to the DOS prompt)\n"
    "Enter the color number for the base of the desk sign (1-255): "
    "Enter the color number for the text on the desk sign (1-255): "
    "Enter the color number for the border around the text (1-255): "
    "\n"
    "Enter up to 10 lines of text for the desk sign, followed by an empty line.\n"
    "The supported characters are the uppercase letters, digits, spaces, periods,\n"
    "double quotes, single quotes, dashes, and commas.  Lowercase letters will be\n"
    "converted to uppercase.  You should not enter any spaces to the left or right\n"
    "of the text because the program will automatically center each line on the\n"
    "sign.\n";

// Gives an empty string for a file that cannot be opened, so tests that compare with a golden file
// first check that it is not empty.
std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- File naming and reading numbers ---------------------------------------------------

TEST(FileName, UpperCaseAndTheExtension) {
  EXPECT_EQ(UpperCase("Plate.xyz"), "PLATE.XYZ");
  // Letters outside a-z, here two bytes above 127, stay as they are.
  EXPECT_EQ(UpperCase("a-z_\xE4\xE9 09"), "A-Z_\xE4\xE9 09");
  EXPECT_EQ(OutputFileName("PLATE.XYZ"), "PLATE.XYZ");
  EXPECT_EQ(OutputFileName("SIGN"), "SIGN.KLV");
  // A dot anywhere counts as an extension, even with nothing behind it, so no ".KLV" is added.
  EXPECT_EQ(OutputFileName("SIGN."), "SIGN.");
}

// What the dialogue creates for a typed name, and the name its final message shows.
TEST(FileName, NameOfTheFileAndOfTheFinalMessage) {
  // Chosen around the limit of 255: 252 characters plus ".KLV" would make 256, so the last letter
  // is lost, and 255 leave no room for even the dot.
  const std::string a252(252, 'a'), a255(255, 'a');
  struct Case {
    std::string typed, file, shown;
  };
  // The second column has the extension added, the third has not. The limit covers the folder too:
  // "d/" and 252 letters make 254, which leaves room for the dot alone.
  const Case cases[] = {
      {"Plate.xyz", "PLATE.XYZ", "PLATE.XYZ"},
      {"sign", "SIGN.KLV", "SIGN"},
      {"sign\r", "SIGN.KLV", "SIGN"},  // a CR LF line end
      {"SIGN.", "SIGN.", "SIGN."},
      // Folders keep their case; only the file name is upper-cased and looked at for a dot.
      {"/srv/plans/abs", "/srv/plans/ABS.KLV", "/srv/plans/ABS"},
      {"my.dir/sign", "my.dir/SIGN.KLV", "my.dir/SIGN"},
      {"../Out/v1.2/draft.b", "../Out/v1.2/DRAFT.B", "../Out/v1.2/DRAFT.B"},
      // Every string holds 255 characters at most: the extension is cut to what fits.
      {a252, std::string(252, 'A') + ".KL", std::string(252, 'A')},
      {a255, std::string(255, 'A'), std::string(255, 'A')},
      {a255 + "bcd", std::string(255, 'A'), std::string(255, 'A')},
      {"d/" + a252, "d/" + std::string(252, 'A') + ".", "d/" + std::string(252, 'A')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    // Colours, one text line and the closing empty line are supplied so that the run gets as far
    // as its final message.
    const DialogueRun run = RunWith(c.typed + "\n1\n2\n3\nA\n\n");
    EXPECT_EQ(run.disk.created, std::vector<std::string>{c.file});
    EXPECT_TRUE(run.console.ends_with("enter the command KELVIRO " + c.shown + " at the DOS prompt.\n"))
        << run.console;
  }
}

// Names that can make no file end the dialogue before anything is created.
TEST(FileName, UnusableNamesAreRefused) {
  struct Case {
    std::string typed, report;
  };
  // The names with a NUL need the s suffix: a plain literal turned into a string would end at the
  // NUL and the case would test a shorter name.
  const Case cases[] = {
      {"", "Run-time error 3: no file name given"},
      {"\r", "Run-time error 3: no file name given"},
      {"plans/", "Run-time error 3: no file name after \"plans/\""},
      {"/", "Run-time error 3: no file name after \"/\""},
      {"si\0gn"s, "Run-time error 3: file name holds a NUL character"},
      {"\0"s, "Run-time error 3: file name holds a NUL character"},
      {"dir/\0.klv"s, "Run-time error 3: file name holds a NUL character"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.report);
    MemoryDisk disk;
    std::istringstream in(c.typed + "\n1\n2\n3\nA\n\n");
    std::ostringstream out;
    try {
      RunDeskSign(in, out, disk.Creator());
      ADD_FAILURE() << "accepted";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.number, kPathNotFound);
      EXPECT_EQ(RunTimeErrorText(error), c.report);
    }
    EXPECT_TRUE(disk.created.empty());
    // Only the first question has been shown, so the name is checked before the program asks for a
    // colour.
    EXPECT_EQ(out.str(), "Enter a name for the output file: ");
  }
}

// A NUL past the 255 characters kept is not part of the name.
TEST(FileName, NulBeyondTheKeptCharactersIsCutAway) {
  // The NUL is character 256, just past the limit, so cutting comes before the check for a NUL.
  // The 255 letters left take no extension.
  const DialogueRun run = RunWith(std::string(255, 'n') + "\0x\n1\n2\n3\nA\n\n"s);
  EXPECT_EQ(run.disk.created, std::vector<std::string>{std::string(255, 'N')});
}

// With rest given, it receives what the reader left in the stream. The NUL as delimiter makes
// getline read across line ends to the end of the input.
std::int16_t NumberOf(const std::string& text, std::string* rest = nullptr) {
  std::istringstream in(text);
  const std::int16_t value = ReadWholeNumber(in);
  if (rest != nullptr) std::getline(in, *rest, '\0');
  return value;
}

// Gives 0 when the number was accepted, which is none of the error numbers expected below.
int NumberErrorOf(const std::string& text) {
  std::istringstream in(text);
  try {
    ReadWholeNumber(in);
  } catch (const RunTimeError& error) {
    return error.number;
  }
  return 0;
}

TEST(ReadWholeNumber, SkipsBlanksAndEmptyLinesAndDiscardsTheRestOfTheLine) {
  std::string rest;
  EXPECT_EQ(NumberOf("7\nnext", &rest), 7);
  EXPECT_EQ(rest, "next");
  // Empty lines before the number are skipped, but after it the reader stops at the first line
  // end, so the next answer stays unread.
  EXPECT_EQ(NumberOf("\n\n   \t 12   \nnext", &rest), 12);
  EXPECT_EQ(rest, "next");
  // Text after a blank is dropped, while "12abc" in the next test is an error: the number has to
  // end at white space.
  EXPECT_EQ(NumberOf("12 abc\nnext", &rest), 12);
  EXPECT_EQ(rest, "next");
  EXPECT_EQ(NumberOf("12\r\nnext", &rest), 12);
  EXPECT_EQ(rest, "next");
  EXPECT_EQ(NumberOf("+5"), 5);
  EXPECT_EQ(NumberOf("-1"), -1);
  EXPECT_EQ(NumberOf("0"), 0);
  EXPECT_EQ(NumberOf("300"), 300);
  EXPECT_EQ(NumberOf("007"), 7);
  EXPECT_EQ(NumberOf("32767"), 32767);
  // The two ends of the signed 16-bit range are accepted; one step beyond either is a format error
  // in the next test.
  EXPECT_EQ(NumberOf("-32768"), -32768);
  // Leading zeros do not count towards the size of the number.
  EXPECT_EQ(NumberOf("-000032768"), -32768);
}

TEST(ReadWholeNumber, InvalidNumericFormat) {
  EXPECT_EQ(NumberErrorOf("abc\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("12abc\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("1.5\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("-\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("- 5\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("32768\n"), kInvalidNumericFormat);
  EXPECT_EQ(NumberErrorOf("-32769\n"), kInvalidNumericFormat);
  // Too large even for 64 bits, so the reader must notice the overflow instead of wrapping round
  // to a value in range.
  EXPECT_EQ(NumberErrorOf("99999999999999999999\n"), kInvalidNumericFormat);
}

TEST(ReadWholeNumber, EndOfInputBeforeTheNumberIsAReadError) {
  EXPECT_EQ(NumberErrorOf(""), kInputEnded);
  // Blanks and empty lines are no number, so running out of input after them is reported as ended
  // input and not as a bad format.
  EXPECT_EQ(NumberErrorOf("  \n\n"), kInputEnded);
  EXPECT_EQ(NumberOf("42"), 42);  // a last line without its end is fine
}

TEST(RunTimeError, ReportLine) {
  EXPECT_EQ(RunTimeErrorText({106, "invalid numeric format"}), "Run-time error 106: invalid numeric format");
}

// ---- The dialogue and its endings ------------------------------------------------------

TEST(Dialogue, ExactScreenTexts) {
  const DialogueRun run = RunWith("hello\n1\n2\n3\nHELLO\n\n");
  EXPECT_EQ(run.console, std::string(kIntroduction) +
                             "To view your desk sign, enter the command KELVIRO HELLO at the DOS prompt.\n");
}

TEST(Dialogue, NoLinesWereEntered) {
  // The first text line is empty, which ends the list at once; the HELLO after it plays no part.
  const DialogueRun run = RunWith("empty\n1\n2\n3\n\nHELLO\n\n");
  EXPECT_EQ(run.console, std::string(kIntroduction) + "No lines were entered\n");
  ASSERT_EQ(run.disk.created, std::vector<std::string>{"EMPTY.KLV"});
  // The file is created after the name is typed and written at the end, so an early ending leaves
  // it there and empty.
  EXPECT_EQ(run.disk.files.at("EMPTY.KLV"), "");
}

TEST(Dialogue, EndOfInputEndsTheListOfLines) {
  // The end of the input serves as the closing empty line: with no text before it the sign has no
  // lines, with HELLO before it the sign is made.
  EXPECT_EQ(RunWith("e\n1\n2\n3\n").console, std::string(kIntroduction) + "No lines were entered\n");
  const DialogueRun run = RunWith("e\n1\n2\n3\nHELLO");  // no line end after the last line
  EXPECT_TRUE(run.console.ends_with("KELVIRO E at the DOS prompt.\n"));
  EXPECT_NE(run.disk.files.at("E.KLV"), "");
}

TEST(Dialogue, TooManyLinesForTheSign) {
  std::string input = "many\n1\n2\n3\n";
  // The eleventh line is one more than the sign takes.
  for (int i = 1; i <= 11; ++i) input += "LINE " + std::to_string(i) + "\n";
  input += "LINE 12\n\n";
  const DialogueRun run = RunWith(input);
  EXPECT_EQ(run.console, std::string(kIntroduction) + "Too many lines for the sign\n");
  EXPECT_EQ(run.disk.files.at("MANY.KLV"), "");
}

TEST(Dialogue, TenLinesAreAccepted) {
  std::string input = "ten\n1\n2\n3\n";
  for (int i = 1; i <= 10; ++i) input += "LINE " + std::to_string(i) + "\n";
  // The added line end supplies the empty line that closes a full list of ten.
  const DialogueRun run = RunWith(input + "\n");
  EXPECT_TRUE(run.console.ends_with("KELVIRO TEN at the DOS prompt.\n"));
  EXPECT_NE(run.disk.files.at("TEN.KLV"), "");
}

TEST(Dialogue, ColourThatIsNotAWholeNumber) {
  // One bad answer for each of the three colours: a word, digits followed by letters, and a number
  // above 32767.
  for (const char* input : {"bad\nred\n2\n3\nA\n\n", "bad\n1\n12abc\n3\nA\n\n", "bad\n1\n2\n40000\nA\n\n"}) {
    MemoryDisk disk;
    const RunTimeError error = ErrorOf(input, disk);
    EXPECT_EQ(error.number, kInvalidNumericFormat) << input;
    EXPECT_EQ(RunTimeErrorText(error), "Run-time error 106: invalid numeric format");
    EXPECT_EQ(disk.files.at("BAD.KLV"), "") << "the file exists and stays empty";
  }
}

TEST(Dialogue, EndOfInputAtTheNameOrAColour) {
  MemoryDisk no_name;
  EXPECT_EQ(RunTimeErrorText(ErrorOf("", no_name)), "Run-time error 100: console input ended");
  EXPECT_TRUE(no_name.created.empty());

  MemoryDisk no_colour;
  // The input ends before the third colour. By then the name has been accepted, so the empty file
  // exists.
  EXPECT_EQ(RunTimeErrorText(ErrorOf("x\n1\n2\n", no_colour)), "Run-time error 100: console input ended");
  EXPECT_EQ(no_colour.files.at("X.KLV"), "");
}

TEST(Dialogue, FileCreationFailureComesBeforeAnyOtherQuestion) {
  std::istringstream in("x\n1\n2\n3\nA\n\n");
  std::ostringstream out;
  // Stands for a disk that refuses the file. The console must then show the first question and
  // nothing more, which proves that the file is created before the colours are asked.
  const CreateSignFile refuse = [](const std::string&) -> std::unique_ptr<SignFile> {
    throw RunTimeError{kFileAccessDenied, "file access denied"};
  };
  EXPECT_THROW(RunDeskSign(in, out, refuse), RunTimeError);
  EXPECT_EQ(out.str(), "Enter a name for the output file: ");
}

TEST(Dialogue, ColoursAreWrittenAsTyped) {
  // The range 1-255 in the prompts is not enforced: 0, 300 and -1 all reach the file. The input
  // also has blanks, an empty line and trailing words around the numbers.
  const DialogueRun run = RunWith("c\n  0\n\n300\n-1 and more\nA\n\n");
  const auto lines = Lines(run.disk.files.at("C.KLV"));
  EXPECT_EQ(lines[19], "Set Color 0");    // base
  EXPECT_EQ(lines[46], "Set Color -1");   // border
  EXPECT_EQ(lines[52], "Set Layer 1");
  EXPECT_EQ(lines[53], "Set Color 300");  // text
}

// A console that takes the first `room` characters and then no more, like a full disk or a
// pipe whose reader has gone.
class FailingConsole final : public std::streambuf {
 public:
  explicit FailingConsole(std::size_t room) : room_(room) {}
  std::string taken;

 protected:
  int_type overflow(int_type c) override {
    // No buffer is set up, so every character arrives here. Returning eof sets the stream's bad
    // bit, which is how the dialogue can notice the failure.
    if (taken.size() == room_) return traits_type::eof();
    taken.push_back(traits_type::to_char_type(c));
    return c;
  }

 private:
  std::size_t room_;
};

TEST(Dialogue, ConsoleThatTakesNoMoreEndsTheRun) {
  const std::string input = "sign\n1\n2\n3\nHELLO\n\n";
  // The complete output of an undisturbed run. The cases below cut it at chosen places, found by
  // searching for the text that no longer fits.
  const std::string whole = std::string(kIntroduction) +
                            "To view your desk sign, enter the command KELVIRO SIGN at the DOS prompt.\n";
  struct Case {
    const char* name;
    std::size_t room;
    bool created;  // the file exists when the console fails
    bool written;  // and holds the sign
  };
  // The first question has 34 characters, so with room for 34 it is shown in full, the name is
  // read and the file created before the next output fails.
  const Case cases[] = {
      {"at the first question", 0, false, false},
      {"in the middle of the first question", 10, false, false},
      {"after the name", 34, true, false},
      {"at the text lines' note", whole.find("\nEnter up"), true, false},
      {"at the final message", whole.find("To view"), true, true},
      {"at the last character", whole.size() - 1, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryDisk disk;
    FailingConsole console(c.room);
    std::ostream out(&console);
    std::istringstream in(input);
    try {
      RunDeskSign(in, out, disk.Creator());
      // Ending normally would hide from the user that part of the text never appeared.
      ADD_FAILURE() << "ended as if the user had seen everything";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(RunTimeErrorText(error), "Run-time error 162: console output failed");
    }
    // What got through must be an unbroken beginning of the full output, with nothing skipped or
    // written after the failure.
    EXPECT_EQ(console.taken, whole.substr(0, c.room));
    EXPECT_EQ(!disk.created.empty(), c.created);
    if (c.created) {
      // Even a failure at the final message finds the sign already written, so the file is
      // finished before the user is told about it.
      EXPECT_EQ(!disk.files.at("SIGN.KLV").empty(), c.written);
    }
  }
  // The same for the early endings' messages.
  MemoryDisk disk;
  const std::string none = std::string(kIntroduction);
  // Room for the introduction and not one character more, so "No lines were entered" is the first
  // text that fails.
  FailingConsole console(none.size());
  std::ostream out(&console);
  std::istringstream in("none\n1\n2\n3\n\n");
  EXPECT_THROW(RunDeskSign(in, out, disk.Creator()), RunTimeError);
}

// ---- Whole files -----------------------------------------------------------------------

TEST(SignFile, HelloAgainstTheReferenceLines) {
  const DialogueRun run = RunWith("hello\n1\n2\n3\nHELLO\n\n");
  const std::string& text = run.disk.files.at("HELLO.KLV");
  ASSERT_TRUE(text.ends_with("\r\n"));
  const auto lines = Lines(text);
  const std::vector<std::string> first = {
      "EndpointList X Y Z Name", "-3604 0 0 P11",     "-3604 2074 0 P21",    "-3604 0 1740 P31",
      "-3354 2165 0 P41",        "-3354 2165 250 P51", "-3354 250 1857 P61", "-3354 0 1857 P71",
      "-3104 442 1696 P81",      "-3104 1974 411 P91",
  };
  ASSERT_GE(lines.size(), 60u);
  for (std::size_t i = 0; i < first.size(); ++i) EXPECT_EQ(lines[i], first[i]);
  // The other end mirrors the first in X.
  for (std::size_t i = 1; i <= 9; ++i) {
    // Drops the minus sign and turns the final 1 of the name into 2: "-3604 2074 0 P21" becomes
    // "3604 2074 0 P22". This needs every X in the list above to be negative.
    std::string mirrored = first[i].substr(1);
    mirrored.back() = '2';
    EXPECT_EQ(lines[9 + i], mirrored);
  }
  // Body lines, border, layer.
  const std::vector<std::string> body = {
      "Set Color 1", "LineList From To", "P11 P21", "P21 P31", "P31 P11", "P21 P41", "P21 P51", "P31 P61",
      "P31 P71",     "P41 P51",          "P51 P61", "P61 P71", "P12 P22", "P22 P32", "P32 P12", "P22 P42",
      "P22 P52",     "P32 P62",          "P32 P72", "P42 P52", "P52 P62", "P62 P72", "P11 P12", "P41 P42",
      "P51 P52",     "P61 P62",          "P71 P72", "Set Color 3", "LineList From To", "P81 P82", "P81 P91",
      "P82 P92",     "P91 P92",          "Set Layer 1",
  };
  for (std::size_t i = 0; i < body.size(); ++i) EXPECT_EQ(lines[19 + i], body[i]) << i;
  // The text block: colour, header, the left stem of H.
  EXPECT_EQ(lines[53], "Set Color 2");
  EXPECT_EQ(lines[54], "EndpointList X Y Z Name");
  EXPECT_EQ(lines[55], "-2604.2 824.53 1374.9 S1");
  EXPECT_EQ(lines[56], "-2604.2 1207.6 1053.5 S2");
  EXPECT_EQ(lines[57], "-2604.2 1590.6 732.09 S3");
  EXPECT_EQ(lines[77], "LineList From To");
  // The stem has three points but is drawn as one stroke from the first to the last; the middle
  // one is there for the crossbar.
  EXPECT_EQ(lines[78], "S1 S3");
  // 78 lines up to and including the last header, then 15 strokes for the five letters.
  EXPECT_EQ(lines.size(), 78u + 15u);
}

TEST(SignFile, HelloByteForByteAgainstTheGoldenFile) {
  const DialogueRun run = RunWith("hello\n1\n2\n3\nHELLO\n\n");
  const std::string golden = ReadWhole(std::filesystem::path(VORNIX_TEST_DATA) / "desksign" / "HELLO.KLV");
  // Without this a missing golden file would show up as a confusing difference from an empty text.
  ASSERT_FALSE(golden.empty());
  EXPECT_EQ(run.disk.files.at("HELLO.KLV"), golden);
}

TEST(SignFile, LowerCaseTextDrawsLikeUpperCase) {
  // Calls BuildSignFile directly, so the conversion to upper case is shown to belong to building
  // the sign and not to the dialogue.
  SignRequest upper{1, 2, 3, {"HELLO", "WORLD"}};
  SignRequest lower{1, 2, 3, {"hello", "World"}};
  EXPECT_EQ(BuildSignFile(upper), BuildSignFile(lower));
}

// The origin of a text block: the first point minus the font offset of the first glyph
// point (all test lines start with a glyph whose first point is (0, 0)).
struct Block {
  std::size_t header = 0;  // index of the "Set Color" line
  // The words X, Y, Z and name of the block's first point, kept as text so that they can be
  // compared exactly.
  std::vector<std::string> first_point;
};

std::vector<Block> TextBlocks(const std::vector<std::string>& lines) {
  std::vector<Block> blocks;
  // Skips past the layer record first, because the "Set Color" lines before it belong to the base
  // and the border.
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != "Set Layer 1") ++i;
  for (++i; i < lines.size(); ++i) {
    // A block is a colour line, a header and then its points, so the first point is two lines
    // below the colour.
    if (lines[i].starts_with("Set Color")) blocks.push_back({i, Split(lines[i + 2])});
  }
  return blocks;
}

TEST(SignFile, SeveralLines) {
  // Line 2 is made of blanks only: it draws nothing, but takes its place and, at 3.1667
  // sign units, is the widest line. Every drawn line starts with a glyph point (0, 0), so
  // its first point is the line's origin.
  SignRequest request{5, 6, 7, {"HI", "     ", "I.", "B"}};
  const auto lines = Lines(BuildSignFile(request));

  const int n = 4;
  const double h2 = 1.5 * n + 1;  // 7
  // 3.3333 - 0.1667 = 3.1667, the width of the five blanks. The same sixth is taken off each
  // line's width where x0 is computed below.
  const double w_max = 400.0 / 120 - 1.0 / 6;
  const double w2 = w_max + 1.5;
  // The angle is 50 degrees in radians, the slope of the face that carries the text.
  const double s50 = std::sin(0.8726646259971648), c50 = std::cos(0.8726646259971648);
  const double f = (1 / s50 + 1 / c50) * 0.1 + 1;
  // Half of 4.6667 plus 0.7 is 3.0333, and coordinates are written in thousandths, which gives
  // -3033. The next check repeats the value as a literal, so a mistake shared by both formulas
  // would still show.
  EXPECT_EQ(lines[1], std::to_string(std::llround(-1000 * (0.5 * w2 + 0.1 * h2))) + " 0 0 P11");
  EXPECT_EQ(lines[1], "-3033 0 0 P11");
  EXPECT_EQ(lines[4], "-2333 6062 0 P41");
  EXPECT_EQ(lines[9], "-2083 5871 861 P91");
  EXPECT_EQ(lines[19], "Set Color 5");
  EXPECT_EQ(lines[46], "Set Color 7");

  // Three blocks (the blank line writes none), numbered on across the blocks.
  const auto blocks = TextBlocks(lines);
  ASSERT_EQ(blocks.size(), 3u);
  for (const Block& block : blocks) {
    ASSERT_EQ(block.first_point.size(), 4u);
    EXPECT_EQ(lines[block.header], "Set Color 6");
    EXPECT_EQ(lines[block.header + 1], "EndpointList X Y Z Name");
  }
  EXPECT_EQ(blocks[0].first_point[3], "S1");
  EXPECT_EQ(blocks[1].first_point[3], "S9");   // H 6 + I 2
  EXPECT_EQ(blocks[2].first_point[3], "S15");  // I 2 + period 4
  // B starts at S15, so its points 6 and 7 are S20 and S21.
  EXPECT_EQ(lines.back(), "S20 S21");          // B's last stroke 6-7

  // Origins: centred, 1.5 sign units apart along the slope; the blank line keeps its place.
  const double d = (((0.1 * h2) / s50 + 0.5) + 0.25) + 1.5 * (n - 1);
  const int line_of_block[3] = {0, 2, 3};
  for (int b = 0; b < 3; ++b) {
    const int i = line_of_block[b];
    const std::string& line = request.lines[static_cast<std::size_t>(i)];
    // Half the width to the left of the centre, in thousandths, which centres each line on X = 0.
    const double x0 = -500 * (TextWidth(line) - 1.0 / 6);
    const double y0 = 1000 * (d * s50 - i * 1.5 * s50);
    // The same step seen from the side: each further line comes 964.2 forward in Z while it goes
    // down in Y.
    const double z0 = 1000 * ((h2 * c50) * f - d * c50 + i * 1.5 * c50);
    const auto& p = blocks[static_cast<std::size_t>(b)].first_point;
    // Compared as text in the file's own number format, so rounding to five digits is the same on
    // both sides.
    EXPECT_EQ(p[0], CompactNumber(x0)) << "line " << i + 1;
    EXPECT_EQ(p[1], CompactNumber(y0)) << "line " << i + 1;
    EXPECT_EQ(p[2], CompactNumber(z0)) << "line " << i + 1;
  }
  // Line 3 against line 1 (two places further): Y smaller by 2 x 1500 s50, Z larger by
  // 2 x 1500 c50, within the five digits written.
  const auto& p1 = blocks[0].first_point;
  const auto& p3 = blocks[1].first_point;
  // Values of this size are written to one decimal, so each may be off by 0.05 and the difference
  // by 0.1; the limit of 0.2 leaves room for that.
  EXPECT_NEAR(std::stod(p1[1]) - std::stod(p3[1]), 3000 * s50, 0.2);
  EXPECT_NEAR(std::stod(p3[2]) - std::stod(p1[2]), 3000 * c50, 0.2);
}

TEST(SignFile, TwoLinesOneAndAHalfUnitsApart) {
  const auto lines = Lines(BuildSignFile({1, 2, 3, {"E", "E"}}));
  const auto blocks = TextBlocks(lines);
  ASSERT_EQ(blocks.size(), 2u);
  const auto& a = blocks[0].first_point;
  const auto& b = blocks[1].first_point;
  const double s50 = std::sin(0.8726646259971648), c50 = std::cos(0.8726646259971648);
  // Equal texts have equal widths, so both lines start at the same X.
  EXPECT_EQ(a[0], b[0]);
  EXPECT_NEAR(std::stod(a[1]) - std::stod(b[1]), 1500 * s50, 0.1);
  EXPECT_NEAR(std::stod(b[2]) - std::stod(a[2]), 1500 * c50, 0.1);
  // The first E takes S1 to S6, and the numbering runs on into the second block.
  EXPECT_EQ(b[3], "S7");
}

TEST(SignFile, LongLinesAreKeptToTheir255Characters) {
  const DialogueRun run = RunWith("long\n1\n2\n3\n" + std::string(300, 'I') + "\n\n");
  const auto lines = Lines(run.disk.files.at("LONG.KLV"));
  EXPECT_EQ(lines.back(), "S509 S510");  // 255 strokes of I
}

// ---- The real file system --------------------------------------------------------------

class DiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    old_directory_ = std::filesystem::current_path();
    // The process number and the test name keep tests that run at the same time apart. Whatever an
    // aborted run left under the same name is removed first.
    directory_ = std::filesystem::temp_directory_path() /
                 ("desksign_test_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
    // The dialogue is given bare names, so files land wherever the process stands; the move keeps
    // them inside the test's own folder.
    std::filesystem::current_path(directory_);
  }
  void TearDown() override {
    // Goes back before deleting, so that the process does not stand in a folder that no longer
    // exists.
    std::filesystem::current_path(old_directory_);
    std::filesystem::remove_all(directory_);
  }
  std::filesystem::path old_directory_, directory_;
};

TEST_F(DiskTest, WritesTheFileInTheCurrentDirectory) {
  std::istringstream in("hello\n1\n2\n3\nHELLO\n\n");
  std::ostringstream out;
  RunDeskSign(in, out, CreateDiskFile);
  // The test data path has to be absolute, since SetUp has changed the current directory.
  const std::string golden = ReadWhole(std::filesystem::path(VORNIX_TEST_DATA) / "desksign" / "HELLO.KLV");
  EXPECT_EQ(ReadWhole(directory_ / "HELLO.KLV"), golden);
}

TEST_F(DiskTest, EarlyEndingsLeaveAnEmptyFile) {
  { std::ofstream("SIGN.KLV") << "old contents"; }
  std::istringstream in("sign\n1\n2\n3\n\n");
  std::ostringstream out;
  RunDeskSign(in, out, CreateDiskFile);
  ASSERT_TRUE(std::filesystem::exists(directory_ / "SIGN.KLV"));
  // The old contents are gone although nothing was written: creating the file already empties it.
  EXPECT_EQ(std::filesystem::file_size(directory_ / "SIGN.KLV"), 0u);

  std::istringstream bad("plate.xyz\nred\n");
  EXPECT_THROW(RunDeskSign(bad, out, CreateDiskFile), RunTimeError);
  ASSERT_TRUE(std::filesystem::exists(directory_ / "PLATE.XYZ"));
  EXPECT_EQ(std::filesystem::file_size(directory_ / "PLATE.XYZ"), 0u);
}

TEST_F(DiskTest, FileThatCannotBeCreatedIsNamedInTheReport) {
  struct Case {
    std::string name, report;
  };
  // A folder with the name of a sign file, so that opening it for writing is refused even though
  // the path exists.
  std::filesystem::create_directory("DIR.KLV");
  const Case cases[] = {
      {"no_such_directory/SIGN.KLV", "Run-time error 3: path not found: \"no_such_directory/SIGN.KLV\""},
      {"DIR.KLV/../x/SIGN.KLV", "Run-time error 3: path not found: \"DIR.KLV/../x/SIGN.KLV\""},
      {std::string(256, 'L'), "Run-time error 3: file name too long: \"" + std::string(256, 'L') + "\""},
      {"DIR.KLV", "Run-time error 5: file access denied: \"DIR.KLV\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // Called without the dialogue, so the names are used as they stand, without upper-casing, an
      // added extension or a cut at 255. That is how a name of 256 letters gets through.
      CreateDiskFile(c.name);
      ADD_FAILURE() << "created";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(RunTimeErrorText(error), c.report);
    }
  }
}

TEST(CreateFailure, NumberAndReasonOfEachSystemError) {
  struct Case {
    int system_error, number;
    std::string reason;
  };
  // Eight system errors fall into three run-time numbers: 3 for a bad path, 4 for too many open
  // files and 5 for denied access. Passing the error code in covers cases that are hard to bring
  // about on a real disk.
  const Case cases[] = {
      {ENOENT, 3, "path not found"},      {ENOTDIR, 3, "path not found"},
      {ENAMETOOLONG, 3, "file name too long"}, {EMFILE, 4, "too many open files"},
      {ENFILE, 4, "too many open files"}, {EACCES, 5, "file access denied"},
      {EISDIR, 5, "file access denied"},  {EROFS, 5, "file access denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    const RunTimeError error = CreateFailure(c.system_error, "a/B.KLV");
    EXPECT_EQ(error.number, c.number);
    EXPECT_EQ(error.message, c.reason + ": \"a/B.KLV\"");
  }
}

TEST_F(DiskTest, FailedWriteNamesTheFile) {
  // The Linux device /dev/full can be opened, but every write to it fails for lack of space, so
  // the error arises in WriteAndClose and not on creation.
  const std::unique_ptr<SignFile> full = CreateDiskFile("/dev/full");
  try {
    full->WriteAndClose("EndpointList X Y Z Name\r\n");
    ADD_FAILURE() << "wrote to a full disk";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(RunTimeErrorText(error), "Run-time error 101: disk write error: \"/dev/full\"");
  }
}

// "si\0gn" once emptied the file SI, since the system reads a name only up to its NUL.
TEST_F(DiskTest, NameWithANulLeavesOtherFilesAlone) {
  { std::ofstream("SI") << "keep me"; }
  // The s suffix keeps the characters after the NUL; without it the input would end at "si".
  std::istringstream in("si\0gn\n1\n2\n3\nA\n\n"s);
  std::ostringstream out;
  EXPECT_THROW(RunDeskSign(in, out, CreateDiskFile), RunTimeError);
  EXPECT_EQ(ReadWhole(directory_ / "SI"), "keep me");
  // SI is still the one entry in the folder, so no file was created under another name either.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory_), {}), 1);
}

TEST_F(DiskTest, FoldersOfAPathKeepTheirCase) {
  std::filesystem::create_directories("plans/my.dir");
  std::istringstream in("plans/my.dir/abs\n1\n2\n3\nA\n\n");
  std::ostringstream out;
  RunDeskSign(in, out, CreateDiskFile);
  // Looked up under the lower-case folders and the upper-case file name, which a case-sensitive
  // file system finds only if just the last part was changed.
  EXPECT_GT(std::filesystem::file_size(directory_ / "plans/my.dir/ABS.KLV"), 0u);
}

// A name that fills the 255 characters is created when the system takes names that long,
// and otherwise fails for its length.
TEST_F(DiskTest, LongestName) {
  std::istringstream in(std::string(252, 'w') + "\n1\n2\n3\nA\n\n");
  std::ostringstream out;
  // 252 letters and ".KLV" would be 256 characters, so the extension loses its last letter.
  const std::string file = std::string(252, 'W') + ".KL";
  // Asks the file system of the test folder for its longest name, since some take fewer than 255
  // bytes.
  if (::pathconf(".", _PC_NAME_MAX) >= 255) {
    RunDeskSign(in, out, CreateDiskFile);
    EXPECT_GT(std::filesystem::file_size(directory_ / file), 0u);
  } else {
    try {
      RunDeskSign(in, out, CreateDiskFile);
      ADD_FAILURE() << "created";
    } catch (const RunTimeError& error) {
      EXPECT_EQ(error.message, "file name too long: \"" + file + "\"");
    }
  }
}

}  // namespace
}  // namespace desksign
