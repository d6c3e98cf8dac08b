// MTEXT, the multi-line text of later releases, as the TEXT lines it shows: its formatting
// codes taken out, one line per paragraph and per wrap at the reference width, placed by
// the attachment point, the rotation and the line spacing of the entity.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dxf_to_tvrl/dxf_entity.h"
#include "dxf_to_tvrl/group_source.h"
#include "dxf_to_tvrl/object_coordinates.h"

namespace dxf_to_tvrl {

// The paragraphs of an MTEXT's text with its formatting codes taken out: \P (and \X, \N)
// end a paragraph; font, height, width, colour, alignment and the like ({\f...;}, \H, \W,
// \C, \A, \Q, \T, \p) and the line toggles (\L \l \O \o \K \k) draw nothing; \S stacks
// as a/b; \~ is a blank; \\, \{ and \} are the characters; \U+XXXX is the character in the
// PC character set (the degree, plus-minus and diameter signs as the codes that TVRL texts
// turn them into, anything the set lacks as '?'); braces group and are dropped. The
// %%d, %%c and %%p codes stay for the text writer, which converts them as in every text.
std::vector<std::string> MTextParagraphs(std::string_view text);

// The lines of a paragraph wrapped on words so that none is wider than `width` by the
// width the TVRL reader reckons a character (0.65 of the height); a word wider than that
// stands alone. Without a width (0) only lines longer than a TVRL text line are broken.
std::vector<std::string> WrapParagraph(const std::string& paragraph, double width, double height);

// The groups of an MTEXT: its text (1 and 3, joined), insertion point, direction of its
// lines (11, 21, 31), extrusion, height, reference width (41), line spacing factor (44),
// rotation (50, when no direction is given) and attachment point (71).
struct MTextValues {
  std::string text;
  bool cut = false;  // the text was longer than is kept
  Vector3 at;
  Vector3 direction;
  bool has_direction = false;
  Vector3 normal{0, 0, 1};
  double height = 0;
  double reference_width = 0;
  double spacing = 1;
  double rotation = 0;
  int attachment = 1;
};

// Reads the groups of an MTEXT, up to and including the next group code 0.
void ReadMTextValues(GroupSource& groups, MTextValues& mtext);

// One line that an MTEXT shows, as a TEXT: its characters (with the %%d, %%c and %%p codes
// that a TEXT would hold), its start point, height and rotation (degrees).
struct MTextLine {
  std::string text;
  double x = 0;
  double y = 0;
  double height = 0;
  double angle = 0;
};

// The lines that show something, placed by the attachment point, rotation and spacing.
std::vector<MTextLine> MTextLines(const MTextValues& mtext);

// Reads the groups of an MTEXT, up to and including the next group code 0, and hands each
// of its lines that shows something to `line` as a TEXT record: its place, height,
// rotation, layer, colour and line type. A text longer than the reader holds is drawn in
// part, with a message.
void ReadMText(DxfEntity& entity, void (*line)(DxfEntity& text));

}  // namespace dxf_to_tvrl
