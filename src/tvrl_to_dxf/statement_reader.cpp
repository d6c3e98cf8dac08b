// Command words and their classification.
#include "tvrl_to_dxf/statement_reader.h"

#include <array>
#include <charconv>
#include <climits>
#include <cstring>
#include <span>
#include <string_view>

#include "shell/screen_regions.h"
#include "tvrl_to_dxf/error_reports.h"
#include "tvrl_to_dxf/statement_codes.h"
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

namespace {

constexpr int kWordLength = 8;
constexpr unsigned char kEnd = platform::kEndOfFileMark;

// Word positions 1 to 8; position 0 is unused so that the tests read as the table does.
using Word = std::array<char, kWordLength + 1>;

// Rule outcomes that are not statement codes.
constexpr int kCommentWord = -1;   // R..M: comment handling decides the code
constexpr int kSetFolding = -2;    // SE and a blank: the parameter name is folded in
constexpr int kSilentNone = -3;    // no statement, and nothing reported

struct LetterTest {
  int position = 0;  // 0: no test
  char letter = ' ';
};

// A rule holds when every test holds; the first rule that holds gives the code.
struct Rule {
  std::array<LetterTest, 4> tests;
  int code;
};

// The keyword table, grouped by the letter at position 1 and in the order the letters are
// tested within each group.
constexpr Rule kRules[] = {
    {{{{1, ':'}}}, 73},
    {{{{1, 'A'}, {3, 'T'}}}, 19}, {{{{1, 'A'}, {3, 'C'}}}, 4}, {{{{1, 'A'}, {3, 'R'}}}, 42},
    {{{{1, 'C'}, {3, 'R'}}}, 3}, {{{{1, 'C'}, {3, 'A'}}}, 55}, {{{{1, 'C'}, {3, 'G'}}}, 23},
    {{{{1, 'C'}, {3, 'E'}}}, 56}, {{{{1, 'C'}, {3, 'O'}}}, 80}, {{{{1, 'C'}, {3, 'S'}}}, 34},
    {{{{1, 'C'}, {3, 'D'}}}, 86},
    {{{{1, 'D'}, {3, 'L'}}}, 57}, {{{{1, 'D'}, {3, 'S'}}}, 58}, {{{{1, 'D'}, {3, 'U'}}}, 20},
    {{{{1, 'E'}, {3, 'E'}}}, 35}, {{{{1, 'E'}, {3, 'I'}}}, 59},
    {{{{1, 'G'}, {4, 'D'}}}, 5}, {{{{1, 'G'}, {4, 'A'}}}, 81},
    {{{{1, 'G'}, {4, 'E'}, {7, ' '}}}, 60}, {{{{1, 'G'}, {4, 'E'}, {7, 'M'}}}, 61},
    {{{{1, 'G'}, {4, 'F'}}}, 62}, {{{{1, 'G'}, {4, 'I'}}}, 63}, {{{{1, 'G'}, {4, 'K'}}}, 64},
    {{{{1, 'G'}, {4, 'M'}}}, 65}, {{{{1, 'G'}, {4, 'N'}}}, 66}, {{{{1, 'G'}, {4, 'O'}}}, 70},
    {{{{1, 'G'}, {4, 'P'}, {5, 'L'}}}, 67}, {{{{1, 'G'}, {4, 'P'}, {5, 'O'}}}, 68},
    {{{{1, 'G'}, {4, 'S'}}}, 82}, {{{{1, 'G'}, {4, 'U'}}}, 32}, {{{{1, 'G'}, {4, 'V'}}}, 69},
    {{{{1, 'H'}}}, 22},
    {{{{1, 'I'}, {2, 'F'}}}, 71}, {{{{1, 'I'}, {2, 'N'}}}, 72},
    {{{{1, 'L'}, {3, 'B'}}}, 6}, {{{{1, 'L'}, {3, 'A'}}}, 7}, {{{{1, 'L'}, {3, 'N'}}}, 1},
    {{{{1, 'L'}, {3, 'V'}}}, 28},
    {{{{1, 'M'}}}, 36},
    {{{{1, 'O'}}}, 74},
    {{{{1, 'P'}, {5, 'T'}, {2, 'A'}}}, 75}, {{{{1, 'P'}, {5, 'T'}, {2, 'O'}}}, 2},
    {{{{1, 'P'}, {5, 'T'}, {2, 'R'}}}, 76}, {{{{1, 'P'}, {5, 'E'}}}, 37},
    {{{{1, 'P'}, {5, 'G'}, {2, 'O'}}}, 8}, {{{{1, 'P'}, {5, 'G'}, {2, 'R'}}}, 85},
    {{{{1, 'P'}, {5, 'L'}}}, 10}, {{{{1, 'P'}, {5, 'P'}}}, 77},
    {{{{1, 'R'}, {3, 'A'}}}, 78}, {{{{1, 'R'}, {3, 'D'}}}, 21}, {{{{1, 'R'}, {3, 'M'}}}, kCommentWord},
    {{{{1, 'S'}, {2, 'C'}}}, 29},
    {{{{1, 'S'}, {2, 'E'}, {4, 'C'}, {5, 'O'}}}, 26}, {{{{1, 'S'}, {2, 'E'}, {4, 'C'}, {5, 'U'}}}, 54},
    {{{{1, 'S'}, {2, 'E'}, {4, 'D'}}}, 39}, {{{{1, 'S'}, {2, 'E'}, {4, 'L'}}}, 24},
    {{{{1, 'S'}, {2, 'E'}, {4, 'P'}}}, 25}, {{{{1, 'S'}, {2, 'E'}, {4, 'T'}, {5, 'E'}}}, 30},
    {{{{1, 'S'}, {2, 'E'}, {4, 'T'}, {5, 'Y'}}}, 27}, {{{{1, 'S'}, {2, 'E'}, {4, ' '}}}, kSetFolding},
    {{{{1, 'S'}, {2, 'I'}}}, 87}, {{{{1, 'S'}, {2, 'P'}}}, 33},
    {{{{1, 'T'}}}, 9},
    {{{{1, 'V'}, {4, 'W'}}}, 18}, {{{{1, 'V'}, {4, 'N'}}}, 16}, {{{{1, 'V'}, {4, 'I'}}}, 17},
    {{{{1, 'V'}, {4, 'L'}}}, 12},
    {{{{1, 'W'}, {2, 'A'}}}, 40}, {{{{1, 'W'}, {2, 'I'}, {3, 'N'}}}, 41},
    {{{{1, 'W'}, {2, 'I'}, {3, 'T'}}}, 11}, {{{{1, 'W'}, {2, 'R'}}}, 79},
    {{{{1, 'X'}}}, 13},
};

// The table for a word that SET folding has completed; position 4 decides first.
constexpr Rule kFoldedRules[] = {
    {{{{4, 'C'}, {6, 'L'}}}, 26}, {{{{4, 'C'}, {6, 'N'}}}, 83}, {{{{4, 'C'}}}, kSilentNone},
    {{{{4, 'D'}, {7, 'T'}}}, 49}, {{{{4, 'D'}, {7, 'I'}}}, 51}, {{{{4, 'D'}, {7, 'O'}}}, 52},
    {{{{4, 'D'}, {7, 'W'}}}, 84},
    {{{{4, 'E'}, {7, 'F'}}}, 48}, {{{{4, 'E'}, {7, 'A'}, {8, 'N'}}}, 47},
    {{{{4, 'E'}, {7, 'A'}, {8, 'S'}}}, 46}, {{{{4, 'E'}, {7, 'H'}}}, 45},
    {{{{4, 'L'}, {8, 'T'}}}, 27}, {{{{4, 'L'}, {8, 'W'}}}, 38}, {{{{4, 'L'}, {8, 'L'}}}, 24},
    {{{{4, 'M'}}}, 53}, {{{{4, 'P'}}}, 25}, {{{{4, 'U'}}}, 50}, {{{{4, 'V'}}}, 23},
};

// For each first letter, the span of kRules that starts with it, so that a word is only
// tested against its own group.
struct RuleSpan {
  unsigned char first = 0;
  unsigned char end = 0;
};
constexpr std::array<RuleSpan, 256> MakeRuleIndex() {
  std::array<RuleSpan, 256> index{};
  for (std::size_t i = 0; i < std::size(kRules); ++i) {
    RuleSpan& span = index[static_cast<unsigned char>(kRules[i].tests[0].letter)];
    if (span.end == 0) span.first = static_cast<unsigned char>(i);
    span.end = static_cast<unsigned char>(i + 1);
  }
  return index;
}
constexpr std::array<RuleSpan, 256> kRuleIndex = MakeRuleIndex();
static_assert(std::size(kRules) < 255, "the rule index holds byte offsets");

bool Holds(const Rule& rule, const Word& word) {
  for (const LetterTest& test : rule.tests) {
    if (test.position != 0 && word[static_cast<std::size_t>(test.position)] != test.letter) return false;
  }
  return true;
}

// The code of the first rule that holds in rules, or 0 (not recognised).
int Classify(std::span<const Rule> rules, const Word& word) {
  for (const Rule& rule : rules) {
    if (Holds(rule, word)) return rule.code;
  }
  return stmt::kNone;
}

char Upper(unsigned char c) { return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c); }

void ShowStatementCount() {
  int& counter = Current().reading.StatementCounter;
  if (counter < 0) return;
  if (counter < INT_MAX) ++counter;
  shell::ShowCount("Entity count: ", counter);
}

// The comment word has its position 4 decided by up to three more characters.
int ClassifyComment(platform::TextReader& source, Word& word, int& count) {
  for (int i = 0; i < 3; ++i) {
    if (source.AtLineEnd()) break;
    const char c = Upper(source.Get());
    if (++count <= kWordLength) word[static_cast<std::size_t>(count)] = c;
  }
  if (word[4] == 'P') {
    for (int i = 0; i < 3; ++i) source.Get();  // with no line-end test, as the form has it
    return stmt::kCommentP;
  }
  return word[4] == 'G' ? stmt::kCommentG : stmt::kComment;
}

// Folds the parameter name after "SET " into the word, reading up to and including the
// next comma. The end of the source ends the folding too, with the word as far as it got.
void FoldSetWord(platform::TextReader& source, Word& word, int& count) {
  for (;;) {
    const unsigned char c = source.Get();
    if (c == kEnd) return;
    if (count < kWordLength) {
      const char upper = Upper(c);
      // Every T right after the blank is skipped: "SET TEXT..." folds from its E.
      if ((count == 3 && upper != 'T') || count > 3) word[static_cast<std::size_t>(++count)] = upper;
    }
    if (c == ',') return;
  }
}

bool IsGraphics(int code) {
  switch (code) {
    case 1: case 2: case 3: case 4: case 8: case 10: case 12: case 13: case 16: case 17: case 33:
      return true;
    default:
      return false;
  }
}

bool IsText(int code) { return code == 5 || code == 6 || code == 7 || code == 9 || code == 11; }

// The command word by the character rules: blanks and control characters before it are
// passed over, at most eight characters kept, and the character after it consumed.
template <typename Source>
bool ReadWordFrom(Source& source, Word& word, int& count) {
  unsigned char current = ' ';
  for (;;) {
    if (current > ' ') break;
    const int end = source.LineEnd();
    if (end < 0) return false;
    if (end > 0) break;
    current = source.Get();
  }
  for (;;) {
    if (current <= ' ' || count >= kWordLength) break;
    const int end = source.LineEnd();
    if (end < 0) return false;
    if (end > 0) break;
    word[static_cast<std::size_t>(++count)] = Upper(current);
    current = source.Get();
  }
  // A word that ends the line: its last character was read but not yet stored.
  const int end = source.LineEnd();
  if (end < 0) return false;
  if (end > 0 && ++count <= kWordLength) word[static_cast<std::size_t>(count)] = Upper(current);
  return true;
}

// The reader as the rules see it.
struct ReaderCharacters {
  platform::TextReader& reader;
  int LineEnd() { return reader.AtLineEnd() ? 1 : 0; }
  unsigned char Get() { return reader.Get(); }
};

// The bytes of the reader's buffer: a line end is known only while bytes are left, and
// running out of them (-1) sends the word to the reader itself.
struct BufferCharacters {
  const char* at;
  const char* end;
  int LineEnd() const {
    if (at == end) return -1;
    const auto c = static_cast<unsigned char>(*at);
    return c == platform::kCarriageReturn || c == platform::kLineFeed || c == kEnd ? 1 : 0;
  }
  unsigned char Get() { return static_cast<unsigned char>(*at++); }
};

void ReadWord(platform::TextReader& source, Word& word, int& count) {
  const std::string_view ahead = source.Ahead();
  BufferCharacters buffered{ahead.data(), ahead.data() + ahead.size()};
  if (ReadWordFrom(buffered, word, count)) {
    source.Skip(static_cast<std::size_t>(buffered.at - ahead.data()));
    return;
  }
  word.fill(' ');
  count = 0;
  ReaderCharacters characters{source};
  ReadWordFrom(characters, word, count);
}

}  // namespace

void ReadCommand(platform::TextReader& source, int& code) {
  ShowStatementCount();

  Word word;
  word.fill(' ');
  int count = 0;
  ReadWord(source, word, count);

  const RuleSpan span = kRuleIndex[static_cast<unsigned char>(word[1])];
  code = Classify(std::span<const Rule>(kRules).subspan(span.first, span.end - span.first), word);
  if (code == kCommentWord) {
    code = ClassifyComment(source, word, count);
  } else if (code == kSetFolding) {
    FoldSetWord(source, word, count);
    code = Classify(kFoldedRules, word);
    if (code == kSilentNone) {
      code = stmt::kNone;
      return;
    }
  }
  if (code == stmt::kNone) {
    Report(5, std::string_view(word.data() + 1, kWordLength));
    return;
  }
  if (IsGraphics(code)) Current().reading.GraphicsSeen = true;
  if (IsText(code)) Current().reading.TextSeen = true;
}

}  // namespace tvrl_to_dxf
