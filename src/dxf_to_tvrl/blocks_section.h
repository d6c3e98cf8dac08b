// The BLOCKS section, read entity by entity so that the reader stays in step; the block
// definitions are not kept yet, so inserts write only their group line.
#pragma once

namespace dxf_to_tvrl {

// Reads the section after its 2 "BLOCKS" group, up to and including the word after the
// last ENDBLK (normally "ENDSEC").
void ReadBlocks();

}  // namespace dxf_to_tvrl
