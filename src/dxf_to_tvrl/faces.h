// Four-corner faces (TRACE, SOLID, 3DFACE) as a polygon array with its POLYGON statement,
// or as the outline of their edges for the TVRL versions without polygons; and the value
// layout of the arrays that this translator writes.
#pragma once

#include <string_view>

#include "dxf_to_tvrl/dxf_entity.h"

namespace dxf_to_tvrl {

// The values of an ARRAY statement after its "={": they start on a new line indented by
// six blanks, are separated by ", ", and a line is ended before a value that would pass
// column 75.
class ArrayValues {
 public:
  void Put(double value);

 private:
  int column_ = 76;
  bool first_ = true;
};

// ARRAY POLYDAT and POLYGON for corners 1 to 4 (in order around the face), after carrying
// them through the open inserts; a corner equal to the next one is left out.
void WriteFace(DxfEntity entity, int group);
// A LINE along each edge 1-2, 2-3, 3-4, 4-1 whose ends differ; inside an insert through
// the transforming line writer. Points 1 to 6 of the record are used as work space.
void WriteFaceOutline(DxfEntity& entity, int group);
// The face as the TVRL version allows: a polygon for versions A and B, else the outline.
void WriteFaceForVersion(DxfEntity& entity, int group);

}  // namespace dxf_to_tvrl
