// The compact number text of the stroke coordinates in the viewer file.
#pragma once

#include <string>

namespace desksign {

// x in the shortest readable form with five significant digits (cases a to f below):
// "0", "-5", "0.0123", "824.53", "32766.0", "4.5E4", "1.2345E-4", ... At most 12
// characters for every finite double; no blanks, no plus sign.
//
// Rounding is half up on the decimal digits of x, taken from the shortest decimal text
// that reads back as the same double (std::to_chars), so 1.00005 gives 1.0001 although
// the double lies a little below the half-way point.
std::string CompactNumber(double x);

}  // namespace desksign
