#pragma once
// The Windows-1252 code page ("ANSI" of Western Windows), which the report
// file declares. It equals Latin-1 except at 0x80..0x9F, where it holds the
// euro sign, typographic quotes, dashes and a few letters (five of those
// bytes are undefined).
#include <cstddef>
#include <string>

namespace kalorvisto {

// The byte of a Unicode code point, or false when the code page lacks it.
bool UnicodeToCp1252(char32_t cp, unsigned char& byte);

// The code point of a byte; 0 for the five undefined bytes.
char32_t Cp1252ToUnicode(unsigned char byte);

// Decodes one UTF-8 sequence at s[i], advancing i; a malformed sequence
// gives U+FFFD and advances one byte.
char32_t NextUtf8CodePoint(const std::string& s, std::size_t& i);

// Windows-1252 bytes as UTF-8 (an undefined byte gives U+FFFD).
std::string Cp1252ToUtf8(const std::string& bytes);

}  // namespace kalorvisto
