// The page of a catalogue: one HTML file that shows every drawing of a tree as a thumbnail
// with its facts, filtered and sorted in the browser by a script of its own (nothing is
// fetched; the page works from the disk).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct CatalogueEntry {
  std::string name;    // the file name, as on disk (UTF-8 expected, any bytes possible)
  std::string folder;  // the folder it is in, as named on the command line
  std::uintmax_t bytes = 0;
  long entities = 0;
  std::vector<std::string> messages;  // of its translation, in the PC character set
  std::string error;                  // why it could not be shown; empty when it was
  // Links relative to the page, as paths (made into URLs on the page); an empty one is
  // left out.
  std::string source;
  std::string target;
  std::string preview;
};

// The line every page starts with, so that a page of ours is told from a file of the
// user's of the same name.
inline constexpr const char* kCataloguePageStart = "<!DOCTYPE html>\n<!-- vornix catalogue -->\n";

// A relative path as a URL: every byte but letters, digits, "-._~" and the "/" between
// folders percent-encoded, so that no name can become a scheme, a query or markup.
std::string PathUrl(const std::string& path);

void WriteCataloguePage(const std::vector<CatalogueEntry>& entries, std::ostream& html);

}  // namespace app
