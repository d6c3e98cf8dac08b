// The record form of block files: each record a kind line, then data lines of numbers and
// lines of text as the kind has them. The writer and the reader of block files share it.
#pragma once

#include <cstddef>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// Record kinds of a block file that are not entity kinds.
namespace block_record {
inline constexpr int kBaseX = 10;
inline constexpr int kBaseY = 20;
inline constexpr int k3dFace = 21;  // 3DFACE; its entity kind 20 would read as a base Y
inline constexpr int kInsertRecord = 11;
}  // namespace block_record

// A data line of a block file holds at most this many numbers.
inline constexpr std::size_t kMostLineNumbers = 12;

// Kind of the entity that a face record (5, 6 or 21) holds.
inline EntityKind FaceKindOfRecord(int record_kind) {
  if (record_kind == static_cast<int>(EntityKind::kTrace)) return EntityKind::kTrace;
  if (record_kind == static_cast<int>(EntityKind::kSolid)) return EntityKind::kSolid;
  return EntityKind::k3dFace;
}

// The lines after the kind line of a record of each kind.
inline int DataLines(int kind) {
  switch (kind) {
    case 1: case 2: case 3: case 4: case block_record::kBaseX: case block_record::kBaseY:
      return 1;
    case 5: case 6: case 9: case 18: case block_record::k3dFace:
      return 2;
    case block_record::kInsertRecord:
      return 3;
    default:
      return 0;
  }
}

}  // namespace dxf_to_tvrl
