// Planning a batch run: sources, targets, and the files refused before any work.
#include "app/batch_plan.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace app {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int error) { return std::strerror(error); }

fs::path TargetOf(const fs::path& source, const fs::path& relative, const BatchOptions& options) {
  fs::path folder = source.parent_path();
  if (!options.output_dir.empty()) {
    // Below the output folder a target keeps the place its source has below the folder
    // named, so that same names in different folders never meet.
    folder = options.output_dir;
    if (relative.has_parent_path()) folder /= relative.parent_path();
  }
  std::string name;
  if (options.command == Command::kPreview) {
    name = source.filename().string() + ".svg";
  } else {
    // As the interactive completion names a target typed without its extension.
    name = source.stem().string() + (options.command == Command::kToDxf ? ".DXF" : ".TVR");
  }
  return folder / name;
}

// Canonical paths of many files in few folders: the folder is resolved once, and a file
// that is no symbolic link is its canonical folder and its name.
class CanonicalPaths {
 public:
  fs::path Of(const fs::path& path, bool may_be_link) {
    const fs::path name = path.filename();
    if (may_be_link || name.empty() || name == "." || name == "..") return Canonical(path);
    auto [folder, fresh] = folders_.try_emplace(path.parent_path());
    if (fresh) {
      std::error_code ec;
      fs::path canonical = fs::weakly_canonical(folder->first.empty() ? fs::path(".") : folder->first, ec);
      if (!ec) folder->second = std::move(canonical);
    }
    return folder->second ? *folder->second / name : Canonical(path);
  }

 private:
  std::map<fs::path, std::optional<fs::path>> folders_;
};

bool Older(const timespec& a, const timespec& b) {
  return a.tv_sec < b.tv_sec || (a.tv_sec == b.tv_sec && a.tv_nsec < b.tv_nsec);
}

}  // namespace

int ShareOf(const fs::path& relative, int count) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : relative.generic_string()) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 1099511628211ULL;
  }
  return static_cast<int>(hash % static_cast<std::uint64_t>(count));
}

SourceKinds SourceKindsOf(Command command) {
  switch (command) {
    case Command::kToDxf: return {{".tvr"}, ".TVR"};
    case Command::kToTvrl: return {{".dxf"}, ".DXF"};
    default: return {{".tvr", ".dxf"}, ".DXF or .TVR"};
  }
}

fs::path Canonical(const fs::path& path) {
  std::error_code ec;
  fs::path canonical = fs::weakly_canonical(path, ec);
  return ec ? fs::absolute(path) : canonical;
}

std::vector<Job> PlanJobs(const BatchOptions& options) {
  std::vector<Job> jobs;
  std::vector<bool> plain;  // a file of a folder listed as a regular file, no link
  for (SourceFile& found : ListSources(options.files, SourceKindsOf(options.command), options.recursive)) {
    // A name that gives no source at all is a fault of the command line, told in every share.
    if (found.refused.empty() && options.shard_count > 1 &&
        ShareOf(found.relative, options.shard_count) != options.shard_index - 1) {
      continue;
    }
    Job& job = jobs.emplace_back();
    job.source = std::move(found.path);
    job.relative = std::move(found.relative);
    job.refused = std::move(found.refused);
    plain.push_back(found.plain);
  }

  CanonicalPaths canonical;
  std::set<fs::path> sources;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    if (jobs[i].refused.empty()) sources.insert(canonical.Of(jobs[i].source, !plain[i]));
  }
  std::map<fs::path, std::size_t> targets;
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    Job& job = jobs[i];
    if (!job.refused.empty()) continue;
    const int fd = ::open(job.source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
      const int error = errno;
      std::error_code ec;
      job.bytes = fs::file_size(job.source, ec);
      if (ec) job.bytes = static_cast<std::uintmax_t>(-1);
      job.refused = error == ENAMETOOLONG ? UnreachableReason(std::error_code(error, std::generic_category()))
                                          : "cannot be read: " + ErrnoText(error);
      continue;
    }
    struct stat source_stat {};
    const bool stated = ::fstat(fd, &source_stat) == 0;
    ::close(fd);
    job.bytes = stated ? static_cast<std::uintmax_t>(source_stat.st_size) : static_cast<std::uintmax_t>(-1);
    job.target = TargetOf(job.source, job.relative, options);
    // What the target's name holds now: nothing (the usual case), a file, or a link.
    struct stat target_stat {};
    const bool target_exists = ::lstat(job.target.c_str(), &target_stat) == 0 || (errno != ENOENT && errno != ENOTDIR);
    const bool target_known = target_exists && target_stat.st_mode != 0 && !S_ISLNK(target_stat.st_mode);
    const fs::path target = canonical.Of(job.target, target_exists && !target_known);
    // A target that exists may be the source under another name (a hard link).
    bool same_inode = false;
    if (target_exists && stated && target_known) {
      same_inode = target_stat.st_dev == source_stat.st_dev && target_stat.st_ino == source_stat.st_ino;
    } else if (target_exists) {
      std::error_code same_error;
      same_inode = fs::equivalent(job.source, job.target, same_error);
    }
    if (sources.count(target) != 0 || same_inode) {
      job.refused = "target " + job.target.string() + " would name a source; it is never written";
      continue;
    }
    const auto [earlier, first] = targets.emplace(target, i);
    if (!first) {
      job.refused = "target " + job.target.string() + " is also the target of " + jobs[earlier->second].source.string();
      continue;
    }
    if (options.update && target_known && S_ISREG(target_stat.st_mode) && stated &&
        !Older(target_stat.st_mtim, source_stat.st_mtim)) {
      job.up_to_date = true;
      continue;
    }
    job.replace = options.command == Command::kPreview || options.force || options.update;
    if (!job.replace && target_exists) {
      job.refused = "target " + job.target.string() + " exists (--force writes over it)";
    }
  }
  return jobs;
}

}  // namespace app
