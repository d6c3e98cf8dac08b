// The current translation, and the questions it asks of its answers.
#include "dxf_to_tvrl/translation_state.h"

namespace dxf_to_tvrl {

void AskTvrlOptions() {
  Translation& translation = Current();
  TranslationState& t = translation.state;
  t.TvrlVersion = translation.answers.TvrlVersion();
  if (t.TvrlVersion != 'D') t.Grouping = translation.answers.Grouping();
}

void AskTextFont() {
  Translation& translation = Current();
  const int font = translation.answers.TextFont();
  // The text writer adds 10 to a line-type field of -3 or less, so the font travels as
  // this negative number: n - 1 for versions B to D, n for version A.
  translation.state.TextFont = font - 11 + (translation.state.TvrlVersion == 'A' ? 1 : 0);
}

}  // namespace dxf_to_tvrl
