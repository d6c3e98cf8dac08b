// Text for XML and HTML documents.
#include "app/markup_text.h"

#include "platform/terminal.h"

namespace app {

std::string XmlText(std::string_view bytes, bool utf8_input) {
  std::string out;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const auto ch = static_cast<unsigned char>(bytes[i]);
    if (ch == '&') {
      out += "&amp;";
    } else if (ch == '<') {
      out += "&lt;";
    } else if (ch == '>') {
      out += "&gt;";
    } else if (ch == '"') {
      out += "&quot;";
    } else if (ch == '\'') {
      out += "&#39;";
    } else if (ch < 32 || ch == 127) {
      // In a host name a control character shows as its picture (U+2400 to U+2421), so
      // that two names differing only in one stay apart; in drawing text it is dropped.
      if (utf8_input) {
        const unsigned picture = ch == 127 ? 0x2421 : 0x2400 + ch;
        out += static_cast<char>(0xE0 | (picture >> 12));
        out += static_cast<char>(0x80 | ((picture >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (picture & 0x3F));
      }
      continue;
    } else if (ch < 128) {
      out += static_cast<char>(ch);
    } else if (utf8_input) {
      // Host names are UTF-8; a byte that does not start a well-formed sequence shows '?'.
      const int length = ch >= 0xF0 && ch < 0xF5 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC2 && ch < 0xE0 ? 2 : 0;
      bool ok = length > 0 && i + static_cast<std::size_t>(length) <= bytes.size();
      for (int k = 1; ok && k < length; ++k) ok = (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0xC0) == 0x80;
      if (ok) {
        out.append(bytes.substr(i, static_cast<std::size_t>(length)));
        i += static_cast<std::size_t>(length) - 1;
      } else {
        out += '?';
      }
    } else {
      out += platform::ScreenGlyph(ch);
    }
  }
  return out;
}

}  // namespace app
