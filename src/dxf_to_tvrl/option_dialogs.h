// The interactive answers of a DXF-to-TVRL translation: each question asked in the input
// window, a one-key answer with the default in brackets; any other key takes the default.
#pragma once

#include "dxf_to_tvrl/answers.h"

namespace dxf_to_tvrl {

class DialogAnswers final : public Answers {
 public:
  char TvrlVersion() override;
  bool Grouping() override;
  int TextFont() override;
};

}  // namespace dxf_to_tvrl
