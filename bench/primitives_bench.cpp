// Micro-benchmarks of the steps every byte of a translation passes through: reading DXF
// group codes and values, parsing and formatting reals, and reading TVRL fields. Each
// reading benchmark streams a file of repeated lines from a scratch drive, rewinding at
// its end, so that the buffered reader is measured as the translators use it.
#include <benchmark/benchmark.h>

#include <charconv>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>

#include "dxf_to_tvrl/dxf_groups.h"
#include "dxf_to_tvrl/option_dialogs.h"
#include "dxf_to_tvrl/translation_state.h"
#include "platform/console.h"
#include "platform/drive.h"
#include "platform/key_input.h"
#include "platform/text_reader.h"
#include "platform/plain_decimal.h"
#include "shell/error_window.h"
#include "shell/file_selection.h"
#include "tvrl_to_dxf/fields.h"
#include "tvrl_to_dxf/group_writers.h"

namespace {

// A scratch directory, made the current one, holding one file per benchmark; removed at
// exit.
char scratch_path[] = "/tmp/vornix-primitives-XXXXXX";

void RemoveScratch() { std::system((std::string("rm -rf '") + scratch_path + "'").c_str()); }

const std::string& ScratchRoot() {
  static const std::string root = [] {
    if (::mkdtemp(scratch_path) == nullptr) std::abort();
    // Names without a drive letter are looked up in the current directory.
    if (::chdir(scratch_path) != 0) std::abort();
    std::atexit(RemoveScratch);
    // The drive of every benchmark; the program makes no other.
    static platform::Drive drive(scratch_path);
    static const platform::CurrentDrive current(drive);
    return std::string(scratch_path);
  }();
  return root;
}

// Writes `line` repeated to about a megabyte into the named file and returns its name.
std::string RepeatedFile(const std::string& name, const std::string& line) {
  const std::string path = ScratchRoot() + "/" + name;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) std::abort();
  for (std::size_t written = 0; written < (1u << 20); written += line.size()) {
    std::fwrite(line.data(), 1, line.size(), file);
  }
  std::fclose(file);
  return name;
}

// A run and a DXF-to-TVRL translation made current, as the group readers need them.
struct DxfTranslationUnderWay {
  // The drive first: the translation registers its files with it.
  const std::string& root = ScratchRoot();
  platform::ScriptedKeys keys;
  platform::Console console{keys};
  shell::RunState run{console};
  const shell::CurrentRun current_run{run};
  dxf_to_tvrl::DialogAnswers dialog;
  const std::unique_ptr<dxf_to_tvrl::Translation> translation = std::make_unique<dxf_to_tvrl::Translation>(dialog);
  const dxf_to_tvrl::CurrentTranslation current{*translation};
};

// The DXF source opened on a file of repeated groups, with reporting off.
void OpenDxfSource(const std::string& name, const std::string& groups) {
  shell::Run().errors.ErrorCount = -1;
  if (!shell::Run().SourceFile.Open(RepeatedFile(name, groups))) std::abort();
}

void RewindDxfAtEnd() {
  if (shell::Run().SourceFile.AtEnd()) {
    shell::Run().SourceFile.Rewind();
    dxf_to_tvrl::Current().source = dxf_to_tvrl::SourceState{};
  }
}

// One LINE entity's groups: code lines and value lines as drawing programs write them.
constexpr const char* kLineGroups =
    "  0\r\nLINE\r\n  8\r\nWALLS\r\n 10\r\n-101.386000\r\n 20\r\n-67.612000\r\n 30\r\n0.000000\r\n"
    " 11\r\n794.614000\r\n 21\r\n-3.100000\r\n 31\r\n0.000000\r\n";

void BM_DxfGroupCodeAndReal(benchmark::State& state) {
  const DxfTranslationUnderWay under_way;
  OpenDxfSource("GROUPS.DXF", " 10\r\n-101.386000\r\n");
  int code = 0;
  std::int64_t bytes = 0;
  for (auto _ : state) {
    RewindDxfAtEnd();
    dxf_to_tvrl::ReadGroupCode(code);
    const double value = dxf_to_tvrl::ReadReal();
    benchmark::DoNotOptimize(value);
    bytes += 17;
  }
  state.SetBytesProcessed(bytes);
  shell::Run().SourceFile.Close();
}
BENCHMARK(BM_DxfGroupCodeAndReal);

void BM_DxfLineEntityGroups(benchmark::State& state) {
  const DxfTranslationUnderWay under_way;
  OpenDxfSource("LINES.DXF", kLineGroups);
  int code = 0;
  std::int64_t bytes = 0;
  const auto size = static_cast<std::int64_t>(std::string(kLineGroups).size());
  for (auto _ : state) {
    RewindDxfAtEnd();
    dxf_to_tvrl::ReadGroupCode(code);
    benchmark::DoNotOptimize(dxf_to_tvrl::ReadName());
    dxf_to_tvrl::ReadGroupCode(code);
    benchmark::DoNotOptimize(dxf_to_tvrl::ReadName());
    for (int i = 0; i < 6; ++i) {
      dxf_to_tvrl::ReadGroupCode(code);
      benchmark::DoNotOptimize(dxf_to_tvrl::ReadReal());
    }
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
  shell::Run().SourceFile.Close();
}
BENCHMARK(BM_DxfLineEntityGroups);

void BM_ParseRealDxf(benchmark::State& state) {
  const std::string_view texts[] = {"-101.386000", "0.000000", "794.614000", "1.5E-05", "12345678.125"};
  std::size_t i = 0;
  for (auto _ : state) {
    double value = 0;
    benchmark::DoNotOptimize(dxf_to_tvrl::ParseReal(texts[i++ % 5], value));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseRealDxf);

void BM_ParseRealTvrl(benchmark::State& state) {
  const std::string_view texts[] = {"-101.386", "0", "794.614", "1.5E-5", "12345678.125"};
  std::size_t i = 0;
  for (auto _ : state) {
    double value = 0;
    benchmark::DoNotOptimize(tvrl_to_dxf::RealFieldError(texts[i++ % 5], value));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ParseRealTvrl);

// The plain-decimal reader against its form check followed by from_chars, on the numbers
// the translations meet most: the reader is kept where it is the faster.
constexpr std::string_view kPlainDecimals[] = {"-101.386000", "0.000000", "794.614000", "12345678.125", "7"};

void BM_PlainDecimalInOnePass(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    double value = 0;
    benchmark::DoNotOptimize(platform::ParsePlainDecimal(kPlainDecimals[i++ % 5], value, false));
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainDecimalInOnePass);

void BM_PlainDecimalFormThenFromChars(benchmark::State& state) {
  std::size_t i = 0;
  for (auto _ : state) {
    const std::string_view text = kPlainDecimals[i++ % 5];
    double value = 0;
    const platform::DecimalRealForm form = platform::ScanDecimalReal(text, false);
    bool read = form.complete && form.end == text.size();
    if (read) read = std::from_chars(text.data(), text.data() + text.size(), value).ec == std::errc{};
    benchmark::DoNotOptimize(read);
    benchmark::DoNotOptimize(value);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainDecimalFormThenFromChars);

void BM_FormatReal(benchmark::State& state) {
  const double values[] = {-101.386, 0.0, 794.614000001, -0.0000001, 1234567.125, 3.14159265358979};
  char buffer[tvrl_to_dxf::kRealTextCapacity];
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(tvrl_to_dxf::FormatReal(values[i++ % 6], buffer));
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatReal);

// The group writer into a sink that keeps nothing: the cost of the text forms alone.
void BM_WriteGroupReal(benchmark::State& state) {
  tvrl_to_dxf::DiscardingSink sink;
  double value = -101.386;
  for (auto _ : state) {
    tvrl_to_dxf::WriteGroupReal(sink, 10, value);
    value += 0.001;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteGroupReal);

constexpr const char* kTvrlLine = "LINE -101.386,-67.612,794.614,-3.1,942.891,220.032,1,1\r\n";

void BM_TvrlLineFields(benchmark::State& state) {
  platform::TextReader source;
  if (!source.Open(RepeatedFile("LINES.TVR", kTvrlLine))) std::abort();
  const auto size = static_cast<std::int64_t>(std::string(kTvrlLine).size());
  std::int64_t bytes = 0;
  for (auto _ : state) {
    if (source.AtEnd()) source.Rewind();
    for (int i = 0; i < 5; ++i) source.Get();  // the word and its blank
    for (int i = 0; i < 6; ++i) benchmark::DoNotOptimize(tvrl_to_dxf::ReadReal(source));
    for (int i = 0; i < 2; ++i) benchmark::DoNotOptimize(tvrl_to_dxf::ReadInteger(source));
    source.SkipLine();
    bytes += size;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TvrlLineFields);

void BM_TvrlTextString(benchmark::State& state) {
  constexpr const char* kText = "\"DETAIL 417 OF THE SECOND FLOOR\",0,2.5\r\n";
  platform::TextReader source;
  if (!source.Open(RepeatedFile("TEXTS.TVR", kText))) std::abort();
  tvrl_to_dxf::EntityRecord rec;
  for (auto _ : state) {
    if (source.AtEnd()) source.Rewind();
    tvrl_to_dxf::ReadTextString(source, rec);
    source.SkipLine();
    benchmark::DoNotOptimize(rec.Count);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TvrlTextString);

// The character reader alone: Get over plain text and line breaks.
void BM_TextReaderGet(benchmark::State& state) {
  platform::TextReader source;
  if (!source.Open(RepeatedFile("CHARS.TXT", kLineGroups))) std::abort();
  std::int64_t bytes = 0;
  for (auto _ : state) {
    if (source.AtEnd()) source.Rewind();
    benchmark::DoNotOptimize(source.Get());
    ++bytes;
  }
  state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_TextReaderGet);

}  // namespace

BENCHMARK_MAIN();
