// Whole translations of arbitrary bytes, in-process on the in-memory console and a scratch
// drive, for the fuzz targets and the truncation test: each run checks the promises that
// hold for every input, and says which one broke.
#pragma once

#include <string>
#include <string_view>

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
  std::string target;  // the target file's bytes
  std::string fault;   // empty, or the promise that broke
};

// Translates the bytes as a source of the given direction with the given answers. The
// scratch drive is made on the first call and emptied after each run.
Outcome TranslateBytes(Direction direction, std::string_view answers, std::string_view source);

}  // namespace robustness
