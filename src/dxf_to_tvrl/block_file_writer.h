// Writing the block files: each block definition of the BLOCKS section copied to its file
// (block_file_names.h) in the record form (block_records.h) while the section is read.
#pragma once

#include <string>

#include "dxf_to_tvrl/dxf_entity.h"
#include "platform/text_writer.h"

namespace dxf_to_tvrl {

// The block being written while the BLOCKS section is read.
struct BlockFileState {
  std::string BlockName = "NULL";  // group 2 of the BLOCK
  double BlockElevation = 0;       // group 38 of the BLOCK, added to flat entities' Z
  platform::TextWriter file;       // the current block's file
  bool open = false;               // the file could be created and takes records
};

// Creates (or, for a block defined again, empties) the file of block_file.BlockName;
// on failure reports error 35 and leaves the file closed.
void OpenBlockFile();
void CloseBlockFile();

// The block's base point, the first records of its file.
void WriteBlockBase(double base_x, double base_y);
// Reads one entity of the block (its name, then its groups) and appends its record;
// returns the entity's name.
std::string WriteBlockEntity();
// Appends the kind 1 or kind 4 record of a polyline segment made by MakeSegment.
void WriteBlockSegment(const DxfEntity& entity);

}  // namespace dxf_to_tvrl
