// The answers of a batch run to the TVRL-to-DXF translation's questions: the options of
// its command line, given without a dialog and without a screen to read. Each answer is
// the one that the keys of the same options give in the dialog, so that the batch writes
// the files of the interactive translation.
#pragma once

#include "app/batch_options.h"
#include "tvrl_to_dxf/answers.h"

namespace app {

class DxfOptionAnswers final : public tvrl_to_dxf::Answers {
 public:
  explicit DxfOptionAnswers(const DxfAnswers& dxf) : dxf_(dxf) {}

  char DxfVersion() override { return dxf_.version; }
  bool ThreeDimensions() override { return dxf_.dimensions == '3'; }
  bool Elevation() override { return dxf_.elevation; }
  // Neither --polylines nor --lines: the dialog's default, polylines for version B only.
  bool Polylines(char version) override { return dxf_.polylines != 0 ? dxf_.polylines == 'P' : version == 'B'; }
  bool ArcsAsSegments(bool) override { return dxf_.arcs_as_segments; }
  bool ViewDependentText() override { return dxf_.view_text; }
  bool ViewDependentDrawing() override { return dxf_.view_drawing; }
  bool Release12() override { return dxf_.release12; }
  char TextBlend() override { return dxf_.blend; }
  int SplineSegments() override { return dxf_.spline_segments; }

 private:
  DxfAnswers dxf_;
};

}  // namespace app
