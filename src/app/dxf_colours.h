// The standard colour index of DXF drawings (256 entries) and how a picture on white shows it.
#pragma once

#include <cstdint>
#include <string>

namespace app {

// The entry drawn in the background's opposite: white on screens, black on paper.
inline constexpr int kDxfWhite = 7;

// 0xRRGGBB of an entry of the index; an index outside 0 to 255 gives that of 7.
std::uint32_t DxfColourRgb(int index);

// The SVG colour ("#rrggbb") of an entry on a white picture: 7 black, every other entry its
// standard value.
std::string DxfColourOnWhite(int index);

}  // namespace app
