// Whole translations of arbitrary bytes, in-process on the in-memory console and a scratch
// drive, for the fuzz targets and the truncation test: each run checks the promises that
// hold for every input, and says which one broke.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class FileSystem;
}

namespace robustness {

enum class Direction { kTvrlToDxf, kDxfToTvrl };

// The answer keys of one dialog run, in the order the questions come; every further
// question (blend, spline segments, font) gets Enter, its default.
struct AnswerSet {
  std::string_view name;
  std::string_view keys;
};

// Answer sets that cover every option the dialogs change: versions, 2D/3D, elevation,
// polylines or lines, arcs as segments, view-dependent entities, grouping and fonts.
std::string_view AnswerKeys(Direction direction, unsigned choice);
unsigned AnswerSetCount(Direction direction);

// What one translation left behind.
struct Outcome {
  std::string target;                 // the target file's bytes
  std::string fault;                  // empty, or the promise that broke
  std::vector<std::string> messages;  // the error window's messages, in order
};

// Every array of the TVRL-to-DXF translations goes to its file while one of these lives
// (a budget of 0 holds none in memory), as a small one held in memory needs none.
class ArraysInFiles {
 public:
  ArraysInFiles();
  ~ArraysInFiles();
  ArraysInFiles(const ArraysInFiles&) = delete;
  ArraysInFiles& operator=(const ArraysInFiles&) = delete;
};

// Translates the bytes as a source of the given direction with the given answers, on a
// drive of its own whose files go through files (nullptr: the host's). The scratch
// folder of the drive is made on the first call and emptied after each run. Each blocked
// name is made a folder first, so that a temporary file of that name cannot be created.
Outcome TranslateBytes(Direction direction, std::string_view answers, std::string_view source,
                       std::initializer_list<std::string_view> blocked = {}, platform::FileSystem* files = nullptr);

}  // namespace robustness
