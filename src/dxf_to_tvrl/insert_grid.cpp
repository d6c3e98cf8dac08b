// MINSERT grids.
#include "dxf_to_tvrl/insert_grid.h"

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/error_reports.h"
#include "dxf_to_tvrl/tvrl_output.h"
#include "shell/error_window.h"

namespace dxf_to_tvrl {

// Only reports and stops nothing itself: `copies` is the count set against kMostGridCopies in the
// message, so the caller must hold to that limit.
void ReportGridCut(const DxfEntity& insert, long copies) {
  // The limit comes first, then the count passed in.
  const std::string what = std::string(FormatInteger(kMostGridCopies).View()) + " of " +
                           std::string(FormatInteger(copies).View()) + " copies";
  Report(shell::msg::kCurveDrawnInPart, "MINSERT " + std::string(ShownName(insert.BlockName)), what);
}

}  // namespace dxf_to_tvrl
