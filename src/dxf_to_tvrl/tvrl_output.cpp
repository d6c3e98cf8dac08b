// TVRL number forms and target output.
#include "dxf_to_tvrl/tvrl_output.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace {

// Pads on the left but never cuts: 8 characters in width 10 get two blanks, and 12 characters stay
// 12. The width is tested for being positive before the cast, which would turn a negative one into
// a huge padding.
NumberText RightAligned(const char* digits, std::size_t length, int width) {
  NumberText text;
  const std::size_t padding = width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(text.data, ' ', padding);
  std::memcpy(text.data + padding, digits, length);
  text.size = padding + length;
  return text;
}

}  // namespace

// Six-decimal values below the limit try the shared writer first; a length of 0 means it did not
// take the value, and the general conversion follows.
NumberText FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char digits[sizeof(NumberText::data)];
  if (decimals == 6 && std::fabs(value) < kSixDecimalsLimit) {
    const std::size_t length = SixDecimals(value, digits);
    if (length > 0) return RightAligned(digits, length, width);
  }
  // The largest doubles need 311 characters with sign and point, plus the decimals, so the
  // 352-character buffer has room for up to 41 decimals.
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

NumberText FormatInteger(long value, int width) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

platform::TextWriter& Target() { return shell::Run().TargetFile; }

void Put(std::string_view text) { Target().Write(text); }

// The common numbers are formatted straight into the target's buffer.
constexpr std::size_t kIntegerRoom = 24;

// Room only reserves space; Advance then counts the characters really written.
void PutInteger(long value) {
  platform::TextWriter& out = Target();
  char* at = out.Room(kIntegerRoom);
  out.Advance(static_cast<std::size_t>(std::to_chars(at, at + kIntegerRoom, value).ptr - at));
}

void PutCoordinate(double value) {
  platform::TextWriter& out = Target();
  char* const room = out.Room(kSixDecimalsRoom);
  NumberText general;
  const std::string_view text = CoordinateText(value, room, general);
  // The address tells where the text was formed: in the reserved room it only has to be counted,
  // otherwise it lies in the local buffer and must be copied.
  if (text.data() == room) {
    out.Advance(text.size());
  } else {
    out.Write(text);
  }
}

void PutSeparator() { Put(kSeparator); }

void EndLine() { Target().NewLine(); }

void PutLine(std::string_view text) { Target().WriteLine(text); }

}  // namespace dxf_to_tvrl
