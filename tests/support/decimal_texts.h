// Random plain decimals for the tests of the number readers, which must convert them as
// from_chars does: 1 to 17 digits with the point before any of them or nowhere, and a
// sign, repeatable from the seed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// count texts appended to texts; signs are "-" or none, or with plus also "+".
inline void AddRandomDecimalTexts(std::vector<std::string>& texts, std::uint64_t seed, int count, bool plus) {
  const auto next = [&seed] { return seed = seed * 6364136223846793005ULL + 1442695040888963407ULL, seed >> 11; };
  for (int i = 0; i < count; ++i) {
    const int digits = 1 + static_cast<int>(next() % 17);
    std::string number;
    if (plus) {
      number = next() % 3 == 0 ? "-" : next() % 2 == 0 ? "+" : "";
    } else {
      number = next() % 2 == 0 ? "-" : "";
    }
    const int point = static_cast<int>(next() % static_cast<std::uint64_t>(digits + 1));
    for (int d = 0; d < digits; ++d) {
      if (d == point) number += '.';
      number += static_cast<char>('0' + next() % 10);
    }
    texts.push_back(number);
  }
}

}  // namespace test_support
