#include "shell/shown_text.h"

#include <algorithm>
#include <string>

#include "platform/cp1252.h"

namespace kalorvisto {

std::string ShownFileText(std::string_view value, std::size_t shownBytes) {
  // The bytes looked at, with room for a character that starts within the
  // bytes shown.
  const std::size_t limit = std::min(value.size(), shownBytes);
  const std::string head(value.substr(0, limit == value.size() ? limit : limit + 3));
  auto code = [](unsigned char byte) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    return std::string{'<', kHex[byte >> 4], kHex[byte & 0xF], '>'};
  };
  std::string shown;
  std::size_t i = 0;
  while (i < limit) {
    const auto byte = static_cast<unsigned char>(head[i]);
    if (byte < 0x80) {
      shown += byte >= 0x20 && byte != 0x7F ? std::string(1, head[i]) : code(byte);
      ++i;
      continue;
    }
    std::size_t next = i;
    const char32_t cp = NextUtf8CodePoint(head, next);
    if (next - i >= 2 && cp >= 0xA0) {  // a whole UTF-8 character, no control
      if (next > limit) break;  // it does not fit: cut before it
      shown.append(head, i, next - i);
      i = next;
      continue;
    }
    shown += Cp1252ToUnicode(byte) != 0 ? Cp1252ToUtf8(std::string(1, head[i])) : code(byte);
    ++i;
  }
  if (value.size() > i) shown += "\u2026";
  return shown;
}

}  // namespace kalorvisto
