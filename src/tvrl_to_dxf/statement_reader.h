// The TVRL statement reader: reads the command word that starts a statement, classifies it
// into a statement code by letters at fixed positions, and shows the statement count.
#pragma once

#include "platform/text_reader.h"

namespace tvrl_to_dxf {

// Counts and shows the statement (when counting), reads the command word and sets code to
// its statement code, or to 0 when the word is not recognised (error 5 is then reported,
// except for the few unknown SET words that pass silently). Sets TextSeen or GraphicsSeen
// for the statements of those kinds.
void ReadCommand(platform::TextReader& source, int& code);

}  // namespace tvrl_to_dxf
