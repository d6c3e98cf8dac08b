// The current translation.
#include "dxf_to_tvrl/translation_state.h"

namespace dxf_to_tvrl {

Translation* current_translation = nullptr;

}  // namespace dxf_to_tvrl
