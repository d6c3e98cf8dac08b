// DXF text control codes ("%%d", "%%c", "%%065", ...) turned into the PC character set
// that TVRL texts use.
#pragma once

#include <string>

namespace dxf_to_tvrl {

// Character codes of the symbols in TVRL texts.
inline constexpr unsigned char kDegreeSign = 248;
inline constexpr unsigned char kPlusMinusSign = 241;
inline constexpr unsigned char kDiameterFirst = 174;
inline constexpr unsigned char kDiameterSecond = 175;

// Converts the text in place; it keeps at most 79 characters after every insertion. The
// backquote that delimits TVRL strings becomes an apostrophe.
void ConvertText(std::string& text);

}  // namespace dxf_to_tvrl
