#pragma once
// What the rich-text tests share: the golden reports of the report writer,
// reading a file's bytes, and the positions and texts of a document's
// paragraphs as the Qt document counts them.
#include <cstddef>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/rtf_document.h"

namespace kalorvisto::rtf_test {

inline const char* const kGoldenReports[] = {"wall_en_fixed.tmu", "wall_nl_exponent.tmu",
                                             "cavity_en_fixed_right.tmu", "stress_en_fixed.tmu",
                                             "block3d_echo_en.tmu"};

inline std::string GoldenPath(const std::string& name) {
  return std::string(KALORVISTO_SOURCE_DIR) + "/tests/report/data/" + name;
}

// The bytes of a file; empty when it cannot be read.
inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// UTF-16 units of a UTF-8 text (what a position counts).
inline std::size_t Utf16Length(const std::string& utf8) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < utf8.size();) n += NextUtf8CodePoint(utf8, i) > 0xFFFF ? 2 : 1;
  return n;
}

// Positions of a paragraph without its mark: its text and pictures.
inline std::size_t ParagraphLength(const rtf::Paragraph& p) {
  std::size_t n = 0;
  for (const rtf::Run& r : p.runs) n += r.isPicture ? 1 : Utf16Length(r.text);
  return n;
}

// Position of the first character of each paragraph.
inline std::vector<std::size_t> ParagraphStarts(const rtf::Document& doc) {
  std::vector<std::size_t> starts;
  std::size_t pos = 0;
  for (const rtf::Paragraph& p : doc.paragraphs) {
    starts.push_back(pos);
    pos += ParagraphLength(p) + 1;
  }
  return starts;
}

// The length of the text: all paragraphs and every mark but the last.
inline std::size_t TextLength(const rtf::Document& doc) {
  if (doc.paragraphs.empty()) return 0;
  std::size_t n = doc.paragraphs.size() - 1;
  for (const rtf::Paragraph& p : doc.paragraphs) n += ParagraphLength(p);
  return n;
}

// The text of a paragraph, pictures as U+FFFC.
inline std::string ParagraphText(const rtf::Paragraph& p) {
  std::string s;
  for (const rtf::Run& r : p.runs) s += r.isPicture ? std::string("\xEF\xBF\xBC") : r.text;
  return s;
}

}  // namespace kalorvisto::rtf_test
