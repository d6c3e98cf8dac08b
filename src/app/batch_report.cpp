// Report lines, the CSV report file and the summary of a batch run.
#include "app/batch_report.h"

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "app/batch_plan.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The length of the valid UTF-8 sequence at the position, 0 when there is none.
std::size_t Utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = 0;
  // These bounds hold for the second byte alone; the third and fourth may be anything from 80 to
  // BF. Some lead bytes narrow them below.
  unsigned int low = 0x80;
  unsigned int high = 0xBF;
  // C0 and C1 could only begin an overlong form of an ASCII character, so two-byte leads start at
  // C2.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // A smaller second byte after E0 would spell a character that fits in two bytes; 90 after F0
    // is the same limit for three bytes.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    // F4 8F BF BF is U+10FFFF, the last code point.
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is refused here, before its missing bytes are read.
  if (at + length > text.size()) return 0;
  if (byte(at + 1) < low || byte(at + 1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
  }
  return length;
}

void AppendHex(std::string& out, unsigned char c) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += "\\x";
  out += kDigits[c >> 4];
  out += kDigits[c & 15];
}

// The first line of a file, at most as long as the header.
std::string FirstLine(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Reading past the header's length lets a longer first line that merely begins with the header
  // compare unequal.
  std::string line(kReportHeader.size() + 2, '\0');
  in.read(line.data(), static_cast<std::streamsize>(line.size()));
  line.resize(static_cast<std::size_t>(in.gcount()));
  return line.substr(0, line.find('\n'));
}

// Device and inode are compared after links are followed, so a source reached through a hard or
// symbolic link is still found. A path that cannot be examined counts as different.
bool SameFile(const struct stat& a, const fs::path& path) {
  struct stat b {};
  return ::stat(path.c_str(), &b) == 0 && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

std::string TerminalText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[at]);
    if (c >= 0x20 && c < 0x7F) {
      out += static_cast<char>(c);
      ++at;
      continue;
    }
    if (c >= 0x80) {
      const std::size_t length = Utf8Length(text, at);
      // U+0080 to U+009F, the C1 controls, are two bytes C2 80 to C2 9F.
      const bool control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
      if (length > 0 && !control) {
        out.append(text.substr(at, length));
        at += length;
        continue;
      }
      // The character is shown by its second byte, which equals its code point: C2 9B gives \x9b.
      if (control) {
        AppendHex(out, static_cast<unsigned char>(text[at + 1]));
        at += 2;
        continue;
      }
      // Only one byte is consumed, so that the bytes after a broken lead are tried anew: E2 82 41
      // becomes \xe2\x82A.
      AppendHex(out, c);
      ++at;
      continue;
    }
    switch (c) {
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case 0x1B: out += "\\e"; break;
      default: AppendHex(out, c);
    }
    ++at;
  }
  return out;
}

// Quotes inside a quoted field are doubled: a,"b" becomes "a,""b""".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\n\r") == std::string::npos) return text;
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Targets are compared by path and come first, since they need not exist yet. A name that does not
// exist is then accepted, and an existing one is checked against the sources by inode. Force lifts
// only the header check at the end, so an empty existing file is refused without it. The reason
// holds the name raw; the caller passes it through TerminalText.
std::string ReportFile::Refusal(const fs::path& name, const std::vector<fs::path>& sources,
                                const std::vector<fs::path>& targets, bool force) {
  const std::string shown = "report " + name.string();
  const fs::path canonical = Canonical(name);
  for (const fs::path& target : targets) {
    // Only a target of the same file name can be the same path.
    const bool same_name = target.filename() == canonical.filename() || target.filename() == name.filename();
    if (same_name && Canonical(target) == canonical) {
      return shown + " is a target of the run; it is never written";
    }
  }
  struct stat st {};
  if (::stat(name.c_str(), &st) != 0) return {};
  for (const fs::path& source : sources) {
    if (SameFile(st, source)) return shown + " is a source of the run; it is never written";
  }
  if (!S_ISREG(st.st_mode)) return shown + " is not a file";
  if (!force && FirstLine(name) != kReportHeader) return shown + " exists and is no report of vornix (--force writes over it)";
  return {};
}

std::string ReportFile::Open(const fs::path& name) {
  name_ = name;
  const fs::path folder = name.parent_path();
  // The temporary file lies in the report's own folder because rename cannot cross file systems:
  // out/r.csv gets out/.r.csv. and six characters that mkstemp fills in.
  std::string pattern = (folder / ("." + name.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) return "report " + name.string() + " cannot be written: " + std::strerror(errno);
  // mkstemp makes a file only its owner may read; a report is as readable as any file made.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  // From here on Discard has a file to remove.
  temporary_ = pattern;
  stream_.open(temporary_, std::ios::binary | std::ios::trunc);
  if (!stream_) {
    // Kept before Discard, whose close and unlink may change errno.
    const int error = errno;
    Discard();
    return "report " + name.string() + " cannot be written: " + std::strerror(error);
  }
  stream_ << kReportHeader << '\n';
  return {};
}

std::string ReportFile::Commit() {
  // Without an open report there is nothing to put in place, which counts as success.
  if (temporary_.empty()) return {};
  // Buffered lines may fail to reach the disk only at the flush or the close, so both are checked
  // before the rename replaces the earlier report.
  stream_.flush();
  const bool written = static_cast<bool>(stream_);
  stream_.close();
  if (!written || stream_.fail()) {
    Discard();
    return "report " + name_.string() + " cannot be written: " + std::strerror(errno != 0 ? errno : EIO);
  }
  if (::rename(temporary_.c_str(), name_.c_str()) != 0) {
    const int error = errno;
    Discard();
    return "report " + name_.string() + " cannot be written: " + std::strerror(error);
  }
  // The temporary name is gone after the rename; clearing it keeps the destructor's Discard from
  // unlinking that path.
  temporary_.clear();
  return {};
}

// May be called repeatedly, and after Commit, since an empty temporary_ means there is nothing to
// remove.
void ReportFile::Discard() {
  if (stream_.is_open()) stream_.close();
  if (!temporary_.empty()) ::unlink(temporary_.c_str());
  temporary_.clear();
}

std::string SummaryText(Command command, const RunTally& tally) {
  const auto plural = [](long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
  };
  // A run without any files does not come here; it reports zero counts below.
  if (tally.written == 0 && tally.failed == 0 && tally.up_to_date > 0) {
    return "Nothing to do: " + plural(tally.up_to_date, "target", "targets") + " up to date\n";
  }
  std::string text;
  if (command == Command::kPreview) {
    text = plural(tally.written, "preview", "previews") + " written: " + plural(tally.entities, "entity", "entities");
  } else {
    text = plural(tally.written, "file", "files") + " translated: " + plural(tally.entities, "entity", "entities") +
           ", " + plural(tally.messages, "message", "messages");
  }
  if (tally.up_to_date > 0) text += "; " + std::to_string(tally.up_to_date) + " up to date";
  if (tally.failed > 0) text += "; " + std::to_string(tally.failed) + " failed";
  text += "\n";
  if (!tally.not_drawn.empty()) {
    std::vector<std::pair<std::string, long>> kinds(tally.not_drawn.begin(), tally.not_drawn.end());
    // Largest count first; kinds with equal counts keep the order they have in the tally.
    std::stable_sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    text += "Not drawn:";
    for (std::size_t i = 0; i < kinds.size(); ++i) {
      text += (i == 0 ? " " : ", ") + std::to_string(kinds[i].second) + " " + TerminalText(kinds[i].first);
    }
    text += "\n";
  }
  return text;
}

}  // namespace app
