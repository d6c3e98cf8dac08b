// DXF drawings with a BLOCKS section, for the tests of block files, inserts and
// dimensions; and the statements of a translated program picked out by their word.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "dxf_fixture.h"

namespace dxf_test {

struct BlockDef {
  std::string name;
  Dxf entities;
  double base_x = 0;
  double base_y = 0;
  double elevation = 0;
};

inline std::string DrawingWithBlocks(const std::vector<BlockDef>& blocks, const Dxf& entities,
                                     const Dxf& tables = Dxf{}, const Dxf& header = Dxf{}) {
  Dxf file;
  file.Section("HEADER").Raw(header.Text()).EndSection();
  file.Section("TABLES").Raw(tables.Text()).EndSection();
  file.Section("BLOCKS");
  for (const BlockDef& block : blocks) {
    file.G(0, "BLOCK").G(8, "0").G(2, block.name).G(70, 0).G(10, block.base_x).G(20, block.base_y);
    if (block.elevation != 0) file.G(38, block.elevation);
    file.Raw(block.entities.Text()).G(0, "ENDBLK").G(8, "0");
  }
  file.EndSection();
  file.Section("ENTITIES").Raw(entities.Text()).EndSection();
  file.G(0, "EOF");
  return file.Text();
}

// An INSERT: block, point, scales, rotation, layer.
inline Dxf& Insert(Dxf& d, std::string_view block, double x, double y, double sx = 1, double sy = 1,
                   double rotation = 0, std::string_view layer = "0") {
  d.G(0, "INSERT").G(8, layer).G(2, block).G(10, x).G(20, y).G(30, 0.0);
  if (sx != 1) d.G(41, sx);
  if (sy != 1) d.G(42, sy);
  if (rotation != 0) d.G(50, rotation);
  return d;
}

inline Dxf& Line(Dxf& d, double x1, double y1, double x2, double y2, std::string_view layer = "0") {
  return d.G(0, "LINE").G(8, layer).G(10, x1).G(20, y1).G(30, 0.0).G(11, x2).G(21, y2).G(31, 0.0);
}

// The lines of a program that begin with the word.
inline std::vector<std::string> Statements(const std::vector<std::string>& program, std::string_view word) {
  std::vector<std::string> found;
  for (const std::string& line : program) {
    if (line.rfind(word, 0) == 0) found.push_back(line);
  }
  return found;
}

}  // namespace dxf_test
