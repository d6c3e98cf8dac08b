// The catalogue's run: each drawing is previewed and translated (for its messages) in a
// child process of its own on a scratch drive of its own, as the batch workers do, because
// a translation works in the current directory of its process; the parent keeps up to -j
// children going, collects their outcomes and writes the page.
#include "app/catalogue.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "app/batch_plan.h"
#include "app/batch_report.h"
#include "app/batch_worker.h"
#include "app/catalogue_page.h"
#include "app/source_tree.h"
#include "app/svg_preview.h"
#include "app/target_placement.h"
#include "platform/drive.h"

namespace app {

namespace fs = std::filesystem;

namespace {

// The end signal that came (SIGINT, SIGTERM or SIGHUP), 0 while none did.
volatile sig_atomic_t end_signal = 0;
void NoteEndSignal(int signal_number) {
  if (end_signal == 0) end_signal = signal_number;
}

constexpr const char* kResultName = "RESULT";
constexpr const char* kPageName = "index.html";
constexpr const char* kPreviewFolder = "previews";

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return text;
}

struct Drawing {
  fs::path source;     // absolute
  fs::path shown;      // as reached from the command line
  fs::path relative;   // below the folder named, with the folder's number in front
  fs::path scratch;    // the child's scratch drive, while it runs
  CatalogueEntry entry;
};

// In the child: the translation that gives the messages, the preview, and the result file
// beside them on the scratch drive; nothing else is written.
[[noreturn]] void ShowInChild(const Drawing& drawing) {
  const bool tvrl = IsTvrlProgram(drawing.source);
  const Command direction = tvrl ? Command::kToDxf : Command::kToTvrl;
  BatchOptions answers;
  answers.command = direction;
  answers.messages = true;
  const FileOutcome translated = TranslateInScratch(direction, answers, drawing.source, drawing.scratch);
  long entities = 0;
  std::string error;
  if (tvrl && !translated.ok) {
    error = translated.reason;
  } else {
    // The translation has put the source on the scratch drive.
    const std::string dxf = tvrl ? ScratchTargetName(direction) : ScratchSourceName(direction);
    platform::Drive drive(drawing.scratch.string());
    const platform::CurrentDrive current_drive(drive);
    std::ofstream svg(drawing.scratch / kPreviewScratchName, std::ios::binary);
    entities = WriteSvgPreview(dxf, drawing.source.filename().string(), svg);
    svg.close();
    if (!svg) error = "the preview cannot be written";
  }
  std::ofstream result(drawing.scratch / kResultName, std::ios::binary);
  result << entities << '\n' << OneLine(error) << '\n' << translated.messages.size() << '\n';
  for (const std::string& message : translated.messages) result << OneLine(message) << '\n';
  result.close();
  std::_Exit(result ? 0 : 1);
}

// In the parent, after the child ended: its result, and its preview put in place.
void TakeResult(Drawing& drawing, int status, const fs::path& out) {
  CatalogueEntry& e = drawing.entry;
  std::ifstream result(drawing.scratch / kResultName, std::ios::binary);
  std::string line;
  std::size_t count = 0;
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0 && result >> e.entities && result.ignore() && std::getline(result, e.error) &&
      result >> count && result.ignore()) {
    for (std::size_t i = 0; i < count && std::getline(result, line); ++i) e.messages.push_back(line);
  } else {
    e.error = WIFSIGNALED(status) ? "the preview ended with signal " + std::to_string(WTERMSIG(status))
                                  : "the preview ended without an outcome";
  }
  if (e.error.empty()) {
    const fs::path preview = fs::path(kPreviewFolder) / (drawing.relative.string() + ".svg");
    std::error_code ec;
    fs::create_directories((out / preview).parent_path(), ec);
    fs::rename(drawing.scratch / kPreviewScratchName, out / preview, ec);
    if (ec) {
      e.error = "the preview cannot be put in " + (out / preview).string() + ": " + ec.message();
    } else {
      e.preview = preview.string();
    }
  }
}

// A link from the page to a file: relative to the page's folder where one path leads
// there, absolute otherwise.
std::string LinkTo(const fs::path& file, const fs::path& out) {
  const fs::path relative = file.lexically_relative(out);
  return relative.empty() ? file.string() : relative.string();
}

// The translation of a drawing, when one was made: beside it, or below the page's folder
// in the drawing's place (as `-r -o OUT` writes them).
std::string TargetLink(const Drawing& drawing, const fs::path& out, const fs::path& below_out) {
  const bool tvrl = IsTvrlProgram(drawing.source);
  const std::string stem = drawing.source.stem().string();
  for (const char* extension : tvrl ? std::vector<const char*>{".DXF", ".dxf"} : std::vector<const char*>{".TVR", ".tvr"}) {
    for (const fs::path& candidate : {drawing.source.parent_path() / (stem + extension), out / below_out.parent_path() / (stem + extension)}) {
      std::error_code ec;
      if (fs::is_regular_file(candidate, ec)) return LinkTo(candidate, out);
    }
  }
  return {};
}

}  // namespace

int RunCatalogue(const BatchOptions& options, const BatchStreams& streams) {
  const fs::path out = fs::absolute(options.output_dir).lexically_normal();
  std::error_code ec;
  fs::create_directories(out, ec);
  if (!fs::is_directory(out, ec)) {
    streams.errors << "vornix: " << TerminalText(options.output_dir) << ": the folder cannot be made\n";
    return 1;
  }
  // The page replaces a page of ours only, never a file of the user's.
  const fs::path page = out / kPageName;
  if (fs::exists(fs::symlink_status(page, ec))) {
    std::ifstream existing(page, std::ios::binary);
    std::string start(std::string_view(kCataloguePageStart).size(), '\0');
    existing.read(start.data(), static_cast<std::streamsize>(start.size()));
    if (!fs::is_regular_file(fs::symlink_status(page, ec)) || !existing || start != kCataloguePageStart) {
      streams.errors << "vornix: " << TerminalText(page.string())
                     << ": exists and is no catalogue page; it is left as it is (name another folder with -o)\n";
      return 1;
    }
  }
  int failures = 0;
  std::vector<Drawing> drawings;
  const SourceKinds kinds = SourceKindsOf(Command::kPreview);
  for (std::size_t n = 0; n < options.files.size(); ++n) {
    for (SourceFile& found : ListSources({options.files[n]}, kinds, true)) {
      if (!found.refused.empty()) {
        streams.errors << "vornix: " << TerminalText(found.path.string()) << ": " << TerminalText(found.refused) << '\n';
        ++failures;
        continue;
      }
      Drawing& d = drawings.emplace_back();
      d.shown = found.path;
      d.source = fs::absolute(found.path).lexically_normal();
      // The trees of several folders may hold the same paths: each keeps a folder of its own.
      d.relative = options.files.size() == 1 ? found.relative : fs::path(std::to_string(n + 1)) / found.relative;
      d.entry.name = found.path.filename().string();
      d.entry.folder = found.path.parent_path().string();
      d.entry.bytes = fs::file_size(found.path, ec);
      if (ec) d.entry.bytes = 0;
      d.entry.source = LinkTo(d.source, out);
      d.entry.target = TargetLink(d, out, found.relative);
    }
  }

  RemoveLeftoverScratch(out);
  // An end signal stops the run as it stops a batch: no child is started after it, the
  // running ones are stopped and waited for, their scratch drives go, and the page of the
  // run before stays as it was.
  struct sigaction action {};
  action.sa_handler = NoteEndSignal;
  sigemptyset(&action.sa_mask);
  end_signal = 0;
  struct sigaction old_actions[std::size(kEndSignals)] {};
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &action, &old_actions[i]);

  const std::size_t most = static_cast<std::size_t>(options.jobs > 0 ? options.jobs : DefaultJobs());
  std::map<pid_t, std::pair<std::size_t, std::unique_ptr<ScratchDrive>>> running;
  std::size_t next = 0;
  std::size_t done = 0;
  bool stopping = false;
  while ((next < drawings.size() && !end_signal) || !running.empty()) {
    while (!end_signal && next < drawings.size() && running.size() < most) {
      Drawing& d = drawings[next];
      auto scratch = std::make_unique<ScratchDrive>();
      int error = 0;
      if (!scratch->Make(out, error)) {
        d.entry.error = "no scratch folder can be made in " + out.string() + ": " + std::strerror(error);
        ++next;
        ++done;
        continue;
      }
      d.scratch = scratch->Path();
      streams.report.flush();
      streams.errors.flush();
      const pid_t pid = ::fork();
      if (pid == 0) {
        for (const int signal_number : kEndSignals) ::signal(signal_number, SIG_DFL);
        ShowInChild(d);
      }
      if (pid < 0) {
        d.entry.error = std::string("no process can be started: ") + std::strerror(errno);
        ++done;
      } else {
        running.emplace(pid, std::make_pair(next, std::move(scratch)));
      }
      ++next;
    }
    if (end_signal && !stopping) {
      for (const auto& [pid, child] : running) ::kill(pid, SIGTERM);
      stopping = true;
    }
    if (running.empty()) continue;
    int status = 0;
    const pid_t ended = ::waitpid(-1, &status, 0);
    if (ended < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const auto found = running.find(ended);
    if (found == running.end()) continue;
    if (!end_signal) {
      TakeResult(drawings[found->second.first], status, out);
      ++done;
    }
    running.erase(found);
  }
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) sigaction(kEndSignals[i], &old_actions[i], nullptr);
  if (end_signal) {
    streams.errors << "vornix: stopped by SIG" << sigabbrev_np(end_signal) << "; " << done << " of " << drawings.size()
                   << " drawings previewed, no page written\n"
                   << std::flush;
    return 128 + end_signal;
  }

  std::vector<CatalogueEntry> entries;
  entries.reserve(drawings.size());
  for (Drawing& d : drawings) {
    if (!d.entry.error.empty()) {
      streams.errors << "vornix: " << TerminalText(d.shown.string()) << ": " << TerminalText(d.entry.error) << '\n';
      ++failures;
    }
    entries.push_back(std::move(d.entry));
  }
  // Written under another name and renamed: a page being written is never half a page.
  const fs::path partial = out / ".index.html.partial";
  {
    std::ofstream html(partial, std::ios::binary);
    WriteCataloguePage(entries, html);
    html.close();
    if (!html) {
      fs::remove(partial, ec);
      streams.errors << "vornix: " << TerminalText(page.string()) << ": the page cannot be written\n";
      return 1;
    }
  }
  fs::rename(partial, page, ec);
  if (ec) {
    fs::remove(partial, ec);
    streams.errors << "vornix: " << TerminalText(page.string()) << ": the page cannot be written\n";
    return 1;
  }
  streams.report << TerminalText((fs::path(options.output_dir) / kPageName).string()) << ": " << entries.size()
                 << (entries.size() == 1 ? " drawing" : " drawings") << '\n';
  return failures == 0 ? 0 : 1;
}

}  // namespace app
