// The sign as an SVG picture in a three-quarter view, made from the viewer file's points
// and lines, so that a user sees the plate without a viewer.
#pragma once

#include <string>
#include <string_view>

#include "desksign/desk_sign.h"

namespace desksign {

// The SVG text of the viewer file's wireframe: every line between its two named points,
// in the colour of its "Set Color" record, seen from the front right and above, fitted
// to the picture. Points given by name only through constant-axis clauses ("Set Color 2
// X 5") take the clause's value on that axis.
std::string SignSvg(std::string_view viewer_file, std::string_view title);

// Files made through create that, once written, also write the SVG of what they hold
// into svg_name through create (so a failure is reported the same way). A picture that
// would replace the viewer file is refused.
CreateSignFile AlsoWritingSvg(CreateSignFile create, std::string svg_name);

}  // namespace desksign
