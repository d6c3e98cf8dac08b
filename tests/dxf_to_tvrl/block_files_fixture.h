// The fixture of the block file tests: a BLOCKS section read as ReadBlocks meets it, and
// the block files it leaves on the default drive.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "block_drawing.h"
#include "dxf_fixture.h"
#include "dxf_to_tvrl/blocks_section.h"

namespace dxf_test {

class BlockFilesTest : public DxfTest {
 protected:
  // The BLOCKS section as ReadBlocks meets it, after its 2 "BLOCKS" group.
  void ReadBlocksOf(const std::vector<BlockDef>& blocks) {
    const std::string file = DrawingWithBlocks(blocks, Dxf{});
    const std::size_t start = file.find("BLOCKS\r\n") + 8;
    OpenSource(file.substr(start));
    dxf_to_tvrl::ReadBlocks();
  }
  std::vector<std::string> BlockFile(std::string_view name) { return Lines(ReadHostFile(HostFile(name))); }
  std::vector<std::string> BlkFilesOnDrive() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(scratch_ / "A")) {
      if (entry.path().extension() == ".BLK") names.push_back(entry.path().filename().string());
    }
    return names;
  }
};

}  // namespace dxf_test
