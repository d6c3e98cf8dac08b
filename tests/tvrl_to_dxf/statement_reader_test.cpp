// The statement reader: command words and their codes, the traps of the letter tests,
// SET folding, comments, the kind flags and the statement count.
#include "tvrl_to_dxf/statement_reader.h"

#include "translator_fixture.h"
#include "tvrl_to_dxf/fields.h"

namespace tvrl_to_dxf_test {
namespace {

using tvrl_to_dxf::ReportedError;
using tvrl_to_dxf::Current;

class StatementReaderTest : public TranslatorTest {};

TEST_F(StatementReaderTest, WordsAndTheirCodes) {
  struct Case {
    const char* line;
    int code;
    const char* reported_word;  // the argument of error 5, or nullptr when nothing is reported
    int next_integer;           // the field read after the word
  };
  const Case cases[] = {
      {"LINE 0,0", 1, nullptr, 0},
      {"line 7,0", 1, nullptr, 7},
      {"LN 1,2", 0, "LN      ", 1},
      {"POINTSET42,1,1", 2, nullptr, 2},  // POINTSET is POINT; the 4 goes with the word
      {"CIRCLE 5,5,0,2", 3, nullptr, 5},
      {"ARC 1", 4, nullptr, 1},
      {"GENDIM 52", 5, nullptr, 52},
      {"LABEL 1", 6, nullptr, 1},
      {"LEADER 1", 7, nullptr, 1},
      {"POLYGON 1", 8, nullptr, 1},
      {"TEXT 1", 9, nullptr, 1},
      {"POLYLINE 1", 10, nullptr, 1},
      {"WITNESS 1", 11, nullptr, 1},
      {"Vpolygon 1", 12, nullptr, 1},
      {"xhatch 4", 13, nullptr, 4},
      {"VLINE 1", 16, nullptr, 1},
      {"VPOINT 1", 17, nullptr, 1},
      {"VIEW    1, 1.0", 18, nullptr, 1},
      {"AUTO", 19, nullptr, -1},
      {"REDRAW", 21, nullptr, -1},
      {"CHGVIEW 2", 23, nullptr, 2},
      {"SETLEV 5", 24, nullptr, 5},
      {"SETPEN 2", 25, nullptr, 2},
      {"SETCOL 3", 26, nullptr, 3},
      {"SETTYP 2", 27, nullptr, 2},
      {"LEVELS 1", 28, nullptr, 1},
      {"SETTEXT 2", 30, nullptr, 2},
      {"REM a note", 31, nullptr, -1},  // the three characters after the word are the note's
      {"GROUP 1", 32, nullptr, 1},
      {"Spline 1", 33, nullptr, 1},
      {"ARRAY 1", 42, nullptr, 1},
      {"REMG 1", 44, nullptr, -1},  // the comment takes up to three characters after its word
      {":LABEL 1", 73, nullptr, 1},
      {"SET LEVEL, 5", 24, nullptr, 5},
      {"SET  LEVEL, 5", 0, "SET LEVE", 5},  // two blanks: the second is folded in
      {"SET COLOR, 3", 26, nullptr, 3},
      {"SET LINETYPE, 2", 27, nullptr, 2},
      {"SET LINEWIDTH, 5", 38, nullptr, 5},
      {"SET TEXTHEIGHT, 2", 45, nullptr, 2},
      {"SET TTEXTH, 3", 45, nullptr, 3},  // every T right after the blank is skipped
      {"SET TEXTASPECT, 1", 46, nullptr, 1},
      {"SET TEXTANGLE, 9", 47, nullptr, 9},
      {"SET TEXTFONT, 2", 48, nullptr, 2},
      {"SET VIEW, 2", 23, nullptr, 2},
      {"SET CXYZ, 1", 0, nullptr, 1},  // an unknown C setting passes silently
      {"SET QQ, 1", 0, "SETQQ,  ", 1},  // the comma is folded in while the word has room
      {"Q 1", 0, "Q       ", 1},
      {"", 0, "        ", -1},  // a blank line
      {"   ", 0, "        ", -1},
      {"\tLINE 4", 1, nullptr, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    reported_.clear();
    platform::TextReader& source = Source(std::string(c.line) + "\r\n");
    int code = -5;
    tvrl_to_dxf::ReadCommand(source, code);
    EXPECT_EQ(code, c.code);
    if (c.reported_word == nullptr) {
      EXPECT_TRUE(reported_.empty());
    } else {
      EXPECT_EQ(reported_, (std::vector<ReportedError>{{5, c.reported_word, " "}}));
    }
    if (c.code != 31) {
      EXPECT_EQ(tvrl_to_dxf::ReadInteger(source), c.next_integer);
    }
  }
}

TEST_F(StatementReaderTest, CommentWithPTakesThreeMoreCharactersPastTheLineEnd) {
  // REMP ends its line, so the line break and the L of the next line go with it; the
  // pass then skips the rest of that line.
  platform::TextReader& source = Source("REMP\r\nLINE 1\r\nLINE 2\r\n");
  int code = 0;
  tvrl_to_dxf::ReadCommand(source, code);
  EXPECT_EQ(code, 43);
  source.SkipLine();
  tvrl_to_dxf::ReadCommand(source, code);
  EXPECT_EQ(code, 1);
  EXPECT_EQ(tvrl_to_dxf::ReadInteger(source), 2);
}

TEST_F(StatementReaderTest, SetFoldingStopsAtTheEndOfTheSource) {
  struct Case {
    const char* text;
    int code;
  };
  const Case cases[] = {{"SET LEVEL", 24}, {"SET", 0}, {"SET LEV", 0}, {"SET\r\n\r\n", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::TextReader& source = Source(c.text);
    int code = -5;
    tvrl_to_dxf::ReadCommand(source, code);
    EXPECT_EQ(code, c.code);
    EXPECT_TRUE(source.AtEnd());
  }
}

TEST_F(StatementReaderTest, KindFlags) {
  struct Case {
    const char* line;
    bool text;
    bool graphics;
  };
  const Case cases[] = {
      {"LINE", false, true},   {"POINT", false, true},  {"XHATCH", false, true}, {"SPLINE", false, true},
      {"TEXT", true, false},   {"GENDIM", true, false}, {"WITNESS", true, false},
      {"VIEW", false, false},  {"SET LEVEL,", false, false}, {"Q", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    Current().reading.TextSeen = false;
    Current().reading.GraphicsSeen = false;
    int code = 0;
    tvrl_to_dxf::ReadCommand(Source(std::string(c.line) + "\r\n"), code);
    EXPECT_EQ(Current().reading.TextSeen, c.text);
    EXPECT_EQ(Current().reading.GraphicsSeen, c.graphics);
  }
}

TEST_F(StatementReaderTest, CountsEveryStatementWhenCounting) {
  platform::TextReader& source = Source("LINE\r\n\r\nREM\r\n");
  int code = 0;
  tvrl_to_dxf::ReadCommand(source, code);  // not counted: the counter is -1
  source.SkipLine();
  EXPECT_EQ(Row(16), "");
  Current().reading.StatementCounter = 0;
  tvrl_to_dxf::ReadCommand(source, code);
  source.SkipLine();
  tvrl_to_dxf::ReadCommand(source, code);
  EXPECT_EQ(Current().reading.StatementCounter, 2);
  EXPECT_EQ(Row(16, 1, 39), "Entity count:     2");
  EXPECT_EQ(console_.Screen().At(1, 16).colour, shell::kLightCyan);
  EXPECT_EQ(console_.Screen().At(19, 16).colour, shell::kLightGreen);
}

}  // namespace
}  // namespace tvrl_to_dxf_test
