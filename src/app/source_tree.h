// The source files that the names of a command line stand for: a file itself; a folder the
// files in it with one of the wanted extensions, or with recursion every such file below
// it. Each source keeps its path relative to the folder named, so that targets written
// elsewhere can keep their place in the tree.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct SourceFile {
  std::filesystem::path path;      // as reached from the current directory
  std::filesystem::path relative;  // below the folder named; a file named: its file name
  bool plain = false;              // listed from a folder as a regular file, no symbolic link
  std::string refused;             // why a name gives no source ("no such file or folder")
};

struct SourceKinds {
  std::vector<std::string> extensions;  // lower case, with the dot: ".dxf"
  std::string text;                     // the extensions as a reason names them: ".DXF"
};

// The sources of the names, in the order of the names; the files of one folder sorted by
// their relative paths. A name that is no usable file or folder, a folder that cannot be
// read and one that holds no wanted file each give one refused entry. With recursion,
// names starting with a dot are passed over (files and folders alike), and a folder
// reached twice (through a symbolic link to it or to a folder above it) is walked once.
std::vector<SourceFile> ListSources(const std::vector<std::string>& names, const SourceKinds& kinds, bool recursive);

// A TVRL program by its name: the extension .TVR, in any case.
bool IsTvrlProgram(const std::filesystem::path& file);

// The reason for a path that cannot be looked at, from the error of the look.
std::string UnreachableReason(const std::error_code& error);

}  // namespace app
