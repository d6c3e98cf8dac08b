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
  bool up_to_date = false;  // --update: the target is newer than the source, left alone
  bool replace = false;     // the target may be written over (--force, --update, previews)
  bool done = false;
  bool cut = false;  // a stop of the run cut it short
  FileOutcome outcome;
};

// The files of the run in the order of the command line. Nothing is written.
std::vector<Job> PlanJobs(const BatchOptions& options);

// The share (0 to count - 1) of a source under --shard: by the FNV-1a hash (64 bits) of
// its path below the folder named, so that a file keeps its share whatever other files
// come and go, on every machine.
int ShareOf(const std::filesystem::path& relative, int count);

// The extensions of a command's sources.
SourceKinds SourceKindsOf(Command command);

// The same file for the purpose of never writing over a source: one path, or one inode.
std::filesystem::path Canonical(const std::filesystem::path& path);

}  // namespace app
