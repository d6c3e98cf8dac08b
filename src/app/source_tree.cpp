// Listing the sources of command-line names, folder trees included.
#include "app/source_tree.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <set>
#include <system_error>
#include <utility>

namespace app {

namespace fs = std::filesystem;

namespace {

// Changes the ASCII letters alone, whatever the locale; other bytes, such as those of UTF-8
// characters, stay as they are.
std::string Lower(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  }
  return text;
}

// The extensions in `kinds` must be lower case and begin with a dot, since "Plan.DXF" is looked up
// as ".dxf". A file named just ".dxf" has no extension by the library's rule.
bool Wanted(const fs::path& file, const SourceKinds& kinds) {
  const std::string ext = Lower(file.extension().string());
  return std::find(kinds.extensions.begin(), kinds.extensions.end(), ext) != kinds.extensions.end();
}

// A non-empty reason is what marks an entry as refused; `ListSources` tells usable files by its
// absence.
SourceFile Refusal(fs::path path, fs::path relative, std::string reason) {
  SourceFile refused;
  refused.path = std::move(path);
  refused.relative = std::move(relative);
  refused.refused = std::move(reason);
  return refused;
}

// The folders of one walk, by device and inode: a link back up the tree ends there.
class SeenFolders {
 public:
  // True the first time a folder is met.
  bool First(const fs::path& folder) {
    // `stat` follows links, so a link and its target give the same pair. A folder that can't be
    // examined counts as new, which lets the walk try to open it and report why it fails.
    struct stat st {};
    if (::stat(folder.c_str(), &st) != 0) return true;
    return seen_.emplace(st.st_dev, st.st_ino).second;
  }

 private:
  std::set<std::pair<dev_t, ino_t>> seen_;
};

// Every wanted file of a folder (and with recursion of the folders below it), appended to
// found with its path relative to the folder named.
void Walk(const fs::path& top, const SourceKinds& kinds, bool recursive, std::vector<SourceFile>& found) {
  SeenFolders seen;
  // The top is noted too, or a link back to it would list its files a second time.
  seen.First(top);
  std::vector<fs::path> folders{fs::path()};  // relative to top
  while (!folders.empty()) {
    const fs::path relative = std::move(folders.back());
    folders.pop_back();
    // Joining an empty path would add a trailing separator to the top's name.
    const fs::path folder = relative.empty() ? top : top / relative;
    std::error_code ec;
    // Files are gathered per folder first: if reading fails midway, the folder yields one refusal
    // instead of a partial list. Subfolders already met are still walked.
    std::vector<SourceFile> here;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
      const fs::path name = it->path().filename();
      // A recursive walk passes over dotted files and folders alike; a plain listing judges dotted
      // files by their extension.
      if (recursive && name.string().front() == '.') continue;
      std::error_code kind_error;
      if (recursive && it->is_directory(kind_error)) {
        if (seen.First(it->path())) folders.push_back(relative / name);
        continue;
      }
      if (it->is_regular_file(kind_error) && Wanted(it->path(), kinds)) {
        SourceFile source;
        source.path = it->path();
        source.relative = relative / name;
        std::error_code link_error;
        // A file counts as plain only when it is known not to be a link; a failed check leaves it
        // not plain.
        source.plain = !it->is_symlink(link_error) && !link_error;
        here.push_back(std::move(source));
      }
    }
    if (ec) {
      found.push_back(Refusal(folder, relative,
                              ec.value() == ENAMETOOLONG ? UnreachableReason(ec) : "folder cannot be read: " + ec.message()));
      continue;
    }
    std::move(here.begin(), here.end(), std::back_inserter(found));
  }
}

}  // namespace

std::string UnreachableReason(const std::error_code& error) {
  if (error.value() == ENAMETOOLONG) return "file name too long";
  // A clear error code also means missing, as the caller comes here only when no existing file was
  // found.
  if (!error || error.value() == ENOENT || error.value() == ENOTDIR) return "no such file or folder";
  return "cannot be read: " + error.message();
}

std::vector<SourceFile> ListSources(const std::vector<std::string>& names, const SourceKinds& kinds, bool recursive) {
  std::vector<SourceFile> sources;
  for (const std::string& name : names) {
    const fs::path path(name);
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (fs::is_directory(status)) {
      std::vector<SourceFile> found;
      Walk(path, kinds, recursive, found);
      // Directory order is unspecified, so sorting keeps the result stable. It applies within one
      // folder name; the names themselves keep their given order, duplicates included.
      std::sort(found.begin(), found.end(),
                [](const SourceFile& a, const SourceFile& b) { return a.relative < b.relative; });
      const bool any = std::any_of(found.begin(), found.end(), [](const SourceFile& s) { return s.refused.empty(); });
      const bool unreadable = !found.empty() && !any;
      // Added only when nothing at all was found; a folder with refusals already has its reason
      // listed.
      if (!any && !unreadable) found.push_back(Refusal(path, fs::path(), "folder holds no " + kinds.text + " file"));
      std::move(found.begin(), found.end(), std::back_inserter(sources));
    } else if (!fs::exists(status)) {
      sources.push_back(Refusal(path, path.filename(), UnreachableReason(ec)));
    } else if (!fs::is_regular_file(status)) {
      sources.push_back(Refusal(path, path.filename(), "not a file"));
    } else {
      // A file named outright is taken whatever its extension. Its relative path is the bare file
      // name, so "a/x.tvr" and "b/x.tvr" both give "x.tvr".
      SourceFile source;
      source.path = path;
      source.relative = path.filename();
      sources.push_back(std::move(source));
    }
  }
  return sources;
}

// Judges by the name alone, in either case, without opening the file.
bool IsTvrlProgram(const fs::path& file) { return Lower(file.extension().string()) == ".tvr"; }

}  // namespace app
