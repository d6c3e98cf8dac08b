// Entity record defaults and point copies.
#include "tvrl_to_dxf/entity_record.h"

namespace tvrl_to_dxf {

void InitEntityRecord(EntityRecord& rec) {
  // Assigning into the existing strings keeps their buffers: the record is cleared once
  // per statement, and this keeps that free of allocations.
  rec.Layer.assign(1, '0');
  rec.LineTypeName.clear();
  rec.View = 1;
  rec.Colour = 0;
  rec.Level = 0;
  rec.LineType = 0;
  rec.Spare1 = 0;
  rec.Spare2 = 0;
  rec.Pen = 1;
  rec.LineWidth = 1;
  rec.X.Fill(0.0);
  rec.Y.Fill(0.0);
  rec.Z.Fill(0.0);
  rec.W.Fill(0.0);
  rec.Ints.Fill(0);
  for (std::string& line : rec.Text) line.clear();
  rec.Count = 0;
  rec.SplineType.clear();
  rec.ArrayName.clear();
  rec.Flag = true;
}

void CopyPoint(EntityRecord& rec, int to, int from) {
  rec.X[to] = rec.X[from];
  rec.Y[to] = rec.Y[from];
  rec.Z[to] = rec.Z[from];
}

}  // namespace tvrl_to_dxf
