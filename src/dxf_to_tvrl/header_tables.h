// The HEADER and TABLES sections: the two header settings that matter, the LAYER table
// that becomes the TVRL levels, and the VIEW line that opens the program.
#pragma once

#include <string>
#include <string_view>

namespace dxf_to_tvrl {

// True for the $ACADVER of a release after Release 9 (AC1006, Release 10, and later):
// their drawings show attribute values and the grids of inserts.
bool IsLaterRelease(std::string_view version);

// Reads the HEADER section after its 2 "HEADER" group, through 0 "ENDSEC": the current
// layer from $CLAYER (empty when there is none) and FillMode from $FILLMODE.
void ReadHeader(std::string& current_layer);

// Reads the TABLES section after its 2 "TABLES" group, through 0 "ENDSEC": builds the
// layer table, completes entry 0, and writes the VIEW line. Tables other than LTYPE,
// LAYER, STYLE and VIEW are skipped whole, up to and including their ENDTAB.
void ReadTables();

// The fixed view definition, the first line of every program written.
void WriteViewLine();

}  // namespace dxf_to_tvrl
