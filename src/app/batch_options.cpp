// Command-line parsing of the batch commands.
#include "app/batch_options.h"

#include <sched.h>
#include <unistd.h>

#include <charconv>
#include <optional>

namespace app {

namespace {

// kBoth: every command; kBatch: the commands that translate or preview file by file.
enum class Applies { kBoth, kDxf, kTvrl, kTranslate, kBatch };

// What the command line said explicitly, for the checks of answers that exclude each other.
struct Given {
  // Set by both --elevation and --no-elevation, whichever way they answer. The answer itself
  // starts as true, so its value alone can't tell a typed option from the default.
  bool elevation = false;
  // The same for --group and --no-group, whose answer also starts as true.
  bool group = false;
};

// Changes only the ASCII letters a to z, whatever the locale: 'r' is 114 and becomes 82, 'R'.
// Digits and bytes above 127 come back as they are.
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// One letter of the accepted set, letter case ignored.
std::optional<char> Letter(std::string_view value, std::string_view accepted) {
  // The length test comes first, so an empty value is refused before value[0] is read, and "AB" is
  // refused rather than cut to 'A'.
  if (value.size() != 1) return std::nullopt;
  const char c = Upper(value[0]);
  if (accepted.find(c) == std::string_view::npos) return std::nullopt;
  return c;
}

// Reads a whole decimal number within low to high, both included. from_chars skips no blanks and
// takes no plus sign, so " 4" and "+4" fail. It stops at the first character that doesn't fit, so
// "4x" leaves end short of the text and fails too. A number too large for int sets ec.
std::optional<int> Number(std::string_view value, int low, int high) {
  int n = 0;
  const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
  if (ec != std::errc() || end != value.data() + value.size() || n < low || n > high) return std::nullopt;
  return n;
}

// The word the user typed, for use in messages. Commands that aren't given as one of these four
// words fall back to the program's name.
const char* CommandName(Command command) {
  switch (command) {
    case Command::kToDxf: return "to-dxf";
    case Command::kToTvrl: return "to-tvrl";
    case Command::kPreview: return "preview";
    case Command::kCatalogue: return "catalogue";
    default: return "vornix";
  }
}

// Reads one command line from left to right. Run walks the arguments, Option handles one option
// and stores its answer, and Check compares the answers once all are known. They share the cursor
// next_, which an option moves onto its value, so a Parser serves for a single Run.
class Parser {
 public:
  explicit Parser(const std::vector<std::string_view>& args) : args_(args) {}

  ParsedCommandLine Run() {
    ParsedCommandLine result;
    BatchOptions& o = result.options;
    // No arguments leave the command at its initial kInteractive, with no error.
    if (args_.empty()) return result;
    const std::string_view first = args_[0];
    // Help as the first word wins at once; whatever follows it is not read, so it can't cause an
    // error.
    if (first == "--help" || first == "-h" || first == "help") {
      o.command = Command::kHelp;
      return result;
    }
    if (first == "--version") {
      o.command = Command::kVersion;
      return result;
    }
    if (first == "to-dxf") {
      o.command = Command::kToDxf;
    } else if (first == "to-tvrl") {
      o.command = Command::kToTvrl;
    } else if (first == "preview") {
      o.command = Command::kPreview;
    } else if (first == "catalogue") {
      o.command = Command::kCatalogue;
      // A catalogue covers whole trees without being asked. -r belongs to the batch commands and
      // is refused here, so this is the only place that turns it on for a catalogue.
      o.recursive = true;
    } else {
      result.error = "unknown command '" + std::string(first) + "' (to-dxf, to-tvrl, preview or catalogue; see vornix --help)";
      return result;
    }
    bool options_end = false;
    // The cursor is a member because Option may step it over a value; the increment here then
    // moves on to the next argument. The first error ends the loop, so it is the one reported.
    for (next_ = 1; next_ < args_.size() && result.error.empty(); ++next_) {
      const std::string_view arg = args_[next_];
      // An empty argument and a lone "-" count as file names. After "--" everything does, so "--
      // -r" names a file called -r. Options and files may otherwise be mixed in any order.
      if (options_end || arg.empty() || arg[0] != '-' || arg == "-") {
        o.files.emplace_back(arg);
      } else if (arg == "--") {
        options_end = true;
      } else {
        result.error = Option(o, arg);
        // Help or version asked for after a command word ends the parse without Check, so "to-dxf
        // --help" isn't refused for naming no file.
        if (o.command == Command::kHelp || o.command == Command::kVersion) return result;
      }
    }
    // Checked only at the end, because the answers that exclude each other may come in either
    // order.
    if (result.error.empty()) result.error = Check(o);
    return result;
  }

 private:
  // Splits "--name=value" and fetches the value of an option that takes one.
  std::optional<std::string_view> Value(std::string_view arg, std::string_view& name) {
    // The first equals sign splits the argument, so "--report=a=b.csv" gives the value "a=b.csv".
    // "--output=" gives an empty value, which is not the same as a missing one; the caller refuses
    // it by its own rule.
    const std::size_t equals = arg.find('=');
    if (equals != std::string_view::npos) {
      name = arg.substr(0, equals);
      return arg.substr(equals + 1);
    }
    // The name is set before the test for a missing value, since the caller puts it in its message
    // even when nothing is returned.
    name = arg;
    if (next_ + 1 >= args_.size()) return std::nullopt;
    // Moves the cursor onto the value, so that Run doesn't read it again as a file or an option.
    // The value is taken as it stands, even when it starts with a dash.
    return args_[++next_];
  }

  std::string Applicable(const BatchOptions& o, std::string_view name, Applies applies) {
    const bool dxf = o.command == Command::kToDxf;
    const bool tvrl = o.command == Command::kToTvrl;
    // kBoth matches none of these conditions and so suits every command. An empty result means the
    // option is allowed.
    if ((applies == Applies::kDxf && !dxf) || (applies == Applies::kTvrl && !tvrl) ||
        (applies == Applies::kTranslate && !dxf && !tvrl) ||
        (applies == Applies::kBatch && !dxf && !tvrl && o.command != Command::kPreview)) {
      const char* owner = applies == Applies::kDxf    ? "to-dxf"
                          : applies == Applies::kTvrl ? "to-tvrl"
                          : applies == Applies::kBatch ? "to-dxf, to-tvrl and preview"
                                                       : "to-dxf and to-tvrl";
      return "option " + std::string(name) + " belongs to " + owner + ", not to " + CommandName(o.command);
    }
    return {};
  }

  // Tries the flags first, then the short options with a value, then the long ones. Returns an
  // empty string on success, otherwise the reason. An option given twice simply overwrites its
  // earlier answer, so the last one holds.
  std::string Option(BatchOptions& o, std::string_view arg) {
    DxfAnswers& d = o.dxf;
    TvrlAnswers& t = o.tvrl;
    // Flags without a value.
    struct Flag {
      std::string_view name;
      Applies applies;
      // A plain function pointer, which the lambdas below can convert to because they capture
      // nothing. They reach the options and the Given record through their parameters.
      void (*set)(BatchOptions&, Given&);
    };
    // Both options of the elevation pair, and both of the group pair, must also set their Given
    // member; without it Check would take the answer for a default.
    static constexpr Flag kFlags[] = {
        {"--help", Applies::kBoth, [](BatchOptions& b, Given&) { b.command = Command::kHelp; }},
        {"-h", Applies::kBoth, [](BatchOptions& b, Given&) { b.command = Command::kHelp; }},
        {"--version", Applies::kBoth, [](BatchOptions& b, Given&) { b.command = Command::kVersion; }},
        {"--force", Applies::kTranslate, [](BatchOptions& b, Given&) { b.force = true; }},
        {"-r", Applies::kBatch, [](BatchOptions& b, Given&) { b.recursive = true; }},
        {"--recursive", Applies::kBatch, [](BatchOptions& b, Given&) { b.recursive = true; }},
        {"--update", Applies::kBatch, [](BatchOptions& b, Given&) { b.update = true; }},
        {"--messages", Applies::kTranslate, [](BatchOptions& b, Given&) { b.messages = true; }},
        {"--elevation", Applies::kDxf, [](BatchOptions& b, Given& g) { b.dxf.elevation = true; g.elevation = true; }},
        {"--no-elevation", Applies::kDxf, [](BatchOptions& b, Given& g) { b.dxf.elevation = false; g.elevation = true; }},
        {"--polylines", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.polylines = 'P'; }},
        {"--lines", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.polylines = 'L'; }},
        {"--arcs-as-segments", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.arcs_as_segments = true; }},
        {"--no-arcs-as-segments", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.arcs_as_segments = false; }},
        {"--text", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.view_text = true; }},
        {"--no-text", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.view_text = false; }},
        {"--drawing", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.view_drawing = true; }},
        {"--no-drawing", Applies::kDxf, [](BatchOptions& b, Given&) { b.dxf.view_drawing = false; }},
        {"--group", Applies::kTvrl, [](BatchOptions& b, Given& g) { b.tvrl.group = true; g.group = true; }},
        {"--no-group", Applies::kTvrl, [](BatchOptions& b, Given& g) { b.tvrl.group = false; g.group = true; }},
    };
    for (const Flag& flag : kFlags) {
      if (arg == flag.name) {
        std::string error = Applicable(o, flag.name, flag.applies);
        // Applied only once the command is known to accept the flag, so a refused flag leaves the
        // options unchanged.
        if (error.empty()) flag.set(o, given_);
        return error;
      }
    }

    // Short options with a value, also written together: -j4, -oDIR.
    if (arg.size() >= 2 && arg[1] != '-') {
      const char letter = arg[1];
      // -h and -r were already matched as whole arguments. Short flags can't be joined: "-rj4" has
      // the letter r here and is unknown.
      if (letter != 'o' && letter != 'j') return "unknown option " + std::string(arg) + " (see vornix --help)";
      std::string_view value;
      if (arg.size() > 2) {
        // The rest of the argument is the value, with no equals sign expected: "-j4" gives "4",
        // while "-j=4" gives "=4", which Number refuses.
        value = arg.substr(2);
      } else if (next_ + 1 < args_.size()) {
        value = args_[++next_];
      } else {
        return "option " + std::string(arg) + " needs a value";
      }
      if (letter == 'o') {
        if (value.empty()) return "option -o needs a folder";
        o.output_dir = std::string(value);
        return {};
      }
      const std::optional<int> jobs = Number(value, 1, 4096);
      if (!jobs) return "option -j takes a number of translations from 1 to 4096, not '" + std::string(value) + "'";
      o.jobs = *jobs;
      return Applicable(o, "-j", Applies::kBoth);
    }

    struct Valued {
      std::string_view name;
      Applies applies;
      std::string_view expected;  // for the reason of a wrong value
    };
    // The expected text serves both the message for a missing value and the one for a wrong value.
    // It is not used to test anything, so a range changed in the branches below has to be changed
    // here as well.
    static constexpr Valued kValued[] = {
        {"--dxf-version", Applies::kDxf, "R12, A, B or C"},
        {"--dimensions", Applies::kDxf, "2 or 3"},
        {"--blend", Applies::kDxf, "A, B or C"},
        {"--spline-segments", Applies::kDxf, "a number from 1 to 5"},
        {"--tvrl-version", Applies::kTvrl, "A, B, C or D"},
        {"--font", Applies::kTvrl, "a number from 1 to 6"},
        {"--report", Applies::kTranslate, "a file name"},
        {"--output", Applies::kBoth, "a folder"},
        {"--jobs", Applies::kBoth, "a number from 1 to 4096"},
        {"--shard", Applies::kBatch, "I/N, share I of N, 1 <= I <= N <= 100000"},
    };
    std::string_view name;
    const std::size_t equals = arg.find('=');
    // The name is looked up before any value is fetched, so an unknown option at the end of the
    // line is called unknown rather than short of a value.
    const std::string_view bare = equals == std::string_view::npos ? arg : arg.substr(0, equals);
    const Valued* option = nullptr;
    for (const Valued& v : kValued) {
      if (bare == v.name) option = &v;
    }
    if (option == nullptr) {
      // A flag given a value (--force=yes) is as wrong as an unknown name.
      return "unknown option " + std::string(bare) + " (see vornix --help)";
    }
    // From here on, name is the option without its "=value" part, and the cursor stands on the
    // value if that was a separate argument.
    const std::optional<std::string_view> value = Value(arg, name);
    if (!value) return "option " + std::string(name) + " needs a value (" + std::string(option->expected) + ")";
    std::string error = Applicable(o, name, option->applies);
    if (!error.empty()) return error;
    // Built before the value is tested, so that each branch below can simply return it.
    const std::string wrong = "option " + std::string(name) + " takes " + std::string(option->expected) + ", not '" + std::string(*value) + "'";
    if (name == "--dxf-version") {
      // release12 starts as true, so it must be assigned for every value: "r12" keeps it, while
      // "A" clears it and selects the plain version A form. The size test guards the access to the
      // first character.
      d.release12 = value->size() == 3 && Upper((*value)[0]) == 'R' && value->substr(1) == "12";
      // R12 is stored as version 'A' with release12 set, so Check's rule for version C treats it
      // like A.
      const auto c = d.release12 ? std::optional<char>('A') : Letter(*value, "ABC");
      if (!c) return wrong;
      d.version = *c;
    } else if (name == "--dimensions") {
      const auto c = Letter(*value, "23");
      if (!c) return wrong;
      d.dimensions = *c;
    } else if (name == "--blend") {
      const auto c = Letter(*value, "ABC");
      if (!c) return wrong;
      d.blend = *c;
    } else if (name == "--spline-segments") {
      const auto n = Number(*value, 1, 5);
      if (!n) return wrong;
      d.spline_segments = *n;
    } else if (name == "--tvrl-version") {
      const auto c = Letter(*value, "ABCD");
      if (!c) return wrong;
      t.version = *c;
    } else if (name == "--font") {
      const auto n = Number(*value, 1, 6);
      if (!n) return wrong;
      t.font = *n;
    } else if (name == "--report") {
      if (value->empty()) return wrong;
      o.report_csv = std::string(*value);
    } else if (name == "--output") {
      if (value->empty()) return wrong;
      o.output_dir = std::string(*value);
    } else if (name == "--shard") {
      const std::size_t slash = value->find('/');
      if (slash == std::string_view::npos) return wrong;
      const auto count = Number(value->substr(slash + 1), 1, 100000);
      // The count is read first because it bounds the index: "2/3" gives count 3 and index 2,
      // while "4/3" fails since 4 is above 3. In "1/2/3" the count text is "2/3", which is no
      // number.
      const auto index = count ? Number(value->substr(0, slash), 1, *count) : std::nullopt;
      if (!index) return wrong;
      o.shard_index = *index;
      o.shard_count = *count;
    } else if (name == "--jobs") {
      const auto n = Number(*value, 1, 4096);
      if (!n) return wrong;
      o.jobs = *n;
    }
    return {};
  }

  // Answers that the dialogs would never let a user give together.
  std::string Check(const BatchOptions& o) const {
    if (o.command == Command::kHelp || o.command == Command::kVersion) return {};
    if (o.files.empty()) return std::string(CommandName(o.command)) + " needs at least one FILE or folder (see vornix --help)";
    if (o.command == Command::kCatalogue && o.output_dir.empty()) return "catalogue needs -o DIR, the folder of its page";
    if (o.command == Command::kToDxf) {
      // Tests whether the option was typed, not its value: elevation is on by default, and testing
      // that would refuse every 3D translation.
      if (o.dxf.dimensions == '3' && given_.elevation) {
        return "--elevation and --no-elevation apply to 2D output only, not to --dimensions 3";
      }
      // Zero means that neither option was given, so no Given member is needed. --lines is refused
      // along with --polylines, though lines are all that version C writes.
      if (o.dxf.version == 'C' && o.dxf.polylines != 0) {
        return "DXF version C has no polylines: --polylines and --lines need --dxf-version R12, A or B";
      }
    }
    // Groups are on by default, so here too only a typed option counts as a conflict.
    if (o.command == Command::kToTvrl && o.tvrl.version == 'D' && given_.group) {
      return "TVRL version D has no groups: --group and --no-group need --tvrl-version A, B or C";
    }
    return {};
  }

  // Held by reference, so the vector must outlive the parser. File names and other texts are
  // copied into strings as they are stored, and the result doesn't depend on the arguments.
  const std::vector<std::string_view>& args_;
  std::size_t next_ = 0;
  Given given_;
};

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string_view>& args) { return Parser(args).Run(); }

int DefaultJobs() {
  // The cores this process may run on (a container or taskset may allow fewer than the
  // machine has).
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // The call fails when the kernel's processor mask is larger than cpu_set_t; the count of online
  // processors is then used instead.
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0 && CPU_COUNT(&allowed) > 0) return CPU_COUNT(&allowed);
  const long cores = sysconf(_SC_NPROCESSORS_ONLN);
  // sysconf returns -1 on failure, and one job is then the least that still gets the work done.
  return cores > 0 ? static_cast<int>(cores) : 1;
}

std::string HelpText() {
  // The defaults in square brackets and the ranges are typed by hand. They have to be kept in step
  // with the initial values in DxfAnswers and TvrlAnswers and with the limits that Option tests.
  return std::string("vornix ") + std::string(kVersionText) + R"( - TVRL and DXF drawing translator

Usage:
  vornix                              the interactive translator (menu, dialogs)
  vornix to-dxf  [options] FILE...    translate TVRL programs (.TVR) into DXF files
  vornix to-tvrl [options] FILE...    translate DXF files (.DXF) into TVRL programs
  vornix preview [-r] [-o DIR] [-j N] [--update] [--shard I/N] FILE...
                                      write FILE.svg, a picture of each DXF or TVRL file
  vornix catalogue [-j N] -o DIR FOLDER...
                                      write DIR/index.html, a page showing every drawing
                                      below the folders with its preview
  vornix --help | --version

A FILE that is a folder stands for the files in it with the command's extension (.TVR for
to-dxf, .DXF for to-tvrl, both for preview), letter case ignored; with -r, for every
such file below it, in folders of any depth (names starting with a dot are passed
over). Each target is named like its source with the target extension (PART.TVR gives
PART.DXF) and is written beside its source unless -o is given; below -o DIR a target
keeps its place in the tree of the folder named (lib/a/P.DXF gives DIR/a/P.TVR). A
preview shows a TVRL program through its DXF translation with the dialogs' defaults, in
the Release 12 form; an existing FILE.svg is replaced.

Options of to-dxf (the questions of the TVRL-to-DXF dialogs; defaults as in the dialogs,
but for the DXF form):
  --dxf-version R12|A|B|C  R12 Release 12: what A writes (layers, dimensions with their
                           blocks) in the form that current CAD programs and libraries
                           read whole; choose it to open the file today or to archive it.
                           A Version 2.6/Release 9, as the interactive dialog writes it
                           (lines as 3DLINE: for Release 9 and its contemporaries only);
                           B Version 2.5, C prior to 2.5 (no dimension blocks) [R12]
  --dimensions 2|3         2D or 3D output [2]
  --elevation              2D only: elevate entities to the starting point height [on]
  --no-elevation
  --polylines | --lines    curves and polygons as polylines or as single lines
                           [lines for R12 and A, polylines for B; C has lines only]
  --arcs-as-segments       view 1 arcs and circles cut into segments too [off]
  --text                   translate text of views other than view 1 [off]
  --drawing                translate drawing entities of other views [off]
  --blend A|B|C            when a program holds text and graphics: A as written in the
                           source, B text overlaying graphics, C graphics overlaying text [A]
  --spline-segments N      line segments between spline node points, 1 to 5 [1]

Options of to-tvrl (the questions of the DXF-to-TVRL dialogs):
  --tvrl-version A|B|C|D   A Version 3.02 and later, B 3.01, C 2.1x, D 2.0x [A]
  --group | --no-group     versions A to C: group the blocks and polylines [group]
  --font N                 font of all text: 1 Box, 2 Slant, 3 Bold, 4 S Bold,
                           5 Bold2, 6 S Bold2 [1]

Options of to-dxf and to-tvrl (-r, -o, --update, --shard and -j also of preview):
  -r, --recursive          a folder stands for every file below it, not only those in it
  -o DIR, --output DIR     write the targets into DIR (made when missing) [beside source]
  --force                  write over targets that exist (never over a source)
  --update                 translate only files whose target is missing or older than
                           the source; a newer target is reported up to date
  --shard I/N              do only share I of N of the files (1/3, 2/3, 3/3), chosen by
                           their path below the folder named, for runs on many machines
  -j N, --jobs N           translate N files at once [the number of cores]
  --messages               list each file's messages after its report line
  --report FILE.csv        also write the report as CSV: source, target, bytes,
                           entities, messages, seconds, error; put in place when the
                           run ends; never a source or a target, nor a file that is
                           no report of vornix (unless --force)

The report has one line per file: its name, the entity count (the DXF entities written,
or read for to-tvrl) and the number of messages; a closing summary counts the files, the
entities, the messages and the kinds of entities that were not drawn. Messages in the
data never stop a translation. On a terminal a progress line is kept on standard error.
Control characters in names are shown escaped (\n, \e, \xHH); the CSV has them exact.

Exit codes: 0 every file translated (or up to date); 1 a file could not be read or
written; 2 a wrong command line; 129, 130, 143 stopped by SIGHUP, Ctrl-C or SIGTERM
(the files being translated are dropped, the targets written stay). Each failure is
named in one line on standard error.
)";
}

}  // namespace app
