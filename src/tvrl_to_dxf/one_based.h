// A fixed array indexed from 1, so that the translator's tables read as their definitions
// do (X[1] is the first point, LevelUsed[256] the last level).
#pragma once

#include <array>
#include <cassert>
#include <cstddef>

namespace tvrl_to_dxf {

template <typename T, std::size_t N>
struct OneBased {
  std::array<T, N> items{};

  T& operator[](int i) {
    assert(i >= 1 && static_cast<std::size_t>(i) <= N);
    return items[static_cast<std::size_t>(i - 1)];
  }
  const T& operator[](int i) const {
    assert(i >= 1 && static_cast<std::size_t>(i) <= N);
    return items[static_cast<std::size_t>(i - 1)];
  }
  void Fill(const T& value) { items.fill(value); }
  static constexpr int Size() { return static_cast<int>(N); }
};

}  // namespace tvrl_to_dxf
