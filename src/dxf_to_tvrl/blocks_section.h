// The BLOCKS section: each block definition is copied into a block file of its own, which
// the expansion of inserts and dimensions reads back later.
#pragma once

namespace dxf_to_tvrl {

// Reads the section after its 2 "BLOCKS" group, up to and including the word after the
// last ENDBLK (normally "ENDSEC").
void ReadBlocks();

}  // namespace dxf_to_tvrl
