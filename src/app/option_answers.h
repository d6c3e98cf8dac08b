// The answers of a batch run to the translations' questions: the options of its command
// line, given without a dialog and without a screen to read. Each answer is the one that
// the keys of the same options give in the dialog, so that the batch writes the files of
// the interactive translation.
#pragma once

#include "app/batch_options.h"
#include "dxf_to_tvrl/answers.h"
#include "platform/console.h"
#include "platform/key_input.h"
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

class TvrlOptionAnswers final : public dxf_to_tvrl::Answers {
 public:
  explicit TvrlOptionAnswers(const TvrlAnswers& tvrl) : tvrl_(tvrl) {}

  char TvrlVersion() override { return tvrl_.version; }
  bool Grouping() override { return tvrl_.group; }
  int TextFont() override { return tvrl_.font; }

 private:
  TvrlAnswers tvrl_;
};

// The keys of a batch run: none. Every question is answered above, so a wait for a key is
// one that no option answers, and it raises the run-time error report with the line the
// cursor stands on: a batch never guesses.
class NoKeys final : public platform::KeySource {
 public:
  void Attach(const platform::Console* console) { console_ = console; }
  unsigned char ReadKey() override;

 private:
  const platform::Console* console_ = nullptr;
};

}  // namespace app
