// File names between the PC character set of the screen and keyboard (one byte per
// character) and the UTF-8 names on the host's disk.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The host (UTF-8) form of a name in PC characters: bytes below 128 stay as they are,
// every other byte becomes the UTF-8 form of the character it shows on the screen.
std::string HostNameFromPc(std::string_view pc_name);

// The PC form of a host name, the inverse of HostNameFromPc: nothing when the name is not
// valid UTF-8 or holds a character that the PC character set cannot show.
std::optional<std::string> PcNameFromHost(std::string_view host_name);

// The PC form of a host name for showing it whatever it holds: every character without a
// PC form, and every byte that is not part of valid UTF-8, becomes `replacement`.
std::string PcNameFromHostLossy(std::string_view host_name, char replacement);

}  // namespace platform
