// Text control-code conversion.
#include "dxf_to_tvrl/text_conversion.h"

#include <algorithm>

#include "dxf_to_tvrl/dxf_groups.h"

namespace dxf_to_tvrl {

namespace {

// Stands for a literal percent sign while the control codes are taken apart.
constexpr char kPercentPlaceholder = 28;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The bytes a "%%nnn" code gives. Codes that would end a TVRL statement line or the
// program itself (line feed, carriage return, the end-of-file mark) give nothing.
std::string NumberedCharacter(int n) {
  if (n == 127) return std::string(1, static_cast<char>(kDegreeSign));
  if (n == 128) return std::string(1, static_cast<char>(kPlusMinusSign));
  if (n == 129) return {static_cast<char>(kDiameterFirst), static_cast<char>(kDiameterSecond)};
  if (n == 10 || n == 13 || n == 26) return {};
  if (n < 127) return std::string(1, static_cast<char>(n));
  return {};
}

// Puts `inserted` in front of position p, keeps the first 79 characters, then deletes
// `count` characters after the inserted ones: an insertion into a full text loses its end
// before the code is deleted.
void Replace(std::string& text, std::size_t p, std::size_t count, std::string_view inserted) {
  text.insert(p, inserted);
  if (text.size() > kTextLength) text.resize(kTextLength);
  const std::size_t from = std::min(p + inserted.size(), text.size());
  text.erase(from, count);
}

}  // namespace

void ConvertText(std::string& text) {
  if (text.size() > kTextLength) text.resize(kTextLength);
  for (std::size_t p = text.find('%'); p != std::string::npos; p = text.find('%')) {
    if (p + 1 >= text.size() || text[p + 1] != '%') {
      text[p] = kPercentPlaceholder;
      continue;
    }
    const char c = p + 2 < text.size() ? text[p + 2] : '\0';
    switch (c) {
      case 'o': case 'O': case 'u': case 'U':
        Replace(text, p, 3, {});
        break;
      case 'd': case 'D':
        Replace(text, p, 3, std::string(1, static_cast<char>(kDegreeSign)));
        break;
      case 'p': case 'P':
        Replace(text, p, 3, std::string(1, static_cast<char>(kPlusMinusSign)));
        break;
      case 'c': case 'C':
        Replace(text, p, 3, std::string{static_cast<char>(kDiameterFirst), static_cast<char>(kDiameterSecond)});
        break;
      case '%':
        Replace(text, p, 3, std::string(1, kPercentPlaceholder));
        break;
      default:
        if (IsDigit(c)) {
          std::size_t digits = 0;
          int n = 0;
          while (digits < 3 && p + 2 + digits < text.size() && IsDigit(text[p + 2 + digits])) {
            n = n * 10 + (text[p + 2 + digits] - '0');
            ++digits;
          }
          Replace(text, p, 2 + digits, NumberedCharacter(n));
        } else {
          // Unknown code, or "%%" at the end of the text.
          Replace(text, p, 3, {});
        }
        break;
    }
  }
  std::replace(text.begin(), text.end(), kPercentPlaceholder, '%');
  std::replace(text.begin(), text.end(), '`', '\'');
}

}  // namespace dxf_to_tvrl
