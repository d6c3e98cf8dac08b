// The interactive answers of a TVRL-to-DXF translation: each question asked in the input
// window, a one-key answer with the default in brackets; any other key takes the default.
#pragma once

#include "tvrl_to_dxf/answers.h"

namespace tvrl_to_dxf {

class DialogAnswers final : public Answers {
 public:
  // release12: version A in the form of Release 12, which the command line chooses; the
  // dialog itself never asks it.
  explicit DialogAnswers(bool release12 = false) : release12_(release12) {}

  char DxfVersion() override;
  bool ThreeDimensions() override;
  bool Elevation() override;
  bool Polylines(char version) override;
  bool ArcsAsSegments(bool polylines) override;
  bool ViewDependentText() override;
  bool ViewDependentDrawing() override;
  bool Release12() override { return release12_; }
  char TextBlend() override;
  int SplineSegments() override;

 private:
  bool release12_;
};

}  // namespace tvrl_to_dxf
