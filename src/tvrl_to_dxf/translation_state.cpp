// The current translation and the text defaults.
#include "tvrl_to_dxf/translation_state.h"

namespace tvrl_to_dxf {

void ResetTextDefaults() {
  CurrentSettings& s = Current().settings;
  s.DefaultTextHeight = 1.0;
  s.DefaultTextAspect = 1.0;
  s.DefaultTextAngle = 0.0;
  s.DefaultTextFont = 1;
}

}  // namespace tvrl_to_dxf
