#pragma once

// Readable, stable names for the cases of a table of tests: gtest takes only
// letters, digits and underscores in a case's name, so every other run of
// characters becomes one underscore, and a minus before a digit reads
// "minus". Where two cases of a table could read alike, the caller adds the
// case's index.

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

inline std::string CaseName(std::string_view words, size_t index) {
  return CaseName(words) + "_" + std::to_string(index);
}
