#pragma once

// Readable, stable names for the cases of a table of tests: gtest takes only
// letters, digits and underscores in a case's name, so every other run of
// characters becomes one underscore, and a minus before a digit reads
// "minus". Where two cases of a table could read alike, the caller names
// what tells them apart.

#include <cctype>
#include <string>
#include <string_view>

inline std::string CaseName(std::string_view words) {
  std::string name;
  bool gap = false;
  for (size_t i = 0; i < words.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(words[i]);
    std::string piece;
    if (c < 0x80 && std::isalnum(c)) {
      piece = std::string(1, static_cast<char>(c));
    } else if (c == '-' && i + 1 < words.size() && std::isdigit(static_cast<unsigned char>(words[i + 1]))) {
      piece = "minus";
      gap = true;
    } else {
      gap = true;
      continue;
    }
    if (gap && !name.empty()) name += '_';
    gap = false;
    name += piece;
  }
  return name.empty() ? std::string("empty") : name;
}

// Hexadecimal digits of a code, at least `digits` of them.
inline std::string Hex(unsigned long code, int digits) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  while (code != 0 || digits > 0) {
    out.insert(out.begin(), kHex[code & 15]);
    code >>= 4;
    --digits;
  }
  return out;
}

// The word for a character beyond ASCII in a case's name.
inline std::string UnicodeCaseWord(char32_t point) {
  static const struct { char32_t point; const char* word; } kNames[] = {
      {0x2212, "minussign"}, {0x00E9, "eacute"}, {0x00B0, "degree"}, {0x00B2, "squared"},
      {0x00B3, "cubed"},     {0x00B5, "micro"},  {0x00A0, "nbsp"},   {0x20AC, "euro"},
      {0x2013, "endash"},    {0x2014, "emdash"}, {0x03B1, "alpha"},  {0x03BB, "lambda"}};
  for (const auto& entry : kNames)
    if (entry.point == point) return entry.word;
  return "U" + Hex(point, 4);
}

// The name of a case whose parameter is a raw text (a number as typed, an
// RTF source, a path): every character is spelled, so that "1,23E+3" and
// "1,23E-3", "" and "   ", or "\t+7" and "+7" get names of their own and
// the name says what the case holds.
inline std::string TextCaseName(std::string_view text) {
  static const struct { char c; const char* word; } kWords[] = {
      {' ', "space"}, {'\t', "tab"}, {'\r', "cr"}, {'\n', "lf"}, {'.', "point"}, {',', "comma"},
      {'-', "minus"}, {'+', "plus"}, {'#', "hash"}, {'\\', "backslash"}, {'/', "slash"},
      {':', "colon"}, {';', "semicolon"}, {'{', "open"}, {'}', "close"}, {'?', "query"},
      {'*', "star"}, {'_', "underscore"}, {'~', "tilde"}, {'\'', "quote"}, {'@', "at"}};
  std::string name;
  std::string run;  // letters and digits not yet written
  auto word = [&](const std::string& w) {
    if (!run.empty()) {
      if (!name.empty()) name += '_';
      name += run;
      run.clear();
    }
    if (!name.empty()) name += '_';
    name += w;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) {
      run += static_cast<char>(c);
      continue;
    }
    std::string w;
    for (const auto& entry : kWords)
      if (entry.c == ch) w = entry.word;
    if (w.empty() && c >= 0x80) {
      // A character beyond ASCII reads as its name where the tables hold it,
      // as its code point otherwise; a byte that is no UTF-8 (a raw
      // Windows-1252 byte) says so.
      const size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 0;
      char32_t point = length == 4 ? c & 0x07 : length == 3 ? c & 0x0F : c & 0x1F;
      bool valid = length > 0 && i + length <= text.size();
      for (size_t k = 1; valid && k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        valid = (next & 0xC0) == 0x80;
        point = (point << 6) | (next & 0x3F);
      }
      if (valid) {
        i += length - 1;
        w = UnicodeCaseWord(point);
      } else {
        w = "raw" + Hex(c, 2);
      }
    } else if (w.empty()) {
      w = "x" + Hex(c, 2);
    }
    word(w);
  }
  if (!run.empty()) {
    if (!name.empty()) name += '_';
    name += run;
  }
  return name.empty() ? std::string("empty") : name;
}
