// The arrays of a translation that are held in memory instead of in array files: a small
// array is defined and then read back by a single statement, and a file per array (made,
// looked up, read and erased) costs far more than its values. Memory stays bounded: an
// array of more values than the per-array limit, or one that would take the held arrays
// beyond the budget, goes to its file as before.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace tvrl_to_dxf {

// The most values of an array held in memory (64 KiB of reals).
inline constexpr std::size_t kMostHeldArrayValues = 8192;
// The most bytes that all held arrays take together.
inline constexpr std::size_t kHeldArrayBudget = 4 * 1024 * 1024;
// What a held array costs besides its values (its entry and name), so that arrays without
// values are bounded by the budget too.
inline constexpr std::size_t kHeldArrayOverhead = 64;
// Entries of arrays erased after use that are kept, with their buffers, for the next
// definitions: at most this many times the per-array limit beyond the budget.
inline constexpr std::size_t kSpareHeldArrays = 4;

// One array held in memory.
struct HeldArray {
  std::vector<double> Values;
  std::size_t Charge = 0;  // bytes counted against the budget: the buffer and the overhead
};

// Where the current definition of each array is kept. An array is held here or its
// definition is in its file, never both: a definition that goes to the file drops the
// held one, and one held here erases a file of an earlier definition not yet used.
struct ArrayStore {
  using HeldArrays = std::unordered_map<std::string, HeldArray>;

  // Settings rather than state: a caller (a test that sets the budget to 0 to send every
  // array to its file) gives the budget when it makes the translation.
  std::size_t MostValues = kMostHeldArrayValues;
  std::size_t Budget = kHeldArrayBudget;

  // The arrays held, by their own file name (ArrayFileName), so that the names that
  // would meet in one file meet here too.
  HeldArrays Held;
  std::size_t HeldBytes = 0;  // the sum of the held arrays' charges
  std::vector<HeldArrays::node_type> Spare;
  // The arrays (by file name) whose current definition is in a file not yet erased.
  std::unordered_set<std::string> InFiles;
};

// A cleared buffer with room for count values, held as the array of that file name (a
// held earlier definition is written over); nullptr, with the store unchanged, when count
// is beyond the per-array limit or the buffer would take the held arrays beyond the budget.
std::vector<double>* HoldArray(ArrayStore& store, const std::string& key, std::size_t count);
// The array held under that file name; nullptr when there is none.
const HeldArray* FindHeldArray(const ArrayStore& store, const std::string& key);
// Gives the array's memory back to the budget (nothing when it is not held).
void ReleaseArray(ArrayStore& store, const std::string& key);

}  // namespace tvrl_to_dxf
