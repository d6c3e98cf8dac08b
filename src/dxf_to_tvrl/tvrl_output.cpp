// TVRL number forms and target output.
#include "dxf_to_tvrl/tvrl_output.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "shell/file_selection.h"

namespace dxf_to_tvrl {

namespace {

NumberText RightAligned(const char* digits, std::size_t length, int width) {
  NumberText text;
  const std::size_t padding = width > 0 && length < static_cast<std::size_t>(width) ? static_cast<std::size_t>(width) - length : 0;
  std::memset(text.data, ' ', padding);
  std::memcpy(text.data + padding, digits, length);
  text.size = padding + length;
  return text;
}

}  // namespace

NumberText FormatFixed(double value, int width, int decimals) {
  if (!std::isfinite(value)) value = 0.0;
  char digits[sizeof(NumberText::data)];
  const auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, decimals);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

NumberText FormatInteger(long value, int width) {
  char digits[32];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  return RightAligned(digits, static_cast<std::size_t>(result.ptr - digits), width);
}

void Put(std::string_view text) { shell::run.TargetFile.Write(text); }

void PutInteger(long value) { Put(FormatInteger(value).View()); }

void PutCoordinate(double value) { Put(FormatCoordinate(value).View()); }

void PutSeparator() { Put(kSeparator); }

void EndLine() { shell::run.TargetFile.NewLine(); }

void PutLine(std::string_view text) { shell::run.TargetFile.WriteLine(text); }

}  // namespace dxf_to_tvrl
