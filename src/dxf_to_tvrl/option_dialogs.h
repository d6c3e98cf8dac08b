// The questions of a DXF-to-TVRL translation: the TVRL version with grouping, and the font
// of all texts.
#pragma once

namespace dxf_to_tvrl {

// Sets TvrlVersion and Grouping from the user's keys.
void AskTvrlOptions();
// Sets TextFont from the user's key; asked at the first TEXT entity of a translation.
void AskTextFont();

}  // namespace dxf_to_tvrl
