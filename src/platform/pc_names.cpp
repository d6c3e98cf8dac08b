// Conversion of file names between PC characters and UTF-8.
#include "platform/pc_names.h"

#include <cstddef>

#include "platform/virtual_screen.h"

namespace platform {
namespace {

constexpr char32_t kNoCharacter = 0xFFFFFFFF;

// Decodes the UTF-8 character at the front of text and removes it; a byte that does not
// start a valid character (overlong forms and surrogates included) is removed alone and
// yields kNoCharacter.
char32_t TakeCharacter(std::string_view& text) {
  const auto lead = static_cast<unsigned char>(text.front());
  if (lead < 0x80) {
    text.remove_prefix(1);
    return lead;
  }
  // Length, payload bits of the lead byte and smallest code point of each form.
  std::size_t length = 0;
  char32_t code_point = 0;
  char32_t smallest = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code_point = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code_point = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code_point = lead & 0x07u;
    smallest = 0x10000;
  }
  if (length == 0 || text.size() < length) {
    text.remove_prefix(1);
    return kNoCharacter;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) != 0x80) {
      text.remove_prefix(1);
      return kNoCharacter;
    }
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  if (code_point < smallest || code_point > 0x10FFFF || (code_point >= 0xD800 && code_point <= 0xDFFF)) {
    text.remove_prefix(1);
    return kNoCharacter;
  }
  text.remove_prefix(length);
  return code_point;
}

// The PC byte of a code point: ASCII as itself, the rest through the upper half of the
// character set (the symbols shown at the control positions are not name characters).
std::optional<unsigned char> PcByte(char32_t code_point) {
  if (code_point == kNoCharacter) return std::nullopt;
  if (code_point < 0x80) return static_cast<unsigned char>(code_point);
  return PcUpperByte(code_point);
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out += static_cast<char>(code_point);
  } else if (code_point < 0x800) {
    out += static_cast<char>(0xC0 | (code_point >> 6));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  } else {
    // The PC character set lies in the basic plane, so three bytes are the most needed.
    out += static_cast<char>(0xE0 | (code_point >> 12));
    out += static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code_point & 0x3F));
  }
}

}  // namespace

std::string HostNameFromPc(std::string_view pc_name) {
  std::string host;
  host.reserve(pc_name.size());
  for (const char c : pc_name) {
    const auto byte = static_cast<unsigned char>(c);
    AppendUtf8(host, byte < 0x80 ? char32_t{byte} : PcCharacter(byte));
  }
  return host;
}

std::optional<std::string> PcNameFromHost(std::string_view host_name) {
  std::string pc;
  pc.reserve(host_name.size());
  while (!host_name.empty()) {
    const std::optional<unsigned char> byte = PcByte(TakeCharacter(host_name));
    if (!byte) return std::nullopt;
    pc += static_cast<char>(*byte);
  }
  return pc;
}

std::string PcNameFromHostLossy(std::string_view host_name, char replacement) {
  std::string pc;
  pc.reserve(host_name.size());
  while (!host_name.empty()) {
    const std::optional<unsigned char> byte = PcByte(TakeCharacter(host_name));
    pc += byte ? static_cast<char>(*byte) : replacement;
  }
  return pc;
}

}  // namespace platform
