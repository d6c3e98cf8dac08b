// Tallying the kinds of entities that messages say were not drawn.
#include "app/not_drawn.h"

#include <cctype>
#include <charconv>

namespace app {

namespace {

// Finds the first "entity" or "entry" in a message that has a kind after it, reads that kind and
// the count that may end the message, and adds them to a map the caller owns. CountNotDrawn tries
// each position with WordAt, KindAfter yields the name and where it ends, and TrailingCount looks
// only beyond that end. Both public functions store through Add, which keeps the limit on names.
char LowerChar(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

// The cast matters: isalnum is undefined for negative values, which bytes above 127 have where
// char is signed.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// True when the word (lower case) starts at the position and stands alone.
bool WordAt(std::string_view text, std::size_t at, std::string_view word) {
  if (at + word.size() > text.size()) return false;
  // Keeps "identity" from matching "entity".
  if (at > 0 && IsWordChar(text[at - 1])) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    if (LowerChar(text[at + i]) != word[i]) return false;
  }
  return at + word.size() == text.size() || !IsWordChar(text[at + word.size()]);
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

void SkipBlanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && text[at] == ' ') ++at;
}

// The kind named after the keyword that ends at the position, and where its name ends.
std::string_view KindAfter(std::string_view text, std::size_t at, std::size_t& end) {
  SkipBlanks(text, at);
  if (WordAt(text, at, "kind")) {
    at += 4;
    SkipBlanks(text, at);
    end = at;
    while (end < text.size() && text[end] != ' ') ++end;
    return text.substr(at, end - at);
  }
  if (at >= text.size() || text[at] != '(') return {};
  const std::size_t close = text.find(')', at);
  // An empty result means no kind here, and the caller searches on.
  if (close == std::string_view::npos) return {};
  end = close + 1;
  return Trimmed(text.substr(at + 1, close - at - 1));
}

// The count in parentheses that ends the message after the position, or 1.
long TrailingCount(std::string_view text, std::size_t after) {
  // Starting after the kind keeps its own parentheses from being read as a count: "entity (12)" is
  // one of kind 12.
  const std::string_view rest = Trimmed(text.substr(after));
  if (rest.size() < 3 || rest.back() != ')') return 1;
  const std::size_t open = rest.rfind('(');
  if (open == std::string_view::npos) return 1;
  // For "not translated (3)", size 18 and open 15 leave one character, "3".
  const std::string_view digits = rest.substr(open + 1, rest.size() - open - 2);
  long count = 0;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
  // Text after the digits, an overflow, zero or a negative number all count as 1.
  if (ec != std::errc() || end != digits.data() + digits.size() || count < 1) return 1;
  return count;
}

void Add(const std::string& kind, long count, NotDrawnKinds& kinds) {
  auto found = kinds.find(kind);
  // Names already present keep their own counts when the map is full. The catch-all may be added
  // beyond the limit, so the map can hold kMaxKinds + 1 names.
  if (found == kinds.end() && kinds.size() >= kMaxKinds) found = kinds.try_emplace(std::string(kOtherKinds), 0).first;
  if (found == kinds.end()) found = kinds.emplace(kind, 0).first;
  found->second += count;
}

}  // namespace

void CountNotDrawn(std::string_view message, NotDrawnKinds& kinds) {
  for (std::size_t at = 0; at < message.size(); ++at) {
    for (const std::string_view keyword : {std::string_view("entity"), std::string_view("entry")}) {
      if (!WordAt(message, at, keyword)) continue;
      std::size_t end = 0;
      const std::string_view kind = KindAfter(message, at + keyword.size(), end);
      if (kind.empty()) continue;
      Add(std::string(kind), TrailingCount(message, end), kinds);
      // One message adds to one kind at most, even if it names more.
      return;
    }
  }
}

void AddNotDrawn(const NotDrawnKinds& from, NotDrawnKinds& to) {
  // Kinds arrive in name order, so when room runs out the later names go to the catch-all.
  for (const auto& [kind, count] : from) Add(kind, count, to);
}

}  // namespace app
