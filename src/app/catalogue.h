// The catalogue command: every drawing (.DXF and .TVR) below the folders given, each
// previewed into the output folder, and a page there (index.html) that shows them all.
#pragma once

#include "app/batch_options.h"
#include "app/batch_runner.h"

namespace app {

// Returns the exit code: 0 every drawing shown, 1 a drawing or folder could not be read or
// the page not written.
int RunCatalogue(const BatchOptions& options, const BatchStreams& streams);

}  // namespace app
