// The questions of a DXF-to-TVRL translation, asked of whatever answers them: the dialogs
// of the interactive program, or the options of a batch run. The translation asks each
// question where the dialog would, and only the questions that the earlier answers and
// the drawing call for; what each answer does to the translation is the translation's.
#pragma once

namespace dxf_to_tvrl {

class Answers {
 public:
  virtual ~Answers() = default;

  // Before the first section: 'A' 3.02 and later, 'B' 3.01, 'C' 2.1x, 'D' 2.0x.
  virtual char TvrlVersion() = 0;
  // Versions A to C only, right after the version: group the blocks and polylines.
  virtual bool Grouping() = 0;
  // At the first text of the translation: the font of all texts, 1 to 6.
  virtual int TextFont() = 0;
};

}  // namespace dxf_to_tvrl
