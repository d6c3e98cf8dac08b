// Groups of the annotation tests as "code value" lines, codes and integer values without
// their padding, so that expected texts read as the groups they stand for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tvrl_to_dxf_test {

// From line `first` (a code line), at most `count` groups.
inline std::string PlainGroups(const std::vector<std::string>& lines, std::size_t first = 0,
                               std::size_t count = SIZE_MAX) {
  std::string text;
  for (std::size_t i = first; i + 1 < lines.size() && (i - first) / 2 < count; i += 2) {
    std::string_view code = lines[i];
    code.remove_prefix(std::min(code.find_first_not_of(' '), code.size()));
    std::string_view value = lines[i + 1];
    const std::size_t start = value.find_first_not_of(' ');
    if (start != 0 && start != std::string_view::npos &&
        value.find_first_not_of("-0123456789", start) == std::string_view::npos) {
      value.remove_prefix(start);  // an integer, right-aligned
    }
    text.append(code).append(" ").append(value).append("\n");
  }
  return text;
}

}  // namespace tvrl_to_dxf_test
