// MTEXT as TEXT lines.
#include "dxf_to_tvrl/multiline_text.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include "dxf_to_tvrl/curve_output.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/layer_table.h"
#include "dxf_to_tvrl/object_coordinates.h"
#include "shell/error_window.h"
#include "shell/geometry.h"

namespace dxf_to_tvrl {

namespace {

// The width the TVRL reader reckons a character, in text heights.
constexpr double kCharacterWidth = 0.65;
// The distance of two lines at spacing factor 1, in text heights, as CAD programs set it.
constexpr double kLineSpacing = 5.0 / 3.0;
// The text an MTEXT may hold; a longer one is drawn in part, so that memory stays bounded.
constexpr std::size_t kMostText = 64 * 1024;

// Latin-1 characters that the PC character set has, with their codes there.
struct CharacterCode {
  std::uint32_t unicode;
  unsigned char pc;
};
// UnicodeCharacter scans this table from the front and takes the first match, so the entries need
// no order, but a character listed twice would give only its first code.
constexpr CharacterCode kPcCharacters[] = {
    {0xA0, 255}, {0xA1, 173}, {0xA2, 155}, {0xA3, 156}, {0xA5, 157}, {0xAA, 166}, {0xAC, 170}, {0xB2, 253},
    {0xB5, 230}, {0xB7, 250}, {0xBA, 167}, {0xBC, 172}, {0xBD, 171}, {0xBF, 168}, {0xC4, 142}, {0xC5, 143},
    {0xC6, 146}, {0xC7, 128}, {0xC9, 144}, {0xD1, 165}, {0xD6, 153}, {0xDC, 154}, {0xDF, 225}, {0xE0, 133},
    {0xE1, 160}, {0xE2, 131}, {0xE4, 132}, {0xE5, 134}, {0xE6, 145}, {0xE7, 135}, {0xE8, 138}, {0xE9, 130},
    {0xEA, 136}, {0xEB, 137}, {0xEC, 141}, {0xED, 161}, {0xEE, 140}, {0xEF, 139}, {0xF1, 164}, {0xF2, 149},
    {0xF3, 162}, {0xF4, 147}, {0xF6, 148}, {0xF7, 246}, {0xF9, 151}, {0xFA, 163}, {0xFB, 150}, {0xFC, 129},
    {0xFF, 152},
};

// The text of one \U+XXXX character.
std::string UnicodeCharacter(std::uint32_t code) {
  // These signs leave as %% codes, not as single characters, because the text writer converts
  // those codes in every text.
  if (code == 0xB0) return "%%d";
  if (code == 0xB1) return "%%p";
  if (code == 0x2205 || code == 0x2300 || code == 0xD8 || code == 0xF8) return "%%c";
  // Printable ASCII stands for itself; a control code such as 0x0A matches neither this test nor
  // the table and ends as '?'.
  if (code >= 0x20 && code < 0x7F) return std::string(1, static_cast<char>(code));
  for (const CharacterCode& c : kPcCharacters) {
    if (c.unicode == code) return std::string(1, static_cast<char>(c.pc));
  }
  return "?";
}

// Returns -1 for anything but a hex digit, which the \U case takes as the sign that the code is
// malformed.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The position after the ';' that ends a code's argument at `from`, or the end.
std::size_t AfterArgument(std::string_view text, std::size_t from) {
  const std::size_t end = text.find(';', from);
  // An argument without its ';' runs to the end of the text, so the rest of the text is swallowed
  // with it.
  return end == std::string_view::npos ? text.size() : end + 1;
}

// A stacked fraction (\Sa/b; \Sa^b; \Sa#b;) as a/b.
std::string Stacked(std::string_view argument) {
  // Only the first separator splits: "1/2" and "1#2" both give "1/2", and an argument without one
  // is kept as it is.
  const std::size_t split = argument.find_first_of("/^#");
  if (split == std::string_view::npos) return std::string(argument);
  std::string_view upper = argument.substr(0, split);
  std::string_view lower = argument.substr(split + 1);
  while (!upper.empty() && upper.front() == ' ') upper.remove_prefix(1);
  while (!lower.empty() && lower.front() == ' ') lower.remove_prefix(1);
  // A raised text such as "2^" has nothing below it and comes out as "2", without a slash.
  if (lower.empty()) return std::string(upper);
  return std::string(upper) + "/" + std::string(lower);
}

// True for an empty line as well, since no character other than a blank is found in it.
bool IsBlankLine(const std::string& line) { return line.find_first_not_of(' ') == std::string::npos; }

}  // namespace

std::vector<std::string> MTextParagraphs(std::string_view text) {
  // Starting with one empty paragraph means that the result is never empty, even for an empty
  // text, and that back() below is valid.
  std::vector<std::string> paragraphs(1);
  const auto next_paragraph = [&] { paragraphs.emplace_back(); };
  std::size_t i = 0;
  while (i < text.size()) {
    // Taken anew on each pass, because next_paragraph may move the vector's strings. After a call
    // of it, `current` must not be used again in the same pass.
    std::string& current = paragraphs.back();
    const char c = text[i];
    if (c == '{' || c == '}') {
      ++i;
      continue;
    }
    // A caret that is the last character has no code after it and falls through to be kept as
    // plain text.
    if (c == '^' && i + 1 < text.size()) {
      // Caret codes: ^I a tab, ^J a line break, "^ " the caret itself.
      const char d = text[i + 1];
      if (d == 'J') {
        next_paragraph();
      } else if (d == ' ') {
        current += '^';
      } else {
        // A tab, and each other caret code but ^J and "^ ", becomes one blank.
        current += ' ';
      }
      i += 2;
      continue;
    }
    // A backslash at the very end has no code letter, so it is kept as a character.
    if (c != '\\' || i + 1 >= text.size()) {
      current += c;
      ++i;
      continue;
    }
    const char d = text[i + 1];
    switch (d) {
      case 'P': case 'X': case 'N':
        next_paragraph();
        i += 2;
        break;
      case '~':
        current += ' ';
        i += 2;
        break;
      case '\\': case '{': case '}':
        current += d;
        i += 2;
        break;
      case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
        i += 2;
        break;
      case 'S': {
        const std::size_t end = AfterArgument(text, i + 2);
        // Leaves the ';' out when there is one. For "\S1/2;" at i = 0, `end` is 6 and
        // `argument_end` 5, so the argument is the three characters "1/2".
        const std::size_t argument_end = end > i + 2 && text[end - 1] == ';' ? end - 1 : end;
        current += Stacked(text.substr(i + 2, argument_end - (i + 2)));
        i = end;
        break;
      }
      case 'U': {
        std::uint32_t code = 0;
        // The code takes seven characters, i to i + 6, and all must be there. "\U+00B0" reads its
        // digits at i + 3 to i + 6, gives 0xB0 and so "%%d".
        bool hex = i + 6 < text.size() && text[i + 2] == '+';
        for (std::size_t k = 0; hex && k < 4; ++k) {
          const int digit = HexDigit(text[i + 3 + k]);
          hex = digit >= 0;
          code = code * 16 + static_cast<std::uint32_t>(digit < 0 ? 0 : digit);
        }
        if (hex) {
          current += UnicodeCharacter(code);
          i += 7;
        } else {
          // Without four hex digits only the backslash is dropped; what follows the U is then read
          // as ordinary text.
          current += 'U';
          i += 2;
        }
        break;
      }
      case 'M':
        // \M+nXXXX: a character of a double-byte code page, which the PC set lacks.
        current += '?';
        // The code is eight characters long; the bound keeps a truncated one from stepping past
        // the end.
        i = std::min(text.size(), i + 8);
        break;
      case 'f': case 'F': case 'H': case 'W': case 'Q': case 'T': case 'C': case 'c': case 'A': case 'p':
        // These codes carry an argument up to ';', unlike the toggles above, so their values must
        // be skipped with them or they would show as text.
        i = AfterArgument(text, i + 2);
        break;
      default:
        // A code this reader does not know: its letter is kept, the backslash dropped.
        current += d;
        i += 2;
        break;
    }
  }
  return paragraphs;
}

std::vector<std::string> WrapParagraph(const std::string& paragraph, double width, double height) {
  std::vector<std::string> lines;
  const double character = height * kCharacterWidth;
  std::size_t most = kTextLength;
  if (width > 0 && character > 0 && std::isfinite(width / character)) {
    // The small addend keeps a quotient that rounding left just below a whole number from losing a
    // character. Clamping to kTextLength comes before the cast, so a huge width cannot overflow
    // it, and at least one character is allowed, so wrapping works at any small width.
    most = static_cast<std::size_t>(std::max(1.0, std::min(static_cast<double>(kTextLength), std::floor(width / character + 1e-9))));
  }
  // Longer than a TVRL text line: cut, whatever the width.
  const auto push = [&](std::string line) {
    while (line.size() > kTextLength) {
      lines.push_back(line.substr(0, kTextLength));
      line.erase(0, kTextLength);
    }
    lines.push_back(std::move(line));
  };
  // A paragraph that fits is kept untouched, with its leading and trailing blanks.
  if (paragraph.size() <= most) {
    push(paragraph);
    return lines;
  }
  std::string current;
  std::size_t start = 0;
  // With `most` at 6, "aaa bb cc" gives "aaa bb" (3 + 1 + 2 fits) and then "cc". The loop also
  // runs once at start == size after a trailing blank, where the word is empty, and then ends
  // because `start` passes the size.
  while (start <= paragraph.size()) {
    std::size_t end = paragraph.find(' ', start);
    if (end == std::string::npos) end = paragraph.size();
    const std::string_view word(paragraph.data() + start, end - start);
    // Empty words from blanks at the start of a line leave `current` empty, so those blanks
    // vanish; inside a line, a run of blanks is kept as long as it fits.
    if (current.empty()) {
      current = word;
    } else if (current.size() + 1 + word.size() <= most) {
      current += ' ';
      current += word;
    } else {
      push(std::move(current));
      current = word;
    }
    start = end + 1;
  }
  // A paragraph of nothing but blanks still yields one empty line, because MTextLines counts it
  // when it spaces the lines.
  if (!current.empty() || lines.empty()) push(std::move(current));
  return lines;
}

void ReadMTextValues(GroupSource& groups, MTextValues& m) {
  std::string chunk;
  // After the columns of the latest releases (101, "Embedded Object") the groups describe
  // the columns, not the text.
  bool embedded = false;
  const auto append = [&](const std::string& value) {
    // The text never grows past kMostText, so the subtraction below cannot wrap around; the part
    // that still fits is kept.
    if (m.text.size() + value.size() > kMostText) {
      m.cut = true;
      m.text.append(value, 0, kMostText - m.text.size());
    } else {
      m.text += value;
    }
  };
  while (!groups.AtEnd()) {
    const int code = groups.Code();
    // Stays set to the end of the entity: a later 10 or 71 would otherwise overwrite the text's
    // own values. The groups are still consumed, so that the reader reaches the next entity.
    if (code == 101) embedded = true;
    if (embedded) {
      groups.Skip();
      continue;
    }
    switch (code) {
      // Pieces are joined in the order they come, and formatting codes are parsed only afterwards,
      // so a code split between two groups is whole again.
      case group::kText: case group::kSecondName:
        groups.Whole(chunk);
        append(chunk);
        break;
      case 10: m.at.x = groups.Real(); break;
      case 20: m.at.y = groups.Real(); break;
      case 30: m.at.z = groups.Real(); break;
      case 11: m.direction.x = groups.Real(); m.has_direction = true; break;
      case 21: m.direction.y = groups.Real(); m.has_direction = true; break;
      // Group 31 alone does not count as a direction, since the angle is taken from x and y only.
      case 31: m.direction.z = groups.Real(); break;
      case 210: m.normal.x = groups.Real(); break;
      case 220: m.normal.y = groups.Real(); break;
      case 230: m.normal.z = groups.Real(); break;
      case group::kSize: m.height = groups.Real(); break;
      case group::kScaleX: m.reference_width = groups.Real(); break;
      case 44: m.spacing = groups.Real(); break;
      case group::kAngle: m.rotation = groups.Real(); break;
      case group::kFlags71: m.attachment = groups.Integer(); break;
      default: groups.Other(); break;
    }
  }
}

std::vector<MTextLine> MTextLines(const MTextValues& m) {
  double height = m.height;
  // Written as a negation so that a NaN height is replaced too.
  if (!(height > 0) || !std::isfinite(height)) height = 1;
  const double spacing_factor = m.spacing > 0 && std::isfinite(m.spacing) ? m.spacing : 1;
  const int attachment = m.attachment < 1 || m.attachment > 9 ? 1 : m.attachment;
  double angle = m.rotation;
  const Vector3& direction = m.direction;
  // A usable direction wins over the rotation, whichever came first in the file. It is already in
  // world coordinates, so (0, 1) is 90 degrees directly, while the rotation is measured in the
  // entity's plane and must go through WorldAngle.
  if (m.has_direction && (direction.x != 0 || direction.y != 0) && std::isfinite(direction.x) &&
      std::isfinite(direction.y)) {
    angle = std::atan2(direction.y, direction.x) * shell::kDegreesPerRadian;
  } else {
    angle = ObjectCoordinates(m.normal).WorldAngle(std::isfinite(angle) ? angle : 0);
  }
  shell::NormalizeAngle(angle);

  // Blank lines stay in this list: they take up height in the block and are left out only when the
  // lines are placed.
  std::vector<std::string> lines;
  for (const std::string& paragraph : MTextParagraphs(m.text)) {
    for (std::string& wrapped : WrapParagraph(paragraph, m.reference_width, height)) lines.push_back(std::move(wrapped));
  }
  const double step = height * kLineSpacing * spacing_factor;
  // Attachment 6, for example, gives column 5 % 3 = 2, right, and row 5 / 3 = 1, middle.
  const int column = (attachment - 1) % 3;  // left, centre, right
  const int row = (attachment - 1) / 3;     // top, middle, bottom
  const double count = static_cast<double>(lines.size());
  // The first line adds its height and each further one a step: three lines of height 3 at factor
  // 1 have a step of 5 and a block of 13.
  const double block = height + (count - 1) * step;
  // The top of the first line above the insertion point.
  const double top = row == 0 ? 0 : row == 1 ? block / 2 : block;
  const double a = angle * shell::kRadiansPerDegree;
  const double cos = std::cos(a);
  const double sin = std::sin(a);
  std::vector<MTextLine> shown;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Skipped without changing `i`, so the lines below keep their distance.
    if (IsBlankLine(lines[i])) continue;
    const double width = static_cast<double>(lines[i].size()) * height * kCharacterWidth;
    // Each line is shifted by its own reckoned width: 10 characters of height 2 are 13 wide, so a
    // centred line starts 6.5 to the left.
    const double dx = column == 0 ? 0 : column == 1 ? -width / 2 : -width;
    // The offset goes to the line's foot. In the block of 13 attached at the bottom, the last line
    // gets 13 - 3 - 2 * 5 = 0 and stands on the insertion point.
    const double dy = top - height - static_cast<double>(i) * step;
    shown.push_back({std::move(lines[i]), m.at.x + dx * cos - dy * sin, m.at.y + dx * sin + dy * cos, height, angle});
  }
  return shown;
}

void ReadMText(DxfEntity& e, void (*line)(DxfEntity& text)) {
  CurveGroups groups(e, EntityKind::kText, UnreadableNumber::kZero);
  MTextValues m;
  ReadMTextValues(groups, m);
  // Must follow the reading of all groups, which may give layer and colour, and come before the
  // loop, since the lines share the level, colour and line type set here.
  ResolveEntityLayer(e);
  if (m.cut) Report(shell::msg::kCurveDrawnInPart, "MTEXT", "text beyond 65536 characters");
  e.X[1] = m.at.x;
  e.Y[1] = m.at.y;
  e.Z[1] = m.at.z;
  // One record serves for all lines, and `line` may change it, so the kind, place, size, angle and
  // text are set again on each pass. Z stays that of the insertion point.
  for (MTextLine& shown : MTextLines(m)) {
    e.Kind = EntityKind::kText;
    e.X[1] = shown.x;
    e.Y[1] = shown.y;
    e.Size = shown.height;
    e.Angle1 = shown.angle;
    e.ScaleX = 1;
    e.Text = std::move(shown.text);
    line(e);
  }
}

}  // namespace dxf_to_tvrl
