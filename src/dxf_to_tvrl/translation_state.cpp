// Translation state.
#include "dxf_to_tvrl/translation_state.h"

#include "dxf_to_tvrl/block_files.h"
#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/later_entities.h"
#include "dxf_to_tvrl/layer_table.h"

namespace dxf_to_tvrl {

TranslationState translation;

void InitDxfTranslation() {
  translation = TranslationState{};
  ResetLayers();
  ResetSource();
  // A drawing without a BLOCKS section must not find the blocks of the one before.
  ResetBlockFiles();
  ResetLaterEntities();
}

}  // namespace dxf_to_tvrl
