// The number forms and the text output of the TVRL program: every number the translator
// writes is formatted here, and every statement goes to the target file through here.
#pragma once

#include <cstddef>
#include <string_view>

namespace dxf_to_tvrl {

// Text of one formatted number; large enough for any double in fixed-point form.
struct NumberText {
  char data[352];
  std::size_t size = 0;
  std::string_view View() const { return {data, size}; }
};

// Fixed-point with the given decimals, right-aligned in at least `width` columns, never
// an exponent. A value that is not finite (the result of a degenerate computation) is
// written as 0, so that the program stays readable.
NumberText FormatFixed(double value, int width, int decimals);
// The form of coordinates, sizes and angles: 6 decimals in at least 8 columns.
inline NumberText FormatCoordinate(double value) { return FormatFixed(value, 8, 6); }
// Decimal, right-aligned in at least `width` columns (no padding for width 0).
NumberText FormatInteger(long value, int width = 0);

// The list separator between fields, and the tail of a statement outside any group.
inline constexpr std::string_view kSeparator = ", ";
inline constexpr std::string_view kEmptyGroupTail = ", 0, 0";

// Output to the target file.
void Put(std::string_view text);
void PutInteger(long value);
void PutCoordinate(double value);
void PutSeparator();
void EndLine();
void PutLine(std::string_view text);

}  // namespace dxf_to_tvrl
