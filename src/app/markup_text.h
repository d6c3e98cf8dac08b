// Text for XML and HTML documents (the previews and the catalogue): names and texts read
// from files are hostile input, so every one goes through here.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Markup characters escaped (& < > " and '). With utf8_input the bytes are UTF-8 (host
// file names): a byte that does not start a well-formed sequence shows '?', a control
// character its picture (a newline shows U+240A). Without it they are of the PC character
// set (drawing text) and become the UTF-8 of the character they show, controls dropped.
std::string XmlText(std::string_view bytes, bool utf8_input);

}  // namespace app
