// Fuzz target of one translation direction (chosen at compile time): the first byte picks
// the dialog answers, the rest is the source file. Any broken promise aborts, so that the
// fuzzer keeps the input that broke it.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "translate_bytes.h"

#ifndef VORNIX_FUZZ_DIRECTION
#error "VORNIX_FUZZ_DIRECTION names the direction of this target"
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr robustness::Direction direction = robustness::Direction::VORNIX_FUZZ_DIRECTION;
  if (size == 0) return 0;
  const std::string_view answers = robustness::AnswerKeys(direction, data[0]);
  const std::string_view source(reinterpret_cast<const char*>(data + 1), size - 1);
  const robustness::Outcome outcome = robustness::TranslateBytes(direction, answers, source);
  if (!outcome.fault.empty()) {
    std::fprintf(stderr, "broken promise (answers \"%.*s\"): %s\n", static_cast<int>(answers.size()), answers.data(),
                 outcome.fault.c_str());
    std::abort();
  }
  return 0;
}
