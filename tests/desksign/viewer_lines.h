// Splits a viewer file's text into its lines, checking that each ends in CR LF alone.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace desksign {

inline std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      ADD_FAILURE() << "last line without CR LF: " << text.substr(start);
      break;
    }
    const std::string line = text.substr(start, end - start);
    EXPECT_EQ(line.find('\n'), std::string::npos) << "bare LF in: " << line;
    EXPECT_EQ(line.find('\r'), std::string::npos) << "bare CR in: " << line;
    lines.push_back(line);
    start = end + 2;
  }
  return lines;
}

}  // namespace desksign
