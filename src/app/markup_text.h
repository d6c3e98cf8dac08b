// Text for XML and HTML documents (the previews and the catalogue): names and texts read
// from files are hostile input, so every one goes through here.
#pragma once

#include <string>
#include <string_view>

namespace app {

// Markup characters escaped (& < > " and '), control characters dropped; with utf8_input
// the bytes are UTF-8 (host file names), a byte that does not start a well-formed sequence
// showing '?'; without it they are of the PC character set and become the UTF-8 of the
// character they show.
std::string XmlText(std::string_view bytes, bool utf8_input);

}  // namespace app
