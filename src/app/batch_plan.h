// The plan of a batch run: each source of the command line with its target, or the
// reason it is not even tried.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_options.h"
#include "app/batch_runner.h"
#include "app/source_tree.h"

namespace app {

// A file of the command line, as it will be done.
struct Job {
  std::filesystem::path source;
  std::filesystem::path relative;  // the source below the folder named
  std::filesystem::path target;
  std::uintmax_t bytes = 0;
  std::string refused;  // why it is not even tried
  bool done = false;
  FileOutcome outcome;
};

// The files of the run in the order of the command line. Nothing is written.
std::vector<Job> PlanJobs(const BatchOptions& options);

// The extensions of a command's sources.
SourceKinds SourceKindsOf(Command command);

// The same file for the purpose of never writing over a source: one path, or one inode.
std::filesystem::path Canonical(const std::filesystem::path& path);

}  // namespace app
