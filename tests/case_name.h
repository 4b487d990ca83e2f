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
  for (const char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80 && std::isalnum(c)) {
      run += static_cast<char>(c);
      continue;
    }
    std::string w;
    for (const auto& entry : kWords)
      if (entry.c == ch) w = entry.word;
    if (w.empty()) {
      static const char kHex[] = "0123456789ABCDEF";
      w = std::string("x") + kHex[c >> 4] + kHex[c & 15];
    }
    word(w);
  }
  if (!run.empty()) {
    if (!name.empty()) name += '_';
    name += run;
  }
  return name.empty() ? std::string("empty") : name;
}
