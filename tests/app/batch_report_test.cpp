// What a batch run shows: names made safe for a terminal, the kinds of entities that the
// messages say were not drawn, and the closing summary.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "app/batch_report.h"
#include "app/not_drawn.h"

namespace {

TEST(TerminalText, ControlCharactersAndBrokenUtf8AreEscapedTheRestKept) {
  struct Case {
    std::string_view name, text, shown;
  };
  // The NUL case gives its length, as the literal would otherwise end at the NUL. The CSI literal
  // is split because \x9b would take the following 2 as another hex digit. That valid pair C2 9B
  // is shown as one code, \x9b, whereas bytes that form no valid UTF-8 are escaped one by one. A
  // backslash is not doubled.
  const Case cases[] = {
      {"plain", "lib/elektro/r1.dxf", "lib/elektro/r1.dxf"},
      {"escape sequence", "a\x1b[2Jb.dxf", "a\\e[2Jb.dxf"},
      {"line ends and tab", "a\nb\rc\td", "a\\nb\\rc\\td"},
      {"other C0 and DEL", std::string_view("\x01\x7f\0z", 4), "\\x01\\x7f\\x00z"},
      {"UTF-8 kept", "PL\xc3\x84NE \xe2\x82\xac \xf0\x9f\x93\x90", "PL\xc3\x84NE \xe2\x82\xac \xf0\x9f\x93\x90"},
      {"C1 control (CSI)", "a\xc2\x9b" "2Jb", "a\\x9b2Jb"},
      {"no UTF-8", "a\x9b\xff\xc3", "a\\x9b\\xff\\xc3"},
      {"overlong and surrogate", "\xc0\xaf\xed\xa0\x80", "\\xc0\\xaf\\xed\\xa0\\x80"},
      {"backslash as it is", "DOS\\NAME", "DOS\\NAME"},
  };
  for (const Case& c : cases) EXPECT_EQ(app::TerminalText(c.text), c.shown) << c.name;
}

TEST(NotDrawn, MessagesNamingAKindAreCountedPerKind) {
  app::NotDrawnKinds kinds;
  // The (3) after IMAGE adds three at once, and the padding blanks of BOGUS are dropped. The 62 in
  // parentheses is a code and the empty pair holds no name, so neither makes an entry.
  for (const char* message : {
           "Invalid entity (MTEXT) in Entity Section",
           "Invalid entity (MTEXT) in Entity Section",
           "Invalid entity (HATCH) in block DOOR",
           "Entity kind IMAGE not translated (3)",
           "Invalid command entry (BOGUS   ) read",
           // Messages that name no kind of entity.
           "Seqend without a beginning entity",
           "Invalid ENTITIES code read (62)",
           "Undefined layer referenced (WALLS)",
           "Invalid entity () in Entity Section",
       }) {
    app::CountNotDrawn(message, kinds);
  }
  EXPECT_EQ(kinds, (app::NotDrawnKinds{{"MTEXT", 2}, {"HATCH", 1}, {"IMAGE", 3}, {"BOGUS", 1}}));

  // Past the limit of names, further kinds are counted together.
  app::NotDrawnKinds many;
  // The first kMaxKinds names get entries of their own; the last five share kOtherKinds, which
  // makes one entry more.
  for (std::size_t i = 0; i < app::kMaxKinds + 5; ++i) app::CountNotDrawn("Invalid entity (K" + std::to_string(i) + ")", many);
  EXPECT_EQ(many.size(), app::kMaxKinds + 1);
  // Indexing may add a missing key, so the size is checked before this.
  EXPECT_EQ(many[std::string(app::kOtherKinds)], 5);
}

TEST(Summary, CountsTheRunAndTheKindsNotDrawnMostFirst) {
  app::RunTally tally;
  tally.written = 12;
  tally.failed = 1;
  tally.up_to_date = 3;
  tally.entities = 4711;
  tally.messages = 37;
  // ELLIPSE comes first both here and by alphabet, so only sorting by count gives 20, 3, 1.
  tally.not_drawn = {{"ELLIPSE", 1}, {"MTEXT", 20}, {"HATCH", 3}};
  EXPECT_EQ(app::SummaryText(app::Command::kToTvrl, tally),
            "12 files translated: 4711 entities, 37 messages; 3 up to date; 1 failed\n"
            "Not drawn: 20 MTEXT, 3 HATCH, 1 ELLIPSE\n");
  // One of each checks the singular forms; the zero counts and the line of kinds not drawn are
  // left out.
  EXPECT_EQ(app::SummaryText(app::Command::kPreview, app::RunTally{1, 0, 0, 1, 0, {}}), "1 preview written: 1 entity\n");
  // With nothing written or failed, the five targets up to date get a sentence of their own.
  EXPECT_EQ(app::SummaryText(app::Command::kToDxf, app::RunTally{0, 5, 0, 0, 0, {}}), "Nothing to do: 5 targets up to date\n");
}

}  // namespace
