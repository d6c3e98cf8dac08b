// Fuzz target of the preview: the input is a DXF file, read and drawn as `vornix preview`
// reads and draws it. The reader and renderer must end on every input (the fuzzer's
// timeout catches a loop) without a sanitizer finding; a drawing of any bytes is fine.
#include <cstdint>
#include <string_view>

#include "app/preview_drawing.h"
#include "app/preview_renderer.h"
#include "platform/text_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::TextReader in;
  in.OpenBytes(std::string_view(reinterpret_cast<const char*>(data), size));
  // Read and drawn as the preview reads and draws it: once with the blocks, once again.
  app::preview::Drawing drawing;
  {
    app::preview::Renderer renderer(drawing);
    app::preview::ReadDrawing(in, drawing, [&](const app::preview::Entity& e) { renderer.Draw(e); });
  }
  app::preview::Renderer renderer(drawing);
  app::preview::ReadEntities(in, [&](const app::preview::Entity& e) { renderer.Draw(e); });
  return 0;
}
